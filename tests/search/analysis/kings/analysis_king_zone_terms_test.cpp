#include <gtest/gtest.h>

#include "board/record/figure_guards.h"
#include "search/analysis/analysis_utilities.h"
#include "support/positions.h"

// King-zone, line and square terms of the node analysis.

namespace {

int FileOfName(const char* name) { return FileOf(SquareOf(name)); }
int RankOfName(const char* name) { return RankOf(SquareOf(name)); }

}  // namespace

TEST(AnalysisKingZoneTerms, SquaresAlongTheBlackKingsEdge) {
  struct Case {
    const char* figures;
    const char* square;
    uint8_t two, three;
  } cases[] = {
      {"Kc4 kg2", "g5", 255, 255},  // corner-like square
      {"Ka1 kd5", "a1", 255, 255},  // no edge near
      {"Kd1 ka4", "c7", 1, 1},      // along the a-file the ranks differ by 3
      {"Kd1 ka4", "h5", 0, 0},      // one rank apart however far across
      {"Ka8 ke1", "c3", 1, 0},      // along the first rank the files differ by 2
      {"Ka1 kh5", "h2", 1, 1},
  };
  for (const Case& c : cases) {
    const TChessboard position = MakePosition(c.figures);
    EXPECT_EQ(position.IsSquareTwoAlongEdgeFromBlackKing(SquareOf(c.square)), c.two) << c.figures << " " << c.square;
    EXPECT_EQ(position.IsSquareThreeAlongEdgeFromBlackKing(SquareOf(c.square)), c.three) << c.figures;
  }
}

TEST(AnalysisKingZoneTerms, FlightSquaresCountWithTheKingLifted) {
  // c8 and e8 (through the king's square) are the rook's; c7, d7, e7 are free.
  TOwnedChessboard position = FENPosition("R2k4/8/8/8/8/8/8/7K b - - 0 1", 8);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE(position->HasBlackKingMoreFlightSquaresThan(2));
  EXPECT_FALSE(position->HasBlackKingMoreFlightSquaresThan(3));
  EXPECT_TRUE(HasSameRecord(before, *position));
  // With n = 0 one flight is enough (g8); none is not.
  EXPECT_TRUE(MakePosition("Kf6 kh8 ph7").HasBlackKingMoreFlightSquaresThan(0));
  EXPECT_FALSE(MakePosition("Kf6 kh8 ph7").HasBlackKingMoreFlightSquaresThan(1));
  EXPECT_FALSE(MakePosition("Kf7 kh8 ph7").HasBlackKingMoreFlightSquaresThan(0));
}

TEST(AnalysisKingZoneTerms, BlackFigureMobilityIgnoresPins) {
  struct Case {
    const char* figures;
    const char* square;
    bool canMove;
  } cases[] = {
      {"Ka1 Re1 ke8 ne5", "e5", true},            // pinned knight with free jumps
      {"Ka1 ke8 pd5 Pd4", "d5", false},           // blocked pawn
      {"Ka1 ke8 pd5 Pd4 Pe4", "d5", true},        // its capture
      {"Ka1 ke8 pa7", "a7", true},                // free push
      {"Ka1 ke8 rh8 ng8 ph7", "h8", false},       // rook shut in
      {"Ka1 ke8 bh8 pg7", "h8", false},           // bishop behind its own pawn
      {"Ka1 ke8 qh8 pg7 ph7 ng8", "h8", false},   // queen shut in
      {"Ka1 ke8 qh8 pg7 ph7 Ng8", "h8", true},    // a white figure can be taken
      {"Kf7 Bd3 kh8", "h8", false},               // king without flight
      {"Kf7 kh8", "h8", true},
      {"Ka1 ke8", "d4", false},                   // empty square
      {"Ka1 Qd1 ke8", "d1", false},               // white figure
  };
  for (const Case& c : cases) {
    TChessboard position = MakePosition(c.figures);
    EXPECT_EQ(position.CanBlackFigureMoveIgnoringPins(FileOfName(c.square), RankOfName(c.square)), c.canMove)
        << c.figures;
  }
  // En passant frees a blocked pawn only right after the white double step beside it.
  TChessboard position = MakePosition("Ka1 ke8 pd4 Pd3 Pe4");
  position.m_LastMove = MakeMove("e3e4");
  EXPECT_FALSE(position.CanBlackFigureMoveIgnoringPins(FileOfName("d4"), RankOfName("d4")));
  position.m_LastMove = MakeMove("e2e4");
  EXPECT_TRUE(position.CanBlackFigureMoveIgnoringPins(FileOfName("d4"), RankOfName("d4")));
}

TEST(AnalysisKingZoneTerms, AttacksAroundTheBlackKingByThePinRule) {
  // The rook on d4, pinned by the bishop on f6, alone covers d7 and d8.
  TChessboard position = MakePosition("Kb2 Rd4 bf6 ke8");
  EXPECT_EQ(position.CountUnpinnedWhiteAttacksAroundBlackKing(), 0);
  EXPECT_EQ(position.CountWhiteAttacksAroundBlackKing(), 2);
  // A queen behind the rook adds its x-rays on both squares.
  TChessboard battery = MakePosition("Kb2 Rd4 Qd3 ke8");
  EXPECT_EQ(battery.CountUnpinnedWhiteAttacksAroundBlackKing(), 4);
}

TEST(AnalysisKingZoneTerms, WeaklyGuardedSquaresOnARay) {
  // Up the a-file from a1: only a5 is held by a figure (the rook); a6 is
  // guarded by a pawn nothing defends, and the white pawn on a3 blocks nothing.
  EXPECT_EQ(MakePosition("Kh1 Pa3 kh8 rc5 pb7").CountWeaklyGuardedSquaresOnRay(0, 0, 0, +1), 6);
  // Defended by the bishop, the pawn holds a6.
  EXPECT_EQ(MakePosition("Kh1 Pa3 kh8 rc5 pb7 bc8").CountWeaklyGuardedSquaresOnRay(0, 0, 0, +1), 5);
  EXPECT_EQ(MakePosition("Kh1 kh8").CountWeaklyGuardedSquaresOnRay(0, 7, 0, +1), 0);  // off the board at once
}

TEST(AnalysisKingZoneTerms, FileStretchAttackedWithAFigureLifted) {
  // The rook on h1 reaches c1 only through the knight's square.
  TChessboard position = MakePosition("Ka8 Rh1 Ne1 kg8");
  const TChessboard before = PlainCopyOf(position);
  EXPECT_TRUE(position.IsFileStretchAttackedByWhiteWithFigureLifted(2, 2, 0, SquareOf("e1")));
  EXPECT_TRUE(HasSameRecord(before, position));
  EXPECT_FALSE(position.IsFileStretchAttackedByWhiteWithFigureLifted(2, 2, 0, SquareOf("d5")));
  EXPECT_FALSE(position.IsFileStretchAttackedByWhiteWithFigureLifted(3, 2, 0, SquareOf("e1")));  // no files
}

TEST(AnalysisKingZoneTerms, BishopStepIntoTheInnerBoard) {
  EXPECT_TRUE(MakePosition("Kh1 Ba1 kg8").CanBishopStepIntoInnerBoard(SquareOf("a1")));
  // Pinned along its diagonal it still steps along it.
  EXPECT_TRUE(MakePosition("Ka1 Bb2 be5 kh8").CanBishopStepIntoInnerBoard(SquareOf("b2")));
  // Pinned along the file, only the edge squares remain beside c3.
  EXPECT_FALSE(MakePosition("Kb1 Bb2 rb8 kh8").CanBishopStepIntoInnerBoard(SquareOf("b2")));
  // A black bishop is asked for Black's king and figures.
  EXPECT_FALSE(MakePosition("Kh1 kh8 bg7 pf6 ph6").CanBishopStepIntoInnerBoard(SquareOf("g7")));
}

TEST(AnalysisKingZoneTerms, LinePieceReachingAnOfficerBesideTheBlackKing) {
  // Ra1-a7, then along the seventh rank onto the knight beside the king.
  EXPECT_TRUE(MakePosition("Kh1 Ra1 kg8 nf7").CanWhiteLinePieceHitOfficerBesideBlackKing(SquareOf("a1")));
  // A pawn in the way on the seventh rank, the eighth leads only to the king.
  EXPECT_FALSE(MakePosition("Kh1 Ra1 kg8 nf7 pd7").CanWhiteLinePieceHitOfficerBesideBlackKing(SquareOf("a1")));
  // Too near the king's file.
  EXPECT_FALSE(MakePosition("Kh1 Rf1 kg8 ne7").CanWhiteLinePieceHitOfficerBesideBlackKing(SquareOf("f1")));
}

TEST(AnalysisKingZoneTerms, RookLinesThroughASquare) {
  struct Case {
    const char* figures;
    const char* square;
    uint8_t rating;
  } cases[] = {
      // Two black figures on the rank: no rank bits; the rook on d1 on the file.
      {"Kh1 Rd1 kh8 pb4 pg4", "d4", 10},
      // Rook on the a-file edge of the rank, open to d4, attacked by the knight,
      // level with the king's zone; nothing on the file.
      {"Kh1 Ra4 kf5 nb6", "d4", 1 + 4 + 16 + 64 + 2},
      // A black pawn on the file defended once, no white rook: no file bits.
      {"Kh1 kh8 pd6 pe7", "d4", 1},
      // The same pawn undefended: the file is examined.
      {"Kh1 kh8 pd6", "d4", 1 + 2},
  };
  for (const Case& c : cases) {
    TChessboard position = MakePosition(c.figures);
    EXPECT_EQ(position.RateRookLinesThroughSquare(FileOfName(c.square), RankOfName(c.square)), c.rating) << c.figures;
  }
}

TEST(AnalysisKingZoneTerms, BlackPawnsInTheBoxClippedToTheBoard) {
  const TChessboard position = MakePosition("Kh1 kh8 pc3 pd2 pb2 pc4");
  EXPECT_EQ(CountBlackPawnsInBoxAround(position.m_Board, SquareOf("a1")), 2);  // b2, c3
  EXPECT_EQ(CountBlackPawnsInBoxAround(position.m_Board, SquareOf("c2")), 4);
}
