#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "global_register_support.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "registers/global/custom/custom_register.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/register_report.h"
#include "support/positions.h"

namespace {

constexpr uint64_t COUNT = 40960;  // one officer without pawns

class GlobalRegisterContainer : public ::testing::Test {
 protected:
  GlobalRegisterContainer() : m_Container(m_Clock) {}

  // A value file of one-officer type with mate in 2 at index 1.
  void WriteType(const std::string& type) {
    std::vector<uint8_t> values = ValueFile(COUNT, 0, 0);
    values[1] = 2;
    m_Folder.Write(type, "", values);
  }
  TGlobalRegister* Get(const std::string& figures, TRegisterLookup lookup = TRegisterLookup::Board, uint16_t plies = 9) {
    TOwnedChessboard position = MakeOwnedPosition(figures);
    position->m_nMoves = plies;
    position->m_SpecialHeuristics = 0;
    position->m_pProblem = &m_Problem;
    return m_Container.GetRegisterOfPosition(*position, lookup);
  }
  int32_t Uses(TGlobalRegister* reg) { return m_Container.m_mapRegistersInUse.at(reg).m_nCount; }
  bool Holds(const std::string& type) {
    return m_Container.m_mapRegisters.count({PositionTypeCodeOf(type), std::string()}) &&
           m_Container.m_mapRegisters.at({PositionTypeCodeOf(type), std::string()});
  }

  TPrecalcFolder m_Folder;
  TManualClock m_Clock{1000};
  TProblem m_Problem;
  TGlobalRegisterContainer m_Container;
};

}  // namespace

TEST_F(GlobalRegisterContainer, TwoThreadsShareOneLoad) {
  WriteType("Q");
  TGlobalRegister* got[2] = {};
  std::thread first([&] { got[0] = Get("Ke1 Qd1 ke8"); });
  std::thread second([&] { got[1] = Get("Ka1 Qh5 kc8"); });
  first.join();
  second.join();
  ASSERT_TRUE(got[0]);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(m_Container.m_nLoadsStarted.load(), 1u);
  EXPECT_EQ(Uses(got[0]), 2);
  TGlobalRegister::TouchLastUse(m_Container, got[0], false);
  TGlobalRegister::TouchLastUse(m_Container, got[1], false);
  EXPECT_EQ(Uses(got[0]), 0);
}

TEST_F(GlobalRegisterContainer, FailedLoadIsRemembered) {
  EXPECT_FALSE(Get("Ke1 Rd1 ke8"));
  EXPECT_FALSE(Get("Ke1 Rd1 ke8"));
  EXPECT_EQ(m_Container.m_nLoadsStarted.load(), 1u);
  m_Container.ReleaseRegisters(false);
  EXPECT_FALSE(Get("Ke1 Rd1 ke8"));
  EXPECT_EQ(m_Container.m_nLoadsStarted.load(), 2u);
}

TEST_F(GlobalRegisterContainer, SearchLoadsOnlyDeepEnough) {
  // Plain (a white queen, no confining heuristic) and all solutions.
  m_Problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  WriteType("Q");
  EXPECT_FALSE(Get("Ke1 Qd1 Ra1 Bc1 ke8", TRegisterLookup::Search, 12));
  EXPECT_EQ(m_Container.m_nLoadsStarted.load(), 0u);
  EXPECT_FALSE(Get("Ke1 Qd1 ke8", TRegisterLookup::Search, 8));
  EXPECT_EQ(m_Container.m_nLoadsStarted.load(), 0u);
  TGlobalRegister* reg = Get("Ke1 Qd1 ke8", TRegisterLookup::Search, 12);
  ASSERT_TRUE(reg);
  EXPECT_EQ(Get("Ke1 Qd1 ke8", TRegisterLookup::Search, 8), reg);  // loaded: any depth
  EXPECT_FALSE(Get("Ke1 Qd1 Ra1 Bc1 ke8", TRegisterLookup::Search, 13));  // tried: it has no file
  EXPECT_EQ(m_Container.m_nLoadsStarted.load(), 2u);
}

TEST_F(GlobalRegisterContainer, QuotaReleaseSparesUsedAndLoadingRegisters) {
  g_bGlobalRegisterForceDiskAccess = 0;
  g_nPrecalculatedDataQuotaBytes = 200000;
  for (const char* type : {"Q", "R", "B"}) WriteType(type);
  TGlobalRegister* q = Get("Ke1 Qd1 ke8");
  TGlobalRegister* r = Get("Ke1 Rd1 ke8");
  TGlobalRegister* b = Get("Ke1 Bd1 ke8");
  ASSERT_TRUE(q && r && b);
  ASSERT_TRUE(r->IsPlainArray());
  m_Clock.SetMs(2000);
  TGlobalRegister::TouchLastUse(m_Container, r, false);
  m_Clock.SetMs(3000);
  TGlobalRegister::TouchLastUse(m_Container, b, false);
  // 122880 in use: 100000 more needs one register released, the oldest.
  EXPECT_TRUE(m_Container.CheckGenerationMemoryQuota(100000, {1, std::string()}));
  EXPECT_FALSE(Holds("R"));
  EXPECT_TRUE(Holds("Q") && Holds("B"));
  // B is being loaded again, Q is in use: nothing can go.
  m_Container.m_mapPendingLoads[{PositionTypeCodeOf("B"), std::string()}] = 0;
  EXPECT_FALSE(m_Container.CheckGenerationMemoryQuota(190000, {1, std::string()}));
  EXPECT_TRUE(Holds("Q") && Holds("B"));
  m_Container.m_mapPendingLoads.clear();
  TGlobalRegister::TouchLastUse(m_Container, q, false);
  m_Container.ReleaseRegisters(true);
  EXPECT_FALSE(Holds("Q") || Holds("B"));
}

TEST_F(GlobalRegisterContainer, DeletedRegisterLivesUntilItsLastUser) {
  WriteType("Q");
  TGlobalRegister* q = Get("Ke1 Qd1 ke8");
  ASSERT_TRUE(q);
  m_Container.HoldRegisters("Q", true);
  m_Container.DeleteRegister(q, false);  // held: no wait for the user
  EXPECT_FALSE(Holds("Q"));
  EXPECT_EQ(q->ReadValueOfIndex(1), 3);  // still readable by its user
  TGlobalRegister* again = Get("Ke1 Qd1 ke8");
  ASSERT_TRUE(again);
  EXPECT_NE(again, q);
  EXPECT_EQ(Uses(again), 1);  // loaded with its first use; held, no further counting
  TGlobalRegister::TouchLastUse(m_Container, q, false);
  EXPECT_EQ(m_Container.m_mapRegistersInUse.count(q), 0u);  // freed by its last user
  m_Container.HoldRegisters("Q", false);
  TGlobalRegister::TouchLastUse(m_Container, again, false);
  EXPECT_EQ(Uses(again), 0);
}

TEST_F(GlobalRegisterContainer, ThreadsLookUpAndReleaseUnderASmallQuota) {
  g_bGlobalRegisterForceDiskAccess = 0;
  g_nPrecalculatedDataQuotaBytes = 100000;
  const char* types[] = {"Q", "R", "B", "N", "q"};
  const char* positions[] = {"Ke1 Qd1 ke8", "Ke1 Rd1 ke8", "Ke1 Bd1 ke8", "Ke1 Nd1 ke8", "Ke1 qd1 ke8"};
  for (const char* type : types) WriteType(type);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      TOwnedChessboard boards[5] = {MakeOwnedPosition(positions[0]), MakeOwnedPosition(positions[1]),
                                    MakeOwnedPosition(positions[2]), MakeOwnedPosition(positions[3]),
                                    MakeOwnedPosition(positions[4])};
      for (int i = 0; i < 300; ++i) {
        if (t == 0 && i % 50 == 0) m_Container.ReleaseRegisters(true);
        if (t == 1 && i % 50 == 0) m_Container.CheckGenerationMemoryQuota(60000, {1, std::string()});
        TGlobalRegister* reg = m_Container.GetRegisterOfPosition(*boards[(i + t) % 5]);
        if (!reg) continue;
        if (reg->ReadValueOfIndex(1) != 3) ++wrong;
        TGlobalRegister::TouchLastUse(m_Container, reg, false);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A register handed out by the lookup of loaded registers is counted like
// one from GetRegisterOfPosition: the quota release passes it over until it
// is given back.
TEST_F(GlobalRegisterContainer, LoadedRegisterHandedOutIsCountedUntilGivenBack) {
  g_bGlobalRegisterForceDiskAccess = 0;
  g_nPrecalculatedDataQuotaBytes = 200000;
  WriteType("Q");
  TGlobalRegister* loaded = Get("Ke1 Qd1 ke8");
  ASSERT_TRUE(loaded);
  TGlobalRegister::TouchLastUse(m_Container, loaded, false);
  EXPECT_FALSE(m_Container.FindLoadedRegister(PositionTypeCodeOf("R")));

  TGlobalRegister* found = m_Container.FindLoadedRegister(PositionTypeCodeOf("Q"));
  ASSERT_EQ(found, loaded);
  EXPECT_EQ(Uses(found), 1);
  // 40960 in use: 180000 more would need Q released, but it is in use.
  EXPECT_FALSE(m_Container.CheckGenerationMemoryQuota(180000, {1, std::string()}));
  ASSERT_TRUE(Holds("Q"));
  EXPECT_EQ(found->ReadValueOfIndex(1), 3);
  TGlobalRegister::TouchLastUse(m_Container, found, false);
  EXPECT_EQ(Uses(found), 0);
  EXPECT_TRUE(m_Container.CheckGenerationMemoryQuota(180000, {1, std::string()}));
  EXPECT_FALSE(Holds("Q"));
}

// One thread looks the loaded register up and reads it while another
// releases it for the quota and loads it again: no read may reach a freed
// register (the sanitizer builds see one).
TEST_F(GlobalRegisterContainer, LookupOfALoadedRegisterRacesTheQuotaRelease) {
  g_bGlobalRegisterForceDiskAccess = 0;
  g_nPrecalculatedDataQuotaBytes = 200000;
  WriteType("Q");
  const TPositionTypeCode code = PositionTypeCodeOf("Q");
  TOwnedChessboard position = MakeOwnedPosition("Ke1 Qd1 ke8");
  TGlobalRegister* first = m_Container.GetRegisterOfPosition(*position);
  ASSERT_TRUE(first);
  const int16_t none = first->ReadValueOfIndex(2);  // what an index without a mate reads
  TGlobalRegister::TouchLastUse(m_Container, first, false);
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0}, found{0};
  std::thread reader([&] {
    while (!done.load()) {
      TGlobalRegister* reg = m_Container.FindLoadedRegister(code);
      if (!reg) continue;
      ++found;
      for (uint64_t index = 1; index < COUNT; index += 7)
        if (reg->ReadValueOfIndex(index) != (index == 1 ? 3 : none)) ++wrong;
      TGlobalRegister::TouchLastUse(m_Container, reg, false);
    }
  });
  for (int i = 0; i < 200; ++i) {
    TGlobalRegister* reg = m_Container.GetRegisterOfPosition(*position);
    TGlobalRegister::TouchLastUse(m_Container, reg, false);
    // The release comes once the reader has the register in hand.
    for (long spins = 0; found.load() <= i && spins < 100000000; ++spins) std::this_thread::yield();
    m_Container.CheckGenerationMemoryQuota(180000, {1, std::string()});
  }
  done = true;
  reader.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GE(found.load(), 200);
}

TEST_F(GlobalRegisterContainer, LastAccessGroupsDropsAndHolds) {
  WriteType("Q");
  WriteType("R");
  TGlobalRegister* q = Get("Ke1 Qd1 ke8");
  TGlobalRegister* r = Get("Ke1 Rd1 ke8");
  EXPECT_FALSE(Get("Ke1 Bd1 ke8"));  // recorded without data
  m_Clock.SetMs(5000);
  TGlobalRegister::TouchLastUse(m_Container, r, false);
  TGlobalRegisterContainer::TLastAccessGroups groups;
  m_Container.CollectRegistersByLastAccess(groups);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups.begin()->second.begin()->first, q);  // never given back: stamp 0, first
  EXPECT_EQ(groups.at(5000).begin()->first, r);
  EXPECT_EQ(groups.rbegin()->second.begin()->first, nullptr);  // the failed type comes last

  TGlobalRegister::TouchLastUse(m_Container, q, false);
  TOwnedChessboard queen = MakeOwnedPosition("Kf1 Qa5 kh8"), bishop = MakeOwnedPosition("Ke1 Bd1 ke8");
  m_Container.DropRegisterOfPosition(*queen);
  m_Container.DropRegisterOfPosition(*bishop);
  EXPECT_FALSE(Holds("Q"));
  EXPECT_EQ(m_Container.m_mapRegisters.size(), 1u);

  m_Container.HoldRegisters("R", true);
  m_Container.HoldRegisters("R", true);
  EXPECT_TRUE(m_Container.IsHeld());
  TGlobalRegister* held = Get("Ke1 Rd1 ke8");
  EXPECT_EQ(held, r);
  EXPECT_EQ(Uses(r), 0);  // frozen while held
  TGlobalRegister::TouchLastUse(m_Container, held, false);
  m_Container.HoldRegisters("R", false);
  m_Container.HoldRegisters("R", false);
  EXPECT_FALSE(m_Container.IsHeld());
  EXPECT_TRUE(m_Container.m_mapHeldTypes.empty());
}

namespace {

// A locked custom type whose pawn a2 is guarded by the bishop d5 from afar:
// with the queen on c4 in between, the key records a2 as unguarded.
constexpr const char* GUARDED_FROM_AFAR = "7k/8/8/3b4/8/8/p1p1p3/KN4Q1 w - - 0 1";
constexpr const char* GUARD_BLOCKED = "7k/8/8/3b4/2Q5/8/p1p1p3/KN6 w - - 0 1";

TEST_F(GlobalRegisterContainer, DropOfACustomTypeTakesEveryRegisterOverItsFile) {
  std::vector<TOwnedChessboard> positions;
  for (const char* fen : {GUARDED_FROM_AFAR, GUARD_BLOCKED}) {
    positions.push_back(TOwnedChessboard::FromFEN(fen, 9));
    positions.back()->m_pSearchData->m_chSingleQueenChooseTargets = 0;  // keyed below the root too
  }
  TSquareList64 fixed, keyedPawns, keyedWhenBlocked;
  const TPositionTypeCode code = positions[0]->GetRegisterPositionTypeCode(fixed, keyedPawns);
  ASSERT_NE(code, positions[1]->GetRegisterPositionTypeCode(fixed, keyedWhenBlocked));
  EXPECT_EQ(keyedWhenBlocked.m_nCount, keyedPawns.m_nCount + 1);
  const TGlobalRegister custom(code, *positions[0], FixedSquareSet(fixed));
  std::filesystem::create_directories(std::filesystem::path(custom.GetFileName(0, false, false)).parent_path());
  WriteFileBytes(custom.GetFileName(0, false, false), Sealed(ValueFile(custom.GetPositionCount(), 0, 0)));

  TGlobalRegister* guarded = m_Container.GetRegisterOfPosition(*positions[0]);
  TGlobalRegister* blocked = m_Container.GetRegisterOfPosition(*positions[1]);
  ASSERT_TRUE(guarded && blocked);
  EXPECT_EQ(blocked->m_Type, guarded->m_Type);
  TGlobalRegister::TouchLastUse(m_Container, guarded, false);
  TGlobalRegister::TouchLastUse(m_Container, blocked, false);
  WriteType("Q");
  TGlobalRegister* queen = Get("Ke1 Qd1 ke8");
  ASSERT_TRUE(queen);
  TGlobalRegister::TouchLastUse(m_Container, queen, false);

  // Both read the one file: after it was written again neither may stay.
  m_Container.DropRegisterOfPosition(*positions[0]);
  EXPECT_EQ(m_Container.m_mapRegisters.size(), 1u);
  EXPECT_TRUE(Holds("Q"));
}

// Threads look up the register of one locked board at the root together:
// the key is found with the white queen lifted, which no other reader of the
// board may see.
TEST_F(GlobalRegisterContainer, ThreadsLookUpTheRegisterOfOneLockedBoardTogether) {
  // The black rook and bishop are boxed in by their pawns, the white king
  // stands under the guarded pawn c7.
  TOwnedChessboard owned = TOwnedChessboard::FromFEN("rb5k/p1p5/P1K5/8/8/8/8/3Q4 w - - 0 1", 9);
  owned->m_pSearchData->m_chSingleQueenChooseTargets = -1;
  ASSERT_EQ(owned->m_nMoves, owned->m_nRootMoves);
  TSquareList64 fixed, keyedPawns;
  const TPositionTypeCode code = owned->GetRegisterPositionTypeCode(fixed, keyedPawns);
  ASSERT_TRUE(code & CUSTOM_POSITION_TYPE_BIT);
  const TGlobalRegister custom(code, *owned, FixedSquareSet(fixed));
  std::filesystem::create_directories(std::filesystem::path(custom.GetFileName(0, false, false)).parent_path());
  WriteFileBytes(custom.GetFileName(0, false, false), Sealed(ValueFile(custom.GetPositionCount(), 0, 0)));

  const TChessboard& position = *owned;
  std::atomic<int> missed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        TGlobalRegister* reg = m_Container.GetRegisterOfPosition(position);
        if (!reg) ++missed;
        TGlobalRegister::TouchLastUse(m_Container, reg, false);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(missed.load(), 0);
  EXPECT_EQ(m_Container.m_mapRegisters.size(), 1u);
}

}  // namespace

TEST_F(GlobalRegisterContainer, MemoryReportListsSizesUsesAgesAndUnavailableTypes) {
  g_nLanguageId = 1;
  EXPECT_EQ(FormatGlobalRegisterStatus(m_Container), "Current size of global register in memory: 0 MB");

  WriteType("Q");
  WriteType("R");
  TGlobalRegister* q = Get("Ke1 Qd1 ke8");
  TGlobalRegister* r = Get("Ke1 Rd1 ke8");
  EXPECT_FALSE(Get("Ke1 Bd1 ke8"));
  m_Clock.SetMs(5000);
  TGlobalRegister::TouchLastUse(m_Container, r, false);
  m_Clock.SetMs(7499);  // 2.499 s after the last use: 2 s
  EXPECT_EQ(FormatGlobalRegisterStatus(m_Container),
            "Current size of global register in memory: 0 MB\n\nDetails:\n"
            "Q 0 MB AllocCount=1\n"
            "R 0 MB LastAccess 2 sec(s). ago\n"
            "B - unavailable/redundant/not enough memory\n");
  m_Clock.SetMs(7500);
  EXPECT_NE(FormatGlobalRegisterStatus(m_Container).find("R 0 MB LastAccess 3 sec(s). ago"), std::string::npos);
  TGlobalRegister::TouchLastUse(m_Container, q, false);
}
