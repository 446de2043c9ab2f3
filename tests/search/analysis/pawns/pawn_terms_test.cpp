#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/analysis/analysis_utilities.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

struct TBoolCase {
  const char* fen;
  bool expected;
};

TEST(PawnTerms, ABlackPawnPinnedAlongItsOwnLineStillMoves) {
  const TBoolCase cases[] = {
      // Pinned on the file: the push stays, covered by the knight on g5.
      {"4k3/4p3/8/6n1/8/8/8/4RK2 w - - 0 1", true},
      // The same push onto a square only White holds.
      {"4k3/4p3/8/8/8/8/8/4RK2 w - - 0 1", false},
      // Pinned on a diagonal: no push, but the capture along the pin.
      {"4k3/3p4/2B5/8/8/8/8/4K3 w - - 0 1", true},
      // Nor a capture off the pin's diagonal.
      {"4k3/3p4/4N3/1B6/8/8/8/4K3 w - - 0 1", false},
  };
  for (const TBoolCase& c : cases) {
    TSearchProblem problem(c.fen, 9);
    EXPECT_EQ(problem.Root().HasSafeBlackPawnMove(), c.expected) << c.fen;
  }
}

TEST(PawnTerms, PawnSquaresInContactByTheirFilesAndRanks) {
  EXPECT_TRUE(ArePawnSquaresInContact(SquareOf("d2"), SquareOf("d5")));
  EXPECT_TRUE(ArePawnSquaresInContact(SquareOf("d4"), SquareOf("d3")));   // one above, b on the third rank
  EXPECT_FALSE(ArePawnSquaresInContact(SquareOf("d2"), SquareOf("d1")));  // one above, b too low
  EXPECT_TRUE(ArePawnSquaresInContact(SquareOf("c2"), SquareOf("d6")));
  EXPECT_FALSE(ArePawnSquaresInContact(SquareOf("c2"), SquareOf("d2")));
  EXPECT_TRUE(ArePawnSquaresInContact(SquareOf("b4"), SquareOf("d3")));
  EXPECT_FALSE(ArePawnSquaresInContact(SquareOf("a2"), SquareOf("d7")));
}

TEST(PawnTerms, TheLeadWhitePawnIsTheLeastBlockedOnTheMostAdvancedRank) {
  TSearchProblem none("7k/8/8/8/8/8/8/K7 w - - 0 1", 9);
  EXPECT_EQ(none.Root().FindLeastBlockedMostAdvancedWhitePawn(), NO_SQUARE);
  // Equal scores: the higher file.
  TSearchProblem tie("7k/8/8/8/2P2P2/8/2P5/K7 w - - 0 1", 9);
  EXPECT_EQ(tie.Root().FindLeastBlockedMostAdvancedWhitePawn(), SquareOf("f4"));
  // A black figure ahead of f4 makes c4 the lead.
  TSearchProblem blocked("7k/8/5n2/8/2P2P2/8/8/K7 w - - 0 1", 9);
  EXPECT_EQ(blocked.Root().FindLeastBlockedMostAdvancedWhitePawn(), SquareOf("c4"));
}

TEST(PawnTerms, AWhitePawnOnTheSeventhRunsUnlessTheBlackKingIsClose) {
  const TBoolCase cases[] = {
      {"8/P7/8/8/8/8/8/K6k w - - 0 1", true},
      {"8/Pk6/8/8/8/8/8/K7 w - - 0 1", false},      // beside the promotion square, pawn undefended
      {"8/Pk6/8/1N6/8/8/8/K7 w - - 0 1", false},    // the pawn defended, but nothing guards a8
      {"8/PkN5/3K4/1N6/8/8/8/8 w - - 0 1", true},  // the knight guards a8 and the king guards the knight
      {"8/P1k5/8/8/8/8/8/K7 w - - 0 1", true},    // two away, not beside the pawn
      {"8/P7/1k6/8/8/8/8/K7 w - - 0 1", false},   // two away and beside the undefended pawn
  };
  for (const TBoolCase& c : cases) {
    TSearchProblem problem(c.fen, 9);
    EXPECT_EQ(problem.Root().HasUnstoppableWhitePawnOnSeventh(), c.expected) << c.fen;
  }
}

TEST(PawnTerms, UnprotectedPawnsAndTheKingsKeysToThem) {
  // Every black pawn beside its king: none listed.
  TSearchProblem guarded("8/8/8/8/8/5pkp/8/K7 w - - 0 1", 9);
  TSquareList64 list;
  EXPECT_EQ(guarded.Root().FindNearestUnprotectedBlackPawn(list), TChessboard::NO_PAWN_KEY);
  EXPECT_EQ(list.m_nCount, 0);
  // a5 is protected by b6; the pawn on h3 is the nearest free one.
  TSearchProblem spread("k7/8/1p6/p7/8/7p/8/6K1 w - - 0 1", 9);
  uint8_t blackKey = 0;
  list.Clear();
  EXPECT_EQ(spread.Root().FindNearestUnprotectedBlackPawn(list, &blackKey), 16 * 2 + 1 + 2);
  EXPECT_EQ(blackKey, 16 * 7 + 7 + 5);
  EXPECT_EQ(list.m_nCount, 2);
  // White: f3 protects g4 but not itself.
  TSearchProblem white("k7/8/8/8/6P1/5P2/8/K7 w - - 0 1", 9);
  list.Clear();
  EXPECT_EQ(white.Root().FindFarthestUnprotectedWhitePawn(list), 16 * 5 + 5 + 2);
  ASSERT_EQ(list.m_nCount, 1);
  EXPECT_EQ(list.m_aSquares[0], SquareOf("f3"));
}

TEST(PawnTerms, TheBlackKingIsFarFromItsPawnsByItsAverageAndLongestRoute) {
  EXPECT_EQ(JudgeBlackKingRoutesToPawns(10, 2, 8), PAWNS_FAR_FROM_KING);  // average 5, longest 8
  EXPECT_EQ(JudgeBlackKingRoutesToPawns(10, 2, 7), PAWNS_NEAR_KING);      // average 5, longest 7
  EXPECT_EQ(JudgeBlackKingRoutesToPawns(12, 2, 6), PAWNS_FAR_FROM_KING);
  EXPECT_EQ(JudgeBlackKingRoutesToPawns(0, 0, 0), PAWNS_UNMEASURED);
  TSquareSet pawns;
  pawns.AddUnique(TSquare(SquareOf("a2")));
  TSearchProblem near("8/8/8/8/8/1k6/p7/7K w - - 0 1", 9);
  EXPECT_EQ(near.Root().AreBlackPawnsFarFromBlackKing(pawns), PAWNS_NEAR_KING);
  // A black officer: the question does not arise.
  TSearchProblem officer("7k/8/8/8/8/8/p7/n6K w - - 0 1", 9);
  EXPECT_EQ(officer.Root().AreBlackPawnsFarFromBlackKing(pawns), PAWNS_NEAR_KING);
  // No listed pawn on the board.
  TSearchProblem gone("7k/8/8/8/8/8/8/7K w - - 0 1", 9);
  EXPECT_EQ(gone.Root().AreBlackPawnsFarFromBlackKing(pawns), PAWNS_UNMEASURED);
}

TEST(PawnTerms, AWhiteOfficerReachesTheBlackPawnsPath) {
  TSearchProblem knight("7k/8/8/8/3p4/8/8/1N5K w - - 0 1", 9);
  EXPECT_TRUE(knight.Root().CanWhiteOfficerReachBlackPawnPath(SquareOf("d4")));
  TSearchProblem none("7k/8/8/8/3p4/8/8/7K w - - 0 1", 9);
  EXPECT_FALSE(none.Root().CanWhiteOfficerReachBlackPawnPath(SquareOf("d4")));
}

}  // namespace

TEST(PawnTerms, RookHoldsThePawnPair) {
  struct Case {
    const char* fen;
    bool bHeld;
  } cases[] = {
      {"8/8/8/4k3/4p3/8/8/R6K b - - 0 1", false},  // ...e3 steps onto the king's file unhindered
      {"8/8/8/4k3/4p3/8/8/4R2K b - - 0 1", true},  // the rook covers e3
      {"8/8/8/4k3/1p6/8/8/R6K b - - 0 1", true},   // b3 is on no line of the king
  };
  for (const Case& c : cases) EXPECT_EQ(FENPosition(c.fen, 9)->IsRookPawnPairHeld(), c.bHeld) << c.fen;
}
