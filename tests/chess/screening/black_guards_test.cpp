#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/positions.h"

// Black's answers around a square and the threat of a black pawn, on the
// positions that show each rule.

TEST(BlackSafeGuards, TheWhiteKingTakesAnUndefendedGuard) {
  // The knight b8 guards e5 from c6 or d7; c6 stands beside the white king
  // b5 and Black does not defend it, d7 the black king defends.
  TOwnedChessboard position = FENPosition("1n2k3/8/8/1K6/8/8/8/8 b - -", 9);
  TMove moves[TChessboard::MAX_SIDE_GUARD_MOVES];
  const int count = position->ListSafeBlackGuardingMoves(4, 4, moves);
  EXPECT_EQ(MoveTexts(moves, count), std::vector<std::string>{"b8d7"});
}

TEST(BlackMobility, OfficersAndMaterial) {
  struct Case {
    const char* fen;
    uint8_t officerMoves;
    uint16_t active;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 b - -", 0, 0},       // a bare king
      {"4k3/4p3/3p4/8/8/8/8/4K3 b - -", 0, 2},   // king and pawns: pawns count, officers none
      {"4k3/4r3/8/8/8/8/8/4R1K1 b - -", 1, 5},   // the pinned rook still moves along its file
      {"3rk3/8/8/8/8/8/8/B5K1 w - -", 1, 5},     // White to move: asked after White's pass
      {"1r2k3/bq6/8/8/8/8/8/4RK2 b - -", 1, 17}, // all free: rook 5, bishop 3, queen 9
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CanBlackOfficerMove(), c.officerMoves) << c.fen;
    EXPECT_EQ(TChessboard::GetActiveBlackMaterial(*position), c.active) << c.fen;
  }
}

TEST(BlackPawnThreat, CapturesKingsAndPaths) {
  struct Case {
    const char* fen;
    const char* pawn;
    uint8_t verdict;
  } cases[] = {
      {"4k3/8/8/8/8/8/1p6/R6K b - -", "b2", 1},       // takes the undefended rook and promotes
      {"4k3/8/8/8/8/8/3p4/4K3 w - -", "d2", 0},       // the white king takes it
      {"4k3/8/8/8/3p4/8/3p4/7K b - -", "d4", 0},      // a black pawn in front of it
      {"4k3/7R/8/Q7/8/8/3p4/7K b - -", "d2", 1},      // its way is free
      {"4k3/8/8/8/8/4N3/3p4/7K b - -", "d2", 0},      // a knight covers the promotion square
      {"4k3/8/8/8/8/8/3p4/3R3K b - -", "d2", 0},      // a white figure stands on it
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    const int pawn = SquareOf(c.pawn);
    EXPECT_EQ(position->EvaluateBlackPawnThreat(FileOf(pawn), RankOf(pawn)), c.verdict) << c.fen;
  }
}

TEST(BlackFigureMoves, EscapesAndQueenChecks) {
  // The rook takes the queen that mates on the back rank; a quiet rook move
  // leaves the mate.
  TOwnedChessboard position = FENPosition("6k1/5ppp/8/8/8/8/r7/1Q4K1 b - -", 9);
  EXPECT_TRUE(position->CanBlackFigureMoveAvoidMateInOne(SquareOf("a2"), false));
  EXPECT_FALSE(FENPosition("6k1/5ppp/8/8/8/8/7r/1Q4K1 b - -", 9)->CanBlackFigureMoveAvoidMateInOne(SquareOf("h2"), true));
  // The queen pinned on the e-file checks by taking the pinning rook.
  EXPECT_TRUE(FENPosition("4k3/4q3/8/8/8/8/8/4RK2 b - -", 9)->CanBlackQueenGiveCheck(SquareOf("e7")));
}

TEST(BlackRescues, SafeLandingSquares) {
  struct Case {
    const char* fen;
    bool rescued;
  } cases[] = {
      // The knight h1 may go to g3, which the bishop holds, or f2 beside the
      // white king, which Black does not defend.
      {"6k1/8/8/4B3/8/8/8/5K1n b - -", false},
      // With the rook a2 defending f2 the step there is safe.
      {"6k1/8/8/4B3/8/8/r7/5K1n b - -", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->CanBlackRescueFigureOnSquare(7, 0), c.rescued) << c.fen;
}

TEST(BlackRescues, WinningAWhiteOfficer) {
  struct Case {
    const char* fen;
    bool wins;
  } cases[] = {
      {"6k1/8/8/8/3b4/8/1B6/7K b - -", true},   // an undefended bishop
      {"6k1/8/8/8/3b4/8/1B6/K7 b - -", false},  // a defended bishop
      {"6k1/8/8/8/3b4/8/1R6/K7 b - -", true},   // a defended rook is worth more
      {"6k1/8/8/8/3n4/8/2N5/1K6 b - -", false},  // a defended knight
  };
  for (const auto& c : cases) EXPECT_EQ(FENPosition(c.fen, 9)->DoesBlackFigureWinWhiteOfficer(SquareOf("d4")), c.wins) << c.fen;
}

TEST(BlackReplyGuard, TheExcludedTargetCutsTheListInItsOrder) {
  // The rook's moves come first, upwards first: a2-a5 guards e5 along the
  // fifth rank. Excluding a3 cuts the list before it, excluding h2 after it.
  TOwnedChessboard position = FENPosition("1n5k/8/8/8/8/8/r7/2K5 b - -", 9);
  EXPECT_FALSE(position->CanBlackReplyGuardSquare(SquareOf("e5"), SquareOf("a3")));
  EXPECT_TRUE(position->CanBlackReplyGuardSquare(SquareOf("e5"), SquareOf("h2")));
  // No jump of the knight g8 guards e5, but after a White pass its next
  // jump does.
  TOwnedChessboard knight = FENPosition("6nk/8/8/8/8/8/8/2K5 b - -", 9);
  EXPECT_TRUE(knight->CanBlackReplyGuardSquare(SquareOf("e5"), NO_SQUARE));
}

TEST(BlackGuardWithoutMate, TheGuardMustNotOpenTheBackRank) {
  struct Case {
    const char* fen;
    bool escapes;
  } cases[] = {
      // The knight guards c3 only from b5 or e4, and either jump gives up c8: Rc8#.
      {"6k1/5ppp/3n4/8/8/8/8/2R3K1 b - -", false},
      // The rook guards c3 from c2 or a3 and the knight still holds c8.
      {"6k1/5ppp/3n4/8/8/8/r7/2R3K1 b - -", true},
      // White to move: asked after White's pass.
      {"6k1/5ppp/3n4/8/8/8/r7/2R3K1 w - -", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->CanBlackGuardSquareWithoutMateInOne(SquareOf("c3")), c.escapes) << c.fen;
}

TEST(BlackPawnThreat, SecondPawnAboutToQueen) {
  struct Case {
    const char* fen;
    const char* square;
    bool threat;
  } cases[] = {
      {"7k/8/7b/8/8/1p6/8/K7 w - -", "a1", true},   // b3 may take onto c2, and the bishop holds c1
      {"7k/8/7b/8/8/1p6/8/K7 w - -", "b1", false},  // the square's own file does not count
      {"7k/8/8/7b/8/1p6/8/K7 w - -", "a1", false},  // no black figure on a1 or c1
      {"7k/8/7b/8/1p6/8/8/K7 w - -", "a1", false},  // the pawn is not low enough
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->HasBlackPawnPromotionThreat(SquareOf(c.square)), c.threat) << c.fen << " " << c.square;
}
