#include <gtest/gtest.h>

#include "board/squares/geometry.h"
#include "support/positions.h"

TEST(PseudoLegalMoves, StoredMovesAgainstThePosition) {
  struct Case {
    const char* fen;
    const char* move;
    bool fits;
  } cases[] = {
      {"4k3/8/8/8/8/4n3/4P3/4K3 w - -", "e2e4", false},          // the square between is occupied
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", true},
      {"4k3/8/8/8/8/8/8/4K2R w - -", "e1g1", true},              // rights and checks are not asked
      {"4k3/8/8/8/3p4/8/8/B3K3 w - -", "a1h8", false},           // a figure on the way
      {"4k3/8/8/8/3N4/8/1B6/4K3 w - -", "b2d4", true},           // the colour on the target is not looked at
      {"4k3/8/8/8/8/8/8/4K3 b - -", "e8e8", false},              // Black may not pass
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->IsMovePseudoLegal(MakeMove(c.move)), c.fits) << c.fen << " " << c.move;
  }
}

TEST(LinePredicates, PinsOfBlackFiguresAndUncoveredLines) {
  TOwnedChessboard pawnOnFile = FENPosition("4k3/8/4p3/8/8/8/8/4R1K1 b - -");
  EXPECT_FALSE(pawnOnFile->IsBlackFigurePinned(4, 5));  // it can still step down the file
  TOwnedChessboard blockedPawn = FENPosition("4k3/8/4p3/4P3/8/8/8/4R1K1 b - -");
  EXPECT_FALSE(blockedPawn->IsBlackFigurePinned(4, 5));  // the rook e1 is shut out by e5
  TOwnedChessboard knight = FENPosition("4k3/8/4n3/8/8/8/8/4R1K1 b - -");
  EXPECT_TRUE(knight->IsBlackFigurePinned(4, 5));
  EXPECT_FALSE(knight->DoesMoveUncoverBlackLineOn(MakeMove("e6d4"), SquareOf("e6")));
}

TEST(LinePredicates, ControlThroughOwnFigures) {
  // With invalid lists one white figure after another may stand between.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/3N4/3N4/3QK3 w - -");
  EXPECT_FALSE(position->IsSquareControlledByWhiteThroughOwnFigure(3, 4));
  position->m_bFigureListsValid = 0;
  EXPECT_TRUE(position->IsSquareControlledByWhiteThroughOwnFigure(3, 4));
}

TEST(LineGeometry, KeyDiagonalDoesNotWrapAcrossTheEdge) {
  const uint8_t a1 = SquareOf("a1"), h8 = SquareOf("h8"), h1 = SquareOf("h1"), a8 = SquareOf("a8");
  EXPECT_TRUE(IsMoveInDiagonalLineWithSquare(SquareOf("d4"), a1, h8));
  EXPECT_TRUE(IsMoveInDiagonalLineWithSquare(SquareOf("e4"), h1, a8));
  EXPECT_FALSE(IsMoveInDiagonalLineWithSquare(a1, h1, a8));  // index differences of 7, but no diagonal
  EXPECT_FALSE(IsMoveInDiagonalLineWithSquare(SquareOf("e4"), a1, h8));
  EXPECT_TRUE(IsMoveInDiagonalLineWithSquare(a1, a1, h8));
}

TEST(UnpinnedAttackers, PawnsAndBishops) {
  TOwnedChessboard diagonalPin = FENPosition("4k3/8/8/5b2/8/3P4/8/1K6 w - -");
  EXPECT_TRUE(diagonalPin->IsSquareAttackedByUnpinnedWhitePawn(4, 3));   // e4 stays on the pin line
  EXPECT_FALSE(diagonalPin->IsSquareAttackedByUnpinnedWhitePawn(2, 3));  // c4 leaves it
  TOwnedChessboard filePin = FENPosition("r3k3/8/8/8/8/8/P7/K7 w - -");
  EXPECT_FALSE(filePin->IsSquareAttackedByUnpinnedWhitePawn(1, 2));
  TOwnedChessboard queenNotBishop = FENPosition("4k3/8/8/8/8/8/1Q6/K7 w - -");
  EXPECT_FALSE(queenNotBishop->IsSquareAttackedByUnpinnedWhiteBishop(2, 2));
}
