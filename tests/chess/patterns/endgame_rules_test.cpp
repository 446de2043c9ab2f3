#include <gtest/gtest.h>

#include "support/positions.h"

TEST(PawnEndgameRules, KingAndPawnAgainstKing) {
  struct Case {
    const char* fen;
    bool drawn;
  } cases[] = {
      {"8/1k6/8/P7/8/8/8/4K3 b - -", true},    // rook pawn, king in front within one file
      {"8/2k5/8/P7/8/8/8/4K3 b - -", false},
      {"8/8/8/4k3/4P3/8/8/4K3 b - -", true},   // the king right in front
      {"8/4k3/8/4P3/8/8/8/4K3 b - -", true},   // two squares in front
      {"8/8/3kP3/8/8/8/8/4K3 b - -", false},   // a pawn on the sixth rank is not held by this rule
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->IsKingAndPawnVersusKingDrawn(), c.drawn) << c.fen;
  }
  // a8 is light: a dark bishop does not control the corner.
  EXPECT_TRUE(FENPosition("1k6/8/8/P7/8/8/8/2B1K3 b - -")->IsWrongBishopRookPawnDrawn());
  EXPECT_FALSE(FENPosition("1k6/8/8/P7/8/8/8/3BK3 b - -")->IsWrongBishopRookPawnDrawn());
}

TEST(PawnEndgameRules, LoneMinorFigureIsLiftedUnlessItShieldsALine) {
  TOwnedChessboard shielding = FENPosition("4k3/8/8/8/8/4B3/8/4R1K1 b - -");
  TSquare square = NO_SQUARE;
  EXPECT_EQ(shielding->LiftLoneWhiteMinorFigure(square), 0);
  EXPECT_EQ(shielding->m_Board[SquareOf("e3")], WHITE_BISHOP);
  TOwnedChessboard free = FENPosition("4k3/8/8/8/8/4B3/8/R5K1 b - -");
  EXPECT_EQ(free->LiftLoneWhiteMinorFigure(square), WHITE_BISHOP);
  EXPECT_EQ(square, SquareOf("e3"));
  EXPECT_EQ(free->m_Board[SquareOf("e3")], EMPTY);
  EXPECT_EQ(free->m_aFigureCounts[FC_WHITE_BISHOPS], 0);
}

TEST(PawnEndgameRules, PawnsOutOfReachAndPawnsOnAFile) {
  // Nine plies leave White five moves: a pawn on its second rank still counts.
  TOwnedChessboard secondRank = FENPosition("7k/8/8/8/8/8/P7/K7 w - -", 9);
  EXPECT_FALSE(secondRank->AreWhitePawnsOutOfReach());
  TOwnedChessboard late = FENPosition("7k/8/8/8/8/8/P7/K7 w - -", 3);
  EXPECT_TRUE(late->AreWhitePawnsOutOfReach());
  TOwnedChessboard blackPawns = FENPosition("4k3/8/8/8/8/8/3p4/5K2 b - -");
  EXPECT_TRUE(blackPawns->HasBlackPawnOnFile(3));
  EXPECT_FALSE(blackPawns->HasBlackPawnOnFile(4));
}

TEST(EnPassantLines, CapturesOpenRanksAndDiagonals) {
  // Both pawns leave the fifth rank: the rook a5 sees the king h5.
  TOwnedChessboard rank = FENPosition("8/8/8/R2pP2k/8/8/8/4K3 w - d6");
  EXPECT_EQ(rank->GetDiscoveredCheckerOfPawnMove(MakeMove("e5d6")), SquareOf("a5"));
  EXPECT_TRUE(rank->DoesWhiteEnPassantDiscoverCheck(MakeMove("e5d6")));
  TOwnedChessboard blocked = FENPosition("8/8/8/R2pP1nk/8/8/8/4K3 w - d6");
  EXPECT_EQ(blocked->GetDiscoveredCheckerOfPawnMove(MakeMove("e5d6")), NO_SQUARE);
  // The captured pawn shielded the diagonal a4-e8.
  TOwnedChessboard diagonal = FENPosition("4k3/8/8/1pP5/B7/8/8/4K3 w - b6");
  EXPECT_EQ(diagonal->GetDiscoveredCheckerOfPawnMove(MakeMove("c5b6")), SquareOf("a4"));
  // A capture along the diagonal through its own square opens nothing.
  TOwnedChessboard along = FENPosition("7k/8/8/4Pp2/8/8/8/B3K3 w - f6");
  EXPECT_FALSE(along->DoesWhiteEnPassantDiscoverCheck(MakeMove("e5f6")));
  // The rank exposure of the own king makes the capture illegal.
  TOwnedChessboard exposed = FENPosition("8/8/8/K2pP2r/8/8/8/7k w - d6");
  EXPECT_TRUE(exposed->IsWhiteEnPassantIllegal(MakeMove("e5d6")));
}

TEST(CastlingAndEnPassantRights, WhatTheSquaresDoNotTell) {
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/8/4K2R w K -")->HasNoCastlingOrEnPassantRights());
  EXPECT_TRUE(FENPosition("4k3/8/8/8/8/8/8/4K2R w - -")->HasNoCastlingOrEnPassantRights());
  EXPECT_FALSE(FENPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6")->HasNoCastlingOrEnPassantRights());
  // The double step uncovers the bishop c8: in check, the capture is no right.
  TOwnedChessboard discovering = FENPosition("2b1k3/3p4/8/4P3/8/7K/8/8 b - -", 10);
  EXPECT_TRUE(Play(*discovering, "d7d5").m_pChild->HasNoCastlingOrEnPassantRights());
  TOwnedChessboard plain = FENPosition("4k3/3p4/8/4P3/8/7K/8/8 b - -", 10);
  EXPECT_FALSE(Play(*plain, "d7d5").m_pChild->HasNoCastlingOrEnPassantRights());

  TOwnedChessboard capturers = FENPosition("4k3/8/8/8/3p1p2/8/4P3/4K3 w - -");
  TSquare squares[2];
  ASSERT_EQ(capturers->ListEnPassantCapturersOfDoubleStep(MakeMove("e2e4"), squares), 2);
  EXPECT_EQ(squares[0], SquareOf("d4"));
  EXPECT_EQ(squares[1], SquareOf("f4"));
  // Leaving e2 would uncover the rook h2 on the king a2: no capture counts.
  TOwnedChessboard uncovering = FENPosition("8/8/8/8/3p1p2/8/k3P2R/4K3 w - -");
  EXPECT_EQ(uncovering->ListEnPassantCapturersOfDoubleStep(MakeMove("e2e4"), squares), 0);
}
