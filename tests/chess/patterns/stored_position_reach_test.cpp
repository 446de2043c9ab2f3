/*
 * Checks how a position is measured against a stored one and how White's moves are steered toward
 * it. The comparisons tell a difference in material from figures that merely stand elsewhere, and
 * tolerate some pawn differences. The move ordering puts the move that reaches the target first,
 * and the search with a ply limit also accepts a mate.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Reaching a stored position.

TEST(StoredPositionReach, MaterialComparisons) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/4P3/4K1N1 w - -");
  TSquareSet none{}, differences{};
  EXPECT_EQ(position->CompareWhiteMaterialWithStoredPosition(*FENPosition("4k3/8/8/8/8/8/4P3/1N2K1N1 w - -"), none,
                                                             differences),
            1)
      << "one more white knight: no square is looked at";
  // The next call writes to the same set, so it has to be empty at this point for the count of one
  // below to hold.
  EXPECT_EQ(differences.m_nCount, 0);
  EXPECT_EQ(position->CompareWhiteMaterialWithStoredPosition(*FENPosition("4k3/8/8/8/8/8/4P3/4K2N w - -"), none,
                                                             differences),
            0);
  ASSERT_EQ(differences.m_nCount, 1);
  // The square the knight has to leave is listed, while h1, where the stored position has it, is
  // not.
  EXPECT_EQ(differences.m_aSquares[0], SquareOf("g1"));
}

TEST(StoredPositionReach, PawnDifferencesAwayFromTheBlackKing) {
  const TSquareSet none{};
  EXPECT_TRUE(FENPosition("4k3/8/8/8/8/p7/8/4K3 w - -")
                  ->MatchesStoredPositionUpToPawns(*FENPosition("4k3/8/8/8/8/8/p7/4K3 w - -"), none));
  EXPECT_FALSE(FENPosition("4k3/3p4/8/8/8/8/8/4K3 w - -")
                   ->MatchesStoredPositionUpToPawns(*FENPosition("4k3/8/3p4/8/8/8/8/4K3 w - -"), none))
      << "next to the black king";
  // The tolerance is for pawns: a rook on a1 instead of d1 is a mismatch, however far it is from
  // the black king.
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/8/R3K3 w - -")
                   ->MatchesStoredPositionUpToPawns(*FENPosition("4k3/8/8/8/8/8/8/3RK3 w - -"), none));
}

TEST(StoredPositionReach, MoveReachingTheTargetSortsFirst) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/R3K3 w - -");
  TOwnedChessboard target = FENPosition("4k3/8/8/8/8/8/8/3RK3 w - -");
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*position, moves);
  position->OrderWhiteMovesTowardStoredPosition(moves, count, *target, TSquareSet{});
  EXPECT_EQ(MoveText(moves[0]), "a1d1");
  // Lower scores sort first, and -128 is the least an int8_t can hold, so no move can score better
  // than this one.
  EXPECT_EQ(int8_t(moves[0].m_Priority), -128);
  EXPECT_LT(int8_t(moves[1].m_Priority), 0) << "a check next: Ra8+";
}

TEST(StoredPositionReach, MatingCheckAtTheLastPlySucceeds) {
  // One white move cannot turn the positions below into bare kings, so a true result has to come
  // from the mate Ra8.
  TOwnedChessboard unrelated = FENPosition("k7/8/8/8/8/8/8/K7 w - -");
  EXPECT_TRUE(FENPosition("6k1/5ppp/8/8/8/8/8/R5K1 w - -")
                  ->CanReachStoredPositionWithin(1, *unrelated, TSquareSet{}, false, false));
  // Without the pawns Ra8 is just a check, as the king can go to f7, g7 or h7.
  EXPECT_FALSE(FENPosition("6k1/8/8/8/8/8/8/R5K1 w - -")
                   ->CanReachStoredPositionWithin(1, *unrelated, TSquareSet{}, false, false));
}
