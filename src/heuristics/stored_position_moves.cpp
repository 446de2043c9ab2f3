// Moves toward known zugzwang positions. The problem's zugzwang map holds,
// under a white move, a position the root preparation found to be a
// zugzwang for Black, with the squares of its black pawns. The search
// prefers White's moves that steer toward such positions and the stored
// triangle moves of the queen, and the quicker-mate searches learn when
// Black has just answered a stored move with one of the listed pawns.

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/problem.h"

namespace {

// Beyond these plies a stored position is too far to steer toward.
constexpr uint16_t MIN_PLIES_TOWARD_STORED = 14;
constexpr uint16_t NEAR_REACH_PLIES = 2, FAR_REACH_PLIES = 4;

// The four bytes of a move, so that the set orders by from, to, promotion.
using TMoveBytes = std::array<uint8_t, 4>;

TMoveBytes BytesOf(const TMove& move) {
  return {move.m_From, move.m_To, move.m_Promotion, uint8_t(move.m_Priority)};
}

TSquareSet PawnSquaresOf(const TZugzwangEntry& entry) {
  static_assert(sizeof(TSquareSet) == sizeof(TZugzwangRecord));
  TSquareSet squares;
  std::memcpy(&squares, entry.m_Record.data(), sizeof squares);
  return squares;
}

const TZugzwangMap* ZugzwangMapOf(const TProblem* problem) {
  return problem && problem->m_pZugzwangMap && !problem->m_pZugzwangMap->empty() ? problem->m_pZugzwangMap.get()
                                                                                 : nullptr;
}

}  // namespace

bool TChessboard::IsZugzwangMapReply() const {
  const TZugzwangMap* map = ZugzwangMapOf(m_pProblem);
  if (!map || !m_pParent) return false;
  const auto entry = map->find(TZugzwangKey::Of(m_pParent->m_LastMove));
  return entry != map->end() && PawnSquaresOf(entry->second).Contains(m_LastMove.m_From);
}

uint8_t TChessboard::CollectMovesTowardStoredPositions(TMove* moves) {
  const TZugzwangMap* map = ZugzwangMapOf(m_pProblem);
  if (m_nMoves < MIN_PLIES_TOWARD_STORED || !map) return 0;
  std::set<TMoveBytes> found;
  for (const auto& [key, entry] : *map) {
    TMove move{};
    if (FindMoveTowardStoredPosition(entry.m_Position, PawnSquaresOf(entry), move)) found.insert(BytesOf(move));
  }
  uint8_t count = 0;
  for (const TMoveBytes& bytes : found)
    moves[count++] = TMove{bytes[0], bytes[1], bytes[2], int8_t(bytes[3])};
  return count;
}

bool TChessboard::FindMoveTowardStoredPosition(const TChessboard& stored, const TSquareSet& pawns, TMove& found) {
  TSquareSet whiteMoved{}, blackMoved{};
  if (CompareWhiteMaterialWithStoredPosition(stored, pawns, whiteMoved) != 0 ||
      CompareBlackMaterialWithStoredPosition(stored, pawns, blackMoved) != 0)
    return false;
  // More than one figure of a side away from its stored square is too far.
  if (whiteMoved.m_nCount >= 2 || blackMoved.m_nCount >= 2) return false;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  OrderWhiteMovesTowardStoredPosition(moves, count, stored, pawns);
  const auto take = [&](uint16_t plies, bool bMatchFirst) {
    for (uint8_t i = 0; i < count; ++i) {
      TChessboard& child = CopyToNextPly();
      TMove move = moves[i];
      if (child.MakeWhiteMove(move) != MM_MADE) continue;
      if ((bMatchFirst && child.MatchesStoredPositionUpToPawns(stored, pawns)) ||
          child.CanReachStoredPositionWithin(plies, stored, pawns, /*bChecksOnly=*/false, /*bQuickerMate=*/false)) {
        found = moves[i];
        return true;
      }
    }
    return false;
  };
  const bool bOneAway = whiteMoved.m_nCount == 1 || blackMoved.m_nCount == 1;
  return (bOneAway && take(NEAR_REACH_PLIES, true)) || take(FAR_REACH_PLIES, false);
}

void TChessboard::MoveZugzwangTriangleMovesToFront(uint8_t count, TMove* moves) {
  TMove preferred[2];
  const uint8_t nPreferred = GetZugzwangTriangleQueenMoves(preferred);
  for (int i = 1; i < count; ++i)
    for (int j = 0; j < nPreferred; ++j)
      if (moves[i].IsSameMove(preferred[j])) std::rotate(moves, moves + i, moves + i + 1);
}
