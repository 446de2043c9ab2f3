#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Nets around the black king: White's safe checks, the strict form of the
// surrounded-king heuristic, one figure guarding the king's neighbourhood in
// one move, and the double-check net.

TEST(KingNets, SafeChecks) {
  struct TCase {
    const char* fen;
    uint8_t safe;
  } cases[] = {
      {"k7/8/1K6/8/8/8/8/1R5R w - -", 2},  // Ra1 and Rh8; Rb8 stands unprotected beside the king
      {"4k3/8/8/8/4K3/8/8/4R3 w - -", 6},  // each king step off the file uncovers the rook
  };
  TMove moves[MAX_SIDE_MOVES];
  for (const TCase& c : cases) EXPECT_EQ(FENPosition(c.fen, 9)->ListSafeWhiteChecks(NO_SQUARE, moves), c.safe) << c.fen;
}

TEST(KingNets, EdgeKingWithoutFlightsAgainstTwoOfficersIsNeverStrict) {
  TOwnedChessboard position = FENPosition("kn6/pp6/8/8/8/8/8/1R2K2R w - -", 9);
  EXPECT_FALSE(position->DecideAssertBlackKingSurroundedStrict());
  EXPECT_EQ(position->m_pSearchData->m_bAssertBKSStrict, 0);
}

TEST(KingNets, OneMoveGuardOfTheKingsNeighbourhood) {
  struct TCase {
    const char* fen;
    const char* figure;
    bool guards;
  } cases[] = {
      {"7k/8/8/8/8/8/8/1Q2K3 w - -", "b1", true},   // Qg1 or Qb7 attacks a neighbour from afar
      {"7k/8/8/8/8/8/8/N3K3 w - -", "a1", false},   // the knight is too far
      {"8/8/8/3Pk3/8/8/8/4K3 w - -", "d5", false},  // a pawn level with the king never guards
      {"8/8/8/4k3/8/8/4P3/4K3 w - -", "e2", true},  // e3 attacks d4 and f4
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->CanWhiteFigureGuardBlackKingZoneInOneMove(SquareOf(c.figure)), c.guards)
        << c.fen;
}

TEST(KingNets, DoubleCheckNet) {
  // Nd6 double check leaves the walled-in king no flight.
  EXPECT_TRUE(FENPosition("3qkb2/3p1p2/8/8/4N3/8/8/4R1K1 w - -", 9)->HasWhiteDoubleCheckNet());
  // On an open board the same double check leaves three flights.
  EXPECT_FALSE(FENPosition("4k3/8/8/8/4N3/8/8/4R1K1 w - -", 9)->HasWhiteDoubleCheckNet());
  // Knights alone have no net.
  EXPECT_FALSE(FENPosition("3qkb2/3p1p2/8/8/4N3/8/8/4N1K1 w - -", 9)->HasWhiteDoubleCheckNet());
}
