// The promotion tests against a small exhaustive search: wherever the
// unstoppable-promotion test or the decisive-pawn test says yes, White
// really promotes to a queen that survives Black's next move (or mates),
// against every defence, within the plies the test had. False answers are
// not checked: the tests may miss.

#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/check_fixture.h"
#include "support/positions.h"

namespace {

bool PromotesAgainstEveryReply(TChessboard& position, int plies);

// White to move: a white move that promotes to a queen Black cannot take at
// once, or, with plies to spare, one after which every reply still allows
// it. A mate counts as well.
bool PromotesWithin(TChessboard& position, int plies) {
  if (plies < 1) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const bool bQueens = moves[i].PromotedKind() == QUEEN && position.m_Board[moves[i].m_From] == WHITE_PAWN;
    if (!bQueens && plies < 3) continue;
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (bQueens && PromotesAgainstEveryReply(child, 0)) return true;
    if (plies >= 3 && PromotesAgainstEveryReply(child, plies - 1)) return true;
  }
  return false;
}

// Black to move: every legal reply leaves the new queen standing (plies 0,
// the queen is the last move's) or still allows a promotion within plies.
bool PromotesAgainstEveryReply(TChessboard& position, int plies) {
  const TSquare queen = position.m_LastMove.m_To;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  bool bReplied = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return false;
    bReplied = true;
    const bool bHeld = plies == 0 ? child.m_Board[queen] == WHITE_QUEEN : PromotesWithin(child, plies - 1);
    if (!bHeld) return false;
  }
  // With no reply left the new queen stands (a stalemate too: the queen
  // survives); earlier, only a mate ends the line for White.
  return bReplied || plies == 0 || position.m_BlackKingChecker != CHECKER_NONE;
}

bool HasAdvancedWhitePawn(const TChessboard& position) {
  for (int square = 40; square < 56; ++square)
    if (position.m_Board[square] == WHITE_PAWN) return true;
  return false;
}

}  // namespace

TEST(PromotionSoundness, SaidUnstoppableMeansPromoted) {
  int asked = 0, said = 0;
  VisitCheckFixture(1, [&](TChessboard& visited) {
    if (!HasAdvancedWhitePawn(visited) || visited.m_SpecialHeuristics != 0) return;
    // White to move and not in check: the promotion rules proper, without the
    // rule-of-thumb test of a pawn's run that answers for a White in check.
    if (!(visited.m_nMoves & 1) || visited.m_WhiteKingChecker != CHECKER_NONE) return;
    // A position of its own with few plies keeps the search small; the tests
    // only get stricter with fewer plies.
    const std::string fen = visited.GetFEN(false);
    const bool bWhite = visited.m_nMoves & 1;
    TOwnedChessboard owned = FENPosition(fen, bWhite ? 3 : 4);
    TChessboard& position = *owned;
    ++asked;
    const bool bUnstoppable = position.IsWhitePawnPromotionUnstoppable();
    // The rule of the square promises a promotion only in the long run.
    const bool bRuleOfSquare = position.m_aFigureCounts[FC_BLACK_QUEENS] + position.m_aFigureCounts[FC_BLACK_ROOKS] +
                                   position.m_aFigureCounts[FC_BLACK_BISHOPS] +
                                   position.m_aFigureCounts[FC_BLACK_KNIGHTS] ==
                               0;
    const bool bDecisive = !bRuleOfSquare && position.HasDecisiveWhitePawn();
    if (!bUnstoppable && !bDecisive) return;
    ++said;
    // The proof plays a ply more than its depth: its position has room for
    // them, or the last reply would count the plies below zero.
    TOwnedChessboard proved = FENPosition(fen, bWhite ? 5 : 6);
    const bool bProved = bWhite ? PromotesWithin(*proved, 3) : PromotesAgainstEveryReply(*proved, 3);
    EXPECT_TRUE(bProved) << fen << (bUnstoppable ? " unstoppable" : " decisive");
  });
  EXPECT_GT(said, 0) << asked << " positions asked";
}
