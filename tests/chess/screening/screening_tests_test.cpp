#include <gtest/gtest.h>

#include <cstring>

#include "support/positions.h"

TEST(ScreeningTests, EveryWhiteMoveAllowsBlackMateInOne) {
  TOwnedChessboard stalemate = FENPosition("8/8/8/8/8/1q6/8/K6k w - -");
  EXPECT_FALSE(stalemate->DoAllWhiteMovesAllowBlackMateInOne()) << "stalemated, not in check";
  TOwnedChessboard mated = FENPosition("8/8/8/8/8/2k5/1q6/K7 w - -");
  EXPECT_TRUE(mated->DoAllWhiteMovesAllowBlackMateInOne()) << "checkmated";
  // The rook b8 mates on a8 whatever White does.
  TOwnedChessboard lost = FENPosition("1r6/8/8/8/8/8/2k4P/K7 w - -");
  EXPECT_TRUE(lost->DoAllWhiteMovesAllowBlackMateInOne());
  EXPECT_FALSE(lost->HasWhiteMoveWithoutBlackMateInOne());
  EXPECT_FALSE(lost->HasWhiteMoveWithoutBlackMateInTwo());
  TOwnedChessboard free = FENPosition("1r6/8/8/8/8/8/7P/K5k1 w - -");
  EXPECT_FALSE(free->DoAllWhiteMovesAllowBlackMateInOne());
  EXPECT_TRUE(free->HasWhiteMoveWithoutBlackMateInOne());
  EXPECT_TRUE(free->HasWhiteMoveWithoutBlackMateInTwo());
  EXPECT_FALSE(stalemate->HasWhiteMoveWithoutBlackMateInOne()) << "no white move at all";
  EXPECT_FALSE(stalemate->HasWhiteMoveWithoutBlackMateInTwo());
}

TEST(ScreeningTests, MirroredThreatWithFewPliesKeepsTheLine) {
  // With three plies left the mirrored three-ply test would write into the
  // slots of the line; they come back unchanged.
  TOwnedChessboard root = FENPosition("1r6/8/8/8/8/8/2k4P/K7 w - -", 5);
  TChessboard& line = PlayVariantLine(*root, {"h2h3", "b8b7"});
  ASSERT_EQ(line.m_nMoves, 3);
  const TChessboard* parent = line.m_pParent;
  uint8_t squares[64];
  std::memcpy(squares, parent->m_Board, 64);
  EXPECT_FALSE(line.HasWhiteMoveWithoutBlackMateInTwo());
  EXPECT_EQ(std::memcmp(squares, parent->m_Board, 64), 0);
  EXPECT_EQ(line.m_pParent, parent);
}

TEST(ScreeningTests, MaterialAndExposedFigures) {
  // Black takes the last rook; a knight is left.
  TOwnedChessboard rook = FENPosition("4k3/8/8/8/8/8/r7/R3K1N1 b - -");
  EXPECT_TRUE(PlayVariantLine(*rook, {"a2a1"}).DidLastMoveTakeDecisiveWhiteFigure());
  TOwnedChessboard bishop = FENPosition("4k3/8/8/8/8/8/r7/B3K1N1 b - -");
  EXPECT_FALSE(PlayVariantLine(*bishop, {"a2a1"}).DidLastMoveTakeDecisiveWhiteFigure());

  // With a rook and a bishop only the rook is the target.
  TOwnedChessboard rookAndBishop = FENPosition("4k3/8/8/8/8/3b4/2B5/R3K3 b - -");
  EXPECT_FALSE(rookAndBishop->CanBlackCaptureSingleWhiteOfficer());
  TOwnedChessboard twoBishops = FENPosition("4k3/8/8/8/8/1b6/2B5/B3K3 b - -");
  EXPECT_FALSE(twoBishops->CanBlackCaptureSingleWhiteOfficer());
  TOwnedChessboard lone = FENPosition("4k3/8/8/8/8/1b6/2B5/4K3 b - -");
  EXPECT_TRUE(lone->CanBlackCaptureSingleWhiteOfficer());

  // The rook d7 beside the king: the bishop b5 takes it, the queen a4 behind.
  TOwnedChessboard xray = FENPosition("4k3/3r4/8/1B6/Q7/8/8/4K3 w - -");
  EXPECT_FALSE(xray->CanWhiteCaptureBlackOfficerBesideBlackKing()) << "two attackers counting the x-ray";
  TOwnedChessboard single = FENPosition("4k3/3r4/8/1B6/8/8/8/4K3 w - -");
  EXPECT_TRUE(single->CanWhiteCaptureBlackOfficerBesideBlackKing());

  // The knight leaves the line between the rook a4 and the queen h4.
  TOwnedChessboard exposed = FENPosition("4k3/8/8/8/R3n2q/8/8/3K4 b - -");
  EXPECT_EQ(PlayVariantLine(*exposed, {"e4d6"}).FindBlackFigureExposedByLastMove(), SquareOf("h4"));
  TOwnedChessboard rookDefended = FENPosition("4k2r/8/8/8/R3n2r/8/8/4K3 b - -");
  EXPECT_EQ(PlayVariantLine(*rookDefended, {"e4d6"}).FindBlackFigureExposedByLastMove(), NO_SQUARE)
      << "a rook for a rook, retaken";
  TOwnedChessboard rookLoose = FENPosition("4k3/8/8/8/R3n2r/8/8/4K3 b - -");
  EXPECT_EQ(PlayVariantLine(*rookLoose, {"e4d6"}).FindBlackFigureExposedByLastMove(), SquareOf("h4"));

  TOwnedChessboard centre = FENPosition("4k3/8/8/3q4/8/8/8/4K3 w - -");
  EXPECT_EQ(centre->GetBlackQueenAsSoleCentreControllingFigure(), SquareOf("d5"));
  EXPECT_FALSE(centre->HasWhiteKingUnguardedNeighbour());
}

TEST(PawnRuns, WhitePawnsPromotingAndApproaching) {
  // b8 is the king's; taking a8 promotes where nothing retakes.
  TOwnedChessboard capture = FENPosition("r1b5/1Pk5/8/8/8/8/8/K7 w - -");
  EXPECT_TRUE(capture->CanWhitePawnPromoteUncaptured(1, 6));
  TOwnedChessboard retaken = FENPosition("r1r5/1Pk5/8/8/8/8/8/K7 w - -");
  EXPECT_FALSE(retaken->CanWhitePawnPromoteUncaptured(1, 6));
  TOwnedChessboard low = FENPosition("7k/8/8/8/1P6/8/8/K7 w - -");
  EXPECT_FALSE(low->CanWhitePawnPromoteUncaptured(1, 3));
  TOwnedChessboard sixth = FENPosition("7k/8/1P6/8/8/8/8/K7 w - -");
  EXPECT_TRUE(sixth->CanWhitePawnPromoteUncaptured(1, 5)) << "the double advance";
  TOwnedChessboard knight = FENPosition("7k/8/1P1n4/8/8/8/8/K7 w - -");
  EXPECT_FALSE(knight->CanWhitePawnPromoteUncaptured(1, 5)) << "the knight covers b7 on the way";

  struct Case {
    const char* figures;
    const char* square;
    bool near;
  } cases[] = {
      {"Ka1 ke5 Nh4", "h4", true},                                    // three files, one rank
      {"Ka1 ke5 Nh3", "h3", true},                                    // three files, two ranks
      {"Ka1 ke5 Nh2", "h2", false},                                   // three files, three ranks
      {"Ka1 ke5 Bh8", "h8", true},                                    // down the diagonal to f6
      {"Ka1 ke5 Bh8 Pg7", "h8", false}, {"Ka1 ke5 Ra4", "a4", true},  // along the rank to d4
      {"Kf3 kg5", "f3", true},                                        // the kings two steps apart
      {"Kf2 kg5", "f2", false},
  };
  for (const Case& c : cases) {
    TChessboard board = MakePosition(c.figures);
    EXPECT_EQ(board.IsFigureNearBlackKing(SquareOf(c.square)), c.near) << c.figures;
  }
}

TEST(PawnRuns, LastMoveHelpsABlackPawnRun) {
  // The knight cuts the bishop's diagonal through c2.
  TOwnedChessboard cut = FENPosition("7k/8/8/n7/B1p5/8/8/7K b - -", 10);
  EXPECT_TRUE(PlayVariantLine(*cut, {"a5b3"}).DidLastMoveSupportBlackPawnRun(SquareOf("c4")));
  TOwnedChessboard taken = FENPosition("7k/2R5/8/n7/B1p5/8/8/7K b - -", 10);
  EXPECT_FALSE(PlayVariantLine(*taken, {"a5b3"}).DidLastMoveSupportBlackPawnRun(SquareOf("c4")))
      << "the rook takes the pawn";
  TSquareSet listed{};
  listed.AddUnique(static_cast<TSquare>(SquareOf("c4")));
  EXPECT_TRUE(PlayVariantLine(*cut, {"a5b3"}).HasListedBlackPawnWithFreePath(listed));
}
