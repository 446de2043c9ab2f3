/*
 * Exercises the questions a board answers about lines: whether leaving a square opens a line to a
 * king, whether a figure is pinned, what stands first on a ray, and whether a path is free or
 * attacked. Small positions are set up from text, and pairs of cases often differ by one figure
 * that blocks or cannot move that way. The last test covers the switch of search heuristics to the
 * extended edge.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "support/positions.h"

TEST(ExposureTests, LineFigureBehindTheVacatedSquare) {
  struct Case {
    const char* figures;
    const char* square;
    bool exposes;
  } cases[] = {
      {"Kh1 Re1 ke8 ne7", "e7", true},
      {"Kh1 Be1 ke8 ne7", "e7", false},
      {"Kh1 Nd1 ke8 ne7", "e7", false},
      {"Kh1 Re1 Ne4 ke8 be7", "e7", false},
      {"Kh2 Qh1 ka8 pb7", "b7", true},
      {"Kh2 Qh1 ka8 pb7 pd5", "b7", false},
      {"Kh2 Rb1 kh8 nb6", "b6", false},  // no line with the king
      {"Kh2 Rb1 kb8 pb7", "b7", true},
      {"Kh2 Rb1 kb8 pb7 pb5", "b7", false},
  };
  for (const Case& c : cases) {
    TChessboard board = MakePosition(c.figures);
    EXPECT_EQ(board.WouldVacatingSquareExposeBlackKing(FileOf(SquareOf(c.square)), RankOf(SquareOf(c.square))),
              c.exposes)
        << c.figures;
  }
  TChessboard white = MakePosition("Kd1 Nd4 ka8 qd8");
  // The same square gives different answers for the two kings: d4 shields d1 from the queen on d8,
  // while a8 shares no line with d4.
  EXPECT_TRUE(white.WouldVacatingSquareExposeWhiteKing(3, 3));
  EXPECT_FALSE(white.WouldVacatingSquareExposeBlackKing(3, 3));
}

// A figure counts as pinned if its kind does not move along the pinning line. A rook or queen on
// e2 may slide on the e-file and is not reported. The pawn is reported, although e2-e3 would stay
// on that file, so true does not mean that a figure has no move.
TEST(PinTest, OnlyFiguresThatCannotMoveAlongThePin) {
  struct Case {
    const char* figures;
    bool pinned;
  } cases[] = {
      {"Ke1 Re2 kh8 re8", false}, {"Ke1 Ne2 kh8 re8", true},  {"Ke1 Pe2 kh8 re8", true},
      {"Ke1 Qe2 kh8 re8", false}, {"Ke1 Be2 kh8 re8", true},  {"Ke1 Ne2 kh8 be8", false},
      {"Ke1 Ne2 Pe5 kh8 re8", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakePosition(c.figures).IsWhiteFigurePinned(4, 1), c.pinned) << c.figures;
  EXPECT_TRUE(MakePosition("Kb1 Nc2 kh8 qe4").IsWhiteFigurePinned(2, 1));
  EXPECT_FALSE(MakePosition("Kb1 Bc2 kh8 qe4").IsWhiteFigurePinned(2, 1));
}

TEST(RayFinders, FirstFigureOfTheSoughtKind) {
  TChessboard board = MakePosition("Kh1 Qd4 Rd7 kh8 bb2 ra4");
  // The first figure met decides. From h4 to the left the white queen on d4 hides the black rook
  // on a4; started from c4, the same search finds it.
  EXPECT_EQ(board.FindWhiteRookOrQueenOnRay(7, 3, +1, 0), NO_SQUARE);
  EXPECT_EQ(board.FindWhiteRookOrQueenOnRay(3, 0, 0, +1), SquareOf("d4"));
  EXPECT_EQ(board.FindWhiteBishopOrQueenOnRay(0, 0, +1, +1), NO_SQUARE);  // b2 is black
  EXPECT_EQ(board.FindBlackBishopOrQueenOnRay(0, 0, +1, +1), SquareOf("b2"));
  EXPECT_EQ(board.FindBlackRookOrQueenOnRay(7, 3, -1, 0), NO_SQUARE);  // the queen stands first
  EXPECT_EQ(board.FindBlackRookOrQueenOnRay(2, 3, -1, 0), SquareOf("a4"));
  EXPECT_EQ(board.FindWhiteRookOrQueenOnRay(3, 4, 0, +1), SquareOf("d7"));
}

TEST(LineTests, FigurePlacedForTheMomentAndSquareLists) {
  TChessboard board = MakePosition("Kh1 Ra5 kh5");
  // The ends a5 and h5 are occupied and do not block; only the squares between them count. The
  // pawn is there just for the question, so d5 must be empty again afterwards.
  EXPECT_TRUE(board.IsLineFreeWithFigureOnSquare(0, 4, 7, 4, WHITE_PAWN, SquareOf("d6")));
  EXPECT_FALSE(board.IsLineFreeWithFigureOnSquare(0, 4, 7, 4, WHITE_PAWN, SquareOf("d5")));
  EXPECT_EQ(board.m_Board[SquareOf("d5")], EMPTY);
  TChessboard black = MakePosition("Kh1 ka8 qc3 bd3");
  uint8_t squares[] = {static_cast<uint8_t>(SquareOf("d3")), static_cast<uint8_t>(SquareOf("c3"))};
  EXPECT_TRUE(black.IsBlackRookOrQueenOnAnySquare(2, squares));
  // With a count of 1 only the bishop on d3 is looked at, and the queen on c3 is not reached.
  EXPECT_FALSE(black.IsBlackRookOrQueenOnAnySquare(1, squares));
}

TEST(LineTests, SquareBetween) {
  auto between = [](const char* a, const char* b, const char* c) {
    return IsSquareBetween(SquareOf(a), SquareOf(b), SquareOf(c));
  };
  EXPECT_TRUE(between("e4", "e1", "e8"));
  EXPECT_TRUE(between("e4", "e8", "e1"));
  EXPECT_FALSE(between("e1", "e1", "e8"));
  EXPECT_TRUE(between("d4", "a1", "h8"));
  EXPECT_TRUE(between("d4", "a1", "g7"));
  // b3 is the exact midpoint of a1 and c5, but those two share no rank, file or diagonal, so
  // nothing is between them.
  EXPECT_FALSE(between("b3", "a1", "c5"));
  EXPECT_FALSE(between("e4", "e4", "e4"));
  EXPECT_TRUE(between("c4", "a4", "h4"));
  EXPECT_FALSE(between("c5", "a4", "h4"));
  EXPECT_TRUE(between("f3", "h1", "a8"));
}

TEST(LineTests, CastlingPathOfTheBlackKing) {
  TChessboard board = MakePosition("Kh1 Rf1 ke8 rh8");
  // The rook on f1 attacks f8, which the king crosses. A caller who also needs the target square
  // to be free of attack must test it separately.
  EXPECT_TRUE(board.IsPathAttackedByWhite(SquareOf("e8"), SquareOf("g8")));
  EXPECT_FALSE(board.IsPathAttackedByWhite(SquareOf("e8"), SquareOf("c8")));
  TChessboard target = MakePosition("Kh1 Rg1 ke8 rh8");
  EXPECT_FALSE(target.IsPathAttackedByWhite(SquareOf("e8"), SquareOf("g8")));  // the target is not tested
}

TEST(ExtendedEdgeSwitch, OnlyForFindForcedMateWhenAllowed) {
  TOwnedChessboard board = MakeOwnedPosition("Ke1 kh8");
  const TSpecialHeuristics word =
      SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED | SH_KEYSQUARE;
  board->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  board->m_pSearchData->m_bAllowExtEdgeSwitch = 1;
  EXPECT_FALSE(board->SwitchFindForcedMateToExtEdge());
  EXPECT_EQ(board->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE);

  board->m_SpecialHeuristics = word;
  board->m_pSearchData->m_bAllowExtEdgeSwitch = 0;
  EXPECT_FALSE(board->SwitchFindForcedMateToExtEdge());

  board->m_pSearchData->m_bAllowExtEdgeSwitch = 1;
  EXPECT_TRUE(board->SwitchFindForcedMateToExtEdge());
  // A successful switch drops the two heuristics for the edge and the surrounded king, adds the
  // extended edge and keeps the others. The old word is stored in the search data.
  EXPECT_EQ(board->m_SpecialHeuristics, SH_FINDFORCEDMATE | SH_KEEPKINGWITHINEXTEDGE | SH_KEYSQUARE);
  EXPECT_EQ(board->m_pSearchData->m_SavedSpecialHeuristics, word);
}
