#include <gtest/gtest.h>

#include "support/positions.h"

// King-and-pawns endings and dangerous black pawns of the node analysis.

TEST(AnalysisPawnEndings, DangerousBlackPawns) {
  struct Case {
    const char* fen;
    const char* dangerous;  // null: none
  } cases[] = {
      {"7K/8/k7/8/2p5/8/8/8 w - - 0 1", "c4"},
      {"7K/8/k7/8/2p5/8/4B3/8 w - - 0 1", nullptr},  // pinned on the diagonal to its king
      {"7K/8/k7/8/2p5/8/1P6/8 w - - 0 1", nullptr},  // a white pawn below beside it
      {"7K/8/k7/8/2p5/8/8/3R4 w - - 0 1", nullptr},  // the rook bears on the file
      {"7K/8/k7/8/8/8/2p5/8 w - - 0 1", "c2"},       // the white king is far from c1
      {"8/8/k7/8/8/8/2p5/2K5 w - - 0 1", nullptr},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->FindDangerousBlackPawn(), c.dangerous ? TSquare(SquareOf(c.dangerous)) : NO_SQUARE) << c.fen;
  }
}

TEST(AnalysisPawnEndings, KingAndPawnsJudgement) {
  struct Case {
    const char* fen;
    int judgement;
  } cases[] = {
      // White's g-pawn promotes first; the boxed-in black king cannot help its c-pawn.
      {"7k/5K2/6P1/8/8/2p5/8/8 w - - 0 1", 0},
      {"7k/4K3/6P1/8/8/2p5/8/8 w - - 0 1", -1},      // g8 free for the king
      {"7k/4K3/8/p7/8/2p5/P7/8 w - - 0 1", 1},       // no white pawn gets through
      {"7k/4K3/8/p7/8/2p5/P7/3n4 w - - 0 1", 0},     // Black still has an officer
      {"7k/4K3/8/p7/8/8/P7/8 w - - 0 1", 0},         // no dangerous pawn
      {"7k/4K3/8/p7/8/2p5/P7/QR6 w - - 0 1", 0},     // too much white material
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->JudgeKingAndPawnsEnding(), c.judgement) << c.fen;
  }
}

TEST(AnalysisPawnEndings, TakingTheLastBlackOfficer) {
  TOwnedChessboard undefended = FENPosition("7k/4K3/8/p7/3b4/2p5/P7/3R4 w - - 0 1", 9);
  EXPECT_TRUE(undefended->CanWhiteWinByCapturingLastBlackOfficer());
  TOwnedChessboard defended = FENPosition("7k/4K3/8/p1p5/3b4/2p5/P7/3R4 w - - 0 1", 9);
  EXPECT_FALSE(defended->CanWhiteWinByCapturingLastBlackOfficer());
  TOwnedChessboard twoOfficers = FENPosition("7k/4K3/8/p7/3b4/2p5/P7/n2R4 w - - 0 1", 9);
  EXPECT_FALSE(twoOfficers->CanWhiteWinByCapturingLastBlackOfficer());
}
