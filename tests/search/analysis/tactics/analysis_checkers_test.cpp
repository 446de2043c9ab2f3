#include <gtest/gtest.h>

#include "support/positions.h"

// Checkers, captures and the short threat searches of the node analysis.

TEST(AnalysisCheckers, CheckersFoundByScanningFromTheKing) {
  EXPECT_EQ(MakePosition("Ka1 ke5 Pd4").FindWhiteCheckerOfBlackKing(), SquareOf("d4"));
  EXPECT_EQ(MakePosition("Ka1 ke5 Pd6").FindWhiteCheckerOfBlackKing(), NO_SQUARE);  // a pawn above never checks
  EXPECT_EQ(MakePosition("Ka1 ke5 Qe1 Nf3").FindWhiteCheckerOfBlackKing(), SquareOf("e1"));
  EXPECT_EQ(MakePosition("Ka1 ke5 Rb2 Nf3").FindWhiteCheckerOfBlackKing(), SquareOf("f3"));
  EXPECT_EQ(MakePosition("Ka1 ke5 Bb2 Pc3").FindWhiteCheckerOfBlackKing(), NO_SQUARE);  // blocked
  EXPECT_EQ(MakePosition("Ke4 kh8 pf5").FindBlackCheckerOfWhiteKing(), SquareOf("f5"));
  EXPECT_EQ(MakePosition("Ke4 kh8 nc3").FindBlackCheckerOfWhiteKing(), SquareOf("c3"));
}

TEST(AnalysisCheckers, CheckerOfADoubleCheck) {
  // At a root the scan answers: the bishop on a4 comes first.
  TOwnedChessboard root = FENPosition("3Rk3/8/8/8/B7/8/8/6K1 b - - 0 1", 8);
  EXPECT_EQ(root->GetWhiteCheckerSquare(), SquareOf("a4"));
  // Below it the figure that has just moved, the rook on d8.
  TOwnedChessboard before = FENPosition("4k3/3R4/8/8/B7/8/8/6K1 w - - 0 1", 9);
  TChessboard& after = PlayVariantLine(*before, {"d7d8"});
  ASSERT_EQ(after.m_BlackKingChecker, CHECKER_DOUBLE);
  EXPECT_EQ(after.GetWhiteCheckerSquare(), SquareOf("d8"));
  int file = -1, rank = -1;
  TOwnedChessboard checked = FENPosition("4k3/8/8/8/8/8/2n5/K7 w - - 0 1", 9);
  EXPECT_EQ(checked->GetBlackCheckerOfWhiteKing(file, rank), BLACK_KNIGHT);
  EXPECT_EQ(MakeSquare(file, rank), SquareOf("c2"));
}

TEST(AnalysisCheckers, WhiteOfficerCapturesOnASquare) {
  struct Case {
    const char* figures;
    const char* square;
    bool bCaptures;
  } cases[] = {
      {"Ka1 kh8 Nc3", "e4", true},           // an empty square a knight reaches
      {"Ka1 kh8 Rc3 Pd2", "e4", false},      // nothing bears on it
      {"Ka1 kh8 Ne6 bd8", "d8", true},
      {"Ka1 kh8 Pc7 nd8", "d8", false},      // a pawn is no officer
      {"Kc8 kh8 nd8", "d8", false},          // nor the king
      {"Ka1 kh8 Ra4 ra8 nd4", "d4", false},  // the rook is pinned on the file
      {"Ka1 kh8 Ra4 nd4 rh1", "d4", false},  // in check by the rook, only the king may take
      {"Ka1 kh8 Ba4 nb3", "b3", true},       // the checker itself may be taken
      {"Ka1 kh8 Rc3 Bd4", "d4", false},      // White's own figure
  };
  for (const Case& c : cases) {
    TChessboard position = MakePosition(c.figures);
    const int square = SquareOf(c.square);
    EXPECT_EQ(position.CanWhiteOfficerCaptureOnSquare(FileOf(square), RankOf(square)), c.bCaptures) << c.figures;
  }
}

TEST(AnalysisCheckers, EdgeSquaresGuardedOnlyByKnights) {
  EXPECT_TRUE(MakePosition("Ka1 kh8 nc2").IsEdgeSquareGuardedOnlyByBlackKnights(SquareOf("a3")));
  EXPECT_FALSE(MakePosition("Ka1 kh8 nc2 rh3").IsEdgeSquareGuardedOnlyByBlackKnights(SquareOf("a3")));
  EXPECT_FALSE(MakePosition("Ka1 kh8 nd4").IsEdgeSquareGuardedOnlyByBlackKnights(SquareOf("c2")));  // not an edge
  // With the king beside it, only while White does not attack the square.
  EXPECT_TRUE(MakePosition("Ka1 kb4 nc2").IsEdgeSquareGuardedOnlyByBlackKnights(SquareOf("a3")));
  EXPECT_FALSE(MakePosition("Ka1 kb4 nc2 Rh3").IsEdgeSquareGuardedOnlyByBlackKnights(SquareOf("a3")));
  EXPECT_FALSE(MakePosition("Ka1 kb4").IsEdgeSquareGuardedOnlyByBlackKnights(SquareOf("a3")));
}

TEST(AnalysisCheckers, BoxedInBlackFigures) {
  EXPECT_EQ(MakePosition("Ka1 ka8 bh8 pg7 rb8").IsBlackFigureBoxedIn(SquareOf("h8")), 1);
  EXPECT_EQ(MakePosition("Ka1 ka8 bh8 pg7").IsBlackFigureBoxedIn(SquareOf("h8")), 0);  // no rook or queen
  EXPECT_EQ(MakePosition("Ka1 ka8 bd4 pc3 pe3 pc5 pe5 rb8").IsBlackFigureBoxedIn(SquareOf("d4")), 0);  // not on the edge
  // A bishop on the first rank beside the white king, shut in by pawns, with
  // a black pawn on the second rank beyond it.
  EXPECT_EQ(MakePosition("Ka1 kh8 bc1 Pb2 Pd2 pf2 rh7").IsBlackFigureBoxedIn(SquareOf("c1")), 2);
  // A rook walled in by a blocked pawn and a shut-in bishop that Black defends.
  EXPECT_EQ(MakePosition("Kh1 kc8 ra8 bb8 pa7 Pa6 pc7 Pc6").IsBlackFigureBoxedIn(SquareOf("a8")), 1);
  EXPECT_EQ(MakePosition("Kh1 kc8 ra8 bb8 pa7 Pa6").IsBlackFigureBoxedIn(SquareOf("a8")), 0);  // c7 open
  EXPECT_EQ(MakePosition("Kh1 kd8 ra8 bb8 pa7 Pa6 pc7 Pc6").IsBlackFigureBoxedIn(SquareOf("a8")), 0);  // b8 undefended
  EXPECT_EQ(MakePosition("Ka1 kg8 rh8 ph7 Ph6").IsBlackFigureBoxedIn(SquareOf("h8")), 0);  // g8 is the king
}

TEST(AnalysisCheckers, MovesFreeToBePlayed) {
  const TChessboard position = MakePosition("Ke1 ke8 Nb1 Rh1 Ph3 Be2 re7");
  EXPECT_EQ(position.IsMoveUnblockedAndUnpinned(MakeMove("b1c3")), 1);  // a knight has no path
  EXPECT_EQ(position.IsMoveUnblockedAndUnpinned(MakeMove("h1h5")), 0);  // its own pawn in the way
  EXPECT_EQ(position.IsMoveUnblockedAndUnpinned(MakeMove("e2d3")), 0);  // pinned on the e-file
  EXPECT_EQ(position.IsMoveUnblockedAndUnpinned(MakeMove("e1d2")), 1);
  EXPECT_EQ(position.IsMoveUnblockedAndUnpinned(MakeMove("e1f1")), 1);
  EXPECT_EQ(position.IsMoveUnblockedAndUnpinned(MakeMove("e1d1")), 1);
  EXPECT_EQ(MakePosition("Ke1 ke8 rd7").IsMoveUnblockedAndUnpinned(MakeMove("e1d1")), 0);  // into the rook's file
  EXPECT_EQ(position.IsMoveUnblockedAndUnpinned(MakeMove("c4c5")), 0);                      // no white figure
}

TEST(AnalysisCheckers, BlackWinsAWhiteFigure) {
  // Guarded by White and attacked only by the black king: not won at once.
  TOwnedChessboard guarded = FENPosition("8/8/8/3k4/3N4/2P5/8/K7 b - - 0 1", 8);
  EXPECT_FALSE(guarded->CanBlackWinFigureWithinPlies(SquareOf("d4"), 1));
  TOwnedChessboard hanging = FENPosition("8/8/8/3k4/3N4/8/8/K7 b - - 0 1", 8);
  EXPECT_TRUE(hanging->CanBlackWinFigureWithinPlies(SquareOf("d4"), 1));
  EXPECT_TRUE(hanging->CanBlackWinFigureWithinPlies(SquareOf("d4"), 3));  // taken at once
  // Rc1+ forks king and knight (the black king guards c1): whatever White
  // does, the knight falls.
  TOwnedChessboard fork = FENPosition("8/8/8/2r5/8/8/3k4/K5N1 b - - 0 1", 8);
  EXPECT_FALSE(fork->CanBlackWinFigureWithinPlies(SquareOf("g1"), 1));
  EXPECT_TRUE(fork->CanBlackWinFigureWithinPlies(SquareOf("g1"), 3));
  EXPECT_EQ(fork->CanBlackWinWhiteOfficer(), 0);
  TOwnedChessboard attacked = FENPosition("8/8/8/k7/8/8/6r1/K5N1 b - - 0 1", 8);
  EXPECT_EQ(attacked->CanBlackWinWhiteOfficer(), 1);
}

TEST(AnalysisCheckers, EscapeFromAMateInOne) {
  // The back-rank mate Ra8 is met only by a move that guards a8.
  TOwnedChessboard guarded = FENPosition("6k1/5ppp/8/8/8/8/1r6/R5K1 w - - 0 1", 9);
  EXPECT_EQ(guarded->HasBlackEscapeFromMateInOne(SquareOf("a8")), 1);  // Rb8 after White's pass
  TOwnedChessboard lost = FENPosition("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 9);
  EXPECT_EQ(lost->HasBlackEscapeFromMateInOne(SquareOf("a8")), 0);
}

TEST(AnalysisCheckers, BlackRepliesThatHoldASquare) {
  // The knight on c5 flees to a square White does not attack.
  TOwnedChessboard flees = FENPosition("7k/8/8/2n5/8/8/8/K7 b - - 0 1", 8);
  EXPECT_TRUE(flees->TestBlackRepliesForSquare(SquareOf("c5")));
  // The knight in the corner finds b6 and c7 held by the queen, and no
  // other black figure comes to bear on a8.
  TOwnedChessboard trapped = FENPosition("n6k/8/3Q4/8/8/8/8/7K b - - 0 1", 8);
  EXPECT_FALSE(trapped->TestBlackRepliesForSquare(SquareOf("a8")));
  // An empty square a black reply comes to attack.
  TOwnedChessboard attacks = FENPosition("7k/8/8/8/8/8/r7/7K b - - 0 1", 8);
  EXPECT_TRUE(attacks->TestBlackRepliesForSquare(SquareOf("e4")));
}
