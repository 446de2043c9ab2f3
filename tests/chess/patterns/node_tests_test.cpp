/*
 * Checks small yes-or-no tests and square finders that are asked about a single position. The
 * positions are built from FEN text, and some are then changed by hand: the heuristic flags, the
 * forced-mate level or the root move count are set directly, because the answers depend on them as
 * well as on the figures. Where a question concerns the last move, that move is first played from
 * a root position and the resulting board is asked.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "support/positions.h"

TEST(NodeTests, InnerBoardLinesAndLongDiagonals) {
  constexpr int kClamped[8] = {1, 1, 2, 3, 4, 5, 6, 6};
  for (int line = 0; line < 8; ++line) EXPECT_EQ(ClampToInnerBoardLine(line), kClamped[line]) << line;
  for (const char* square : {"a1", "b2", "d4", "e5", "h8", "h1", "g2", "e4", "d5", "a8"})
    EXPECT_TRUE(IsSquareOnLongDiagonal(SquareOf(square))) << square;
  for (const char* square : {"a2", "b1", "c4", "h7"}) EXPECT_FALSE(IsSquareOnLongDiagonal(SquareOf(square))) << square;
}

TEST(NodeTests, KingConfinementHeuristicsAndForcedMateLevel) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K5R1 w - -", 9);
  // This flag counts only when the argument is true, while the next-edge flag below is enough with
  // false.
  position->m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  EXPECT_FALSE(position->IsBlackKingConfinementHeuristicOn(false));
  EXPECT_TRUE(position->IsBlackKingConfinementHeuristicOn(true));
  position->m_SpecialHeuristics = SH_KEEPKINGWITHINEXTEDGE;
  EXPECT_TRUE(position->IsBlackKingConfinementHeuristicOn(false));

  // Neither half suffices: the flag at level 3 fails, and so does level 4 without the flag.
  struct Case {
    TSpecialHeuristics word;
    uint8_t level;
    bool answer;
  } const cases[] = {{SH_FINDFORCEDMATE, 3, false}, {0, 4, false}, {SH_FINDFORCEDMATE, 4, true}};
  for (const Case& c : cases) {
    position->m_SpecialHeuristics = c.word;
    position->m_pSearchData->m_nFFMLevel = c.level;
    EXPECT_EQ(position->IsFindForcedMateLevelAboveThree(), c.answer) << int(c.level);
  }
}

// One figure between is the upper limit, not a demand: a2, with nothing between, passes too.
TEST(NodeTests, RookLineThroughOneFigure) {
  struct Case {
    const char* fen;
    const char* square;
    bool answer;
  } const cases[] = {
      {"7k/8/8/8/N7/8/8/R5K1 w - -", "a7", true},    // the knight a4 alone between
      {"7k/8/p7/8/N7/8/8/R5K1 w - -", "a7", false},  // a second figure on a6
      {"7k/8/8/8/8/8/8/R5K1 w - -", "a2", true},     // right next to it
      {"7k/8/8/8/8/8/8/R5K1 w - -", "b2", false},    // no shared line
      {"6k1/8/8/8/8/8/8/Q5K1 w - -", "e5", false},    // queen diagonals do not count
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    const int square = SquareOf(c.square);
    EXPECT_EQ(position->IsSquareOnWhiteRookLineThroughOneFigure(FileOf(square), RankOf(square)), c.answer)
        << c.fen << " " << c.square;
  }
}

TEST(NodeTests, DiagonalNeighbourNextToBlackKing) {
  TOwnedChessboard position = FENPosition("8/8/8/8/2k5/8/8/K7 w - -", 9);
  EXPECT_EQ(position->FindDiagonalNeighbourNextToBlackKing(SquareOf("a4")), SquareOf("b3"))
      << "on the a-file only the b-file neighbours are looked at, b3 before b5";
  // Of the neighbours d5, d7, f5 and f7 only d5 touches the king on c4; the sole neighbour of h8,
  // g7, is too far away.
  EXPECT_EQ(position->FindDiagonalNeighbourNextToBlackKing(SquareOf("e6")), SquareOf("d5"));
  EXPECT_EQ(position->FindDiagonalNeighbourNextToBlackKing(SquareOf("h8")), NO_SQUARE);
}

TEST(NodeTests, BlackOfficerBesidesAFreshPromotion) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/1p6/6RK b - -", 10);
  TChessboard& promoted = PlayVariantLine(*root, {"b2b1n"});
  EXPECT_FALSE(promoted.HasBlackOfficerBesidesFreshPromotion()) << "the knight was just promoted";
  // Makes this position its own root, so that b2b1n lies before the search. The board is
  // unchanged, yet the knight no longer passes for a fresh promotion.
  promoted.m_nRootMoves = promoted.m_nMoves;
  EXPECT_TRUE(promoted.HasBlackOfficerBesidesFreshPromotion()) << "at the root it counts";
  TOwnedChessboard two = FENPosition("6nk/8/8/8/8/8/8/1n4RK w - -", 9);
  EXPECT_TRUE(two->HasBlackOfficerBesidesFreshPromotion());
  TOwnedChessboard none = FENPosition("7k/8/8/8/8/8/1p6/6RK w - -", 9);
  EXPECT_FALSE(none->HasBlackOfficerBesidesFreshPromotion());
}

TEST(NodeTests, BlackMinorLeavingTheEdgeForADefendedSquare) {
  struct Case {
    const char* fen;
    const char* move;
    bool answer;
  } const cases[] = {
      {"k7/8/8/4p2n/8/8/8/K7 b - -", "h5f4", true},    // unprotected on h5, protected by e5 on f4
      {"k7/8/8/4p1n1/8/8/8/K7 b - -", "g5f3", false},  // g5 is no edge square
      {"k7/8/8/4p2n/8/8/8/K7 b - -", "h5g3", false},   // g3 is not protected
      {"b6k/8/4p3/8/8/8/8/K7 b - -", "a8d5", true},    // one way out on a8, three on d5
  };
  for (const Case& c : cases) {
    TOwnedChessboard root = FENPosition(c.fen, 10);
    // The board is asked after the move, so the answer must also take in the square the figure has
    // left.
    TChessboard& after = PlayVariantLine(*root, {c.move});
    EXPECT_EQ(after.DidBlackMinorLeaveEdgeForDefendedSquare(), c.answer) << c.fen << " " << c.move;
  }
}

TEST(NodeTests, WhiteKingStepLeavingBlackNoSafeMove) {
  // Kf7 takes g8, the black king's last square.
  TOwnedChessboard step = FENPosition("7k/8/5KP1/8/8/8/8/8 w - -", 9);
  // The pawn g6 holds h7 and the king on f7 holds g7 and g8. No check is needed: Black is merely
  // left without a safe move.
  EXPECT_TRUE(step->HasWhiteKingStepLeavingBlackNoSafeMove());
  // Only a step onto the own rook f7 would take g8: no king step at all.
  TOwnedChessboard own = FENPosition("7k/5R2/4K1P1/8/8/8/8/8 w - -", 9);
  const TChessboard before = PlainCopyOf(*own);
  EXPECT_FALSE(own->HasWhiteKingStepLeavingBlackNoSafeMove());
  EXPECT_TRUE(HasSameRecord(before, *own));
}
