// The shallow mate finder behind the rook block of a black pawn: a white
// move after which every black reply is mated quickly, and the test that a
// blocking move leaves such a mate against every reply of Black's figures.

#include "board/chessboard.h"
#include "board/record/search_data.h"

namespace {

bool IsEveryBlackReplyMatedQuickly(TChessboard& position, const TMove& blackLastMove);
bool HasBlackFigureMoveAvoidingMate(TChessboard& position);

}  // namespace

bool TChessboard::DoesWhiteMoveLeaveMateAgainstEveryFigureReply(int from, int to, int excluded) {
  TMove move{TSquare(from), TSquare(to), 0, 0};
  TChessboard& child = CopyToNextPly();
  if (child.MakeWhiteMove(move) != MM_MADE) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(child, replies);
  for (int i = 0; i < count; ++i) {
    TMove reply = replies[i];
    // The pawn's own moves are the question itself; the excluded figure is the caller's.
    if (child.m_Board[reply.m_From] == BLACK_PAWN || reply.m_From == excluded) continue;
    const bool capture = !reply.IsPass() && child.m_Board[reply.m_To] != EMPTY;
    TChessboard& answered = child.CopyToNextPly();
    const uint8_t made = answered.MakeBlackMove(reply, false);
    if (made == MM_NOTMADE) continue;
    TMove mate;
    if (made == MM_DEFENDS || capture || !answered.FindMatingWhiteMoveShallow(mate)) return false;
  }
  return true;
}

bool TChessboard::FindMatingWhiteMoveShallow(TMove& found) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    if (IsEveryBlackReplyMatedQuickly(child, m_LastMove)) {
      found = moves[i];
      return true;
    }
  }
  return false;
}

namespace {

// Steps of the shallow mate finder.
// Black to move after White's candidate: every reply is mated within the
// shallow tests. A reply that only takes Black's last move back, or returns
// to where that move came from while Black has nothing better, counts as
// answered. No reply at all counts only as mate, never as stalemate.
bool IsEveryBlackReplyMatedQuickly(TChessboard& position, const TMove& blackLastMove) {
  return SweepBlackReplies(position, [&](TChessboard& answered, const TMove& reply) {
    if (reply.m_From == blackLastMove.m_To && reply.m_To == blackLastMove.m_From) return true;
    if (reply.m_To == blackLastMove.m_From && answered.m_nMoves > 1 && !HasBlackFigureMoveAvoidingMate(position))
      return true;
    return answered.HasMateWithinThreePliesCapped() || answered.FindMateWithShortcutBelow7Plies();
  });
}

bool HasBlackFigureMoveAvoidingMate(TChessboard& position) {
  return (position.m_SpecialHeuristics & SH_SEASNAKE) ? position.HasBlackFigureMoveAvoidingQuickMate() > 0
                                                      : position.HasBlackFigureMoveAvoidingMateInOne() > 0;
}

}  // namespace
