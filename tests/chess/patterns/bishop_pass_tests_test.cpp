#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/squares/geometry.h"
#include "support/positions.h"

namespace {

std::vector<std::string> KnightSquares(const char* knight, const char* king) {
  const TKnightSquaresNextToKing squares = ListKnightAttacksNextToKing(SquareOf(knight), SquareOf(king));
  std::vector<std::string> names;
  for (int i = 0; i < squares.m_nCount; ++i) {
    const int square = squares.m_aSquares[i];
    names.push_back(std::string{char('a' + FileOf(square)), char('1' + RankOf(square))});
  }
  return names;
}

}  // namespace

TEST(BishopPassTests, KnightSquaresNextToTheKingInTheirOrder) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(KnightSquares("f5", "e4"), (Names{"e3", "d4"}));
  EXPECT_EQ(KnightSquares("e5", "e4"), (Names{"d3", "f3"}));
  EXPECT_EQ(KnightSquares("h6", "h8"), (Names{"g8"})) << "the square off the board is dropped";
  EXPECT_EQ(KnightSquares("b5", "a4"), (Names{"a3"})) << "the second moves up when the first is dropped";
  EXPECT_EQ(KnightSquares("d2", "e4"), (Names{"d3", "d5"})) << "a checking offset: the two on its side";
  EXPECT_TRUE(KnightSquares("a4", "e4").empty()) << "four files away";
  EXPECT_TRUE(KnightSquares("b1", "e4").empty()) << "three files and three ranks away";
}

TEST(BishopPassTests, WhiteKnightsMustEachBeTheOnlyGuardOfAKingSquare) {
  struct Case {
    const char* fen;
    bool bPasses;
  } cases[] = {
      {"7k/8/7N/8/8/8/8/K7 w - -", true},     // the knight alone covers g8
      {"7k/8/7N/8/8/8/8/K5R1 w - -", false},  // the rook g1 covers g8 too
      {"6bk/8/7N/8/8/8/8/K7 w - -", true},    // the black bishop on g8 does not count
      {"6rk/8/7N/8/8/8/8/K7 w - -", false},   // a black rook on g8 does
      {"7k/8/8/8/8/8/8/K3N3 w - -", false},   // four files from the king: no square
      {"7k/8/8/8/8/8/8/K7 w - -", true},      // no knight
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->TestWhiteKnightsForBishopPassReduction(), c.bPasses) << c.fen;
  }
  TOwnedChessboard listsInvalid = FENPosition("7k/8/7N/8/8/8/8/K7 w - -");
  listsInvalid->m_bFigureListsValid = 0;
  EXPECT_FALSE(listsInvalid->TestWhiteKnightsForBishopPassReduction());
}

TEST(BishopPassTests, KnightsAsSoleGuardsNearTheBlackKing) {
  struct Case {
    const char* fen;
    bool bSole;
  } cases[] = {
      {"7k/8/7N/8/8/8/8/K7 w - -", true},     // same file: g8 is the knight's alone
      {"7k/8/7N/8/8/8/8/K5R1 w - -", false},  // the rook shares g8, and i8 is off the board
      {"7k/8/8/8/4N3/8/8/K7 w - -", false},   // three files and three ranks away
      {"7k/8/8/8/8/8/8/K7 w - -", true},      // no knight
      {"7k/8/4N3/8/8/8/8/K7 w - -", true},    // three files away: g7 is the knight's alone
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->AreWhiteKnightsSoleGuardsNearBlackKing(), c.bSole) << c.fen;
  }
}

TEST(BishopPassTests, PawnsMustKeepToTheirColours) {
  // The white bishop's squares are those of colour 1 (e2, d5, e6 ...).
  struct Case {
    const char* fen;
    bool bPasses;
    const char* why;
  } cases[] = {
      {"7k/8/8/8/8/8/8/K7 w - -", true, "no pawns at all"},
      {"7k/8/4p3/8/8/8/8/K7 w - -", false, "a black pawn on the bishop's colour"},
      {"7k/8/8/8/8/8/4P3/K7 w - -", false, "a free white pawn on the second rank"},
      {"7k/8/8/3P4/8/8/8/K7 w - -", true, "a white pawn on the fifth rank"},
      {"7k/3P4/8/8/8/8/8/K7 w - -", false, "a free white pawn on the seventh rank"},
      {"7k/8/3p4/3P4/8/8/8/K7 w - -", true, "the pawns block each other"},
      {"7k/8/3p4/2N5/8/8/8/K7 w - -", false, "the black pawn can take the knight"},
      {"7k/8/3p4/8/8/8/8/K7 w - -", false, "the black pawn pushes where White does not guard"},
      {"7k/8/3p4/8/8/8/8/K2R4 w - -", true, "the push walks into the rook's guard"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->TestPawnsForBishopPassReduction(1), c.bPasses) << c.why;
  }
}

TEST(BishopPassTests, BlackBishopAtTheRootAndItsMobility) {
  struct Case {
    const char* fen;
    const char* bishop;
    bool bPasses;
  } cases[] = {
      {"4k3/8/2b5/8/8/8/8/K7 w - -", "c6", true},     // two squares from the king: no history looked at
      {"3bk3/8/8/8/8/8/8/K2R4 w - -", "d8", true},    // beside the king, attacked, other colour
      {"3bk3/8/8/8/8/8/8/K7 w - -", "d8", false},     // beside the king, not attacked
      {"4k3/5b2/8/8/8/8/8/K4R2 w - -", "f7", false},  // attacked, but of the king's colour
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->TestBlackBishopForPassReduction(SquareOf(c.bishop)), c.bPasses) << c.fen;
  }
  EXPECT_TRUE(FENPosition("k7/8/8/8/8/8/8/b6K w - -")->IsBlackBishopMobileForPassReduction(SquareOf("a1")))
      << "without black pawns the bishop need not move";
  EXPECT_FALSE(FENPosition("k7/8/8/8/8/8/1p6/b6K w - -")->IsBlackBishopMobileForPassReduction(SquareOf("a1")));
  EXPECT_TRUE(FENPosition("k7/7p/8/8/3b4/8/8/7K w - -")->IsBlackBishopMobileForPassReduction(SquareOf("d4")));
}
