#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/positions.h"

// Moves onto a square and the per-kind move tests, on small positions where
// each rule shows.

namespace {

using Texts = std::vector<std::string>;

Texts LegalBlackMovesTo(const char* fen, const char* square) {
  TOwnedChessboard position = FENPosition(fen, 10);
  TMove moves[32];
  return MoveTexts(moves, position->GenerateLegalBlackMovesToSquare(SquareOf(square), moves));
}

std::string WhitePawnMoveOnto(const char* fen, const char* square) {
  TOwnedChessboard position = FENPosition(fen, 9);
  const TMove move = position->FindWhitePawnMoveOntoSquare(SquareOf(square));
  return move.IsPass() ? "none" : MoveText(move);
}

}  // namespace

TEST(LegalBlackMovesToSquare, CheckRestrictsTheMoves) {
  // The rook on h8 checks the king on a8: d8 lies between, d7 does not.
  EXPECT_EQ(LegalBlackMovesTo("k6R/8/2n5/3r4/8/8/8/K7 b - -", "d8"), (Texts{"c6d8", "d5d8"}));
  EXPECT_EQ(LegalBlackMovesTo("k6R/8/2n5/3r4/8/8/8/K7 b - -", "d7"), Texts{});
  // Double check: nothing interposes; the king steps where no check follows.
  EXPECT_EQ(LegalBlackMovesTo("k6R/8/1N6/3r4/8/8/8/K7 b - -", "d8"), Texts{});
  EXPECT_EQ(LegalBlackMovesTo("k6R/8/1N6/3r4/8/8/8/K7 b - -", "b8"), Texts{});
  EXPECT_EQ(LegalBlackMovesTo("k6R/8/1N6/3r4/8/8/8/K7 b - -", "a7"), (Texts{"a8a7"}));
  // A pawn checking by its double step is taken en passant behind it.
  TOwnedChessboard root = FENPosition("8/8/8/1k6/1p6/8/2P5/K7 w - -", 9);
  TChessboard& afterStep = PlayVariantLine(*root, {"c2c4"});
  TMove moves[32];
  EXPECT_EQ(MoveTexts(moves, afterStep.GenerateLegalBlackMovesToSquare(SquareOf("c3"), moves)), (Texts{"b4c3"}));
}

TEST(LegalBlackMovesToSquare, OrderPawnsAndPins) {
  // Knights, diagonals, ranks and files, pawns, the king last.
  EXPECT_EQ(LegalBlackMovesTo("3r4/8/1b6/4pn2/3Pk3/8/8/K7 b - -", "d4"),
            (Texts{"f5d4", "b6d4", "d8d4", "e5d4", "e4d4"}));
  // A capture onto the first rank promotes four ways, queen first; a push onto
  // it is one move with promotion byte 0.
  EXPECT_EQ(LegalBlackMovesTo("7k/8/8/8/8/8/3p4/2R3K1 b - -", "c1"), (Texts{"d2c1q", "d2c1r", "d2c1b", "d2c1n"}));
  EXPECT_EQ(LegalBlackMovesTo("7k/8/8/8/8/8/3p4/6K1 b - -", "d1"), (Texts{"d2d1"}));
  EXPECT_EQ(LegalBlackMovesTo("7k/8/8/8/8/1p6/R7/6K1 b - -", "a2"), (Texts{"b3a2"}));
  // A rook pinned on a diagonal stays; one pinned along the target's rank goes along it.
  EXPECT_EQ(LegalBlackMovesTo("7k/6r1/8/8/8/2B5/8/K2N4 b - -", "g1"), Texts{});
  EXPECT_EQ(LegalBlackMovesTo("R3r2k/8/8/8/8/8/8/K7 b - -", "b8"), (Texts{"e8b8"}));
}

TEST(BlackMovesOntoSquare, CapturePromotions) {
  // The capture list writes a promoting capture once, as a knight; the
  // pseudo-legal list all four promotions.
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/3p4/2R3K1 b - -", 10);
  TMove moves[32];
  EXPECT_EQ(MoveTexts(moves, position->ListBlackCapturesOnSquare(SquareOf("c1"), moves)), (Texts{"d2c1n"}));
  EXPECT_EQ(MoveTexts(moves, position->GenerateBlackMovesOntoSquare(SquareOf("c1"), moves)),
            (Texts{"d2c1q", "d2c1r", "d2c1b", "d2c1n"}));
  // In check from elsewhere Black captures nothing there.
  TOwnedChessboard check = FENPosition("7k/8/8/8/8/8/3p3R/2R3K1 b - -", 10);
  EXPECT_EQ(check->ListBlackCapturesOnSquare(SquareOf("c1"), moves), 0);
}

TEST(WhitePawnMoveOntoSquare, Cases) {
  struct Case {
    const char* fen;
    const char* target;
    const char* move;
  } cases[] = {
      {"7k/8/8/4b3/1n6/2P5/1K6/8 w - -", "b4", "none"},  // c3 is pinned by the bishop on e5
      {"7k/8/8/8/3b4/2P5/1K6/8 w - -", "d4", "c3d4"},    // taking along the pin line
      {"7k/4P3/8/8/8/8/8/K7 w - -", "e8", "e7e8q"},
      {"7k/8/8/8/6b1/8/4P3/3K4 w - -", "e4", "none"},  // e2 pinned on a diagonal
      {"7k/8/8/8/8/8/4P3/K7 w - -", "e4", "e2e4"},
      {"7k/8/8/8/8/8/4P3/K7 w - -", "e2", "none"},      // a white figure there
      {"7k/8/8/8/8/8/8/K3r3 w - -", "e1", "none"},      // the first rank
      {"7k/8/8/8/8/2p5/1P1P4/K7 w - -", "c3", "b2c3"},  // the capture from the a-side first
      {"7k/8/8/8/8/6p1/7P/K7 w - -", "g3", "h2g3"},
  };
  for (const Case& c : cases) EXPECT_EQ(WhitePawnMoveOnto(c.fen, c.target), c.move) << c.fen;
}

TEST(BlackKindMoves, PinnedFiguresMoveAlongTheirPin) {
  TOwnedChessboard position = FENPosition("7k/8/5b2/8/8/2B5/8/K5n1 b - -", 10);
  EXPECT_TRUE(position->CanBlackBishopMoveToSquare(4, 4)) << "e5, on the pin line";
  EXPECT_FALSE(position->CanBlackBishopMoveToSquare(6, 4)) << "g5, off it";
  EXPECT_TRUE(position->CanBlackKnightMoveToSquare(5, 2)) << "g1-f3";
  EXPECT_FALSE(position->CanBlackRookMoveToSquare(5, 2)) << "no black rook";
  EXPECT_FALSE(position->CanBlackQueenMoveToSquare(5, 2)) << "no black queen";
}

TEST(WhitePawnMoveSafety, InterposingAgainstAPinnedCheckerOnly) {
  // The bishop on e5 checks the king on b2; c2-c3 interposes.
  TOwnedChessboard pinned = FENPosition("4k3/8/8/4b3/8/8/1KP5/4R3 w - -", 9);
  EXPECT_TRUE(pinned->IsWhitePawnMoveLegalAndSafe(2, 1, 2, 2)) << "the rook on e1 pins the checker";
  TOwnedChessboard free = FENPosition("4k3/8/8/4b3/8/8/1KP5/8 w - -", 9);
  EXPECT_FALSE(free->IsWhitePawnMoveLegalAndSafe(2, 1, 2, 2));
  // Out of check: a push onto a square a black knight covers loses the pawn.
  TOwnedChessboard knight = FENPosition("7k/8/8/3n4/8/8/4P3/K7 w - -", 9);
  EXPECT_FALSE(knight->IsWhitePawnMoveLegalAndSafe(4, 1, 4, 2));
  EXPECT_TRUE(knight->IsWhitePawnMoveLegalAndSafe(4, 1, 4, 3)) << "e4 is not covered";
}

TEST(LineClearing, OneFigureThatCanGetAway) {
  EXPECT_TRUE(FENPosition("7k/8/8/8/8/8/8/3K4 w - -", 9)->CanLineBeClearedForWhite(0, 0, 7, 0)) << "the white king";
  EXPECT_FALSE(FENPosition("7k/8/8/8/8/8/8/1N1K4 w - -", 9)->CanLineBeClearedForWhite(0, 0, 7, 0)) << "two figures";
  EXPECT_TRUE(FENPosition("7k/8/8/8/8/8/8/1N5K w - -", 9)->CanLineBeClearedForWhite(0, 0, 6, 0));
  EXPECT_FALSE(FENPosition("7k/8/8/8/8/8/8/1n1r3K w - -", 9)->CanLineBeClearedForWhite(0, 0, 2, 0))
      << "a defended black knight";
}

TEST(RooksCuttingBlackKing, CountsSafeRooks) {
  EXPECT_EQ(FENPosition("1n5k/R7/8/8/8/8/8/K1B3R1 b - -", 10)->CountSafeWhiteRooksCuttingBlackKing(), 2);
  EXPECT_EQ(FENPosition("7k/R7/8/1n6/8/8/8/K1B3R1 b - -", 10)->CountSafeWhiteRooksCuttingBlackKing(), 1)
      << "the knight attacks a7";
}

TEST(WhiteFigureReachingSquare, SameWithAndWithoutLists) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/2N5/8/K2R4 w - -", 9);
  for (bool lists : {true, false}) {
    position->m_bFigureListsValid = lists;
    uint8_t file = 255, rank = 255;
    ASSERT_TRUE(position->FindWhiteFigureReachingSquare(3, 3, file, rank));
    EXPECT_EQ(MakeSquare(file, rank), SquareOf("d1")) << "the rook up the file (the knight does not reach d4)";
    EXPECT_TRUE(position->FindWhiteFigureReachingSquare(4, 3, file, rank));
    EXPECT_EQ(MakeSquare(file, rank), SquareOf("c3")) << "knights first";
    EXPECT_FALSE(position->FindWhiteFigureReachingSquare(7, 6, file, rank));
  }
}
