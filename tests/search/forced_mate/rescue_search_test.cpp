// The second chance of a white move whose reply the forced-mate recursion
// did not mate: the capture, material and black-officer tests that open the
// full white-to-move search, and the retry with the edge heuristics traded
// for keeping White's heavy figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "board/record/search_data.h"
#include "search/reference_solver_support.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// Every row has a mate on the reply's position, so a refusal is the tests'.
TEST(RescueSearch, TheCaptureMaterialAndOfficerTestsOpenIt) {
  struct TCase {
    const char* name;
    const char* fen;
    const char* whiteMove;
    const char* reply;
    bool bRescued;
  };
  const TCase cases[] = {
      // Nxg5 takes the last black queen, Kh8 and Ra8 (Rd8) mate.
      {"the last queen taken", "8/7k/5K2/6q1/4N3/8/8/R7 w - - 0 1", "e4g5", "h7h8", true},
      {"the last queen taken, a rook that can move", "8/7k/5K2/6q1/4N3/8/8/R6r w - - 0 1", "e4g5", "h7h8", false},
      {"the last queen taken, two knights left", "8/7k/5K2/6q1/4N3/8/n7/n2R4 w - - 0 1", "e4g5", "h7h8", false},
      // Nxg5 takes a bishop; the rook on b6 is shut in by its own pawns,
      // which cannot step aside, unless the pawn on b5 may go to b4.
      {"a bishop taken, the last officer boxed in", "8/1p5k/prp2K2/PpP3b1/1P2N3/8/8/3R4 w - - 0 1", "e4g5", "h7h8",
       true},
      {"a bishop taken, the pawn makes way", "8/1p5k/prp2K2/PpP3b1/4N3/8/8/3R4 w - - 0 1", "e4g5", "h7h8", false},
      // Rxa5 takes the queen, c6, Ra8 mates: a rook alone needs a second
      // officer and the kings three squares apart at most.
      {"a rook alone, the kings four apart", "7k/2p3pp/8/q7/3K4/8/8/R7 w - - 0 1", "a1a5", "c7c6", false},
      {"a rook alone, the kings three apart", "7k/2p3pp/4K3/q7/8/8/8/R7 w - - 0 1", "a1a5", "c7c6", false},
      {"a rook and a bishop, the kings four apart", "7k/2p3pp/8/q7/3K4/8/8/RB6 w - - 0 1", "a1a5", "c7c6", false},
      {"a rook and a bishop, the kings three apart", "7k/2p3pp/4K3/q7/8/8/8/RB6 w - - 0 1", "a1a5", "c7c6", true},
      // No capture, no second chance.
      {"a quiet move", "8/7k/5K2/8/4N3/8/8/R7 w - - 0 1", "e4g5", "h7h8", false},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 5, 1);
    TChessboard& root = problem.Root();
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    TChessboard& reply = PlayLine(root, {c.whiteMove, c.reply});
    ASSERT_TRUE(ReferenceWhiteMates(reply)) << c.name;
    EXPECT_EQ(reply.IsMatedByRescueSearch(*reply.m_pParent), c.bRescued) << c.name;
  }
}

// The plain search fails under the edge rule: the second one runs with the
// heavy figures kept and the promoted figure held, the black officer's
// square listed for the search and taken out of the list after it.
TEST(RescueSearch, TheRetryListsTheOfficerOnlyForItsSearch) {
  // Nxg5 takes the bishop; rook, knight and bishop with the kings far apart.
  TSearchProblem problem("8/1p5k/prp5/PpP3b1/1P2N3/8/8/3R1B1K w - - 0 1", 5, 1);
  TChessboard& root = problem.Root();
  TSearchData& data = *root.m_pSearchData;
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
  root.m_HeurParams = root.ComputeHeurParams();
  ASSERT_EQ(root.AddDLFUSquare(uint8_t(SquareOf("a6"))), 0);
  // After Kh8 there is no mate in two.
  TChessboard& reply = PlayLine(root, {"e4g5", "h7h8"});
  ASSERT_FALSE(ReferenceWhiteMates(reply));
  const uint8_t listed = data.m_nDLFUSquares;
  const auto squares = std::to_array(data.m_aDLFUSquares);
  EXPECT_FALSE(reply.IsMatedByRescueSearch(*reply.m_pParent));
  EXPECT_EQ(data.m_nDLFUSquares, listed);
  EXPECT_TRUE(std::equal(squares.begin(), squares.begin() + listed, data.m_aDLFUSquares));
  EXPECT_EQ(reply.m_aDLFUSquares[0], SquareOf("a6"));
  // The word of the reply's position keeps the second search's changes.
  constexpr TSpecialHeuristics EDGE = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
  EXPECT_EQ(reply.m_SpecialHeuristics & (EDGE | SH_FINDFORCEDMATE), 0u);
  constexpr TSpecialHeuristics RETRY = SH_SAVEQUEENROOK | SH_DONTLETPROMOTEDFIGUREMOVE | SH_DONTLETFIGUREUNBLOCK;
  EXPECT_EQ(reply.m_SpecialHeuristics & RETRY, RETRY);
}

}  // namespace
