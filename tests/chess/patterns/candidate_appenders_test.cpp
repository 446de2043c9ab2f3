#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/positions.h"

namespace {

std::vector<std::string> Appended(TChessboard& position, std::vector<TMove> given) {
  TMove moves[MAX_SIDE_MOVES];
  std::copy(given.begin(), given.end(), moves);
  const int count = position.AppendRetreatsOfThreatenedRearLineFigure(static_cast<uint8_t>(given.size()), moves);
  return MoveTexts(moves + given.size(), count - static_cast<int>(given.size()));
}

}  // namespace

TEST(CandidateAppenders, RetreatsOfAThreatenedRearFigure) {
  // The queen b3 stands behind the knight d5 on the diagonal to the black
  // king g8 and the black rook b8 attacks her: she may step back to c4 (the
  // square between), or beyond to a2, unless Black holds the square.
  TOwnedChessboard threatened = FENPosition("1r4k1/8/8/3N4/8/1Q6/8/K7 w - -", 9);
  EXPECT_EQ(Appended(*threatened, {}), (std::vector<std::string>{"b3c4", "b3a2"}));
  TMove given = MakeMove("b3a2");
  given.m_Priority = 55;
  EXPECT_EQ(Appended(*threatened, {given}), (std::vector<std::string>{"b3c4"}))
      << "a move already given, with another priority byte, is not appended again";
  TOwnedChessboard safe = FENPosition("6k1/8/8/3N4/8/1Q6/8/K7 w - -", 9);
  EXPECT_TRUE(Appended(*safe, {}).empty()) << "the queen is not attacked";
  TOwnedChessboard rook = FENPosition("1r4k1/8/8/3N4/8/1R6/8/K7 w - -", 9);
  EXPECT_TRUE(Appended(*rook, {}).empty()) << "a rook does not act on the diagonal";
}

TEST(CandidateAppenders, ChecksAmongTheEvasions) {
  // The rook e4 checks; of the evasions only Nxe4 checks in turn.
  TOwnedChessboard position = FENPosition("8/8/3k4/2N5/4r3/8/8/4K2Q w - -", 9);
  TMove moves[MAX_SIDE_MOVES];
  const int count = position->AppendChecksAndPromotionThreats(0, moves);
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"c5e4"}));
  EXPECT_EQ(position->AppendChecksAndPromotionThreats(1, moves), 1) << "given already";
}

TEST(CandidateAppenders, OnlyGuardOfAPromotionSquare) {
  // b2 can only promote by taking the rook a1, which the queen a8 alone guards.
  TOwnedChessboard position = FENPosition("Q7/8/8/8/7k/8/1p6/RN2K3 w - -", 9);
  EXPECT_TRUE(position->DoesWhiteFigureStopBlackPromotion(SquareOf("a8")));
  EXPECT_FALSE(position->DoesWhiteFigureStopBlackPromotion(SquareOf("e1")));
  TOwnedChessboard third = FENPosition("Q7/8/8/8/7k/1p6/8/RN2K3 w - -", 9);
  EXPECT_FALSE(third->DoesWhiteFigureStopBlackPromotion(SquareOf("a8"))) << "a pawn on the third rank";
}
