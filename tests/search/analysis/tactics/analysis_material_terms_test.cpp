#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/positions.h"

// The material and capture terms of the node analysis.

namespace {

std::vector<std::pair<int, int>> AttackedOfficers(const char* figures) {
  TChessboard position = MakePosition(figures);
  TSquare squares[16];
  uint8_t flags[16];
  const uint8_t count = position.ListAttackedBlackOfficers(squares, flags);
  std::vector<std::pair<int, int>> listed;
  for (uint8_t i = 0; i < count; ++i) listed.emplace_back(squares[i], flags[i]);
  return listed;
}

}  // namespace

TEST(MaterialTerms, AttackedBlackOfficersAndWhatWhiteWins) {
  using TList = std::vector<std::pair<int, int>>;
  // An undefended knight under a rook: listed, the rook being worth more.
  EXPECT_EQ(AttackedOfficers("Kh2 Rd3 ka8 nd5"), (TList{{SquareOf("d5"), 0}}));
  // Lifting the single attacker uncovers the black rook behind it: the
  // knight is not listed, the rook is.
  EXPECT_EQ(AttackedOfficers("Kh2 Rd3 ka8 nd5 rd1"), (TList{{SquareOf("d1"), 0}}));
  // A defended knight counts only against a pawn; a defended queen against a knight.
  EXPECT_EQ(AttackedOfficers("Kh2 Pe4 ka8 nd5 pc6"), (TList{{SquareOf("d5"), 1}}));
  EXPECT_EQ(AttackedOfficers("Kh2 Rd3 ka8 nd5 pc6"), (TList{}));
  EXPECT_EQ(AttackedOfficers("Kh2 Nf4 ka8 qd5 pc6"), (TList{{SquareOf("d5"), 1}}));

  EXPECT_TRUE(MakePosition("Kh2 Rd3 ka8 nd5").CanWhiteWinBlackOfficer());
  EXPECT_TRUE(MakePosition("Kh2 Pe4 ka8 nd5 pc6").CanWhiteWinBlackOfficer());
  EXPECT_FALSE(MakePosition("Kh2 Rd3 ka8 nd5 pc6").CanWhiteWinBlackOfficer());
  EXPECT_TRUE(MakePosition("Kh2 Nf4 ka8 qd5 pc6").CanWhiteWinBlackOfficer());
}

TEST(MaterialTerms, SquareAttackedByAnotherWhiteFigure) {
  const TChessboard rook = MakePosition("Kh1 Rd1 ka8");
  EXPECT_FALSE(rook.IsSquareAttackedByOtherWhiteFigure(SquareOf("d5"), SquareOf("d1")));
  EXPECT_TRUE(rook.IsSquareAttackedByOtherWhiteFigure(SquareOf("d5"), SquareOf("e1")));
  EXPECT_FALSE(rook.IsSquareAttackedByOtherWhiteFigure(SquareOf("e5"), SquareOf("e1")));
  // The rook behind the queen counts as another attacker.
  EXPECT_TRUE(MakePosition("Kh1 Qd2 Rd1 ka8").IsSquareAttackedByOtherWhiteFigure(SquareOf("d5"), SquareOf("d2")));
}

TEST(MaterialTerms, SafeCapturesOnASetOfSquares) {
  TChessboard position = MakePosition("Kh1 Rd1 Ra2 kh8 nd5 na7");
  TSquareSet squares;
  EXPECT_EQ(position.ClassifySafeWhiteCapturesOnSquares(squares), TChessboard::SAFE_CAPTURES_NONE);
  squares.AddUnique(SquareOf("d5"));
  EXPECT_EQ(position.ClassifySafeWhiteCapturesOnSquares(squares), TChessboard::SAFE_CAPTURES_INNER);
  squares.AddUnique(SquareOf("a7"));
  EXPECT_EQ(position.ClassifySafeWhiteCapturesOnSquares(squares), TChessboard::SAFE_CAPTURES_ON_EDGE);
}

TEST(MaterialTerms, LinePiecePinningAnImmobileBlackFigure) {
  struct TCase {
    const char* figures;
    const char* piece;
    bool bPins;
  };
  const TCase cases[] = {
      {"Kh1 Re1 ke8 ne5", "e1", true},
      {"Kh1 Re1 ke8 re5", "e1", false},   // the rook moves along the file
      {"Kh1 Re1 ke8 pe5", "e1", false},   // pawns do not count
      {"Kh1 Bb2 kh8 ne5", "b2", true},
      {"Kh1 Bb2 kh8 be5", "b2", false},   // the bishop moves along the diagonal
      {"Kh1 Bb2 kh8 ne5 pg7", "b2", false},  // a second figure before the king
      {"Kh1 Rb2 kh8 ne5", "b2", false},   // a rook does not move along a diagonal
      {"Kh1 Re1 ke8", "e1", false},       // nothing between
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MakePosition(c.figures).DoesWhiteLinePiecePinImmobileBlackFigure(SquareOf(c.piece)), c.bPins) << c.figures;
}

TEST(MaterialTerms, BlackQueenAttackedByTheLastMove) {
  TChessboard knight = MakePosition("Kh1 Nf4 ka8 qd5");
  knight.m_LastMove = MakeMove("e2f4");
  EXPECT_TRUE(knight.IsBlackQueenAttackedByLastMove());
  knight.m_LastMove = MakeMove("h1g1");
  EXPECT_FALSE(knight.IsBlackQueenAttackedByLastMove());
  // The knight left b3 and opened the bishop's diagonal onto the queen.
  TChessboard opened = MakePosition("Kh1 Ba2 Nd2 ka8 qd5");
  opened.m_LastMove = MakeMove("b3d2");
  EXPECT_TRUE(opened.IsBlackQueenAttackedByLastMove());
  TChessboard closed = MakePosition("Kh1 Na2 Nd2 ka8 qd5");
  closed.m_LastMove = MakeMove("b3d2");
  EXPECT_FALSE(closed.IsBlackQueenAttackedByLastMove());
}

TEST(MaterialTerms, BlackEscapeOfAnAttackedOfficer) {
  // The rook attacks the knight, which has safe squares; on a1 it attacks nothing.
  EXPECT_EQ(FENPosition("7k/8/8/8/3n4/8/8/3R3K w - - 0 1", 9)->EvaluateBlackEscape(), TChessboard::BLACK_OFFICER_ESCAPES);
  EXPECT_EQ(FENPosition("7k/8/8/8/3n4/8/8/R6K w - - 0 1", 9)->EvaluateBlackEscape(), 0);
}
