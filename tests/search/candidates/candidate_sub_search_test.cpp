#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "chess/patterns/candidate_analysis.h"
#include "search/search_problem_support.h"
#include "search/solve_support.h"
#include "support/positions.h"

namespace {

struct TSubSearchCase {
  const char* fen;
  const char* candidate;  // "e1e1" is White's pass
  int16_t result;
  bool bMate;
};

// The answers that need no search below the candidate: a mate, a stalemate,
// a move the king's pin forbids, and a pass out of check.
TEST(CandidateSubSearch, CandidatesThatEndOrCannotBePlayed) {
  const TSubSearchCase cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h8", 0, true},
      {"k7/2K5/8/8/8/8/8/1Q6 w - - 0 1", "b1b6", 0, false},
      {"4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", SUBSEARCH_ILLEGAL, false},
      {"4r2k/8/8/8/8/8/8/4K3 w - - 0 1", "e1e1", SUBSEARCH_ILLEGAL, false},
  };
  for (const TSubSearchCase& c : cases) {
    TSearchProblem problem(c.fen, 9, 1);
    TCandidateMoveAnalysis record(MakeMove(c.candidate));
    EXPECT_EQ((problem.Root().SubSearchCandidateMove<0, 0>(record, false, false, false)), c.result) << c.fen;
    EXPECT_EQ(record.m_bMate, c.bMate) << c.fen;
    EXPECT_EQ(record.m_nLegalReplies, 0) << c.fen;
    EXPECT_EQ(record.m_pChild, &problem.Root().m_pSearchData->m_pPlyStack[problem.Root().m_nMoves]) << c.fen;
    if (c.result == SUBSEARCH_ILLEGAL) {
      EXPECT_FALSE(record.m_bCheck || record.m_bPromotionUnstoppable) << c.fen;
    }
  }
}

// A candidate that uses the last ply leaves nothing to meet a reply with:
// every legal reply escapes, a checkmate is still a mate, and nothing is
// searched beyond the horizon.
TEST(CandidateSubSearch, ACandidateOnTheLastPlyCountsTheLegalReplies) {
  const TSubSearchCase cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h8", 0, true},
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h7", 1, false},  // only Kb8 is left
      {"k7/2K5/8/8/8/8/8/1Q6 w - - 0 1", "b1b6", 0, false},
  };
  for (const TSubSearchCase& c : cases) {
    TSearchProblem problem(c.fen, 1, 1);
    TCandidateMoveAnalysis record(MakeMove(c.candidate));
    EXPECT_EQ((problem.Root().SubSearchCandidateMove<0, 0>(record, false, false, false)), c.result) << c.candidate;
    EXPECT_EQ(record.m_bMate, c.bMate) << c.candidate;
  }
}

// A candidate back into the position of four plies up is a repetition in
// the final pass only; a pass with special heuristics searches it.
TEST(CandidateSubSearch, ARepeatingCandidateCountsInTheFinalPassOnly) {
  for (const uint8_t passKind : {uint8_t(2), uint8_t(1)}) {
    TSearchProblem problem("7k/8/8/8/8/8/8/K6N w - - 0 1", 9, passKind);
    TChessboard& node = PlayLine(problem.Root(), {"h1g3", "h8g8", "g3h1", "g8h8"});
    TCandidateMoveAnalysis record(MakeMove("h1g3"));
    const int16_t result = node.SubSearchCandidateMove<0, 0>(record, false, false, false);
    EXPECT_EQ(result == SUBSEARCH_REPETITION, passKind == 2) << int(passKind);
    EXPECT_EQ(record.m_bRepetition, passKind == 2) << int(passKind);
  }
}

// The board tests of the node analysis run without a problem.
TEST(CandidateSubSearch, ABoardWithoutProblemIsSearchedAlike) {
  TOwnedChessboard position = FENPosition("7k/8/6K1/8/8/8/8/R7 w - -", 9);
  TCandidateMoveAnalysis record(MakeMove("a1a2"));
  EXPECT_EQ((position->SubSearchCandidateMove<0, 0>(record, true, true, false)), 0);
  EXPECT_EQ(record.m_nLegalReplies, 1);
}

// The depth the sub-search gives the reply searches, as it publishes it.
int16_t SearchedDepth(const char* fen, const char* candidate, uint16_t plies) {
  TSearchProblem problem(fen, plies, 1);
  TCandidateMoveAnalysis record(MakeMove(candidate));
  problem.Root().SubSearchCandidateMove<0, 0>(record, false, false, false);
  return problem.Root().m_pSearchData->m_shSubSearchPlyBound;
}

// Taking a rook with four white queens on the board searches the replies to
// the full depth; three queens are no reason for it.
TEST(CandidateSubSearch, FourQueensTakingARookSearchDeeper) {
  EXPECT_EQ(SearchedDepth("k7/8/1K6/8/8/8/1QQQQ3/r7 w - - 0 1", "b2a1", 9), 7);
  EXPECT_EQ(SearchedDepth("k7/8/1K6/8/8/8/1QQQ4/r7 w - - 0 1", "b2a1", 9), 3);
}

// With the cheap first round, exactly two escapes run the candidate again at
// the normal depth, and the record then tells only the second run; any other
// number of escapes stands.
TEST(CandidateSubSearch, TwoEscapesInTheCheapRoundAreSearchedAgain) {
  int retried = 0;
  for (uint32_t seed = 9000; seed < 9060; ++seed) {
    auto problem = TryMakeSearchProblem(RandomMiniatureFEN(seed), 7);
    if (!problem) continue;
    TChessboard& root = problem->Root();
    TMove moves[SIDE_MOVE_LIST_SIZE];
    const uint8_t count = GenerateWhiteMoveList(root, moves);
    for (uint8_t i = 0; i < count; ++i) {
      TCandidateMoveAnalysis cheap(moves[i]), normal(moves[i]);
      const int16_t first = root.SubSearchCandidateMove<0, 0>(cheap, true, false, false);
      const bool bRetried = root.m_pSearchData->m_shSubSearchPlyBound != 1;
      if (!bRetried) {
        EXPECT_NE(first, 2);
        continue;
      }
      ++retried;
      EXPECT_EQ(first, (root.SubSearchCandidateMove<0, 0>(normal, false, false, false)));
      EXPECT_EQ(cheap.m_nLegalReplies, normal.m_nLegalReplies);
      EXPECT_TRUE(cheap.m_lastEscape.IsSameMove(normal.m_lastEscape));
      EXPECT_EQ(cheap.m_nEscapingKingMoves, normal.m_nEscapingKingMoves);
    }
  }
  EXPECT_GT(retried, 0);
}

// A candidate after which every black reply allows a mate in one returns
// 0 and counts each legal reply; escaping replies are counted by kind.
TEST(CandidateSubSearch, CountsTheRepliesThatEscapeTheShallowMate) {
  TSearchProblem problem("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 9, 1);
  TCandidateMoveAnalysis quiet(MakeMove("a1a2"));
  EXPECT_EQ((problem.Root().SubSearchCandidateMove<0, 0>(quiet, false, false, false)), 0);
  EXPECT_EQ(quiet.m_nLegalReplies, 1);  // Kg8, then Ra8 mates
  // The far white king: the pattern evaluator refutes at once in a pass
  // with special heuristics; the final pass searches both king moves.
  // The rook's check Rh1+ leaves Black only king moves.
  TSearchProblem withHeuristics("7k/8/8/8/8/8/8/K5R1 w - - 0 1", 9, 1), finalPass("7k/8/8/8/8/8/8/K5R1 w - - 0 1", 9, 2);
  TCandidateMoveAnalysis refuted(MakeMove("g1h1")), away(MakeMove("g1h1"));
  EXPECT_EQ((withHeuristics.Root().SubSearchCandidateMove<0, 0>(refuted, false, false, false)),
            SUBSEARCH_REFUTED_BY_PATTERN);
  EXPECT_TRUE(refuted.m_bRefutedByPattern);
  EXPECT_EQ((finalPass.Root().SubSearchCandidateMove<0, 0>(away, false, false, false)), 2);  // Kg8, Kg7
  EXPECT_EQ(away.m_nEscapingKingMoves, 2);
  EXPECT_EQ(away.m_nLegalReplies, 2);
}

}  // namespace
