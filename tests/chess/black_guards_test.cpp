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
