#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "support/positions.h"

// King-zone counts and square lists: boxes and rings clipped to the board,
// pawns around the king and on the seventh rank, rook lines, guards of the
// black king's neighbourhood.

namespace {

bool HoldsSquares(const TSquareSet& set, std::initializer_list<const char*> squares) {
  if (set.m_nCount != squares.size()) return false;
  return std::all_of(squares.begin(), squares.end(), [&](const char* name) { return set.Contains(SquareOf(name)); });
}

}  // namespace

TEST(KingZoneCounts, CornerKingHasSmallRingAndNeighbourhood) {
  EXPECT_EQ(MakePosition("Kh1 ka8").CountFreeSquaresTwoFromBlackKing(), 5);
  EXPECT_EQ(MakePosition("Kh1 ke5").CountFreeSquaresTwoFromBlackKing(), 16);
  // Rook lines: a7 and b7 see the rook on h7; b8 sees the one on b1 only
  // once it is there.
  EXPECT_EQ(MakePosition("Kh2 ka8 Rh7").CountBlackKingSquaresOnWhiteRookLines(), 2);
  EXPECT_EQ(MakePosition("Kh2 ka8 Rh7 Rb1").CountBlackKingSquaresOnWhiteRookLines(), 3);
  const TChessboard pawns = MakePosition("Kh1 ka8 pa7 pc6 pd7 pd5");
  EXPECT_EQ(pawns.CountBlackPawnsNearBlackKing(), 2);
  EXPECT_EQ(pawns.CountBlackPawnsBesideBlackKing(), 1);
}

TEST(KingZoneCounts, RingBehindKingWithKingLifted) {
  // The rook checks along the e-file: e3 is attacked either way, e7 only
  // with the king lifted.
  TOwnedChessboard position = FENPosition("8/8/8/4k3/8/8/8/K3R3 b - -", 9);
  EXPECT_EQ(position->CountFreeSquaresTwoFromBlackKing(), 15);
  EXPECT_EQ(position->CountFreeSquaresTwoFromBlackKingKingLifted(), 14);
}

TEST(KingZoneCounts, WhitePawnsAroundBlackKing) {
  struct TCase {
    const char* figures;
    uint8_t count;
  } cases[] = {
      {"Ka1 ke5 Pd2", 1},          // a king on the fifth rank counts from the second
      {"Ka1 ke4 Pd2", 1},          // two below the fourth
      {"Ka1 ke6 Pd2 Pd4", 1},      // two below the sixth: from the fourth
      {"Ka1 ke5 Pf6 Pg7 Ph6", 1},  // one above only; h is three files away
      {"Ka1 ke7 Pf7 Pc6", 2},
  };
  for (const TCase& c : cases) EXPECT_EQ(MakePosition(c.figures).CountWhitePawnsAroundBlackKing(), c.count) << c.figures;
}

TEST(KingZoneCounts, SeventhRankPawns) {
  // h7 is blocked but takes on g8; a7 is blocked and sees nothing on b8
  // (the black knight on h7 is no capture target of a7).
  const TChessboard position = MakePosition("Kd1 kd5 Ph7 rh8 bg8 Pa7 ra8 nh6 Pe7");
  EXPECT_EQ(position.CountWhitePawnsOnSeventhRank(), 3);
  EXPECT_EQ(position.CountPromotableWhitePawnsOnSeventhRank(), 2) << "h7 by capture, e7 by push";
  EXPECT_EQ(MakePosition("Kd1 kd5 Pa7 ra8 nh7").CountPromotableWhitePawnsOnSeventhRank(), 0);
  EXPECT_EQ(MakePosition("Kd1 kd5 Pa6").CountWhitePawnsOnSeventhRank(), 0);
}

TEST(KingZoneCounts, GuardsOfTheZones) {
  // Rd1 and Ba2 guard by lines, Ng3 by jumps, Pf3 is left out.
  const TChessboard position = MakePosition("Ka1 ke5 Rd1 Ba2 Ng3 Pf3");
  EXPECT_TRUE(HoldsSquares(position.CollectWhiteGuardsOfBlackKingZone(), {"d1", "a2", "g3"}));
  EXPECT_TRUE(HoldsSquares(position.CollectWhiteLinePiecesGuardingBlackKingZone(), {"d1", "a2"}));

  EXPECT_EQ(MakePosition("Ke1 ke8 ra2 rd8 rh5").CountBlackRooksAttackingWhiteKingZone(), 2);

  TSquareSet knight{};
  knight.AddUnique(SquareOf("d4"));
  EXPECT_TRUE(MakePosition("Ka1 ke5 Nd4").CanBlackCaptureListedFigure(knight)) << "the king takes it";
  EXPECT_FALSE(MakePosition("Ka1 ke5 Nd4 Pc3").CanBlackCaptureListedFigure(knight)) << "protected";
  EXPECT_TRUE(MakePosition("Ka1 ke5 Nd4 Pc3 rd8").CanBlackCaptureListedFigure(knight)) << "the rook takes it";
}

TEST(KingZoneCounts, CapturableSoleGuard) {
  TOwnedChessboard taken = MakeOwnedPosition("Ka1 ke5 Rd1 rd8");
  TSquareSet guard{};
  taken->FindCapturableSoleGuardOfBlackKingZone(guard);
  EXPECT_TRUE(HoldsSquares(guard, {"d1"}));
  TOwnedChessboard safe = MakeOwnedPosition("Ka1 ke5 Rd1");
  safe->FindCapturableSoleGuardOfBlackKingZone(guard);
  EXPECT_EQ(guard.m_nCount, 0);
  // A guard next to the king that White protects needs a second taker.
  TOwnedChessboard near = MakeOwnedPosition("Ka1 ke5 Nd4 Pc3");
  near->FindCapturableSoleGuardOfBlackKingZone(guard);
  EXPECT_EQ(guard.m_nCount, 0);
}
