#include <gtest/gtest.h>

#include "board/record/line_rights.h"
#include "board/record/search_data.h"
#include "support/positions.h"

TEST(PositionIdentity, EnPassantCaptureMakesSquaresAmbiguous) {
  struct Case {
    const char* fen;
    const char* move;
    bool available;
  } cases[] = {
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d5", true},    // e5 may take d5
      {"4k3/7p/P7/8/8/8/8/4K3 b - -", "h7h5", false},     // a6 is no neighbour of h5
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d6", false},   // a single step
      {"2b1k3/3p4/8/4P3/8/7K/8/8 b - -", "d7d5", false},  // the step uncovers the bishop's check
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4", true},    // mirrored: d4 may take e4
      // The capture's legality is not asked: a pawn beside the step counts
      // even when taking would expose its king.
      {"4r1k1/3p4/8/4P3/8/8/8/4K3 b - -", "d7d5", true},  // e5 is pinned on the e-file
      {"6k1/2p5/8/KP5r/8/8/8/8 b - -", "c7c5", true},     // bxc6 would open the fifth rank
      {"3k4/8/8/8/3p4/8/4P3/3RK3 w - -", "e2e4", true},   // d4 is pinned on the d-file
  };
  for (const Case& c : cases) {
    TOwnedChessboard root = FENPosition(c.fen, 10);
    TChessboard& child = PlayVariantLine(*root, {c.move});
    EXPECT_EQ(child.IsEnPassantCaptureAvailable(), c.available) << c.fen << " " << c.move;
    EXPECT_EQ(child.IsDeterminedBySquares(), !c.available) << c.fen << " " << c.move;
  }
}

TEST(PositionIdentity, TheLegalityTermOfTheEnPassantTestAlwaysHolds) { EXPECT_TRUE(TChessboard::ReturnTrue()); }

TEST(PositionIdentity, CastlingRightsByTheLine) {
  // The rook went h1-h2-h1: the squares suggest a right the line has lost.
  TOwnedChessboard rook = FENPosition("4k3/p7/8/8/8/8/8/4K2R w K -", 9);
  TChessboard& back = PlayVariantLine(*rook, {"h1h2", "a7a6", "h2h1"});
  EXPECT_EQ(back.CastlingRightsByHistory(WHITE), 0);
  EXPECT_FALSE(back.IsDeterminedBySquares());
  EXPECT_TRUE(PlayVariantLine(*rook, {"e1d1", "a7a6"}).IsDeterminedBySquares()) << "no king at home";

  // The king was not on e1 at the root.
  TOwnedChessboard king = FENPosition("4k3/p7/8/8/8/8/8/3K3R w - -", 9);
  TChessboard& home = PlayVariantLine(*king, {"d1e1", "a7a6"});
  EXPECT_EQ(home.CastlingRightsByHistory(WHITE), 0);
  EXPECT_FALSE(home.IsDeterminedBySquares());

  // A FEN without the right gives the root a made-up line that takes it.
  TOwnedChessboard withheld = FENPosition("4k3/8/8/8/8/8/8/4K2R w - -", 9);
  EXPECT_EQ(withheld->CastlingRightsByHistory(WHITE), 0);
  EXPECT_FALSE(withheld->IsDeterminedBySquares());
  TOwnedChessboard granted = FENPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQq -", 9);
  EXPECT_EQ(granted->CastlingRightsByHistory(WHITE), 3);
  EXPECT_EQ(granted->CastlingRightsByHistory(BLACK), 2);
  EXPECT_FALSE(granted->IsDeterminedBySquares()) << "Black's king side is withheld";
  TOwnedChessboard all = FENPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 9);
  EXPECT_TRUE(all->IsDeterminedBySquares());
}

TEST(PositionIdentity, RepetitionFourPliesUp) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/K5N1 w - -", 9);
  TChessboard& again = PlayVariantLine(*root, {"g1f3", "h8h7", "f3g1", "h7h8"});
  EXPECT_EQ(again.FindRepeatedAncestor(9), &*root);
  EXPECT_TRUE(again.IsPositionRepetition());
  EXPECT_EQ(again.FindRepeatedAncestor(8), nullptr) << "above the limit";
  for (uint16_t plies : {0, 8}) {  // no plies left, or the other side to move
    root->m_nMoves = plies;
    EXPECT_EQ(again.FindRepeatedAncestor(20), nullptr) << plies;
  }
  root->m_nMoves = 9;
  // Two plies up is never compared.
  EXPECT_EQ(PlayVariantLine(*root, {"g1f3", "h8h7"}).FindRepeatedAncestor(9), nullptr);
  // A ply that cannot be undone ends the walk, even where the squares agree.
  TChessboard& pawnStep = PlayVariantLine(*root, {"g1f3", "h8h7", "f3g1"});
  TChessboard& faked = PlayVariantLine(pawnStep, {"h7h8"});
  pawnStep.SetSquare(SquareOf("g1"), WHITE_PAWN);  // the knight's return now reads as a pawn move
  EXPECT_EQ(faked.FindRepeatedAncestor(9), nullptr);
}

TEST(PositionIdentity, BlackCastlingRightsTellEqualSquaresApart) {
  TOwnedChessboard root = FENPosition("r3k3/8/8/8/8/8/8/7K w q -", 13);
  TChessboard& once = PlayVariantLine(*root, {"h1g1", "e8d8", "g1h1", "d8e8"});
  EXPECT_EQ(once.FindRepeatedAncestor(13), nullptr) << "the king's trip took the right";
  TChessboard& twice = PlayVariantLine(once, {"h1g1", "e8d8", "g1h1", "d8e8"});
  EXPECT_EQ(twice.FindRepeatedAncestor(13), &once);
  // The a8 rook's trip takes the long right as well.
  TChessboard& start = PlayVariantLine(*root, {"h1g1"});
  TChessboard& rookBack = PlayVariantLine(start, {"a8a7", "g1h1", "a7a8", "h1g1"});
  EXPECT_EQ(rookBack.FindRepeatedAncestor(13), nullptr);
  TChessboard& afterKing = PlayVariantLine(twice, {"h1g1"});
  EXPECT_EQ(PlayVariantLine(afterKing, {"a8a7", "g1h1", "a7a8", "h1g1"}).FindRepeatedAncestor(13), &afterKing)
      << "the king's trip had taken the right at both";
}

TEST(PositionIdentity, RepetitionSixPliesUpWhenFourPliesUpDiffers) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/1K6/8 w - -", 13);
  TChessboard& start = PlayVariantLine(*root, {"b2a1"});
  // The kings' triangles a1-b1-b2 and h8-g8-g7.
  TChessboard& again = PlayVariantLine(start, {"h8g8", "a1b1", "g8g7", "b1b2", "g7h8", "b2a1"});
  EXPECT_EQ(again.FindRepeatedAncestor(13), &start);
}

TEST(PositionIdentity, NothingAboveTheSearchRootOrWithEnPassantCounts) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/K5N1 w - -", 9);
  TChessboard& again = PlayVariantLine(*root, {"g1f3", "h8h7", "f3g1", "h7h8"});
  TChessboard* savedRoot = root->m_pSearchData->m_pRootChessboard;
  root->m_pSearchData->m_pRootChessboard = again.m_pParent->m_pParent;
  EXPECT_EQ(again.FindRepeatedAncestor(9), nullptr);
  root->m_pSearchData->m_pRootChessboard = savedRoot;

  // The root could take en passant; the same squares later cannot.
  TOwnedChessboard enPassant = FENPosition("4k3/8/8/3Pp3/8/8/8/4K3 w - e6", 9);
  TChessboard& later = PlayVariantLine(*enPassant, {"e1d1", "e8d8", "d1e1", "d8e8"});
  EXPECT_EQ(later.FindRepeatedAncestor(20), nullptr);
}

TEST(PositionIdentity, TempoWalk) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/K5N1 w - -", 11);
  // White loses a tempo on the triangle a1-b1-b2: Black to move in the
  // position White had to move in five plies up.
  TChessboard& tempo = PlayVariantLine(*root, {"a1b1", "h8g8", "b1b2", "g8h8", "b2a1"});
  EXPECT_EQ(tempo.GetTempoRepetitionPlies(11), 11);
  EXPECT_EQ(tempo.GetTempoRepetitionPlies(10), 0) << "above the limit";
  TChessboard& quiet = PlayVariantLine(*root, {"a1b1", "h8g8", "b1c1", "g8f8", "c1d1", "f8e8", "d1e1", "e8d8", "e1f1"});
  EXPECT_EQ(quiet.GetTempoRepetitionPlies(11), 1);
  EXPECT_EQ(PlayVariantLine(*root, {"a1b1", "h8g8"}).GetTempoRepetitionPlies(11), 0) << "the line ends early";
}

TEST(BlackPassMarker, FirstEmptySquareOfTheModesColour) {
  TOwnedChessboard root = FENPosition("4k3/8/8/8/8/8/8/R3K3 w - -", 9);
  root->m_OneColorPlayMode = 2;
  {
    TBlackPassMarker marker(*root);
    EXPECT_EQ(root->m_Board[2], BLACK_BISHOP) << "a1 taken: c1";
  }
  EXPECT_EQ(root->m_Board[2], EMPTY);
  EXPECT_EQ(FindBlackPassMarkerSquare(root->m_Board, 1), 1);
  EXPECT_EQ(FindBlackPassMarkerSquare(root->m_Board, 3), NO_SQUARE);
  EXPECT_EQ(FindBlackPassMarkerSquare(root->m_Board, 0), NO_SQUARE);
}
