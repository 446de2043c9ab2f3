// SH_SEASNAKE: the reply filters of the sea-snake candidates. While the
// pendulum swings, a White move is worth trying only when Black has no
// reply that the move maker already judges a defence, and no way to undo
// its last move into a repetition that would hold the line forever.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/problem.h"

namespace {

// Black's reply takes its last move straight back (the figure returns to the
// square it came from), and the position after it stood on the line before.
bool UndoesLastMoveIntoRepetition(const TChessboard& node, const TMove& reply, const TChessboard& after) {
  const TMove& last = node.m_LastMove;
  if (!node.m_pParent || last.IsPass() || reply.m_From != last.m_To || reply.m_To != last.m_From) return false;
  const uint16_t limit = node.m_pProblem ? node.m_pProblem->SearchPlies() : node.m_nRootMoves;
  return after.FindRepeatedAncestor(limit) != nullptr;
}

// Black to move after the White move: some reply defends, or undoes Black's
// last move into a repetition.
bool HasSpoilingBlackReply(const TChessboard& node, TChessboard& child) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(child, replies);
  for (auto [after, reply, made] : PlayedBlackReplies(child, count, replies)) {
    if (made != MM_MADE || UndoesLastMoveIntoRepetition(node, reply, after)) return true;
  }
  return false;
}

// The legal White moves (the evasions in check) without a spoiling reply,
// written over the list in their order; their number.
uint8_t KeepMovesWithoutSpoilingReply(TChessboard& node, TMove* moves) {
  const uint8_t count = GenerateWhiteMoveList(node, moves);
  uint8_t kept = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(node);
    TMove move = moves[i];
    if (child.MakeWhiteMove(move) != MM_MADE || HasSpoilingBlackReply(node, child)) continue;
    moves[kept++] = moves[i];
  }
  return kept;
}

}  // namespace

uint8_t TChessboard::FilterWhiteMovesByPendulumReplies(TMove* moves) { return KeepMovesWithoutSpoilingReply(*this, moves); }

// The node in check without a king-walk map of its own asks the same of its
// evasions.
uint8_t TChessboard::FilterWhiteMovesByBlackReplies(TMove* moves) { return KeepMovesWithoutSpoilingReply(*this, moves); }
