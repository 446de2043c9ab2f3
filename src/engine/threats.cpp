// White's mate threats: the white moves after which every black reply is
// mated, found at the shortest length that has any.

#include <algorithm>

#include "board/chessboard.h"
#include "engine/white_move_list.h"
#include "problems/problem.h"
#include "search/temp_register_capacity.h"

namespace {

constexpr int MOVE_BUFFER = 256;  // Black's replies

// White to move in every form a short mate test takes.
bool IsMatedAtLength(TChessboard& position, int length) {
  // The length counts from White's threat move, so two of its plies are already played here:
  // length 3 leaves White one move, length 5 leaves three plies.
  switch (length) {
    case 3: return position.HasWhiteMateInOne();
    case 5: {
      if (position.m_nMoves <= 1) return position.HasWhiteMateInOne();
      if (position.m_nMoves <= 3) return position.HasMateWithinThreePlies();
      // With more than three plies left, a copy is cut down to 3, so the test cannot accept a
      // longer mate and the caller's ply count stays as it was.
      TChessboard& shortened = position.CopyToNextPly();
      shortened.m_nMoves = 3;
      return shortened.HasMateWithinThreePlies();
    }
    case 7: return position.FindMateWithShortcutBelow5Plies();
    case 9: return position.FindMateWithShortcutBelow7Plies();
    default: return true;  // longer threats are not examined
  }
}

// Black to move after White's move: every legal reply leads to a mate within
// the length.
bool IsThreatOfLength(TChessboard& afterMove, int length) {
  if (length == 1) return afterMove.m_BlackKingChecker != CHECKER_NONE && !afterMove.HasBlackAnswerToCheck();
  TMove replies[MOVE_BUFFER];
  const int count = afterMove.GenerateLegalBlackMoves(replies);
  // Length 1 is tried first and ends the search when it finds a mate, so having no reply at a
  // longer length means stalemate, not a threat.
  if (count == 0) return false;
  bool bPlayed = false;
  for (int i = 0; i < count; ++i) {
    TChessboard& afterReply = afterMove.CopyToNextPly();
    if (!afterReply.MakeBlackMove_Ctl(replies[i], false)) continue;
    bPlayed = true;
    if (!IsMatedAtLength(afterReply, length)) return false;
  }
  return bPlayed || afterMove.m_BlackKingChecker != CHECKER_NONE;
}

}  // namespace

int TChessboard::CollectThreats(uint16_t maxPlies, TThreatMap& threats) {
  // A pass cannot answer a check, so a position with Black in check yields no threats.
  if (m_nMoves == 0 || m_BlackKingChecker != CHECKER_NONE) return 0;
  // Steps of two keep the parity of maxPlies: a limit of 7 with 4 plies left goes to 5, then 3.
  int plies = maxPlies;
  while (plies > m_nMoves) plies -= 2;
  if (plies <= 0) return 0;
  return PlayBlackPassOnNextPly().CollectWhiteThreats(static_cast<uint16_t>(plies), threats);
}

int TChessboard::CollectWhiteThreats(uint16_t maxPlies, TThreatMap& threats) {
  if (m_pProblem)
    m_pProblem->m_tempRegister.Resize(TempRegisterCapacity(m_pProblem->GetStartChessboard()->m_nRootMoves), false);
  TMove moves[WHITE_MOVE_LIST_SIZE];
  const int count = ListWhiteMoves(*this, moves);
  const int longest = std::min<int>(maxPlies, m_nMoves);
  // White makes both the first and the last move of a mate, so only odd lengths are tried; a limit
  // of 5 gives 1, 3, 5.
  for (int length = 1; length <= longest; length += 2) {
    int found = 0;
    for (int i = 0; i < count; ++i) {
      TChessboard& afterMove = CopyToNextPly();
      // The move maker gets a copy, leaving the list intact for the next length.
      TMove move = moves[i];
      if (!afterMove.MakeWhiteMove(move)) continue;
      const TMoveWithText threat = afterMove.GetLastMoveWithText();
      if (!IsThreatOfLength(afterMove, length)) continue;
      threats[static_cast<uint16_t>(length)].push_back(threat);
      ++found;
    }
    if (found) return found;
  }
  return 0;
}

int TChessboard::CollectThreatsAfterKeyMove(const TMove& keyMove, TThreatMap& threats) {
  if (m_nMoves <= 1) return 0;
  TChessboard& afterKey = CopyToNextPly();
  TMove move = keyMove;
  // A key move that is refused or mates at once leaves nothing to threaten.
  if (!afterKey.MakeWhiteMove(move) || afterKey.IsCheckmate(false)) return 0;
  return afterKey.CollectThreats(7, threats);
}
