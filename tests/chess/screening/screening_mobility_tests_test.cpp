/*
 * Puts hand-written positions to the board's queries on mobility, material, promotion, blocked
 * pawns and attackers, and compares each answer with a known one. Most tests build a board from
 * FEN and ask it directly; the promotion test first plays a move and asks the board that results.
 * The last two tests also look at the board after the query, to see that it was put back.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// The defence screening's mobility, material and pawn tests.

namespace {

// The two answers are kept apart because the queries differ on one case: a lone pawn on e4, whose
// step to e3 meets the king on d2, counts for the first and not for the twin.
struct TMobilityCase {
  const char* m_szFEN;
  bool m_bMobile;
  bool m_bMobileTwin;
  const char* m_szWhy;
};

}  // namespace

TEST(ScreeningMobilityTests, TwoMobileBlackFigures) {
  const TMobilityCase cases[] = {
      {"k7/8/8/8/8/p7/P7/7K b - - 0 1", false, false, "only the black king can move"},
      {"k7/r7/8/3n4/8/8/8/7K b - - 0 1", true, true, "two movers"},
      {"k7/8/8/3n4/4P3/8/8/7K b - - 0 1", false, false, "the one mover is taken by a pawn"},
      {"k7/8/8/3n4/8/8/8/7K b - - 0 1", true, true, "the one mover is safe"},
      {"k7/8/8/8/4p3/8/3K4/8 b - - 0 1", true, false, "the lone pawn steps into the white king"},
      {"k7/8/8/8/4p3/5N2/3K4/8 b - - 0 1", true, true, "a white knight stands diagonally below the pawn"},
  };
  for (const TMobilityCase& test : cases) {
    TOwnedChessboard position = FENPosition(test.m_szFEN);
    EXPECT_EQ(position->AreTwoBlackFiguresMobile(), test.m_bMobile) << test.m_szWhy;
    EXPECT_EQ(position->AreTwoBlackFiguresMobileTwin(), test.m_bMobileTwin) << test.m_szWhy;
  }
}

TEST(ScreeningMobilityTests, BlackMaterialAboveFourThirds) {
  EXPECT_FALSE(MakePosition("Kh1 Qd1 ka8 qd8").IsBlackMaterialAboveFourThirdsOfWhite()) << "9 is not above 12";
  EXPECT_TRUE(MakePosition("Kh1 Bd1 ka8 rd8").IsBlackMaterialAboveFourThirdsOfWhite()) << "5 is above 4";
  // Bare kings make it 0 against 0, which is not above, so the comparison has to be strict.
  EXPECT_FALSE(MakePosition("Kh1 ka8").IsBlackMaterialAboveFourThirdsOfWhite());
}

TEST(ScreeningMobilityTests, WhitePawnPromotesAfterLastMove) {
  struct TCase {
    const char* m_szFEN;
    const char* m_szMove;
    bool m_bExpected;
    const char* m_szWhy;
  } cases[] = {
      {"1r6/1P6/8/k7/8/8/8/4K3 b - - 0 1", "b8h8", true, "the rook left the promotion square unguarded"},
      {"1r6/1P6/2n5/k7/8/8/8/4K3 b - - 0 1", "b8h8", false, "the knight still guards b8"},
      {"8/1P6/3b4/k7/8/8/8/6K1 b - - 0 1", "d6e7", true, "the bishop gave up its guard of b8"},
      {"8/1P6/3b4/k7/8/8/8/6K1 b - - 0 1", "d6e5", false, "the bishop still guards b8"},
      {"8/1P6/3b4/k7/8/8/8/6K1 b - - 0 1", "a5a4", false, "the king was no guard of b8"},
  };
  // From d6 and from e5 the bishop reaches b8 through c7, from e7 it does not, so one start
  // position gives both answers.
  for (const auto& test : cases) {
    TOwnedChessboard parent = FENPosition(test.m_szFEN);
    const TPlayed played = Play(*parent, test.m_szMove);
    ASSERT_NE(played.m_pChild, nullptr) << test.m_szMove;
    EXPECT_EQ(played.m_pChild->CanWhitePawnPromoteAfterLastMove(), test.m_bExpected) << test.m_szWhy;
  }
}

TEST(ScreeningMobilityTests, NearestBlockedBlackPawnOnlyWhileBlackIsStuck) {
  // c5 stands on c4, which the white pawn on c3 blocks: nothing but the king moves.
  TOwnedChessboard stuck = FENPosition("k7/8/8/2p5/2p5/2P5/8/7K b - - 0 1");
  // h8 is five files and three ranks away from c5, and the larger number is the distance: 5. The
  // value 255 below means that no pawn qualifies.
  EXPECT_EQ(stuck->GetNearestBlockedBlackPawnDistance(SquareOf("h8")), 5);
  TOwnedChessboard knight = FENPosition("k7/8/8/2p5/2p5/2P5/8/n6K b - - 0 1");
  EXPECT_EQ(knight->GetNearestBlockedBlackPawnDistance(SquareOf("h8")), 255) << "the knight can move";
  TOwnedChessboard none = FENPosition("k7/8/8/8/2p5/2P5/8/7K b - - 0 1");
  EXPECT_EQ(none->GetNearestBlockedBlackPawnDistance(SquareOf("h8")), 255) << "no black figure below a pawn";
}

TEST(ScreeningMobilityTests, LockedExceptWhiteQueenLeavesTheQueen) {
  TOwnedChessboard position = FENPosition("k7/rb6/8/8/8/8/8/3Q2K1 b - - 0 1", 12);
  // Taken before the loop, so the second mode is also compared with the untouched position and not
  // with what the first mode left.
  const TChessboard before = PlainCopyOf(*position);
  for (int mode : {0, 1}) {
    EXPECT_FALSE(position->IsLockedExceptWhiteQueen(mode)) << "the black rook and bishop move";
    EXPECT_TRUE(HasSameRecord(*position, before));
  }
  TOwnedChessboard shallow = FENPosition("k7/rb6/8/8/8/8/8/3Q2K1 b - - 0 1", 6);
  EXPECT_FALSE(shallow->IsLockedExceptWhiteQueen(0)) << "fewer than 8 plies left";
}

TEST(ScreeningMobilityTests, BlackAttackersWithSquareEmptied) {
  // The rook's file opens once the knight's square is emptied; the bishop
  // pinned against its king on the c-file is left out.
  TChessboard position = MakePosition("Kh1 Rc1 ra8 Na5 kc8 bc5");
  uint8_t attackers[16];
  // File 0 and rank 2 count from zero and name a3. The rook a8 reaches it only through a5, the
  // bishop c5 by way of b4.
  const uint8_t count = position.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, SkipPinned, NoXRay>(
      0, 2, attackers, SquareOf("a5"));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(attackers[0], SquareOf("a8"));
  EXPECT_EQ(position.m_Board[SquareOf("a5")], WHITE_KNIGHT);
}
