/*
 * Checks how move texts are matched against a position: expanding a short text to the full from-to
 * form, finding the square a figure came from, and judging whether a move and its text fit the
 * board. Two tables drive the larger groups, and each row sets its own board through SetPosition,
 * so rows do not affect each other. The remaining tests cover thrown errors, captures in passing,
 * and the figures placed by SetInitialPosition.
 */
#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "problems/notation/move_notation.h"
#include "problems/problem_support.h"

namespace {

const char* INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct TExpandCase {
  const char* fen;
  const char* text;
  // Holds nullopt when the text already names both squares, as "e2-e4" and "e4:d5" do. A figure
  // that is missing or ambiguous gives a thrown std::string instead, which the next test checks.
  std::optional<std::string> expected;
};

class ExpandShortMove : public ::testing::TestWithParam<TExpandCase> {};

TEST_P(ExpandShortMove, GivesTheFullNotation) {
  TChessboard position;
  SetPosition(position, GetParam().fen);
  EXPECT_EQ(position.ExpandShortMove(GetParam().text), GetParam().expected) << GetParam().text;
}

// The figure letter is kept as written, so S stays S, while a trailing "+" is dropped. In "Nbd2"
// the b picks b1, because the knight on f3 also reaches d2. In "R5e3" both rooks share the e-file,
// so the rank decides.
INSTANTIATE_TEST_SUITE_P(Cases, ExpandShortMove,
                         ::testing::Values(TExpandCase{INITIAL, "Nf3", "Ng1-f3"}, TExpandCase{INITIAL, "e4", "e2-e4"},
                                           TExpandCase{INITIAL, "e3+", "e2-e3"},
                                           TExpandCase{INITIAL, "e2-e4", std::nullopt},
                                           TExpandCase{INITIAL, "Sf3", "Sg1-f3"},
                                           TExpandCase{"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "Nb1-d2"},
                                           TExpandCase{"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Sbd2", "Sb1-d2"},
                                           TExpandCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "ed", "e4-d5"},
                                           TExpandCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "exd5", "e4-d5"},
                                           TExpandCase{"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8Q", "e7-e8Q"},
                                           TExpandCase{"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "Rfe1", "Rf1-e1"},
                                           TExpandCase{"4k3/8/8/4R3/8/8/8/4R1K1 w - - 0 1", "R5e3", "Re5-e3"},
                                           TExpandCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e4:d5", std::nullopt}));

TEST(ExpandShortMoveErrors, AmbiguousOrMissingFigure) {
  TChessboard position;
  SetPosition(position, "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
  // d2 is reached from both b1 and f3 and the text names neither, while no knight reaches h8.
  EXPECT_THROW(position.ExpandShortMove("Nd2"), std::string);
  EXPECT_THROW(position.ExpandShortMove("Nh8"), std::string);
  // EXPECT_THROW checks only the type, so the call is repeated to compare the message.
  try {
    position.ExpandShortMove("Nd2");
  } catch (const std::string& message) {
    EXPECT_EQ(message, "Error in FindPosFrom()");
  }
}

TEST(FindPosFrom, BlackCapturesInPassingAfterTheDoubleStep) {
  TOwnedChessboard before;
  TChessboard after;
  SetPosition(*before, "4k3/8/8/8/3p1p2/8/4P3/4K3 w - - 0 1");
  PlayByHand(*before, after, "e2", "e4");
  // The target e3 is empty, and both black pawns may take there only because the last move was
  // e2-e4. A blank as the file hint therefore throws, and 'd' or 'f' settles it.
  EXPECT_THROW(after.FindPosFrom(PAWN, static_cast<TSquare>(Sq("e3")), ' '), std::string) << "two capturers";
  EXPECT_EQ(after.FindPosFrom(PAWN, static_cast<TSquare>(Sq("e3")), 'd'), Sq("d4"));
  EXPECT_EQ(after.FindPosFrom(PAWN, static_cast<TSquare>(Sq("e3")), 'f'), Sq("f4"));
  EXPECT_EQ(after.FindPosFrom(KING, static_cast<TSquare>(Sq("a1")), ' '), Sq("e8")) << "the king wherever it goes";
}

TEST(InitialPosition, FillsTheBackRanksAndPawns) {
  TChessboard position;
  position.SetInitialPosition();
  position.m_nMoves = 1;
  ASSERT_TRUE(position.TryRecalculateFromSquares(true));
  // With true, GetFEN writes the placement alone, without side to move, castling rights or
  // counters.
  EXPECT_EQ(position.GetFEN(true), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
  EXPECT_EQ(CountLetters(position.GetFEN(true)), 32);
}

struct TPlausibleCase {
  const char* fen;
  const char* from;
  const char* to;
  const char* text;
  bool expected;
};

class VariantMovePlausible : public ::testing::TestWithParam<TPlausibleCase> {};

TEST_P(VariantMovePlausible, ChecksFigurePinAndPath) {
  const TPlausibleCase& c = GetParam();
  TChessboard position;
  SetPosition(position, c.fen);
  const TMove move{static_cast<TSquare>(Sq(c.from)), static_cast<TSquare>(Sq(c.to)), 0, 0};
  EXPECT_EQ(position.IsVariantMovePlausible(move, c.text), c.expected) << c.text;
}

// The Bishop row fails because g1 holds a knight, and Qd1-h5 because the pawn on e2 blocks the
// diagonal. The e7-e5 row moves a black pawn with White to move, X is no figure letter, and Ke1-e1
// does not leave its square.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantMovePlausible,
    ::testing::Values(
        TPlausibleCase{INITIAL, "g1", "f3", "Ng1-f3", true}, TPlausibleCase{INITIAL, "e2", "e4", "e2-e4", true},
        TPlausibleCase{INITIAL, "g1", "f3", "Bg1-f3", false}, TPlausibleCase{INITIAL, "d1", "h5", "Qd1-h5", false},
        TPlausibleCase{INITIAL, "e7", "e5", "e7-e5", false}, TPlausibleCase{INITIAL, "g1", "f3", "Xg1-f3", false},
        // A queen passes where a rook is named.
        TPlausibleCase{"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "a1", "a8", "Ra1-a8", true},
        // A knight pinned on the e-file may not leave it.
        TPlausibleCase{"4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2", "c3", "Ne2-c3", false},
        TPlausibleCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", "e1", "Ke1-e1", false}));

}  // namespace
