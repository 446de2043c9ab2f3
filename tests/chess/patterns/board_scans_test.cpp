/*
 * Checks board queries on small hand-set positions: mobility counts, pawn scans, the queen and
 * rook pattern with its box squares, and questions about a played line. Squares are numbered rank
 * times eight plus file, both from zero, so bare numbers such as 18 and 54 mean c3 and g7. The
 * pattern tests work on a record in the search data: ComputeQueenPinRecord sets its queen and rook
 * squares, then the test writes the stored board that the matcher compares.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(BoardScans, DiagonalsAndMobility) {
  TOwnedChessboard diagonal = FENPosition("4k3/8/8/8/8/2B5/1p6/K7 w - -");
  EXPECT_EQ(diagonal->FindFirstWhiteFigureOnDiagonals(SquareOf("a1")), 18) << "the pawn b2 is passed over";
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/R7/rn5K b - -");
  EXPECT_EQ(corner->CountBlackRookMobility(SquareOf("a1")), 1) << "a2 taken, b1 its own knight";
  EXPECT_EQ(corner->CountWhiteRookMobility(SquareOf("a2")), 14) << "the rank, the file up and the rook a1";
  TOwnedChessboard bishops = FENPosition("7k/8/8/3b4/8/1P6/8/K7 w - -");
  // Both calls start from d5, where a black bishop stands: the method called, not the figure on
  // the square, decides whose pawn b3 is. For Black the rays give 3 + 3 + 4 + 2 = 12, for White
  // the last one ends at c4 and leaves 11.
  EXPECT_EQ(bishops->CountBlackBishopMobility(SquareOf("d5")), 12) << "b3 taken, the rest open";
  EXPECT_EQ(bishops->CountWhiteBishopMobility(SquareOf("d5")), 11) << "b3 its own pawn";
}

TEST(BoardScans, RookMobilityOnAnEmptyBoard) {
  TChessboard board = MakePosition("Kh3 kh6 ra1");
  EXPECT_EQ(board.CountBlackRookMobility(SquareOf("a1")), 14);
  TChessboard blocked = MakePosition("Kh3 kh6 ra1 Ra2 nb1");
  EXPECT_EQ(blocked.CountBlackRookMobility(SquareOf("a1")), 1);
}

TEST(BoardScans, PawnAreasAndPromotions) {
  TOwnedChessboard position = FENPosition("4k3/6P1/8/3p4/8/1P6/P7/4K3 w - -");
  EXPECT_TRUE(position->HasWhitePawnInRectangle(0, 1, 1, 2));
  EXPECT_FALSE(position->HasWhitePawnInRectangle(2, 0, 1, 7)) << "the from file beyond the to file";
  EXPECT_TRUE(position->HasBlackPawnInArea(2, 4, 4));
  EXPECT_FALSE(position->HasBlackPawnInArea(0, 7, 7)) << "the eighth rank is never scanned";
  // The pawn g7 is 6 * 8 + 6 = 54. The 0 below means no pawn; it cannot be mistaken for a1, where
  // no pawn can stand.
  EXPECT_EQ(position->FindPromotingWhitePawnBesideSquare(SquareOf("g8")), 54);
  EXPECT_EQ(position->FindPromotingWhitePawnBesideSquare(SquareOf("h8")), 0) << "diagonal: same colour";
  TOwnedChessboard blocked = FENPosition("4k3/8/8/8/3p4/3P4/8/4K3 b - -");
  EXPECT_TRUE(blocked->IsWhitePawnBelowBlockedWithoutCapture(3, 3));
  TOwnedChessboard capture = FENPosition("4k3/8/8/8/2pp4/3P4/8/4K3 b - -");
  EXPECT_FALSE(capture->IsWhitePawnBelowBlockedWithoutCapture(3, 3)) << "the pawn takes on c4";
}

TEST(BoardScans, QueenOrRookSquareWithoutLists) {
  TChessboard position = MakePosition("Ke1 ke8 Rh1");
  position.m_aFigureCounts[FC_WHITE_QUEENS] = 1;
  // With the lists invalid the answer rests on the figure counts and the board, which disagree
  // here on purpose: one queen counted, none standing.
  position.m_bFigureListsValid = 0;
  EXPECT_EQ(position.GetWhiteQueenOrRookSquare(), NO_SQUARE) << "a counted queen not found hides the rook";
  position.m_aFigureCounts[FC_WHITE_QUEENS] = 0;
  EXPECT_EQ(position.GetWhiteQueenOrRookSquare(), SquareOf("h1"));
}

TEST(BoardScans, QueenVersusRookPatternMatch) {
  TOwnedChessboard position = FENPosition("7k/6r1/8/4Q3/8/1p6/8/K7 w - -");
  TQueenRookPattern& pattern = position->m_pSearchData->m_QueenRookPattern;
  position->ComputeQueenPinRecord(SquareOf("e5"));
  std::copy(position->m_Board.begin(), position->m_Board.end(), pattern.m_Board);
  EXPECT_TRUE(position->MatchesQueenVersusRookPattern());
  // Black pawns on either side are wildcards.
  pattern.m_Board[SquareOf("b3")] = EMPTY;
  pattern.m_Board[SquareOf("c6")] = BLACK_PAWN;
  EXPECT_TRUE(position->MatchesQueenVersusRookPattern());
  // The queen where the stored position has a black pawn does not match.
  pattern.m_Board[SquareOf("e5")] = BLACK_PAWN;
  EXPECT_FALSE(position->MatchesQueenVersusRookPattern());
  // The queen on the reflected square b2 is one of the box squares.
  std::copy(position->m_Board.begin(), position->m_Board.end(), pattern.m_Board);
  // The fresh copy has dropped the pawn edits above. b2 lies as far beyond the queen as the king
  // h8 on the other side: 4 - (7 - 4) = 1 for file and rank.
  pattern.m_Board[SquareOf("e5")] = EMPTY;
  pattern.m_Board[SquareOf("b2")] = WHITE_QUEEN;
  EXPECT_TRUE(position->MatchesQueenVersusRookPattern());
  TOwnedChessboard noRook = FENPosition("7k/8/8/4Q3/8/8/8/K7 b - -");
  EXPECT_FALSE(noRook->MatchesQueenVersusRookPattern()) << "no black rook";
}

TEST(QueenBox, ReflectionOffTheBoardAndTheLineHistory) {
  // The queen two diagonal steps from the king, the reflection off the board.
  TOwnedChessboard box = FENPosition("8/8/8/8/8/2k5/8/Q6K b - -");
  // Mirroring the king c3 through a1 gives 0 - 2 = -2 for file and rank, so there is no box and
  // every entry must be NO_SQUARE.
  box->ComputeQueenPinRecord(SquareOf("a1"));
  const TQueenRookPattern& record = box->m_pSearchData->m_QueenRookPattern;
  for (TSquare square : record.m_aQueenSquares) EXPECT_EQ(square, NO_SQUARE);
  for (TSquare square : record.m_aRookSquares) EXPECT_EQ(square, NO_SQUARE);

  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/1Q6/K7 w - -");

  EXPECT_FALSE(position->DoesLastMoveUndoMoveTwoPliesBack()) << "no grandparent";
  // The queen's b3b2 reverses her own b2b3; Black's reply in between does not matter. The second
  // line starts again from the same root and goes on to b4 instead.
  TChessboard& back = PlayVariantLine(*position, {"b2b3", "e8e7", "b3b2"});
  EXPECT_TRUE(back.DoesLastMoveUndoMoveTwoPliesBack());
  TChessboard& on = PlayVariantLine(*position, {"b2b3", "e8e7", "b3b4"});
  EXPECT_FALSE(on.DoesLastMoveUndoMoveTwoPliesBack());
  EXPECT_EQ(&on.GetRootPosition(), position.get());
}

TEST(QueenBox, SquareBackedFromBeyond) {
  // The rook e1 backs e3 beside the king's rank through the knight e2.
  TOwnedChessboard position = FENPosition("8/8/8/4k3/8/8/4N3/K3R3 w - -");
  // File and rank count from zero, so (4, 2) is e3 and (4, 0) is e1.
  EXPECT_TRUE(position->IsSquareBackedByWhiteRookOrQueen(4, 2));
  EXPECT_FALSE(position->IsSquareBackedByWhiteRookOrQueen(4, 0)) << "the knight e2 stands between e1 and the king";
  // The first range is given downwards, 5 to 1, and still holds 3. A point on the border, as with
  // 1 below, is not inside.
  EXPECT_TRUE(IsPointStrictlyInsideBox(3, 3, 5, 1, 1, 5));
  EXPECT_FALSE(IsPointStrictlyInsideBox(1, 3, 5, 1, 1, 5));
}

TEST(QueenBox, MoveForcingThePattern) {
  // After Qb8 mate Black has no reply at all: every reply keeps the pattern.
  TOwnedChessboard position = FENPosition("7k/8/6K1/8/8/8/8/1Q6 w - -", 5);
  const std::string before = position->GetFEN(true);
  EXPECT_TRUE(position->DoesWhiteMoveForceQueenVersusRookPattern(MakeMove("b1b8")));
  EXPECT_EQ(position->GetFEN(true), before);
  // An illegal move forces nothing.
  TOwnedChessboard pinned = FENPosition("4r2k/8/8/8/8/8/4Q3/4K3 w - -", 5);
  // The queen is pinned to e1 by the rook e8, and a6 is off the e-file.
  EXPECT_FALSE(pinned->DoesWhiteMoveForceQueenVersusRookPattern(MakeMove("e2a6")));
}
