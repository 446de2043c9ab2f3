/*
 * Checks small routines by hand-worked numbers, without running a search. The register tests set a
 * type string and compare figure count, pawn flags and place values, then follow a use count
 * through a container. The exchange tests put figures on a bare board, list the squares that
 * attack and defend, and compare the material balance. The last test asks a position with one ply
 * left for a mate.
 */
#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "chess/material/static_exchange.h"
#include "registers/global/global_register.h"

namespace {

// Stands in for a combination mapping of which only the count matters, so its squares and indices
// are dummies.
class TFixedCount : public CMappingCombinationIndexIntoSetBase {
 public:
  explicit TFixedCount(uint64_t count) : m_nCount(count) {}
  uint64_t GetCount() const override { return m_nCount; }
  const uint8_t* GetSquares(uint64_t) const override { return nullptr; }
  uint64_t GetIndex(const uint8_t*) const override { return 0; }

 private:
  uint64_t m_nCount;
};

}  // namespace

TEST(GlobalRegister, FigureCountAndPawnFlags) {
  TGlobalRegister reg;
  reg.m_Type = "QR";
  EXPECT_EQ(reg.GetFigureCount(), 4);
  // The nines show which entries a call writes.
  uint8_t flags[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  reg.m_Type = "Pp";
  EXPECT_EQ(reg.GetPawnFlags(flags), 2);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 1);
  reg.m_Type = "Q+P";
  EXPECT_EQ(reg.GetPawnFlags(flags), 0);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);  // untouched: only the letters before "+"
  reg.m_setFixedSquares = {1, 2, 3};
  reg.m_Type = "Q(+";
  EXPECT_EQ(reg.GetFigureCount(), uint8_t(2 + 3 - 4));
}

TEST(GlobalRegister, IndexRadicesMultiplyEveryElementInFront) {
  TGlobalRegister reg;
  reg.m_Type = "QR";
  reg.SetIndexRadices();
  // Each place value is the product of the radices after it: 1, then 10, 10 * 64 = 640, and 640 *
  // 64 = 40960.
  const uint64_t withoutPawns[] = {64 * 64 * 10, 64 * 10, 10, 1};
  EXPECT_TRUE(std::equal(std::begin(withoutPawns), std::end(withoutPawns), reg.m_aPlaceValues));

  reg.m_Type = "RPP";
  TFixedCount pairs(1128);
  reg.m_vecCombinationMappings = {nullptr, &pairs, nullptr};
  reg.SetIndexRadices();
  // The pair's 1128 enters once, at the first P; the second P has no mapping and adds no factor,
  // so both pawns share the place value 64 * 32 = 2048.
  const uint64_t withPawnPair[] = {1128 * 64 * 32, 64 * 32, 64 * 32, 32, 1};
  EXPECT_TRUE(std::equal(std::begin(withPawnPair), std::end(withPawnPair), reg.m_aPlaceValues));
}

TEST(GlobalRegister, TouchLastUseGivesBackOneUse) {
  TGlobalRegisterContainer container;
  TGlobalRegister reg;
  container.m_mapRegistersInUse[&reg] = {2, 0};
  TGlobalRegister::TouchLastUse(container, &reg, false);
  EXPECT_EQ(container.m_mapRegistersInUse[&reg].m_nCount, 1);
  EXPECT_NE(container.m_mapRegistersInUse[&reg].m_nLastAccess, 0u);
  container.HoldRegisters("Q", true);
  // After HoldRegisters a call with false leaves the count at 1, while one with true still lowers
  // it.
  TGlobalRegister::TouchLastUse(container, &reg, false);
  EXPECT_EQ(container.m_mapRegistersInUse[&reg].m_nCount, 1);
  TGlobalRegister::TouchLastUse(container, &reg, true);
  EXPECT_EQ(container.m_mapRegistersInUse[&reg].m_nCount, 0);
  TGlobalRegister other;
  TGlobalRegister::TouchLastUse(container, &other, true);  // not in use: left alone
  // Looked up with count, since operator[] would insert the missing entry.
  EXPECT_EQ(container.m_mapRegistersInUse.count(&other), 0u);
}

class Exchange : public ::testing::Test {
 protected:
  // Entries are squares on the fixture's board; adding 64 marks a figure standing behind another.
  TExchangeLists Lists(std::initializer_list<uint8_t> attackers, std::initializer_list<uint8_t> defenders) {
    TExchangeLists lists{board, {}, uint8_t(attackers.size()), {}, uint8_t(defenders.size())};
    std::copy(attackers.begin(), attackers.end(), lists.m_aAttackers);
    std::copy(defenders.begin(), defenders.end(), lists.m_aDefenders);
    return lists;
  }
  TFigureCode board[64] = {};
};

TEST_F(Exchange, SimpleCases) {
  board[1] = WHITE_PAWN;
  board[2] = BLACK_KNIGHT;
  EXPECT_EQ(Lists({}, {2}).EvaluateExchange(3), 0);   // nobody captures
  EXPECT_EQ(Lists({1}, {}).EvaluateExchange(3), 3);   // undefended
  EXPECT_EQ(Lists({1}, {2}).EvaluateExchange(3), 2);  // bishop for a pawn
}

TEST_F(Exchange, LongerSeriesAndFiguresBehind) {
  board[1] = WHITE_KNIGHT;
  board[2] = WHITE_KNIGHT;
  board[3] = BLACK_PAWN;
  // 5 - 3 + 1 = 3, the argument being the value of the figure captured first.
  EXPECT_EQ(Lists({1, 2}, {3}).EvaluateExchange(5), 3);  // NxR, PxN, NxP
  board[4] = WHITE_ROOK;
  board[5] = WHITE_QUEEN;  // behind the rook
  board[6] = BLACK_ROOK;
  EXPECT_EQ(Lists({4, 5 + 64}, {6}).EvaluateExchange(5), 5);  // RxR, RxR, QxR
}

TEST_F(Exchange, LeastValuableDefenderMakesWayForTheOneBehind) {
  board[1] = BLACK_ROOK;
  board[2] = BLACK_QUEEN;
  board[3] = BLACK_KING;
  board[4] = WHITE_PAWN;
  TExchangeLists lists = Lists({4}, {2, 1, 3 + 64});
  // The rook goes before the queen although listed second, and the king takes over its slot with
  // the 64 removed.
  EXPECT_EQ(lists.TakeLeastValuableDefender(), 5);
  EXPECT_EQ(lists.m_aDefenders[1], 3);  // the king stands in front now
  EXPECT_EQ(lists.TakeLeastValuableDefender(), 9);
  EXPECT_EQ(lists.TakeLeastValuableDefender(), 0);  // the king does not take into an attack
}

TEST(LastTargetMate, OnePlyLeftIsNoMate) {
  TOwnedChessboard position;
  position->m_nMoves = 1;
  position->m_nRootMoves = 9;
  EXPECT_FALSE(position->HasMatingMoveOntoLastTarget());
}
