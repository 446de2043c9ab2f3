#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(BlackDefenceTests, WhiteStillCapturesAfterEveryReply) {
  TOwnedChessboard stalemate = FENPosition("k7/8/1Q6/8/8/8/8/7K b - -", 10);
  EXPECT_FALSE(stalemate->CanWhiteStillCaptureFigureAfterEveryBlackMove(SquareOf("a8")));
  TOwnedChessboard mate = FENPosition("k7/1Q6/1K6/8/8/8/8/8 b - -", 10);
  EXPECT_TRUE(mate->CanWhiteStillCaptureFigureAfterEveryBlackMove(SquareOf("a8")));
  EXPECT_TRUE(mate->DoesWhiteMoveLeaveBlackHelpless()) << "checked without an answer";
  // No black rook, the queen safe, nothing to promote: lost without a look at checks.
  TOwnedChessboard quiet = FENPosition("7k/8/8/8/8/8/8/Q3K3 b - -", 10);
  EXPECT_TRUE(quiet->DoesWhiteMoveLeaveBlackHelpless());
  TOwnedChessboard promotion = FENPosition("7k/8/8/8/8/8/p7/1Q2K3 b - -", 10);
  EXPECT_FALSE(promotion->DoesWhiteMoveLeaveBlackHelpless()) << "the pawn a2 takes the queen";
  // The knight a1: wherever it goes the queen takes it safely, and after a
  // king move it still stands where the queen takes it.
  TOwnedChessboard knight = FENPosition("7k/8/8/8/8/2Q5/8/n6K b - -", 10);
  EXPECT_TRUE(knight->CanWhiteStillCaptureFigureAfterEveryBlackMove(SquareOf("a1")));
  TOwnedChessboard escape = FENPosition("7k/8/8/8/8/8/2Q5/n6K b - -", 10);
  EXPECT_FALSE(escape->CanWhiteStillCaptureFigureAfterEveryBlackMove(SquareOf("a1"))) << "the knight takes the queen";
}

TEST(BlackDefenceTests, KeySquareMoveAndPawnGuards) {
  // The white queen has just gone to the key square c6; the pawn taking it
  // there decides against the move, whatever follows.
  TOwnedChessboard root = FENPosition("k7/1p6/8/8/8/8/8/2Q3K1 w - -", 9);
  TChessboard& afterQueen = PlayVariantLine(*root, {"c1c6"});
  root->m_pSearchData->m_sqKeySquare = static_cast<TSquare>(SquareOf("c6"));
  EXPECT_FALSE(afterQueen.IsKeySquareMoveDecisive());
  root->m_pSearchData->m_sqKeySquare = NO_SQUARE;
  EXPECT_FALSE(afterQueen.IsKeySquareMoveDecisive()) << "no key square";

  // A pawn on its starting square guards d4 by the double step to c5 or e5.
  TOwnedChessboard start = FENPosition("4k3/2p5/8/8/8/8/8/4K3 w - -");
  EXPECT_TRUE(start->CanBlackPawnMoveToGuardSquare(SquareOf("d4")));
  TOwnedChessboard blocked = FENPosition("4k3/2p5/2N5/8/8/8/8/4K3 w - -");
  EXPECT_FALSE(blocked->CanBlackPawnMoveToGuardSquare(SquareOf("d4")));
  EXPECT_FALSE(start->CanBlackPawnMoveToGuardSquare(SquareOf("d6"))) << "the sixth rank is out of reach";
}

TEST(BlackDefenceTests, LastCaptureNearTheBlackKing) {
  struct Case {
    const char* fen;
    bool unanswerable;
  } cases[] = {
      {"8/8/8/8/8/2k5/8/Rn2K3 w - -", true},   // two steps from the king, nothing takes back
      {"8/8/8/8/8/8/2k5/Rn2K3 w - -", false},  // the king takes back
      {"8/8/8/4k3/8/8/8/Rn2K3 w - -", false},  // four steps away
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(PlayVariantLine(*position, {"a1b1"}).IsLastCaptureNearBlackKingUnanswerable(), c.unanswerable) << c.fen;
  }
  TOwnedChessboard quiet = FENPosition("8/8/8/8/8/2k5/8/R3K3 w - -");
  EXPECT_FALSE(PlayVariantLine(*quiet, {"a1b1"}).IsLastCaptureNearBlackKingUnanswerable()) << "no capture";
}
