/*
 * Judges a white first move by playing Black's replies one at a time into a child slot and putting
 * each through quick mate tests. The first reply not shown to be mated ends the scan as undecided,
 * since these tests prove mates but no defence.
 */
#include "registers/temporary_register.h"
#include "search/node_control.h"
#include "search/search_data.h"
#include "search/side_move_lists.h"

namespace {

bool IsNullEntry(const TMove& move) { return move.m_From == 0 && move.m_To == 0 && move.m_Promotion == 0; }

}  // namespace

int8_t TChessboard::JudgeFirstMoveInQuickPass() {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  bool bReplied = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return -1;
    bReplied = true;
    if (IsStopMeantForThread(*this)) return -2;
    if (!child.IsReplyMatedInQuickPass()) return -1;
  }
  if (bReplied) return 1;
  // No reply was legal, so check means checkmate (1) and no check means stalemate (0).
  return m_BlackKingChecker != CHECKER_NONE ? 1 : 0;
}

bool TChessboard::IsReplyMatedInQuickPass() {
  if (MayReadTempRegisterInShallowTest() && LookupInTempRegister(m_nMoves, m_nMoves) == REGISTER_MATE) return true;
  TMove known;
  FindMatingMoveFromRegistersUnlocked(known);
  if (!IsNullEntry(known) || HasWhiteMateInOne()) return true;
  // With 0 or 1 plies left, the register and mate-in-one tests above are the whole answer.
  if (m_nMoves < 2) return false;
  if (HasMateWithinThreePliesCapped()) return true;
  // With 4 plies the shortcut search is the capped test above.
  return m_nMoves > 4 && FindMateWithShortcutBelow5Plies();
}
