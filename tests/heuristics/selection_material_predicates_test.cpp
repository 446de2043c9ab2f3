#include <gtest/gtest.h>

#include "board/search_data.h"
#include "support/positions.h"

// Material predicates of the special-heuristics selection and the removal of
// squares from the blocked-figures list.

TEST(SelectionMaterialPredicates, FewWhiteOfficers) {
  struct TCase {
    const char* figures;
    bool few;
  } cases[] = {
      {"Ka1 Qd1 ke8 pa7 pb7", true},       // a lone officer
      {"Ka1 Bc1 Bd1 Pa2 ke8 pe7", true},   // two bishops, pawns on the board
      {"Ka1 Rc1 Nd1 Pa2 ke8", false},      // two officers with a pawn
      {"Ka1 Rc1 Nd1 ke8", true},           // two officers, no pawn
      {"Ka1 Bc1 Nd1 Nd2 ke8", true},       // three minor pieces, no pawn
      {"Ka1 Bc1 Bb1 Nd1 Nd2 ke8", false},  // four
      {"Ka1 Bc1 Bb1 Nd1 Nd2 Pa2 ke8 ra8 rh8 nb8 pa7", true},  // Black's army far from its king
  };
  for (const TCase& c : cases) EXPECT_EQ(MakePosition(c.figures).HasFewWhiteOfficers(), c.few) << c.figures;
}

TEST(SelectionMaterialPredicates, WhitePawnEnding) {
  EXPECT_FALSE(MakePosition("Kc1 Pa2 ka8 pb7").IsWhitePawnEnding()) << "corner with a figure beside";
  EXPECT_TRUE(MakePosition("Kc1 Pa2 kb8 pb7").IsWhitePawnEnding()) << "edge with one beside";
  EXPECT_FALSE(MakePosition("Kc1 Pa2 kb8 pb7 pc7").IsWhitePawnEnding());
  EXPECT_TRUE(MakePosition("Kc1 Pa2 Nd4 ka8").IsWhitePawnEnding());
  EXPECT_FALSE(MakePosition("Kc1 Pa2 Rh1 kb8").IsWhitePawnEnding());
  EXPECT_FALSE(MakePosition("Kc1 Nd4 kb8").IsWhitePawnEnding()) << "no pawn";
}

TEST(SelectionMaterialPredicates, RemovingLastBlockedSquareEndsTheHeuristic) {
  TOwnedChessboard position = FENPosition("4k3/8/1n6/8/8/8/8/R3K2b w - -", 9);
  ASSERT_EQ(position->AddBlackOfficersToDLFUList(), 2);
  TSearchData& data = *position->m_pSearchData;
  position->RemoveSquaresFromBlockedFiguresList(std::pair{TSquare(SquareOf("h1")), NO_SQUARE});
  ASSERT_EQ(data.m_nDLFUSquares, 1);
  EXPECT_EQ(position->m_aDLFUSquares[0], SquareOf("b6"));
  EXPECT_TRUE(position->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  // Without a pair and without the sea-snake heuristic nothing is removed.
  position->RemoveSquaresFromBlockedFiguresList();
  EXPECT_EQ(data.m_nDLFUSquares, 1);
  position->RemoveSquaresFromBlockedFiguresList(std::pair{TSquare(SquareOf("b6")), TSquare(SquareOf("a1"))});
  EXPECT_EQ(data.m_nDLFUSquares, 0);
  EXPECT_FALSE(position->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
}
