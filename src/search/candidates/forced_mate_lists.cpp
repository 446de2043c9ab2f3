// Choosing a forced-mate candidate list, and the stages the lists share: the
// legal checks, the discovered checks, the conditions of the stages, the
// move a sort indication proposes, and the level-0 root list.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/instances/ffm_candidate_cells.h"

// Choosing a list.

namespace {

template <int bFirstOnly>
uint8_t CollectForcedMateCandidatesOfCell(TChessboard& position, int type, int verifyHeuristics, int ply, TMove* pMoves,
                                          bool bRepetitionAfterCaptures) {
  // One form of type 0, one ply form of types 1 and 2.
  if (type == 0) verifyHeuristics = 0;
  if (type <= 2) ply = FFM_PLY_DEEPER;
  const int cell = type * 4 + verifyHeuristics * 2 + ply;
#define FFM_CANDIDATE_CASE(T, V, P)                                                            \
  case T * 4 + V * 2 + P:                                                                      \
    if constexpr (bool(bFirstOnly))                                                            \
      return position.FindFirstForcedMateCandidate<T, V, P>(pMoves, bRepetitionAfterCaptures); \
    else return position.BuildForcedMateCandidates<T, V, P>(pMoves, bRepetitionAfterCaptures);
  switch (cell) {
    FFM_CANDIDATE_CELLS(FFM_CANDIDATE_CASE)
    default: return 0;
  }
#undef FFM_CANDIDATE_CASE
}

}  // namespace

template <int VerifyHeuristics>
uint8_t TChessboard::BuildForcedMateCandidatesOfType(uint8_t type, TMove* pMoves, bool bRepetitionAfterCaptures) {
  if (type > 12) return 0;
  return CollectForcedMateCandidatesOfCell<0>(*this, std::min<int>(type, 9), VerifyHeuristics, FFM_PLY_DEEPER, pMoves,
                                              bRepetitionAfterCaptures);
}

template uint8_t TChessboard::BuildForcedMateCandidatesOfType<0>(uint8_t, TMove*, bool);
template uint8_t TChessboard::BuildForcedMateCandidatesOfType<1>(uint8_t, TMove*, bool);

namespace {

// The level of the search data picks the type; the run-twice switch asks for
// the verified form whatever the heuristics mode.
template <int bFirstOnly>
uint8_t CollectForcedMateCandidatesOfLevel(TChessboard& position, TMove* pMoves, bool bRepetitionAfterCaptures) {
  const TSearchData& data = *position.m_pSearchData;
  if (data.m_nFFMLevel > 9) return 0;
  const bool bVerified = data.m_chVerifyHeuristics == VERIFY_HEURISTICS_YES || data.m_bFFMCycleTwice;
  const int verify = bVerified ? VERIFY_HEURISTICS_YES : VERIFY_HEURISTICS_NO;
  const int ply = position.m_nMoves == position.m_nRootMoves ? FFM_PLY_ROOT : FFM_PLY_DEEPER;
  return CollectForcedMateCandidatesOfCell<bFirstOnly>(position, data.m_nFFMLevel, verify, ply, pMoves,
                                                       bRepetitionAfterCaptures);
}

}  // namespace

uint8_t TChessboard::BuildForcedMateCandidates(TMove* pMoves, bool bRepetitionAfterCaptures) {
  return CollectForcedMateCandidatesOfLevel<0>(*this, pMoves, bRepetitionAfterCaptures);
}

uint8_t TChessboard::FindFirstForcedMateCandidate(TMove* pMoves, bool bRepetitionAfterCaptures) {
  return CollectForcedMateCandidatesOfLevel<1>(*this, pMoves, bRepetitionAfterCaptures);
}

// Conditions of the stages.

bool TChessboard::HasFewBlackKingFlights() { return CountBlackKingFlightSquaresKingLifted() <= 2; }

// No white queen, or one with fewer than three other officers: a new queen
// still counts.
bool TChessboard::HasWhitePromotionMaterial() const {
  const uint8_t* counts = m_aFigureCounts;
  const int queens = counts[FC_WHITE_QUEENS];
  return queens == 0 ||
         (queens == 1 && counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] < 3);
}

// White's previous move took a queen.
bool TChessboard::WasBlackQueenJustTaken() const {
  const TChessboard* parent = m_pParent;
  if (!parent || !parent->m_pParent) return false;
  return (parent->m_pParent->m_Board[parent->m_LastMove.m_To] & QUEEN) == QUEEN;
}

bool TChessboard::IsNearRootOfLongSearch() const { return m_nRootMoves >= 23 && m_nMoves + 5 >= m_nRootMoves; }

// In check, White seeks a forcing answer unless it was in check at its
// previous turn too and the checker is the black figure that just moved
// with a capture of it that White can win without stalemating Black: then
// taking it is answer enough.
bool TChessboard::MayAnswerCheckByForcingMove() {
  const TChessboard* parent = m_pParent;
  if (!parent || !parent->m_pParent) return true;
  if (parent->m_pParent->m_WhiteKingChecker == CHECKER_NONE) return true;
  const uint8_t checker = m_WhiteKingChecker;
  return checker == m_LastMove.m_To && KindOf(m_Board[checker]) != PAWN && CanWhiteWinLastMovedBlackFigure() &&
         !DoAllWhiteCapturesOnSquareStalemateBlack(checker);
}

// Generators of the lists.

uint8_t TChessboard::AppendLegalWhiteChecks(TMove* pMoves) {
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t found = GenerateWhiteCheckingMoves(checks);
  const uint8_t count = found ? FilterLegalWhiteMoves(checks, found) : 0;
  std::copy(checks, checks + count, pMoves);
  return count;
}

uint8_t TChessboard::AppendDiscoveredChecks(uint8_t count, TMove* pMoves) {
  if (m_WhiteKingChecker != CHECKER_NONE) return count;
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t found = GenerateWhiteCheckingMoves(checks);
  const uint8_t given = count;
  for (uint8_t i = 0; i < found && count < CANDIDATE_LIST_SIZE; ++i) {
    if (IsMoveAmong(pMoves, given, checks[i])) continue;
    TChessboard& child = CopyToChildSlot(*this);
    // The check comes from another figure than the one that moved.
    if (child.MakeWhiteMove(checks[i]) != MM_MADE) continue;
    const uint8_t checker = child.m_BlackKingChecker;
    if (checker == CHECKER_DOUBLE || (checker != CHECKER_NONE && checker != checks[i].m_To)) pMoves[count++] = checks[i];
  }
  return count;
}

// The sort indications.

namespace {

// The indication filed under the move number (then under no number) that
// fits the line played: at the search's root the first one; deeper one
// taken from a stored variant whose moves before it are the moves that led
// here.
const TSortIndication* FindMatchingSortIndication(const TChessboard& board, int number) {
  const auto& map = board.m_pProblem->m_runSortIndications.m_mapIndications;
  auto matches = [&](const TSortIndication& indication) {
    if (!board.m_pParent) return true;
    const TVariant* variant = indication.m_pSourceVariant;
    if (!variant) return false;
    const TChessboard* position = &board;
    for (int ply = 2 * indication.m_nNumber - 3; ply >= 0; --ply) {
      if (!position || !position->m_pParent || ply >= int(variant->m_vMoves.size())) return false;
      if (!variant->m_vMoves[ply].m_Move.IsSameMove(position->m_LastMove)) return false;
      position = position->m_pParent;
    }
    return true;
  };
  for (const int key : {number, 0}) {
    const auto found = map.find(int16_t(key));
    if (found != map.end()) {
      for (const TSortIndication& indication : found->second)
        if (matches(indication)) return &indication;
    }
    if (number == 0) break;
  }
  return nullptr;
}

}  // namespace

uint8_t TChessboard::AppendSortIndicationMove(uint8_t count, TMove* pMoves) {
  if (!m_pProblem || m_pSearchData->m_nProbeNesting != 0 || m_pProblem->m_runSortIndications.IsEmpty()) return count;
  const TSortIndication* indication = FindMatchingSortIndication(*this, (m_nRootMoves - m_nMoves) / 2 + 1);
  if (!indication || count >= CANDIDATE_LIST_SIZE) return count;
  const TMove move{indication->m_From, indication->m_To, indication->m_Promotion, 0};
  if (move.m_From == move.m_To || move.m_From >= 64 || move.m_To >= 64) return count;
  if (IsMoveAmong(pMoves, count, move) || !IsMovePseudoLegal(move)) return count;
  pMoves[count++] = move;
  return count;
}

// The level-0 root list, and the first move the pass roots add.

uint8_t TChessboard::AppendRootMoveThreateningMate(uint8_t count, TMove* pMoves, const TMove& given) {
  if (count >= CANDIDATE_LIST_SIZE || IsMoveAmong(pMoves, count, given)) return count;
  TChessboard& child = CopyToChildSlot(*this);
  TMove move = given;
  if (child.MakeWhiteMove(move) != MM_MADE) return count;
  const int king = m_BlackKing.Square();
  const bool bKingApproach = m_Board[given.m_From] == WHITE_KING && SquareDistance(given.m_From, king) > 2 &&
                             SquareDistance(given.m_To, king) == 2;
  const bool bThreat =
      bKingApproach ? child.DoesWhiteThreatenMateWithShortcutBelow7Plies() : child.DoesWhiteThreatenMateInOne2();
  if (bThreat) pMoves[count++] = given;
  return count;
}

uint8_t TChessboard::BuildRootCandidates(TMove* pMoves, const TMove* pGiven) {
  uint8_t count = AppendLegalWhiteChecks(pMoves);
  count = AppendWhiteMovesPassingTestAfterMove(count, pMoves);
  if (pGiven) count = AppendRootMoveThreateningMate(count, pMoves, *pGiven);
  if (m_aFigureCounts[FC_WHITE_QUEENS] >= 2) count = AppendCapturesOfBlackQueenOrChecker<0>(count, pMoves);
  return AppendSortIndicationMove(count, pMoves);
}
