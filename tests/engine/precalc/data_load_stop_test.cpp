// A stop that comes while precalculated data are loaded and checked: the
// run must not wait for the load, and a load the stop ended decides nothing
// about the data. The time the load took is the run's own.

#include <gtest/gtest.h>

#include <atomic>

#include "board/record/owned_chessboard.h"
#include "engine/precalc/precalc_support.h"
#include "engine/solving/online_root_queries.h"
#include "platform/clock.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"

namespace {

constexpr const char* KRK = "8/8/8/8/8/2k5/8/KR6 w - - 0 1";
constexpr const char* KRK_EIGHT_MOVER = "7k/8/8/8/8/8/8/K6R w - - 0 1";

// A clock that moves on a second at every reading.
class TTickingClock final : public TClock {
 public:
  uint64_t NowMs() const override { return m_nNowMs.fetch_add(1000); }
  void Sleep(uint32_t) const override {}

 private:
  mutable std::atomic<uint64_t> m_nNowMs{0};
};

class DataLoadStop : public ::testing::Test {
 protected:
  void SetUp() override {
    GenerateValueFile(KRK);
    g_pGlobalRegisterContainer->ReleaseRegisters(false);
  }

  TGenerationFolder m_Folder;
};

TEST_F(DataLoadStop, AStopDuringTheCheckEndsItAndTheNextRunLoadsTheDataAgain) {
  TGlobalRegisterContainer& container = *g_pGlobalRegisterContainer;
  const TOwnedChessboard position = TOwnedChessboard::FromFEN(KRK, 9);
  // The data are read, then the check begins and learns of the stop.
  std::atomic<int> looks{0};
  const TLoadStopTest stopOnceChecking = [&looks] { return looks.fetch_add(1) > 0; };
  {
    const TLoadStopScope stop(&stopOnceChecking);
    EXPECT_EQ(container.GetRegisterOfPosition(*position), nullptr);
  }
  EXPECT_GT(looks.load(), 1);
  EXPECT_FALSE(container.IsRegisterLoaded(PositionTypeCodeOf("R")));  // not taken for a type without data

  TGlobalRegister* reg = container.GetRegisterOfPosition(*position);
  ASSERT_NE(reg, nullptr);
  EXPECT_TRUE(reg->m_bValuesChecked);
  TGlobalRegister::TouchLastUse(&container, reg, false);
}

TEST_F(DataLoadStop, TheCheckEndsStoppedWhateverItFoundSoFar) {
  const TOwnedChessboard position = TOwnedChessboard::FromFEN(KRK, 9);
  TGlobalRegister* reg;
  {
    TScopedValue<std::atomic<uint64_t>, uint64_t> unchecked(g_nLoadCheckMaxIndexes, 0);
    reg = g_pGlobalRegisterContainer->GetRegisterOfPosition(*position);
  }
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(CheckRegisterValues(*reg, LOAD_CHECK_MAX_INDEXES, [] { return true; }).m_Verdict,
            TRegisterValueCheck::Stopped);
  EXPECT_EQ(CheckRegisterValues(*reg).m_Verdict, TRegisterValueCheck::Agrees);
  TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
}

// A problem's run: the user's stop ends the loads its positions ask for,
// but only while the run lasts (the window's look-ups after a stopped run
// still load).
TEST_F(DataLoadStop, TheStopOfARunEndsItsLoadsOnly) {
  auto problem = MakeFenProblem(KRK_EIGHT_MOVER, 8);
  TChessboard& root = *problem->m_pStartChessboard;
  problem->m_bStopRequested = 1;
  problem->m_bRunActive = 1;
  EXPECT_FALSE(root.MarkGlobalRegisterPosition());
  problem->m_bRunActive = 0;
  EXPECT_TRUE(root.MarkGlobalRegisterPosition());
}

TEST_F(DataLoadStop, TheRootsDataLoadCountsInTheSolvingTime) {
  auto problem = MakeFenProblem(KRK_EIGHT_MOVER, 8);
  const TTickingClock clock;
  EXPECT_EQ(QueryOnlineTablebaseAtRoot(*problem, *problem->m_pStartChessboard, 15, false, clock), 0u);
}

}  // namespace
