#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "registers/temporary/temporary_register.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/positions.h"

namespace {

constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* NO_QUICK_MATE = "8/8/8/4k3/8/8/8/R5K1 w - - 0 1";
// Bd4-b6 stalemates the cornered king; king and bishop never mate.
constexpr const char* ONLY_STALEMATE = "k7/2K5/8/8/3B4/8/8/8 w - - 0 1";
// h2-h3 a7-a6 leads to the mate in two below the root.
constexpr const char* MATE_IN_TWO_AFTER_WAITING = "3k1K2/p7/8/1B6/8/2Q5/7P/8 w - - 0 1";

TChessboard& WithPlies(TSearchProblem& problem, uint16_t plies, uint16_t rootPlies) {
  TChessboard& root = problem.Root();
  root.m_nMoves = plies;
  root.m_nRootMoves = rootPlies;
  return root;
}

uint8_t Known(const TSearchProblem& problem, const TChessboard& position, uint16_t plies) {
  return const_cast<TSearchProblem&>(problem).Problem().m_tempRegister.Lookup(
      plies, position.m_Board, position.m_SpecialHeuristics, position.m_HeurParams);
}

TEST(ScreenedMateProbes, ShortPositionsGetTheFixedShallowTests) {
  struct TCase {
    const char* fen;
    uint16_t plies;
  };
  // Mate in two with 1, 3 and 4 plies left; mate in one with 1 ply.
  for (const TCase& c : {TCase{MATE_IN_TWO, 1}, TCase{MATE_IN_TWO, 3}, TCase{MATE_IN_TWO, 4}, TCase{MATE_IN_ONE, 1},
                         TCase{NO_QUICK_MATE, 3}}) {
    TSearchProblem probe(c.fen, c.plies), reference(c.fen, c.plies);
    TChessboard& position = WithPlies(probe, c.plies, 11);
    TChessboard& same = WithPlies(reference, c.plies, 11);
    SCOPED_TRACE(std::string(c.fen) + " plies " + std::to_string(c.plies));
    const bool bExpected = c.plies == 1 ? same.HasWhiteMateInOne() : same.HasMateWithinThreePliesCapped();
    EXPECT_EQ(position.HasScreenedMateWithinFivePlies(), bExpected);
    EXPECT_EQ(position.HasScreenedMateWithinSevenPlies(), bExpected);
  }
}

TEST(ScreenedMateProbes, FindMatesWithinTheirDepthAndNeverCountAStalemate) {
  TSearchProblem mate(MATE_IN_TWO, 9), none(NO_QUICK_MATE, 9), stalemate(ONLY_STALEMATE, 9);
  EXPECT_TRUE(WithPlies(mate, 9, 9).HasScreenedMateWithinFivePlies());
  EXPECT_FALSE(WithPlies(none, 9, 9).HasScreenedMateWithinSevenPlies());
  EXPECT_FALSE(WithPlies(stalemate, 5, 9).HasScreenedMateWithinFivePlies());
  EXPECT_FALSE(WithPlies(stalemate, 7, 9).HasScreenedMateWithinSevenPlies());
}

// The position after h2-h3 a7-a6, deep in a long search, with a parent.
TChessboard& BelowTheRoot(TSearchProblem& problem) {
  TChessboard& root = WithPlies(problem, 11, 13);
  TChessboard& afterWhite = *Play(root, "h2h3").m_pChild;
  return *Play(afterWhite, "a7a6").m_pChild;
}

TEST(ScreenedMateProbes, ShareTheirAnswersUnderTheirOwnDepth) {
  TSearchProblem problem(MATE_IN_TWO_AFTER_WAITING, 11);
  TChessboard& position = BelowTheRoot(problem);
  EXPECT_TRUE(position.HasScreenedMateWithinFivePlies());
  EXPECT_EQ(Known(problem, position, 5), REGISTER_MATE);

  // A record contradicting the position shows that it was read.
  TSearchProblem recorded(MATE_IN_TWO_AFTER_WAITING, 11);
  TChessboard& same = BelowTheRoot(recorded);
  recorded.Problem().m_tempRegister.Insert(7, same, false);
  EXPECT_FALSE(same.HasScreenedMateWithinSevenPlies());
}

TEST(ScreenedMateProbes, ADoubtfulNoMateIsBelievedOnlyWhileHeuristicsPrune) {
  for (const uint8_t pass : {uint8_t(1), uint8_t(2)}) {
    TSearchProblem problem(MATE_IN_TWO_AFTER_WAITING, 11, pass);
    TChessboard& position = BelowTheRoot(problem);
    problem.Problem().m_tempRegister.InsertNoMateIntoSubregister(5, position.m_Board, position.m_SpecialHeuristics,
                                                                 position.m_HeurParams);
    EXPECT_EQ(position.HasScreenedMateWithinFivePlies(), pass == 2) << "pass " << int(pass);
  }
}

// Every position two plies below, recorded as no mate within five plies
// under its special heuristics, as a pass under them would have left it.
void RecordDoubtfulNoMatesTwoPliesBelow(TSearchProblem& problem, TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = position.CopyToNextPly();
    TMove move = moves[i];
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    TMove replies[MAX_SIDE_MOVES];
    const int replyCount = LegalMoves(child, false, replies);
    for (int j = 0; j < replyCount; ++j) {
      TChessboard& grandchild = child.CopyToNextPly();
      TMove reply = replies[j];
      if (grandchild.MakeBlackMove(reply, false) != MM_MADE) continue;
      problem.Problem().m_tempRegister.InsertNoMateIntoSubregister(5, grandchild.m_Board, grandchild.m_SpecialHeuristics,
                                                                   grandchild.m_HeurParams);
    }
  }
}

// Under special heuristics the seven-ply probe believes the doubtful
// no-mates two plies below and finds no mate, and it finds the mate in one.
// Both verdicts hold under those heuristics only: the exact pass takes
// neither for proven, and finds the mate in two the heuristic pass missed.
TEST(ScreenedMateProbes, AVerdictFoundUnderHeuristicsIsNoProofForTheExactPass) {
  struct TCase {
    const char* fen;
    bool bMateUnderHeuristics;
  };
  for (const TCase& c : {TCase{"3k1K2/p7/6P1/1B6/8/2Q5/7P/8 w - - 0 1", false},
                         TCase{"3k1K2/p7/8/1B6/8/2Q5/7P/6R1 w - - 0 1", true}}) {
    SCOPED_TRACE(c.fen);
    TSearchProblem problem(c.fen, 9, 1);
    TChessboard& root = WithPlies(problem, 9, 13);
    root.m_SpecialHeuristics = SH_SKIPWORSTWHITEMOVES;
    root.m_HeurParams = root.ComputeHeurParams();
    TChessboard& position = *Play(*Play(root, "h2h3").m_pChild, "a7a6").m_pChild;
    RecordDoubtfulNoMatesTwoPliesBelow(problem, position);
    ASSERT_EQ(position.HasScreenedMateWithinSevenPlies(), c.bMateUnderHeuristics);

    position.m_nPass = 2;
    position.m_SpecialHeuristics = 0;
    position.m_HeurParams = position.ComputeHeurParams();
    EXPECT_EQ(Known(problem, position, 7), REGISTER_UNKNOWN);
    EXPECT_TRUE(position.HasScreenedMateWithinSevenPlies());
    EXPECT_EQ(Known(problem, position, 7), REGISTER_MATE) << "the exact pass's own verdict is a fact";
  }
}

// With the black pawns held at the first reply, any rook move off the
// b-file mates by R-8 next: the shortcut search finds a mate that only the
// held pawns allow (h7-h6 gives the king air). It stays the heuristics'
// own, and the exact pass finds no mate.
TEST(ScreenedMateProbes, AShortcutMateThatRestsOnARefusedReplyIsNoProof) {
  TSearchProblem problem("7k/5ppp/8/1P6/8/8/1R6/K7 w - - 0 1", 5, 1);
  TChessboard& root = WithPlies(problem, 5, 11);
  root.m_SpecialHeuristics = SH_USEBLOCKBLACKPAWNSLEVEL;
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_pSearchData->m_nBlockBlackPawnsPly = 4;
  ASSERT_TRUE(root.FindMateWithShortcutBelow5Plies());

  root.m_nPass = 2;
  root.m_SpecialHeuristics = 0;
  root.m_HeurParams = root.ComputeHeurParams();
  EXPECT_EQ(Known(problem, root, 5), REGISTER_UNKNOWN);
  EXPECT_FALSE(root.FindMateWithShortcutBelow5Plies());
}

TEST(ScreenedMateProbes, NoRegisterAfterAnEnPassantChance) {
  // Black's d7-d5 beside the white e5 pawn: the squares do not tell the position.
  TSearchProblem problem("3k4/8/8/3pP3/8/8/8/3QK3 w - d6 0 1", 9);
  TChessboard& position = WithPlies(problem, 9, 11);
  ASSERT_TRUE(position.m_pParent);
  position.HasScreenedMateWithinFivePlies();
  EXPECT_EQ(Known(problem, position, 5), REGISTER_UNKNOWN);
}

TEST(ScreenedMateProbes, EveryBlackReplyAllowsQuickMate) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    bool bExpected;
  };
  const TCase cases[] = {
      {"8/8/8/4k3/8/8/8/R5K1 b - - 0 1", 6, false},  // the central king is not mated within five plies
      {"k7/8/1K6/8/8/8/8/6R1 b - - 0 1", 2, true},   // the only reply Ka8-b8 is met by Rg1-g8 mate
      {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 2, true},   // stalemated: no reply to meet
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, c.plies);
    SCOPED_TRACE(c.fen);
    EXPECT_EQ(WithPlies(problem, c.plies, 11).DoesEveryBlackReplyAllowQuickMate(), c.bExpected);
  }
}

}  // namespace
