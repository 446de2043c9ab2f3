#include <gtest/gtest.h>

#include "support/positions.h"

TEST(PawnRaces, UnstoppablePawns) {
  struct Case {
    const char* fen;
    const char* pawn;
    bool unstoppable;
  } cases[] = {
      {"8/P7/2k5/8/8/8/8/4K3 w - -", "a7", false},     // the king c6 catches it
      {"8/P7/8/2k5/8/8/8/4K3 w - -", "a7", true},      // from c5 it cannot
      {"8/P7/1n6/2k5/8/8/8/4K3 w - -", "a7", false},   // the knight b6 guards a8
      {"8/P7/8/2k5/8/8/8/n3K3 w - -", "a7", true},     // a knight that guards neither a8 nor a7
      {"R7/P7/8/2k5/8/8/8/4K3 w - -", "a7", true},     // the square in front is not looked at
      {"3k4/P2r4/8/8/8/8/8/3RK3 w - -", "a7", false},  // a pinned black rook still guards a7
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->IsWhitePawnUnstoppable(SquareOf(c.pawn)), c.unstoppable) << c.fen;
  }
  TOwnedChessboard pinned = FENPosition("3r3k/8/8/8/8/8/3R3p/3K4 w - -", 9);  // the rook d2 is pinned to its king
  EXPECT_TRUE(pinned->IsBlackPawnUnstoppable(SquareOf("h2")));
  EXPECT_EQ(pinned->FindBlackUnstoppablePawn(), SquareOf("h2"));
  TOwnedChessboard free = FENPosition("7k/8/8/8/8/8/3R3p/3K4 w - -", 9);
  EXPECT_FALSE(free->IsBlackPawnUnstoppable(SquareOf("h2")));
  EXPECT_EQ(free->FindBlackUnstoppablePawn(), NO_SQUARE);
}

TEST(PawnRaces, SafePromotions) {
  TOwnedChessboard pinned = FENPosition("k4b2/4P3/8/2K5/8/8/8/8 w - -", 9);  // e7 is pinned by the bishop f8
  EXPECT_TRUE(pinned->CanWhitePawnPromoteSafely()) << "pins are not looked at";
  TOwnedChessboard guarded = FENPosition("k3r3/4P3/8/2K5/8/8/8/8 w - -", 9);  // e8 blocked; d8 and f8 are empty
  EXPECT_FALSE(guarded->CanWhitePawnPromoteSafely());
  TOwnedChessboard taking = FENPosition("k2rr3/4P3/8/2K5/8/8/8/8 w - -", 9);  // exd8 is guarded by the rook e8
  EXPECT_FALSE(taking->CanWhitePawnPromoteSafely());
  TOwnedChessboard near = FENPosition("8/4Pk2/8/2K5/8/8/8/8 w - -", 9);  // the king next to e8
  EXPECT_FALSE(near->CanWhitePawnPromoteSafely());

  TOwnedChessboard free = FENPosition("k7/4P3/8/2K5/8/8/8/8 w - -", 9);
  EXPECT_TRUE(free->HasDecisiveWhitePromotionOrPromotedQueen());
  EXPECT_FALSE(near->HasDecisiveWhitePromotionOrPromotedQueen()) << "the king takes on e8";
  EXPECT_TRUE(pinned->HasDecisiveWhitePromotionOrNewQueen()) << "exf8 stays on the pin line";
  // The rook h7 pins e7 along the seventh rank.
  TOwnedChessboard rankPin = FENPosition("7k/K3P2r/8/8/8/8/8/8 w - -", 9);
  EXPECT_FALSE(rankPin->HasDecisiveWhitePromotionOrNewQueen()) << "the pin rule";
}

TEST(PawnRaces, PromotionThreatsOfBlackPawns) {
  TOwnedChessboard none = FENPosition("4k3/8/8/8/8/8/8/4K3 b - -", 10);
  TChessboard& afterKing = PlayVariantLine(*none, {"e8d8"});
  int8_t score = 5;
  TSquare square = 0;
  afterKing.GetBestBlackPromotionCandidate(score, square);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(square, NO_SQUARE);

  TOwnedChessboard arriving = FENPosition("4k3/8/8/8/8/1p6/8/4K3 b - -", 10);
  TChessboard& arrived = PlayVariantLine(*arriving, {"b3b2"});
  EXPECT_EQ(arrived.ScoreBlackPromotionThreat(SquareOf("b2")), 0) << "a pawn that has just arrived";
}

TEST(PawnRaces, DecisivePawnWithoutAFigure) {
  TOwnedChessboard noPawn = FENPosition("4k3/8/8/8/3P4/8/8/4K3 w - -", 9);
  EXPECT_FALSE(noPawn->IsWhitePawnDecisiveWithoutFigure(SquareOf("e8"))) << "no pawn on the sixth or seventh rank";
  // Lifting the rook d8 would leave the black king in check from the rook h8.
  TOwnedChessboard checking = FENPosition("k2r3R/4P3/8/8/8/8/8/K7 w - -", 9);
  EXPECT_FALSE(checking->IsWhitePawnDecisiveWithoutFigure(SquareOf("d8")));
  EXPECT_EQ(checking->m_Board[SquareOf("d8")], BLACK_ROOK);
  // Without the black rook e8 the pawn e7 promotes: decisive.
  TOwnedChessboard blocked = FENPosition("k3r3/4P3/8/8/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(blocked->IsWhitePawnDecisiveWithoutFigure(SquareOf("e8")));
  EXPECT_FALSE(blocked->IsWhitePawnDecisive());
  // Black to move without any legal move: nothing is answered.
  TOwnedChessboard stalemate = FENPosition("k7/P7/1K6/8/8/8/8/8 b - -", 10);
  EXPECT_FALSE(stalemate->IsWhitePawnDecisive());
}

TEST(PawnRaces, UnstoppablePromotion) {
  struct Case {
    const char* fen;
    uint16_t plies;
    bool unstoppable;
  } cases[] = {
      {"4k3/8/8/8/4P3/8/8/4K3 w - -", 9, false},        // no pawn on the sixth to eighth rank
      {"3r3k/4P3/8/8/8/8/8/3K4 w - -", 9, true},        // exd8 takes the checker, nothing retakes
      {"3r4/2k1P3/8/8/8/8/8/3K4 w - -", 9, false},      // the king c7 retakes on d8
      {"3k4/2N5/4P3/5N2/8/8/8/4K3 w - -", 3, true},     // e7 and e8 covered twice beside the king d8
      {"3k4/2N5/4P3/5N2/8/8/8/4K3 w - -", 1, false},    // with one ply left the sixth rank is not looked at
      {"k7/P7/1K6/8/8/8/8/8 b - -", 10, false},          // Black without a legal reply
      {"8/6P1/8/8/8/2N5/2K5/k7 b - -", 10, false},       // stalemated, no pass
      {"8/5kP1/8/8/8/8/8/K7 b - -", 10, false},          // Kxg7
      {"7k/6P1/6K1/8/8/8/8/8 b - -", 10, false},         // stalemated
      {"6k1/8/6P1/8/8/8/8/K7 b - -", 10, false},         // the king holds g7 and g8
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    EXPECT_EQ(position->IsWhitePawnPromotionUnstoppable(), c.unstoppable) << c.fen;
    EXPECT_EQ(position->IsWhitePawnPromotionUnstoppable2(), c.unstoppable) << c.fen;
  }
  // A pass is a reply like any other, and the pawn then promotes.
  TOwnedChessboard passing = FENPosition("8/6P1/8/8/8/2N5/2K5/k7 b - -", 10);
  passing->m_OneColorPlayMode = 1;
  EXPECT_TRUE(passing->IsWhitePawnPromotionUnstoppable());
}

TEST(PawnRaces, MoveOntoSquareKeepingThePromotion) {
  TOwnedChessboard lowPawns = FENPosition("7k/8/8/8/4n3/3P4/8/4R1K1 w - -", 9);
  EXPECT_FALSE(lowPawns->CanWhiteMoveOntoSquareAndPromote(SquareOf("e4"))) << "no pawn on the sixth or seventh rank";
  // Rxe4 stalemates Black: the move fails although a8 is free.
  TOwnedChessboard stalemating = FENPosition("7k/P4K1p/7P/8/4n3/8/8/4R3 w - -", 9);
  EXPECT_FALSE(stalemating->CanWhiteMoveOntoSquareAndPromote(SquareOf("e4")));
  // With a black pawn left to move every reply meets a8=Q.
  TOwnedChessboard moving = FENPosition("7k/P4K1p/7P/1p6/4n3/8/8/4R3 w - -", 9);
  EXPECT_TRUE(moving->CanWhiteMoveOntoSquareAndPromote(SquareOf("e4")));
  EXPECT_FALSE(moving->CanWhiteMoveOntoSquareAndPromote(SquareOf("b5"))) << "no white figure reaches b5";
  // The black knight takes the new queen's square. (With the h-pawns on the
  // board every knight move would meet Re8 mate, which wins the knight too.)
  TOwnedChessboard guarded = FENPosition("7k/P4K2/8/1p6/4n3/8/8/4R3 w - -", 9);
  guarded->SetSquare(SquareOf("c7"), BLACK_KNIGHT);
  guarded->RecalculateFromSquares(true);
  EXPECT_FALSE(guarded->CanWhiteMoveOntoSquareAndPromote(SquareOf("e4")));
}

TEST(PawnRaces, WhiteMovesOntoSquare) {
  TOwnedChessboard quiet = FENPosition("7k/8/8/8/8/2n5/1B6/4K3 w - -", 9);
  TMove moves[MAX_WHITE_MOVES_ONTO_SQUARE];
  uint8_t count = quiet->GenerateWhiteMovesOntoSquare(SquareOf("c3"), moves);
  EXPECT_EQ(MoveTexts(moves, count), std::vector<std::string>{"b2c3"});
  // In check from the rook e8: the bishop's capture on c3 does not answer it.
  TOwnedChessboard checked = FENPosition("4r2k/8/8/8/8/2n5/1B6/4K3 w - -", 9);
  EXPECT_EQ(checked->GenerateWhiteMovesOntoSquare(SquareOf("c3"), moves), 0);
  // Only the king's step onto an unguarded square is left.
  count = checked->GenerateWhiteMovesOntoSquare(SquareOf("d2"), moves);
  EXPECT_EQ(MoveTexts(moves, count), std::vector<std::string>{"e1d2"});
  EXPECT_EQ(checked->GenerateWhiteMovesOntoSquare(SquareOf("e2"), moves), 0) << "the knight c3 guards e2";
  // A pawn taking on the eighth rank is listed once, as a knight.
  TOwnedChessboard promoting = FENPosition("6rk/5P2/8/8/8/8/8/4K1R1 w - -", 9);
  count = promoting->GenerateWhiteMovesOntoSquare(SquareOf("g8"), moves);
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"f7g8n", "g1g8"}));
}

TEST(PawnRaces, BlackGuardsOfPawnPaths) {
  TOwnedChessboard behind = FENPosition("7k/4P3/8/8/8/8/4r3/K7 w - -", 9);  // the rook sees e8 through e7
  EXPECT_TRUE(behind->IsBlackFigureGuardingWhitePawnPath(SquareOf("e2")));
  EXPECT_EQ(behind->FindBlackGuardOfWhitePawnPath(), SquareOf("e2"));
  EXPECT_EQ(behind->m_Board[SquareOf("e7")], WHITE_PAWN);

  TOwnedChessboard knight = FENPosition("7k/P7/1n6/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(knight->FindBlackGuardOfWhitePawnPath(), SquareOf("b6"));
  // With the bishop b8 to take, a guard of b8 counts only while a8 is closed too.
  TOwnedChessboard open = FENPosition("1b5k/P7/2n5/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(open->FindBlackGuardOfWhitePawnPath(), NO_SQUARE);
  TOwnedChessboard closed = FENPosition("1b6/Pk6/2n5/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(closed->FindBlackGuardOfWhitePawnPath(), SquareOf("c6"));

  TOwnedChessboard low = FENPosition("7k/8/8/4P3/8/8/8/K3r3 w - -", 9);
  EXPECT_FALSE(low->IsBlackFigureGuardingWhitePawnPath(SquareOf("e1"))) << "pawns below the sixth rank";

  TOwnedChessboard band = FENPosition("7k/1p6/8/8/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(band->HasPawnOrWhiteKingInFileBandAboveRank(0, 3));
  EXPECT_FALSE(band->HasPawnOrWhiteKingInFileBandAboveRank(0, 6));
  EXPECT_FALSE(band->HasPawnOrWhiteKingInFileBandAboveRank(3, 3));
}

TEST(PawnRaces, RaceCountsOfThePatternEvaluator) {
  struct Case {
    const char* fen;
    uint8_t moves;
  } cases[] = {
      {"k7/6P1/8/8/8/8/8/K7 b - -", 1},         // Black passes, g8 is free
      {"k7/8/8/4P3/8/8/8/K7 w - -", 3},         // a free run from e5
      {"k7/4N3/8/4P3/8/8/8/K7 w - -", 3},       // a white figure on the way does not stop it
      {"k7/8/8/4P3/8/8/8/K6r w - -", 255},      // a black rook: no free run
      {"k7/8/3P4/8/4P3/8/8/K7 w - -", 2},       // the races of d6 and e4 give 2 and 3
      {"k7/8/1K6/8/8/8/4P3/8 b - -", 255},      // a pawn below the fifth rank is not raced
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CountWhitePawnRaceMoves(true), c.moves) << c.fen;
  }
  TOwnedChessboard mated = FENPosition("k7/1Q6/1K6/8/8/8/4P3/8 b - -", 10);
  EXPECT_EQ(mated->CountWhitePawnRaceMoves(true), 1) << "Black mated while meeting the check";

  TOwnedChessboard two = FENPosition("k7/8/8/4P3/8/8/3nn3/4K3 w - -", 9);
  EXPECT_EQ(two->CountPawnRaceAfterKingTakesOfficer(SquareOf("d2")), 255) << "two black officers";
  TOwnedChessboard defended = FENPosition("k7/8/8/4P3/8/8/3n4/4K1r1 w - -", 9);
  EXPECT_EQ(defended->CountPawnRaceAfterKingTakesOfficer(SquareOf("d2")), 255);
  TOwnedChessboard lone = FENPosition("k7/8/8/4P3/8/8/3n4/4K3 w - -", 9);
  EXPECT_EQ(lone->CountPawnRaceAfterKingTakesOfficer(SquareOf("d2")), 3);
}

TEST(PawnRaces, DecisivePawnOfThePatternEvaluator) {
  struct Case {
    const char* fen;
    bool decisive;
  } cases[] = {
      {"k7/8/8/4P3/8/8/8/4K3 w - -", true},     // the king a8 is outside the pawn's square
      {"4k3/8/8/4P3/8/8/8/4K3 w - -", false},   // the king e8 is inside it
      {"k7/8/5p2/4P3/8/8/8/4K3 w - -", false},  // a black pawn beside the file ahead
      {"k7/6P1/8/8/8/8/8/4K3 w - -", true},     // g8 is free
      {"k7/8/8/4P3/8/8/8/4K2n w - -", false},   // a black officer: no rule of the square
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasDecisiveWhitePawn(), c.decisive) << c.fen;
  }
  // Black may only pass, and the pawn then promotes.
  TOwnedChessboard passing = FENPosition("8/6P1/8/8/8/2N5/2K5/k7 b - -", 10);
  passing->m_OneColorPlayMode = 1;
  EXPECT_TRUE(passing->HasDecisiveWhitePawn());
}

TEST(PawnRaces, OnePawnsRaceAndTheSixthRankStep) {
  struct Case {
    const char* fen;
    uint16_t plies;
    const char* pawn;
    bool wins;
  } cases[] = {
      {"k7/8/8/4P3/8/8/8/4K3 w - -", 9, "e5", true},    // a8 is outside the square of e5
      {"k7/8/8/4P3/8/8/8/4K3 w - -", 3, "e5", false},   // but three moves need five plies
      {"k7/8/8/4P3/8/8/8/4K3 b - -", 10, "e5", false},  // Black to move steps into the square
      {"k7/8/8/4P3/8/8/8/4K2n w - -", 9, "e5", false},  // a free black knight
      {"k7/8/5p2/4P3/8/8/8/4K3 w - -", 9, "e5", false}, // the pawn f6 takes on the way
      {"k7/4P3/8/8/8/8/8/4K3 w - -", 9, "e7", true},    // e8 is not attacked
      {"k6r/4P3/8/8/8/8/8/4K3 w - -", 9, "e7", false},  // the rook h8 covers e8
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    EXPECT_EQ(position->DoesWhitePawnWinPromotionRace(SquareOf(c.pawn)), c.wins) << c.fen << " " << c.plies;
  }
  // e7 leaves Black a king move: only the second form takes the step.
  TOwnedChessboard step = FENPosition("k7/8/4P3/8/8/8/8/4K3 w - -", 3);
  EXPECT_FALSE(step->IsWhitePawnPromotionUnstoppable());
  EXPECT_TRUE(step->IsWhitePawnPromotionUnstoppable2());
}

// The screenings' safe promotion of a seventh-rank pawn: the push, then the
// captures of a black figure, each the pawn may make without exposing its
// king and Black cannot answer on the square.
TEST(PawnRaces, ScreeningsSafePromotionOfASeventhRankPawn) {
  struct Case {
    const char* fen;
    const char* pawn;
    bool bSafe;
  } cases[] = {
      {"n3k3/P7/8/8/8/8/8/4K3 w - -", "a7", false},   // the push blocked, nothing to take
      {"n3k3/P6r/8/8/8/8/8/4K3 w - -", "a7", false},  // the rook on h7 is no capture of an a-pawn
      {"8/3P4/8/8/8/8/8/k6K w - -", "d7", true},      // the free push
      {"4b3/3P4/8/8/K7/8/8/7k w - -", "d7", true},    // pinned on a4-e8: not the push, but dxe8
      {"2b5/3P4/8/8/8/7K/8/k7 w - -", "d7", true},    // pinned on h3-c8: not the push, but dxc8
      {"8/K2P3r/8/8/8/8/8/7k w - -", "d7", false},    // pinned along the rank: no move keeps it
      // bxc8 with the push blocked: the knight e7 guards c8, but the pawn d7
      // takes back and no second black figure guards it; the queen c1 does.
      {"1br5/1P1Pn3/8/8/8/8/8/k6K w - -", "b7", true},
      {"1br5/1P1Pn3/8/8/8/8/8/k1q4K w - -", "b7", false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->IsWhitePawnPromotionSafe(SquareOf(c.pawn)), c.bSafe) << c.fen;
    EXPECT_EQ(position->m_Board[SquareOf(c.pawn)], WHITE_PAWN) << "the pawn is back";
  }
}

TEST(PawnRaces, BlackKingTempoInThePawnEnding) {
  // Pawns against a black officer: a free black king costs White one move
  // more than the pawn's own steps (five from b3), unless it stands on the
  // edge near the white king. The knight b1 gives no spare tempo: the white
  // king takes it.
  struct Case {
    const char* fen;
    uint16_t estimate;
  } cases[] = {
      {"8/8/8/4k3/8/1P6/8/Kn6 w - -", 6},  // the king in the middle
      {"8/8/8/8/8/1P6/8/Kn5k w - -", 6},   // on the edge, far from the white king
      {"8/8/8/8/8/1P6/8/Kn1k4 w - -", 5},   // on the edge, three squares from it
      {"8/8/8/4k3/8/1P6/8/K7 w - -", 5},   // no black officer
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 15);
    ASSERT_EQ(position->GetMinWhitePawnMovesToPromotion(), 5) << c.fen;
    EXPECT_EQ(position->EstimateWhitePawnRace(), c.estimate) << c.fen;
  }
}
