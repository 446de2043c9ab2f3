/*
 * Runs tables of FEN positions through four board predicates and compares each answer with the
 * row's expected value. A new board is built for every row, so rows do not depend on each other or
 * on their order. The checks are non-fatal EXPECT_EQs, so a failing row is reported with its
 * reason or squares and the rest still run.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// The estimate rules' board predicates about the black king: edge escapes,
// the edge opposition and the lines to the king.

TEST(BlackKingEdgeTests, EscapeCoveredAfterEveryMove) {
  struct TCase {
    const char* fen;
    // A step along the edge still counts as covered when White can mate after it: from a8 the
    // single move to b8 meets Rh8, while from a1 the steps to a2 and b1 go unpunished.
    bool covered;
    const char* why;
  } cases[] = {
      {"8/8/8/8/3k4/8/8/K7 b - - 0 1", true, "every king step stays off the edge"},
      {"8/8/8/8/8/8/8/k6K b - - 0 1", false, "a2 and b1 are edge squares without a mate"},
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", true, "the one move, Kb8, allows Rh8 mate"},
  };
  for (const auto& c : cases) EXPECT_EQ(FENPosition(c.fen, 9)->IsBlackKingEdgeEscapeCovered(), c.covered) << c.why;
}

TEST(BlackKingEdgeTests, EdgeOpposition) {
  struct TCase {
    const char* fen;
    // Handed to the predicate as an argument, so a new row must keep it in step with its FEN: true
    // for kings on e8 and e6, false for e8 and e5.
    bool bKingsTwoApart;
    bool pattern;
    const char* why;
  } cases[] = {
      {"4k3/8/4K3/8/8/8/8/8 w - - 0 1", true, true, "the flag set, the king on the edge"},
      {"8/8/4k3/8/4K3/8/8/8 w - - 0 1", true, false, "off the edge"},
      {"4k3/8/8/4K3/8/8/8/8 w - - 0 1", false, true, "Ke6 takes the opposition"},
      {"4k3/8/8/8/8/8/8/K7 w - - 0 1", false, false, "the white king is too far"},
      {"4k3/8/8/3K4/8/8/8/4r3 w - - 0 1", false, false, "e6 is the only step onto the file and the rook holds it"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->IsEdgeOppositionPattern(2, c.bKingsTwoApart), c.pattern) << c.why;
}

TEST(BlackKingLineTests, SquarePairAlignedOnOneRankOrFile) {
  struct TCase {
    const char* fen;
    const char* a;
    const char* b;
    // The pawn on c4 between a4 and the king breaks the alignment, but the rook standing on e1,
    // one of the pair, does not. Sharing only a diagonal, as d5, c6 and e4 do, gives false.
    bool aligned;
  } cases[] = {
      {"8/8/8/8/4k3/8/8/K7 w - - 0 1", "a4", "h4", true},
      {"8/8/8/8/2P1k3/8/8/K7 w - - 0 1", "a4", "h4", false},
      {"8/8/8/8/4k3/8/8/K3R3 w - - 0 1", "e1", "e8", true},
      {"8/8/2P5/3P4/4k3/8/8/K7 w - - 0 1", "d5", "c6", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->IsSquarePairAlignedWithBlackKing(SquareOf(c.a), SquareOf(c.b)), c.aligned)
        << c.fen << " " << c.a << " " << c.b;
}

TEST(BlackKingLineTests, BishopLineToTheKing) {
  struct TCase {
    const char* fen;
    const char* bishop;
    // Also true when the bishop has no diagonal toward the king. Reaching a square beside the king
    // is enough for false, as a1 to g7 with the king on g8.
    bool blocked;
    const char* why;
  } cases[] = {
      {"6k1/8/8/8/8/8/B7/K7 w - - 0 1", "a2", false, "a2-f7 is open"},
      {"6k1/8/8/3p4/8/8/B7/K7 w - - 0 1", "a2", true, "the pawn on d5 closes it"},
      {"6k1/8/8/8/8/8/8/B6K w - - 0 1", "a1", false, "the long diagonal reaches g7"},
      {"6k1/8/8/8/8/8/8/6BK w - - 0 1", "g1", true, "no diagonal of g1 comes near g8"},
  };
  for (const auto& c : cases) {
    const int square = SquareOf(c.bishop);
    // The predicate takes file and rank separately, and squares count rank by rank from a1: a2 is
    // 8, so file 0 and rank 1.
    EXPECT_EQ(FENPosition(c.fen, 9)->IsLineToBlackKingBlockedForBishop(square % 8, square / 8), c.blocked) << c.why;
  }
}
