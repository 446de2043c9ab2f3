/*
 * Checks that a start board keeps its castling and en-passant rights when SetThreadCount changes
 * the count, comparing both FEN fields as text.
 */
#include <gtest/gtest.h>

#include "problems/problem.h"

namespace {

// The castling and en-passant fields of the start position's FEN.
std::string RightsOf(const TChessboard& start) {
  const std::string fen = start.GetFEN(false);
  const size_t side = fen.find(' ');
  // For "8/8 w Kq - 0 1" side is 3, the innermost search finds the space at 5 after the colour,
  // the next two those at 8 and 10, so the four characters from 6 are "Kq -".
  const size_t counters = fen.find(' ', fen.find(' ', fen.find(' ', side + 1) + 1) + 1);
  return fen.substr(side + 3, counters - side - 3);
}

}  // namespace

TEST(StartRebuild, ANewThreadCountKeepsTheRightsOfTheFen) {
  const std::pair<const char*, const char*> cases[] = {
      {"2b1r1nr/3p1K1k/4pp1b/6pP/3qn2p/4pp2/6p1/8 w - g6 0 1", "- g6"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "Kq -"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "KQkq -"}};
  for (const auto& [fen, rights] : cases) {
    TProblem problem;
    problem.m_nRequestedThreads = 1;
    problem.SetThreadCount(1);
    problem.SetMoves(2);
    TChessboard* start = problem.m_pStartChessboard;
    start->m_nMoves = start->m_nRootMoves = problem.m_nPlies;
    bool bCastling = false, bEnPassant = false;
    ASSERT_TRUE(start->SetFromFEN(fen, bCastling, bEnPassant));
    ASSERT_EQ(RightsOf(*start), rights) << fen;
    // One thread is in force beforehand, so 3, 2 and 1 are each a change.
    for (int threads : {3, 2, 1}) {
      problem.SetThreadCount(threads);
      EXPECT_EQ(RightsOf(*problem.m_pStartChessboard), rights) << fen << " " << threads;
    }
  }
}
