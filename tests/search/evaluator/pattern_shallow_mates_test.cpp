#include <gtest/gtest.h>

#include <cstring>

#include "board/record/search_data.h"
#include "registers/temporary/temporary_register.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr const char* MATE_AT_ONCE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";  // Rh8#
// Be5+ leaves only Ka8 (a corner), then Rc8#.
constexpr const char* SINGLE_REPLY_INTO_CORNER = "1k6/8/1K3B2/8/8/8/8/2R5 w - - 0 1";
// Kb6 and Rh8#: every reply to the quiet first move is mated at once.
constexpr const char* QUIET_MATE_IN_TWO = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
// Rc8+ is answered only by Kxc8.
constexpr const char* SINGLE_REPLY_CAPTURES = "1k6/8/1K6/8/8/8/8/2R5 w - - 0 1";
// A mate in three whose second move must be forcing.
constexpr const char* FORCING_SECOND_MOVE = "k7/1pRN1p2/p3r2p/Q2N2p1/3PPP2/8/5P1P/R5K1 w - - 0 1";
// A mate in three (c8=Q, Kxa2) that needs a quiet second move.
constexpr const char* QUIET_SECOND_MOVE = "8/2P5/8/8/8/8/N7/k1K5 w - - 0 1";

// The position with plies left deep in a long search, so that the register is used.
TChessboard& Deep(TSearchProblem& problem, uint16_t plies = 5) {
  TChessboard& position = problem.Root();
  position.m_nMoves = plies;
  position.m_nRootMoves = 20;
  return position;
}

uint8_t Known(TSearchProblem& problem, const TChessboard& position, uint16_t plies) {
  return problem.Problem().m_tempRegister.Lookup(plies, position.m_Board, position.m_SpecialHeuristics,
                                                 position.m_HeurParams);
}

TEST(SingleReplyCheck, FindsTheMateAndStoresWhatItProved) {
  struct TCase {
    const char* fen;
    bool bMate;
    uint8_t stored;  // for 3 plies afterwards
  };
  const TCase cases[] = {
      {SINGLE_REPLY_INTO_CORNER, true, REGISTER_MATE},
      {MATE_AT_ONCE, true, REGISTER_UNKNOWN},  // mated at once: nothing stored
      {QUIET_MATE_IN_TWO, false, REGISTER_UNKNOWN},  // Rh8+ Ka7 steps into the open
      {SINGLE_REPLY_CAPTURES, false, REGISTER_UNKNOWN},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 5);
    TChessboard& position = Deep(problem);
    EXPECT_EQ(position.HasMateInTwoBySingleReplyCheck(), c.bMate) << c.fen;
    EXPECT_EQ(Known(problem, position, 3), c.stored) << c.fen;
  }
}

TEST(SingleReplyCheck, PositionsTheSquaresDoNotTellAreNeitherReadNorStored) {
  // The rook went h1-g1-h1: the squares suggest a castling right the line lost.
  TSearchProblem rook("4k3/p7/8/8/8/8/8/4K2R w K - 0 1", 9);
  rook.Root().m_nRootMoves = 20;
  TChessboard& back = PlayVariantLine(rook.Root(), {"h1g1", "a7a6", "g1h1", "a6a5"});
  rook.Problem().m_tempRegister.Insert(3, back, true);
  EXPECT_FALSE(back.HasMateInTwoBySingleReplyCheck());
  // The same squares with the right kept are read.
  TSearchProblem kept("4k3/8/8/p7/8/8/8/4K2R w K - 0 1", 5);
  TChessboard& home = Deep(kept);
  kept.Problem().m_tempRegister.Insert(3, home, true);
  EXPECT_TRUE(home.HasMateInTwoBySingleReplyCheck());
  // The squares of a mate in two with g7-g5 just played beside the h5 pawn.
  TSearchProblem enPassant("1k6/8/1K3B2/6pP/8/8/8/2R5 w - g6 0 1", 5);
  TChessboard& passant = Deep(enPassant);
  ASSERT_TRUE(passant.m_pParent);
  EXPECT_TRUE(passant.HasMateInTwoBySingleReplyCheck());
  EXPECT_EQ(Known(enPassant, passant, 3), REGISTER_UNKNOWN);
}

TEST(SingleReplyCheck, PassMarkerKeysThePassingPositionAndLeavesTheBoard) {
  TSearchProblem problem(SINGLE_REPLY_INTO_CORNER, 5);
  TChessboard& position = Deep(problem);
  position.m_OneColorPlayMode = 2;
  TFigureCode before[64];
  std::memcpy(before, position.m_Board, sizeof before);
  EXPECT_TRUE(position.HasMateInTwoBySingleReplyCheck());
  EXPECT_EQ(std::memcmp(before, position.m_Board, sizeof before), 0);
  EXPECT_EQ(position.ProbeShortSearchRegister(3), REGISTER_MATE);
  position.m_OneColorPlayMode = 0;
  EXPECT_EQ(position.ProbeShortSearchRegister(3), REGISTER_UNKNOWN);
}

TEST(ForcingSecondMoveMates, FiveAndNinePliesStoreTheDepthTheyProved) {
  struct TCase {
    const char* fen;
    bool bMate;
    uint16_t provedPlies;  // the mate's record; for a failure no mate within 3
  };
  const TCase five[] = {{QUIET_MATE_IN_TWO, true, 3}, {FORCING_SECOND_MOVE, true, 5}, {QUIET_SECOND_MOVE, false, 3}};
  for (const TCase& c : five) {
    TSearchProblem problem(c.fen, 5);
    TChessboard& position = Deep(problem);
    EXPECT_EQ(position.HasMateWithinFivePliesByForcingSecondMove(), c.bMate) << c.fen;
    EXPECT_EQ(Known(problem, position, c.provedPlies), c.bMate ? REGISTER_MATE : REGISTER_NO_MATE) << c.fen;
    // Nothing beyond what was proved: a shorter mate, a longer no-mate.
    EXPECT_EQ(Known(problem, position, c.bMate ? c.provedPlies - 1 : c.provedPlies + 1), REGISTER_UNKNOWN) << c.fen;
  }
  const TCase nine[] = {{QUIET_MATE_IN_TWO, true, 3}, {FORCING_SECOND_MOVE, true, 9}, {QUIET_SECOND_MOVE, false, 3}};
  for (const TCase& c : nine) {
    TSearchProblem problem(c.fen, 9);
    TChessboard& position = Deep(problem, 9);
    EXPECT_EQ(position.HasMateWithinNinePliesByForcingSecondMove(), c.bMate) << c.fen;
    EXPECT_EQ(Known(problem, position, c.provedPlies), c.bMate ? REGISTER_MATE : REGISTER_NO_MATE) << c.fen;
    // Nothing beyond what was proved: a shorter mate, a longer no-mate.
    EXPECT_EQ(Known(problem, position, c.bMate ? c.provedPlies - 1 : c.provedPlies + 1), REGISTER_UNKNOWN) << c.fen;
  }
}

TEST(ForcingSecondMoveMates, KnownAnswersComeFirst) {
  TSearchProblem problem(MATE_AT_ONCE, 9);
  TChessboard& position = Deep(problem, 9);
  problem.Problem().m_tempRegister.Insert(9, position, false);
  EXPECT_FALSE(position.HasMateWithinFivePliesByForcingSecondMove());
  EXPECT_FALSE(position.HasMateWithinNinePliesByForcingSecondMove());
  EXPECT_FALSE(position.HasMateInTwoBySingleReplyCheck());
}

}  // namespace

namespace {

// The position with one listed figure: it stood on `listed` and stands on `present`.
void ListBlockedFigure(TChessboard& position, int listed, int present) {
  TSearchData& data = *position.m_pSearchData;
  data.m_nDLFUSquares = 1;
  data.m_aDLFUSquares[0] = data.m_aDLFUOriginSquares[0] = TSquare(listed);
  data.m_nDLFUExaminedIndex = 0;
  for (TSquare& square : position.m_aDLFUSquares) square = NO_SQUARE;
  position.m_aDLFUSquares[0] = TSquare(present);
}

TEST(BlockedFigureMates, QuietEscapesWeakenTheMateAndStoreNothing) {
  // Kh8 with the pawns g7 and h7, g7 listed: White's rook comes close to
  // mating, but some king step stays open while g7 stays at home.
  TSearchProblem problem("7k/6pp/8/8/8/8/8/K5R1 w - - 0 1", 3);
  TChessboard& position = Deep(problem, 3);
  ListBlockedFigure(position, SquareOf("g7"), SquareOf("g7"));
  EXPECT_EQ(position.HasMateWithinThreePliesForBlockedFigure(), BLOCKED_MATE_BUT_QUIET);
  EXPECT_EQ(Known(problem, position, 3), REGISTER_UNKNOWN);
  // A known mate answers at once.
  problem.Problem().m_tempRegister.Insert(3, position, true);
  EXPECT_EQ(position.HasMateWithinThreePliesForBlockedFigure(), BLOCKED_MATE);
  // Mate at once needs no listed figure at all.
  TSearchProblem mate(MATE_AT_ONCE, 5);
  EXPECT_EQ(Deep(mate).HasMateWithinFivePliesForBlockedFigure(), BLOCKED_MATE);
  EXPECT_EQ(Deep(mate).HasMateInTwoBySingleReplyCheckForBlockedFigure(), BLOCKED_MATE);
}

TEST(BlockedFigureMates, FigureBrokenFree) {
  struct TCase {
    const char* fen;
    const char* listed;
    const char* present;
    bool bFree;
  };
  const TCase cases[] = {
      {"7k/6pp/8/8/8/8/8/K5R1 w - - 0 1", "g7", "g7", false},  // at home
      {"7k/8/8/3n4/8/8/8/K5R1 w - - 0 1", "b8", "d5", true},   // away and out of White's reach
      {"7k/8/8/3n4/8/8/8/K2R4 w - - 0 1", "b8", "d5", false},  // away, but the rook takes it
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    ListBlockedFigure(*position, SquareOf(c.listed), SquareOf(c.present));
    EXPECT_EQ(position->HasBlockedFigureBrokenFree(0), c.bFree) << c.fen;
  }
}

}  // namespace
