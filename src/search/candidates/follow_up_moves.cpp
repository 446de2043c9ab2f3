// White moves that pass the follow-up test, the pass every root candidate
// list runs: a quiet threat of mate in one that leaves Black exactly one way
// out of a quick mate, or material ahead with the black king boxed in, no
// white figure hanging and Black's spare moves matching the king's flights.

#include "board/chessboard.h"
#include "board/record/search_data.h"

namespace {

// Black's reply position is mated quickly: in one, or within three or five
// plies as the plies left allow (deep positions are asked five plies on a
// copy in the slot after it, which stands in the chain in its place).
bool IsMatedQuickly(TChessboard& reply) {
  if (reply.HasWhiteMateInOne()) return true;
  const uint16_t plies = reply.m_nMoves;
  if (plies <= 1) return false;
  if (plies <= 3) return reply.HasMateWithinThreePlies();
  if (plies <= 5) return reply.HasMateWithinFivePlies();
  TChessboard& capped = reply.CopyToNextPly();
  capped.m_nMoves = 5;
  capped.m_pParent = reply.m_pParent;
  return capped.HasMateWithinFivePlies();
}

}  // namespace

bool TChessboard::FindSingleBlackReplyEscapingQuickMate(TMove& reply) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  int escapes = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;  // a reply the move maker judges hopeless for White
    if (IsMatedQuickly(child) || child.HasForcedMateWithSingleDefencesInPlies(7)) continue;
    reply = replies[i];
    if (++escapes == 2) return false;
  }
  return escapes == 1;
}

uint8_t TChessboard::AppendWhiteMovesPassingTestAfterMove(uint8_t count, TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t total = GenerateWhiteMoveList(*this, moves);
  const uint8_t given = count;
  for (uint8_t i = 0; i < total && count < CANDIDATE_LIST_SIZE; ++i) {
    if (IsMoveAmong(pMoves, given, moves[i])) continue;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    TMove escape;
    const bool bThreat = child.FindSingleBlackReplyEscapingQuickMate(escape) && child.DoesWhiteThreatenMateInOne2();
    if (bThreat || (child.m_nMoves > 2 && child.PassesMaterialGate(moves[i], *this))) pMoves[count++] = moves[i];
  }
  return count;
}
