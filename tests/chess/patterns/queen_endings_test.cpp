#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

bool BlockedNow(TChessboard& position) {
  TSquareSet squares;
  return position.AreBlackFiguresBlocked(squares);
}
bool BlockedForGood(TChessboard& position) {
  TSquareSet squares;
  return position.AreBlackFiguresPermanentlyBlocked(squares);
}

}  // namespace

TEST(BlockedBlackFigures, PresentAndPermanentTests) {
  struct Case {
    const char* fen;
    bool now, forGood;
    const char* why;
  } cases[] = {
      {"8/8/8/p7/p7/K7/8/7k w - -", true, true, "a4 stopped by the white king, a5 by its own pawn"},
      {"8/8/8/8/3p4/8/3p4/3K3k w - -", false, true, "d4 steps once, then meets its pawn d2, which meets the king"},
      {"8/8/8/3p4/3B4/8/8/K6k w - -", true, false, "the bishop may leave and the pawn promote"},
      {"8/8/8/3p4/3p4/2R5/8/K6k w - -", false, false, "the rook c3 can be taken, the c-file below is open"},
      {"8/8/8/8/8/8/p1k5/Kb6 w - -", false, false, "the king beside the bishop is no blocker"},
      {"6br/5p1p/5P1P/8/8/8/8/K6k w - -", true, false, "the rook h8 held in by the edge, the pawns only for now"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(BlockedNow(*position), c.now) << c.fen << ": " << c.why;
    EXPECT_EQ(BlockedForGood(*position), c.forGood) << c.fen << ": " << c.why;
  }
}

TEST(SingleQueenMatePattern, GatesAndTheSwitch) {
  // The locked position: the knights shut in by their pawns, White's bishop
  // c6 and king b5 under the pawns c7 and b6 that the knight a8 guards.
  const char* locked = "n6n/2p2p2/1pB2Pp1/1K4P1/8/3Q4/7k/8 w - -";
  TOwnedChessboard position = FENPosition(locked, 9);
  EXPECT_TRUE(position->IsSingleQueenMatePattern(0));
  TOwnedChessboard shallow = FENPosition(locked, 7);
  EXPECT_FALSE(shallow->IsSingleQueenMatePattern(0)) << "seven plies left";
  TOwnedChessboard twoQueens = FENPosition("n6n/2p2p2/1pB2Pp1/1K4P1/3Q4/3Q4/7k/8 w - -", 9);
  EXPECT_FALSE(twoQueens->IsSingleQueenMatePattern(0));
  TOwnedChessboard oneOfficer = FENPosition("n7/2p2p2/1pB2Pp1/1K4P1/8/3Q4/7k/8 w - -", 9);
  EXPECT_FALSE(oneOfficer->IsSingleQueenMatePattern(0)) << "one black officer";

  // The switch answers true when the bit was set before, whatever the pattern.
  TOwnedChessboard open = FENPosition("4k3/8/8/8/8/8/8/K1Q5 w - -", 9);
  open->m_SpecialHeuristics |= SH_SINGLEQUEENMATE;
  EXPECT_TRUE(open->TrySetSingleQueenMate());
  TOwnedChessboard plain = FENPosition("4k3/8/8/8/8/8/8/K1Q5 w - -", 9);
  EXPECT_FALSE(plain->TrySetSingleQueenMate());
  EXPECT_EQ(plain->m_pSearchData->m_chSingleQueenChooseTargets, -1);
  EXPECT_FALSE(plain->m_SpecialHeuristics & SH_SINGLEQUEENMATE);
}

TEST(SingleQueenMatePattern, SwitchStoresTheTargetSquares) {
  TOwnedChessboard position = FENPosition("n6n/2p2p2/1pB2Pp1/1K4P1/8/3Q4/7k/8 w - -", 9);
  position->m_pSearchData->m_vecFoundMoves.push_back(MakeMove("d3d4"));
  // d6 (the most central) in the highest byte, then c8, d8 and f8.
  const uint32_t packed = position->PackSquaresWithUnattackedNeighbourhood();
  EXPECT_EQ(packed, 0x2B3A3B3Du);
  ASSERT_TRUE(position->TrySetSingleQueenMate());
  EXPECT_TRUE(position->m_SpecialHeuristics & SH_SINGLEQUEENMATE);
  EXPECT_TRUE(position->m_pSearchData->m_vecFoundMoves.empty());
  EXPECT_EQ(position->m_pSearchData->m_aSingleQueenMateSquares[0], SquareOf("f8"));
  EXPECT_EQ(position->m_pSearchData->m_aSingleQueenMateSquares[3], SquareOf("d6"));
  EXPECT_EQ(position->m_pSearchData->m_chSingleQueenChooseTargets, 0);
  // In check the switch stays off and the mode is none.
  TOwnedChessboard check = FENPosition("n6n/2p2p2/1pB2Pp1/1K4P1/8/3Q4/8/7k b - -", 9);
  EXPECT_FALSE(check->TrySetSingleQueenMate());
  EXPECT_EQ(check->m_pSearchData->m_chSingleQueenChooseTargets, -1);
}

TEST(SingleQueenSquares, PackedEdgeFirstCornersLast) {
  TOwnedChessboard none = FENPosition("7k/8/8/8/8/8/8/K7 w - -");
  EXPECT_EQ(none->PackSquaresWithUnattackedNeighbourhood(), 255u);
  // a4 (way out to b4, target c4) and the corner a1 (way out to b1, target
  // c1): the corner comes last, in the lowest byte.
  TOwnedChessboard wall = FENPosition("7K/8/8/p7/8/pp6/p7/7k w - -");
  EXPECT_EQ(wall->PackSquaresWithUnattackedNeighbourhood(), 0xFF1800u);
  // A knight guarding c4 takes that target away.
  TOwnedChessboard guarded = FENPosition("7K/8/1n6/p7/8/pp6/p7/7k w - -");
  EXPECT_EQ(guarded->PackSquaresWithUnattackedNeighbourhood(), 0xFF00u);
}

TEST(PawnRaceTests, PathsAndReach) {
  TOwnedChessboard position = FENPosition("4k3/8/2p5/8/3P4/8/8/4K3 w - -");
  EXPECT_FALSE(position->IsWhitePawnPathFreeWithSquareVacated(SquareOf("d4"), SquareOf("a1")))
      << "the pawn c6 stands beside the path";
  EXPECT_TRUE(position->IsWhitePawnPathFreeWithSquareVacated(SquareOf("d4"), SquareOf("c6")));
  EXPECT_EQ(position->GetFEN(true), FENPosition("4k3/8/2p5/8/3P4/8/8/4K3 w - -")->GetFEN(true));
  // A black pawn diagonally above the square reaches it at once.
  TOwnedChessboard reach = FENPosition("4k3/8/8/8/2p5/8/8/4K3 w - -");
  EXPECT_TRUE(reach->CanBlackPawnReachSquare(3, 2, SquareOf("c4")));
  EXPECT_FALSE(reach->CanBlackPawnReachSquare(2, 3, SquareOf("c4"))) << "not above the square";
}
