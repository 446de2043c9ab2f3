/*
 * Builds two white move lists. One holds the checks after which each black reply that can be made
 * either takes Black's last move back or passes a narrower test on the same square. The other list
 * is the caller's own, extended at the front with stored moves that can be played in the position.
 * Both methods write to the caller's array and return the new count.
 */
#include <algorithm>

#include "search/search_data.h"

namespace {

// Black's replies in the position after White's check, the pass included
// while Black may pass.
uint8_t GenerateReplies(const TChessboard& position, TMove* replies) {
  if (position.m_BlackKingChecker != CHECKER_NONE) return position.GenerateBlackCheckEvasions(replies);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateBlackFigureMoves(square, replies + count);
  if (position.m_OneColorPlayMode != 0) {
    const TSquare king = TSquare(position.m_BlackKing.Square());
    // A move from the king's square to itself stands for the pass, which is why callers need room
    // for one reply more than MAX_SIDE_MOVES.
    replies[count++] = TMove{king, king, 0, 0};
  }
  return count;
}

}  // namespace

uint8_t TChessboard::ListCheckingMovesForcingReturn(TMove* moves) {
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t checkCount = GenerateWhiteCheckingMoves(checks);
  const TMove& blackMove = m_LastMove;
  uint8_t count = 0;
  for (uint8_t i = 0; i < checkCount; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(checks[i]) != MM_MADE) continue;
    TMove replies[MAX_SIDE_MOVES + 1];
    const uint8_t replyCount = GenerateReplies(child, replies);
    // Starts true, so a check that leaves Black no reply that can be made is listed as well.
    bool bForcesReturn = true;
    for (uint8_t j = 0; j < replyCount && bForcesReturn; ++j) {
      TChessboard& grandchild = child.CopyToNextPly();
      const uint8_t made = grandchild.MakeBlackMove(replies[j], false);
      if (made == MM_NOTMADE) continue;
      const TMove& reply = replies[j];
      if (made == MM_DEFENDS) {
        bForcesReturn = false;
      } else if (reply.m_From == blackMove.m_To && reply.m_To == blackMove.m_From) {
        // Taking the move back must not repeat a position of the line.
        bForcesReturn = !grandchild.FindRepeatedAncestor(m_nRootMoves);
      } else {
        // A reply other than the exact take-back counts only if it lands on the square Black's
        // last move left, more than one move remains and the mobility test, run on the position
        // before the reply, finds nothing.
        const int mobility = (grandchild.m_SpecialHeuristics & SH_SEASNAKE)
                                 ? child.HasBlackFigureMoveAvoidingQuickMate()
                                 : child.HasBlackFigureMoveAvoidingMateInOne();
        bForcesReturn = reply.m_To == blackMove.m_From && grandchild.m_nMoves > 1 && mobility <= 0;
      }
    }
    if (bForcesReturn) moves[count++] = checks[i];
  }
  return count;
}

// The array must have room for count + storedCount moves, as nothing here limits the insertions.
uint8_t TChessboard::PrependPlayableStoredMoves(TMove* moves, uint8_t count, const TMove* stored,
                                                size_t storedCount) const {
  if (storedCount == 0) return count;
  TMove playable[MAX_SIDE_MOVES];
  uint8_t playableCount = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) {
    playableCount = GenerateWhiteCheckEvasions(playable);
  } else {
    for (int square = 0; square < 64; ++square)
      playableCount += GenerateWhiteFigureMoves(square, playable + playableCount);
  }
  for (size_t i = 0; i < storedCount; ++i) {
    const TMove& move = stored[i];
    auto isSame = [&move](const TMove& other) { return other.IsSameMove(move); };
    // Skips moves already listed, so a move stored twice goes in once and a listed move keeps its
    // place.
    if (std::any_of(moves, moves + count, isSame)) continue;
    if (std::none_of(playable, playable + playableCount, isSame)) continue;
    // Shifts the list right by one, from the back because the ranges overlap. Each insertion goes
    // to the front, so stored A, B before a list X gives B, A, X.
    std::copy_backward(moves, moves + count, moves + count + 1);
    moves[0] = move;
    ++count;
  }
  return count;
}
