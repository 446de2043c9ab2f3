/*
 * Checks the texts and ratings drawn from a position: the short form of the last move, the quality
 * of a mate, the number of checks, and the list of defences after a failed last move. The
 * short-text cases first play a move with PlayByHand, because the text depends on the position
 * before it. The other tests set one position from a FEN and query it directly.
 */
#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "problems/notation/move_notation.h"
#include "problems/problem_support.h"

namespace {

struct TShortTextCase {
  const char* fen;
  const char* from;
  const char* to;
  // A figure kind without colour, or 0 for no promotion; PlayByHand adds the colour of the moving
  // pawn.
  uint8_t promotion;
  const char* text;
};

class ShortMoveText : public ::testing::TestWithParam<TShortTextCase> {};

TEST_P(ShortMoveText, WritesTheLastMove) {
  const TShortTextCase& c = GetParam();
  // Declared before the child so that it is destroyed later, since PlayByHand stores its address
  // as the child's parent.
  TOwnedChessboard before;
  TChessboard after;
  SetPosition(*before, c.fen);
  PlayByHand(*before, after, c.from, c.to, c.promotion);
  EXPECT_EQ(after.GetLastMoveShortText(), c.text);
}

// The text is only as long as the position demands. With one pawn able to take, e4xd5 is "ed5"; a
// second pawn on c4 makes it "e:d5". Rfe1 names the file because the rook on a1 also reaches e1,
// and R5e3 names the rank because both rooks stand on the e-file.
INSTANTIATE_TEST_SUITE_P(Cases, ShortMoveText,
                         ::testing::Values(TShortTextCase{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                                                          "g1", "f3", 0, "Nf3"},
                                           TShortTextCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 0, "ed5"},
                                           TShortTextCase{"4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "e4", "d5", 0, "e:d5"},
                                           TShortTextCase{"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "f1", "e1", 0, "Rfe1"},
                                           TShortTextCase{"4k3/8/8/4R3/8/8/8/4R1K1 w - - 0 1", "e5", "e3", 0, "R5e3"},
                                           TShortTextCase{"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", "e8", QUEEN, "e8Q"},
                                           TShortTextCase{"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", 0, "0-0"},
                                           TShortTextCase{"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8", "c8", 0, "0-0-0"},
                                           TShortTextCase{"4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1", "c3", "d5", 0, "N:d5"},
                                           // Two other queens reach b2: file and rank, and "-" for a quiet move.
                                           TShortTextCase{"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1", "b2", 0, "Qa1-b2"},
                                           // The other rook is pinned off the square: no disambiguation.
                                           TShortTextCase{"4r1k1/8/8/8/8/8/4R3/R3K3 w - - 0 1", "a1", "a2", 0, "Ra2"}));

// No parent is set here, so there is no earlier board to compare with, and the result is an empty
// text rather than an error.
TEST(ShortMoveText, EmptyWithoutPreviousPosition) {
  TChessboard position;
  SetPosition(position, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(position.GetLastMoveShortText(), "");
}

struct TMateCase {
  const char* fen;
  // 0 is no mate, 1 a plain mate, 2 a model mate and 3 an ideal mate.
  uint8_t expected;  // IsCheckmate with the quality switch
};

class CheckmateQuality : public ::testing::TestWithParam<TMateCase> {};

TEST_P(CheckmateQuality, RatesTheMate) {
  TOwnedChessboard position;
  SetPosition(*position, GetParam().fen);
  EXPECT_EQ(position->IsCheckmate(true), GetParam().expected) << GetParam().fen;
  // Without the switch the rating collapses to yes or no, so 2 and 3 must both come back as 1.
  EXPECT_EQ(position->IsCheckmate(false), GetParam().expected ? 1 : 0);
}

// In the first ideal mate the king on f7 guards g7 and g8, and the rook on h1 gives check and
// guards h7, so no square is guarded twice. The pawn on a2 in the following row changes nothing
// around the king but takes no part, which lowers 3 to 2.
INSTANTIATE_TEST_SUITE_P(Cases, CheckmateQuality,
                         ::testing::Values(
                             // h7 guarded by queen and king: a plain mate.
                             TMateCase{"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 1},
                             // Every field square guarded once, every figure takes part: ideal.
                             TMateCase{"7k/5K2/8/8/8/8/8/7R b - - 0 1", 3},
                             // The same with an idle pawn: model.
                             TMateCase{"7k/5K2/8/8/8/8/P7/7R b - - 0 1", 2},
                             // An idle rook pinning the knight that would take the checker takes part.
                             TMateCase{"R2n3k/5N1B/6K1/8/8/8/8/8 b - - 0 1", 3},
                             // Pinning a knight that could not take the checker does not.
                             TMateCase{"Rn5k/5N1B/6K1/8/8/8/8/8 b - - 0 1", 2},
                             // Double check: ideal when every figure guards, model when one does not.
                             TMateCase{"7k/5K2/6N1/8/8/8/8/7R b - - 0 1", 3},
                             TMateCase{"7k/5K2/6N1/8/8/8/P7/7R b - - 0 1", 2},
                             // White mated, stalemate, a check that can be answered.
                             TMateCase{"8/8/8/8/8/6k1/8/5q1K w - - 0 1", 1},
                             TMateCase{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},
                             TMateCase{"7k/8/8/8/8/8/8/K6R b - - 0 1", 0}));

// A plain mate adds no words. The other texts begin with a space, and 4 reads the same as 2.
TEST(MateQualityText, BySwitchValue) {
  EXPECT_EQ(GetMateQualityText(1), "");
  EXPECT_EQ(GetMateQualityText(2), " model mate");
  EXPECT_EQ(GetMateQualityText(3), " ideal mate");
  EXPECT_EQ(GetMateQualityText(4), " model mate");
}

TEST(CheckState, OfTheSideToMove) {
  TChessboard position;
  SetPosition(position, "7k/8/8/8/8/8/8/K6R b - - 0 1");
  EXPECT_EQ(position.GetCheckState(), 1);
  SetPosition(position, "7k/5K2/6N1/8/8/8/8/7R b - - 0 1");
  // The knight on g6 and the rook on h1 both attack h8, so the count is 2.
  EXPECT_EQ(position.GetCheckState(), 2);
  // The same figures with White to move give 0, because only the king of the side to move is
  // examined and nothing attacks f7.
  SetPosition(position, "7k/5K2/6N1/8/8/8/8/7R w - - 0 1");
  EXPECT_EQ(position.GetCheckState(), 0);
}

TEST(LastMoveNoMateText, ListsBlacksReplies) {
  TChessboard position;
  SetPosition(position, "7k/8/8/8/8/8/8/K6R b - - 0 1");
  // Set after SetPosition, so that the ply count does not depend on what reading the FEN leaves
  // there. At 0 the text is written; at 2, as the last check shows, it is empty.
  position.m_nMoves = 0;
  EXPECT_EQ(position.GetLastMoveNoMateText(), "Last move, no mate. Defences: Kh8-g7, Kh8-g8");
  // The second rook guards g7 and g8, so it is mate: the label stays, but no defence follows it.
  SetPosition(position, "7k/8/8/8/8/8/6R1/K6R b - - 0 1");
  position.m_nMoves = 0;
  EXPECT_EQ(position.GetLastMoveNoMateText(), "Last move, no mate. Defences: ");
  // Black is not in check here, so the text ends before the word "Defences".
  SetPosition(position, "4k3/8/8/8/8/8/8/K7 b - - 0 1");
  position.m_nMoves = 0;
  EXPECT_EQ(position.GetLastMoveNoMateText(), "Last move, no mate. ");
  position.m_nMoves = 2;
  EXPECT_EQ(position.GetLastMoveNoMateText(), "");
}

}  // namespace
