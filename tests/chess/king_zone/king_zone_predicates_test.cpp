/*
 * Asks the position's yes-or-no questions about king neighbourhoods, pawns and move history on
 * small boards set up by hand. Several tests change one detail between two boards, so that a
 * differing answer can be put down to that detail. The tracked-pawn test also has to fill a square
 * set in the search data before it asks, and the promotion test needs a played line because its
 * answer depends on earlier moves.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(KingZonePredicates, PawnsAndFiguresNextToTheBlackKing) {
  // The pawn a6 guards b7; the second board leaves it out. The last argument becomes m_nMoves,
  // whose parity must match the side to move: even for Black, odd for White.
  TOwnedChessboard guarded = FENPosition("k7/1P6/P7/8/8/8/8/4K3 b - -", 10);
  EXPECT_TRUE(guarded->IsWhitePawnNextToBlackKing());
  EXPECT_TRUE(guarded->IsProtectedWhitePawnNextToBlackKing());
  TOwnedChessboard alone = FENPosition("k7/1P6/8/8/8/8/8/4K3 b - -", 10);
  EXPECT_TRUE(alone->IsWhitePawnNextToBlackKing());
  EXPECT_FALSE(alone->IsProtectedWhitePawnNextToBlackKing());

  // The knight e7 is two squares from the king e5, so radius 1 has to reach a distance of 2.
  TOwnedChessboard knight = FENPosition("8/4n3/8/4k3/8/8/8/4K3 w - -", 9);
  EXPECT_FALSE(knight->IsBlackFigureNearBlackKing(0)) << "radius 0 looks one square away";
  EXPECT_TRUE(knight->IsBlackFigureNearBlackKing(1));
}

TEST(KingZonePredicates, FilesRanksAndPawnsAhead) {
  struct Case {
    const char* fen;
    bool beside;  // the white king beside the e-file for the sixth rank
  } kings[] = {
      {"8/3K4/8/8/8/8/8/7k w - -", true}, {"8/5K2/8/8/8/8/8/7k w - -", true}, {"8/8/3K4/8/8/8/8/7k w - -", false}};
  for (const auto& c : kings) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    // Files and ranks count from 0, so (4, 5) is e6. The king must stand above that rank: d7 has
    // rank 6 and passes, d6 has rank 5 and does not.
    EXPECT_EQ(position->IsWhiteKingBesideFileOnUpperRanks(4, 5), c.beside) << c.fen;
    EXPECT_FALSE(position->IsWhiteKingBesideFileOnUpperRanks(4, 4)) << "ranks up to the fifth";
  }
  TOwnedChessboard pawns = FENPosition("4k3/8/3p4/3pp3/8/8/8/4K3 w - -", 9);
  EXPECT_EQ(pawns->CountBlackPawnsAheadOfSquare(4, 3), 2) << "e5 and d6 count for e4, d5 does not";
  EXPECT_TRUE(pawns->IsBlackPawnAheadOnNearFiles(4, 3));
  EXPECT_FALSE(pawns->IsBlackPawnAheadOnNearFiles(4, 6)) << "from the seventh rank on";

  // Black pawns move down the board, so c2 is one step from promotion, and the king d3 touches it
  // diagonally.
  TOwnedChessboard low = FENPosition("8/8/8/8/8/3k4/2p5/4K3 w - -", 9);
  EXPECT_TRUE(low->IsBlackKingNearOwnAdvancedPawn());
}

TEST(KingZonePredicates, KingStepThatFreesAPawn) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/Kp6/8 w - -", 9);  // the king a2 holds b1
  // The target is a free argument: d3 is no king step from a2. It lies two files from b1 and gives
  // up the hold on it, whereas c2 is adjacent.
  EXPECT_TRUE(position->DoesWhiteKingStepFreeBlackPawn(SquareOf("d3")));
  EXPECT_FALSE(position->DoesWhiteKingStepFreeBlackPawn(SquareOf("c2"))) << "c2 still holds b1";
  // The question must leave no trace of the tried step: the king is still on a2 and d3 is empty.
  EXPECT_EQ(position->m_WhiteKing.Square(), SquareOf("a2"));
  EXPECT_EQ(position->m_Board[SquareOf("d3")], EMPTY);
  EXPECT_EQ(position->m_Board[SquareOf("a2")], WHITE_KING);
}

TEST(KingZonePredicates, TrackedPawnWay) {
  TOwnedChessboard position = FENPosition("4k3/3p4/8/4P3/8/8/8/4K3 w - -", 9);
  TSquareSet& tracked = position->m_pSearchData->m_SeaSnakeSquares;
  // The question concerns pawns in this set, so e5 has to be entered by hand first.
  tracked.AddUnique(static_cast<TSquare>(SquareOf("e5")));
  EXPECT_FALSE(position->HasTrackedPawnFreePathToEighthRank(SquareOf("d1"))) << "the black pawn d7 stands beside e7";
  TOwnedChessboard first = FENPosition("4k3/8/3p4/4P3/8/8/8/4K3 w - -", 9);
  first->m_pSearchData->m_SeaSnakeSquares.AddUnique(static_cast<TSquare>(SquareOf("e5")));
  EXPECT_FALSE(first->HasTrackedPawnFreePathToEighthRank(SquareOf("e1"))) << "e8 holds the black king";
  // Only the black king differs from the board before: on d8 it leaves e8 free. The pawn d6 beside
  // e6 does no harm, unlike d7 beside e7.
  TOwnedChessboard clear = FENPosition("3k4/8/3p4/4P3/8/8/8/4K3 w - -", 9);
  clear->m_pSearchData->m_SeaSnakeSquares.AddUnique(static_cast<TSquare>(SquareOf("e5")));
  // The argument is judged by its file: f1 is one file from the pawn's e-file and passes, c1 is
  // two away and fails.
  EXPECT_TRUE(clear->HasTrackedPawnFreePathToEighthRank(SquareOf("f1"))) << "a pawn beside the first square";
  EXPECT_FALSE(clear->HasTrackedPawnFreePathToEighthRank(SquareOf("c1"))) << "two files away";
}

TEST(KingZonePredicates, PromotedFigureAndLongDiagonals) {
  TOwnedChessboard root = FENPosition("4k3/8/8/8/8/8/p3K3/7R b - -", 10);
  // The rook moves on from a1 after promoting, so the answer must be traced back from a5 through
  // a1 to the pawn move.
  TChessboard& rookMove = PlayVariantLine(*root, {"a2a1r", "h1h2", "e8d8", "h2h3", "a1a5"});
  EXPECT_TRUE(rookMove.IsLastMovedBlackFigurePromoted());
  TChessboard& kingMove = PlayVariantLine(*root, {"a2a1r", "h1h2", "e8d8"});
  EXPECT_FALSE(kingMove.IsLastMovedBlackFigurePromoted()) << "the king started on the eighth rank";

  // From c3 the line a1-h8 meets the bishop on d4. From e4 the line h1-a8 passes the empty f3 and
  // meets the knight on g2.
  TOwnedChessboard diagonals = FENPosition("4k3/8/8/8/3b4/8/6n1/4K3 w - -", 9);
  EXPECT_EQ(diagonals->FindFirstBlackFigureOnLongDiagonal(SquareOf("c3")), SquareOf("d4"));
  EXPECT_EQ(diagonals->FindFirstBlackFigureOnLongDiagonal(SquareOf("e4")), SquareOf("g2"))
      << "e4 lies on neither diagonal";
}
