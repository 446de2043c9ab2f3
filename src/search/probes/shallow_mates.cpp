// The exact forced-mate answer by trying every move, without pruning or
// registers: White's every move against Black's every reply.

#include "search/probes/shallow_mates.h"

#include "board/search_data.h"

namespace {

// Black to move: every reply that is made leads to a forced mate; having no
// reply is mate only in check.
bool IsEveryReplyMated(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = position.GenerateLegalBlackMoves(moves);
  if (count == 0) return position.m_BlackKingChecker != CHECKER_NONE;
  if (position.m_nMoves == 0) return false;
  TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
  for (int i = 0; i < count; ++i) {
    child = position;
    child.m_pParent = &position;
    const uint8_t made = child.MakeBlackMove(moves[i], true);
    if (made == MM_DEFENDS) return false;
    if (made == MM_MADE && !ForcesMateByTryingEveryMove(child)) return false;
  }
  return true;
}

}  // namespace

bool ForcesMateByTryingEveryMove(TChessboard& position) {
  if (position.m_nMoves == 0) return false;
  if (position.m_nMoves == 1) return position.HasWhiteMateInOne();
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = 0;
  if (position.m_WhiteKingChecker != CHECKER_NONE) {
    count = position.GenerateWhiteCheckEvasions(moves);
  } else {
    for (int square = 0; square < 64; ++square) count += position.GenerateWhiteFigureMoves(square, moves + count);
  }
  TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
  for (int i = 0; i < count; ++i) {
    child = position;
    child.m_pParent = &position;
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && IsEveryReplyMated(child)) return true;
  }
  return false;
}
