// A white check that drives Black back: every legal answer takes Black's last
// move back or closes the square it vacated with another figure (leaving
// Black in zugzwang), and no answer repeats an earlier position of the line.
// The black move maker asks it for SH_KEYWHITEFIGURE after every black king
// step off the key figure's line, so it must stay cheap.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"

namespace {

// Black's answer to the check, judged against Black's previous move (from,
// to): taking it back is fine unless it repeats the line, closing the vacated
// square is fine when Black is then in zugzwang, anything else escapes.
bool IsForcedRetreat(TChessboard& answered, const TMove& answer, const TMove& previous) {
  if (answer.m_From == previous.m_To && answer.m_To == previous.m_From)
    return answered.FindRepeatedAncestor(answered.m_nRootMoves) == nullptr;
  if (answer.m_To != previous.m_From || answered.m_nMoves <= 1) return false;
  const int wayOut = (answered.m_SpecialHeuristics & SH_SEASNAKE) ? answered.HasBlackFigureMoveAvoidingQuickMate()
                                                                  : answered.HasBlackFigureMoveAvoidingMateInOne();
  return wayOut <= 0;
}

bool DoesCheckForceRetreat(TChessboard& checked, const TMove& previous) {
  TMove answers[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(checked, answers);
  for (auto [answered, reply, made] : PlayedBlackReplies(checked, count, answers)) {
    if (made == MM_DEFENDS || !IsForcedRetreat(answered, reply, previous)) return false;
  }
  return true;
}

}  // namespace

uint8_t TChessboard::FindWhiteCheckForcingRetreatWithoutRepetition(TMove* pMove) {
  // With a single ply White's check leaves no room for Black's answer.
  if (m_nMoves < 2) return 0;
  // The two ply slots the test plays on are put back as they were: the caller
  // may itself live in one of them (the black move maker asks on a position
  // it is still making).
  TChessboard* pSlots = m_pSearchData->m_pPlyStack + m_nMoves - 1;
  const TChessboardRestorer child(pSlots + 1), grandchild(pSlots);
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  for (auto [checked, played] : PlayedWhiteMoves(*this, count, checks)) {
    if (!DoesCheckForceRetreat(checked, m_LastMove)) continue;
    pMove[0] = played;
    return 1;
  }
  return 0;
}
