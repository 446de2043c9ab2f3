/*
 * Checks how the register keeps results for a position under different move counts, which entries
 * an insertion drops, and what a lookup can infer from a neighbouring count. Entries are grouped
 * by plies and then keyed by board; the tests use odd counts for mates and even ones for defences.
 * A mate holds for longer counts and a missing mate for shorter ones, while a holding defence
 * covers shorter counts and a failing one longer counts. The last tests cover the memory quota and
 * the text of move lists.
 */
#include "registers/temporary/chessboard_register.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/system.h"
#include "registers/global/global_register.h"
#include "registers/register_support.h"

namespace {

class ChessboardRegisterTest : public ::testing::Test {
 protected:
  TChessboardRegister<bool> m_Register;
  const TBoard m_P = TestBoard(1);

  // Reads the stored maps directly, because a lookup across move counts could answer from another
  // entry and hide that this one is gone. Using find keeps the check from creating an empty group.
  bool HasEntry(uint16_t plies) {
    auto outer = m_Register.find(plies);
    if (outer == m_Register.end()) return false;
    TChessboardRegisterItem__<0> key;
    std::copy(m_P.begin(), m_P.end(), key.m_Board);
    return outer->second.count(key) != 0;
  }
  bool Insert(uint16_t plies, bool bMate) { return m_Register.Insert(plies, m_P.data(), bMate, nullptr, false); }
  bool InsertDefence(uint16_t plies, bool bHolds) {
    return m_Register.InsertDefence(plies, m_P.data(), bHolds, nullptr, false);
  }
};

TEST_F(ChessboardRegisterTest, ShorterMateReplacesTheLongerOne) {
  Insert(9, true);
  Insert(9, true);  // already known
  EXPECT_EQ(m_Register.m_nElements, 1u);
  // A mate within 5 plies also answers 9, so the older entry is redundant.
  Insert(5, true);
  EXPECT_TRUE(HasEntry(5));
  EXPECT_FALSE(HasEntry(9));
  EXPECT_EQ(m_Register.m_nElements, 1u);
}

TEST_F(ChessboardRegisterTest, LongerNoMateReplacesTheShorterOnes) {
  // With the switch on, the entry at 5 would have removed the one at 3, leaving nothing for the
  // insertion at 7 to clear in one go.
  m_Register.m_bRemoveImpliedEntries = false;  // as while a results file loads
  Insert(3, false);
  Insert(5, false);
  EXPECT_EQ(m_Register.m_nElements, 2u);
  m_Register.m_bRemoveImpliedEntries = true;
  Insert(7, false);
  EXPECT_TRUE(HasEntry(7));
  EXPECT_FALSE(HasEntry(3));
  EXPECT_FALSE(HasEntry(5));
  EXPECT_EQ(m_Register.m_nElements, 1u);
  Insert(5, false);  // answered by the entry at 7
  EXPECT_EQ(m_Register.m_nElements, 1u);
}

TEST_F(ChessboardRegisterTest, ContradictionThrowsAndChangesNothing) {
  // No mate within 9 plies rules out a mate within 7.
  Insert(9, false);
  const int32_t saved = g_nLanguageId;
  // The message text follows the language setting, so both languages are checked and the old value
  // is put back afterwards.
  g_nLanguageId = 1;
  try {
    Insert(7, true);
    FAIL() << "no incoherence reported";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "Incoherent information in TChessboardRegister::Insert()");
  }
  g_nLanguageId = 0;
  // A defence that holds for 6 plies cannot fail within 4. The inner handler checks the text and
  // rethrows, so that the outer macro still sees the exception.
  EXPECT_THROW(try { InsertDefence(6, true); InsertDefence(4, false); } catch (const std::string& text) {
    EXPECT_EQ(text, "Sprzeczna informacja w TChessboardRegister::InsertDefence()");
    throw;
  }, std::string);
  g_nLanguageId = saved;
  EXPECT_FALSE(HasEntry(7));
  EXPECT_TRUE(HasEntry(9));
}

TEST_F(ChessboardRegisterTest, HoldingDefenceReplacesTheShorterOneWithoutCounting) {
  InsertDefence(4, true);
  InsertDefence(6, true);
  EXPECT_FALSE(HasEntry(4));
  EXPECT_TRUE(HasEntry(6));
  // Defence entries are stored without adding to m_nElements, which the mate results above do
  // raise.
  EXPECT_EQ(m_Register.m_nElements, 0u);
}

TEST_F(ChessboardRegisterTest, ShortResultsAndImpliedEntriesFollowTheirSwitches) {
  m_Register.m_bStoreShortResults = false;
  Insert(3, true);
  EXPECT_FALSE(HasEntry(3));
  Insert(5, true);
  EXPECT_TRUE(HasEntry(5));
  m_Register.m_bRemoveImpliedEntries = false;
  TBoard other = TestBoard(2);
  m_Register.Insert(9, other.data(), true, nullptr, false);
  m_Register.Insert(7, other.data(), true, nullptr, false);
  // One entry comes from the first board and two from the other. With implied entries removed, the
  // mate at 7 would have displaced the one at 9.
  EXPECT_EQ(m_Register.m_nElements, 3u);
}

TEST_F(ChessboardRegisterTest, LookupsAnswerByParityAndDirection) {
  const TMove defence{52, 44, 0, 0};
  m_Register.InsertDefence(6, m_P.data(), true, &defence, false);
  Insert(5, true);
  TMove found{};
  EXPECT_EQ(m_Register.FindEntryAcrossMoveCounts(4, m_P.data(), &found), 1);  // holds for 6, so for 4
  EXPECT_EQ(found.m_From, 52);
  // The mate at 5 would answer 8, but odd entries never answer a defence query.
  EXPECT_EQ(m_Register.FindEntryAcrossMoveCounts(8, m_P.data()), REGISTER_UNKNOWN);
  // The display lookup does use the mate at 5 for 7 plies, but it says nothing about 3.
  EXPECT_EQ(LookupRegisterResultForDisplay(m_Register, 7, m_P.data()), 1);
  EXPECT_EQ(LookupRegisterResultForDisplay(m_Register, 3, m_P.data()), REGISTER_UNKNOWN);
}

TEST_F(ChessboardRegisterTest, DefenceFailingAtFourAnswersSix) {
  InsertDefence(4, false);
  // A defence broken within 4 plies is broken within 6 as well, while 2 plies remain undecided.
  EXPECT_EQ(m_Register.FindEntryAcrossMoveCounts(6, m_P.data()), 0);
  EXPECT_EQ(m_Register.FindEntryAcrossMoveCounts(2, m_P.data()), REGISTER_UNKNOWN);
}

TEST(ChessboardRegisterQuota, FollowsTheBudgetAndThePhysicalMemory) {
  TChessboardRegister<bool> reg;
  EXPECT_LE(reg.m_nMemoryQuota, GetPhysicalMemoryStatus().m_nTotalPhysicalBytes);
  // The usable part is 73% of the quota, and each element is reckoned at 96 bytes, so a zero
  // budget allows no elements.
  EXPECT_EQ(reg.m_nUsableMemory, uint64_t(double(reg.m_nMemoryQuota) * 0.73));
  EXPECT_EQ(reg.m_nMaxElements, reg.m_nUsableMemory / 96);
  const uint32_t saved = g_nTempRegMemoryBudgetMB;
  g_nTempRegMemoryBudgetMB = 0;
  reg.UpdateMemoryQuota();
  EXPECT_EQ(reg.m_nMaxElements, 0u);
  // The budget is set above the physical memory, in megabytes, so the quota must be cut down to
  // what the machine has. A changed budget is taken up by calling UpdateMemoryQuota.
  g_nTempRegMemoryBudgetMB = uint32_t((GetPhysicalMemoryStatus().m_nTotalPhysicalBytes >> 20) + 1024);
  reg.UpdateMemoryQuota();
  EXPECT_EQ(reg.m_nMemoryQuota, GetPhysicalMemoryStatus().m_nTotalPhysicalBytes);
  g_nTempRegMemoryBudgetMB = saved;
}

}  // namespace

TEST(MoveListText, NumberedLines) {
  TMoveList moves;
  moves.Add(TMove{12, 28, 0, 0});
  moves.Add(TMove{52, 60, QUEEN, 0});
  EXPECT_EQ(moves.ToNumberedText(true), "\n1. e2-e4\n2. e7-e8Q\n");
  // Without line breaks nothing separates the entries: "e42." is the square e4 followed by the
  // number 2.
  EXPECT_EQ(moves.ToNumberedText(false), "1. e2-e42. e7-e8Q");
}
