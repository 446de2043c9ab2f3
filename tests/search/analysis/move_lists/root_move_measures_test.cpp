/*
 * Checks measures of a move list or position against small hand-made cases. The run tests need
 * nothing but priority bytes, while the others load a FEN with a number of plies left and call the
 * method on that board. Table rows carry a reason text that gtest prints when the row fails. The
 * expected values fix the edge cases as well as the counts, such as pinned figures, illegal moves
 * and lists shorter than two.
 */
#include <gtest/gtest.h>

#include "search/analysis/move_lists/root_move_measures.h"
#include "support/positions.h"

// The measures of the root preparation: priority runs, checks, the line-room
// correction of a defence count, guards and attacks near the black king, and
// safe mate threats.

namespace {

std::vector<TMove> WithPriorities(std::initializer_list<int> priorities) {
  std::vector<TMove> moves;
  // All moves share the dummy squares 0 and 1, so nothing but the priority tells them apart. The
  // cast is needed because braces refuse the narrowing from int.
  for (int priority : priorities) moves.push_back({0, 1, 0, int8_t(priority)});
  return moves;
}

}  // namespace

TEST(RootMoveMeasures, RunsOfEqualPriorities) {
  const std::vector<TMove> moves = WithPriorities({4, 4, 4, 1, 1});
  EXPECT_EQ(GetLongestRunOfEqualPriorities(moves.data(), 5), 3);
  EXPECT_EQ(GetLeadingRunOfEqualPriorities(moves.data(), 5), 3);
  const std::vector<TMove> later = WithPriorities({2, 3, 3, 3, 3, 2});
  EXPECT_EQ(GetLongestRunOfEqualPriorities(later.data(), 6), 4);
  EXPECT_EQ(GetLeadingRunOfEqualPriorities(later.data(), 6), 1);
  // The count bounds the scan, not the vector: with 1 just the first priority is seen. A count of
  // 0 gives 1 as well, so the result cannot tell an empty list from a single move.
  EXPECT_EQ(GetLongestRunOfEqualPriorities(later.data(), 1), 1);
  EXPECT_EQ(GetLongestRunOfEqualPriorities(later.data(), 0), 1);
  EXPECT_EQ(GetLeadingRunOfEqualPriorities(later.data(), 1), 1);
}

TEST(RootMoveMeasures, MoveGivesCheck) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/4R3/4K3 w - -", 9);
  EXPECT_TRUE(position->DoesMoveGiveCheck(MakeMove("e2e8")));
  EXPECT_FALSE(position->DoesMoveGiveCheck(MakeMove("e2e7")));
  // From h2 the rook would look up the open h-file at the king, so the false here comes from the
  // pin by the rook on e8 alone.
  TOwnedChessboard pinned = FENPosition("4r2k/8/8/8/8/8/4R3/4K3 w - -", 9);
  EXPECT_FALSE(pinned->DoesMoveGiveCheck(MakeMove("e2h2"))) << "an illegal move checks nobody";
}

TEST(RootMoveMeasures, LineMobilityCorrection) {
  struct TCase {
    const char* m_szFen;
    const char* m_szMove;
    uint8_t m_nBefore;
    uint8_t m_nAfter;
    const char* m_szWhy;
  };
  // On a1 the rook has b1, c1 and d1, on d1 it has a1 to c1 and d2 to d8, so 3 squares become 10.
  // The queen goes from 3 squares to 17, a gain of 14, and the count falls by four.
  const TCase cases[] = {
      {"7k/8/8/8/8/8/P7/R3K3 w - -", "a1d1", 5, 3, "the rook gains 7 squares: two answers fewer"},
      {"7k/8/8/8/8/8/P7/R3K3 w - -", "a1d1", 3, 2, "never below two"},
      {"7k/8/8/8/8/8/P7/R3K3 w - -", "a1d1", 1, 1, "a count below two stays"},
      {"7k/8/8/8/8/8/P7/3RK3 w - -", "d1a1", 5, 7, "the rook loses 7 squares: two answers more"},
      {"7k/8/8/8/8/8/8/R3K3 w - -", "a1b1", 5, 5, "equal room: no change"},
      {"7k/8/8/8/8/8/PP6/Q3K3 w - -", "a1d1", 9, 5, "a queen counts its diagonals too"},
      {"7k/8/8/8/8/8/P7/N3K3 w - -", "a1c2", 5, 5, "a knight is never corrected"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 9);
    // The correction changes its argument in place, so each row works on a copy.
    uint8_t answers = c.m_nBefore;
    position->ApplyLineMobilityCorrection(MakeMove(c.m_szMove), answers);
    EXPECT_EQ(answers, c.m_nAfter) << c.m_szWhy;
  }
}

TEST(RootMoveMeasures, GuardsAndAttacksNearTheBlackKing) {
  struct TCase {
    const char* m_szFen;
    uint8_t m_nBlackGuards;
    uint8_t m_nWhiteAttacks;
    const char* m_szWhy;
  };
  // The counted area reaches two squares from the king on h8, files f to h and ranks 6 to 8. So
  // the rook on a7 counts f7, g7 and h7, and the one on a6 counts f6, g6 and h6.
  const TCase cases[] = {
      {"7k/r7/R7/8/8/8/8/1K6 w - -", 3, 3, "each rook sweeps three squares of its rank"},
      {"7k/r7/R7/8/8/8/8/K7 w - -", 3, 0, "the white rook is pinned on the file"},
      {"7k/6r1/8/8/8/8/8/N1K5 w - -", 4, 0, "the rook reaches f7, h7, g6 and g8"},
      {"7k/6r1/8/8/8/8/8/B1K5 w - -", 0, 2, "a pinned rook guards nothing; the bishop attacks g7 and f6"},
      {"7k/8/5K2/8/8/8/8/8 w - -", 0, 0, "kings are not counted"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 9);
    EXPECT_EQ(position->CountBlackGuardsNearBlackKing(), c.m_nBlackGuards) << c.m_szWhy;
    EXPECT_EQ(position->CountWhiteAttacksNearBlackKing(), c.m_nWhiteAttacks) << c.m_szWhy;
  }
}

TEST(RootMoveMeasures, SafeMateThreats) {
  // Ra8 mates after a black pass; the knight on b5 takes a rook on a7 or a3.
  TOwnedChessboard position = FENPosition("7k/8/6K1/1n6/8/8/8/R7 w - -", 3);
  // a1a8 mates at once and is not counted as a threat. After g6f6 the king no longer covers h7, so
  // Ra8 would be a mere check.
  const TMove moves[] = {MakeMove("a1a7"), MakeMove("a1a8"), MakeMove("a1a2"), MakeMove("a1a4"),
                         MakeMove("a1a3"), MakeMove("g6f6")};
  EXPECT_EQ(position->CountSafeMateThreats(6, moves), 2) << "a1a2 and a1a4 threaten safely";
}
