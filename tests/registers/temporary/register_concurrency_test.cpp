// Many search threads on one register while it is cleaned: run under the
// thread sanitizer preset to find data races.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "registers/register_support.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/temporary_register.h"

namespace {

TEST(RegisterConcurrency, InsertsLookupsAndCleanUpsFromManyThreads) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.Resize(0x1000, false);
  reg.m_nMaxElements = 3000;  // small: the clean-up runs again and again
  g_nLastRemovedMoveCount = 0;
  constexpr int THREADS = 8;
  constexpr uint32_t POSITIONS = 4000;
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&reg, t] {
      const uint32_t word = 0x4 + uint32_t(t % 3);
      reg.IncrementSubregisterUseCount(word, 1);
      for (uint32_t i = 0; i < POSITIONS; ++i) {
        const TBoard board = TestBoard(i * 7 + uint32_t(t));
        const uint16_t plies = uint16_t(4 + (i % 12));
        reg.Insert(plies, PositionOf(board, plies), i % 3 == 0);
        reg.InsertNoMateIntoSubregister(plies, board.data(), word, 1);
        reg.Lookup(plies, board.data(), word, 1);
        reg.LookupWithQuickerMateBound(plies, uint16_t(plies + 4), board.data(), word, 1);
        if (i % 500 == 0) reg.RemoveDoubtful(word, 1);
        if (i % 700 == 0) reg.IncrementSubregisterUseCount(word, 1);
        if (t == 0 && i % 1000 == 0) {
          TRegisterStatistics statistics;
          reg.CollectStatistics(statistics);
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(reg.m_nCount.Load(), reg.m_Map.CountRecords());
  uint64_t doubtful = 0;
  for (auto& [key, sub] : reg.m_mapSubRegisters) doubtful += sub->m_Map.CountRecords();
  EXPECT_EQ(reg.GetDoubtfulCount(), doubtful);
}

// Sub-registers made one after another, a new one for every insert,
// while other threads look the same keys up: the map of sub-registers grows
// under the lookups' feet. Every no-mate written is found afterwards.
TEST(RegisterConcurrency, LookupsWhileManySubRegistersAreMade) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.Resize(0x400, false);
  constexpr int WRITERS = 4, READERS = 4;
  constexpr uint32_t KEYS = 300;
  const TBoard board = TestBoard(17);
  constexpr uint16_t PLIES = 9;
  std::vector<std::thread> threads;
  for (int t = 0; t < WRITERS; ++t)
    threads.emplace_back([&reg, &board, t] {
      for (uint32_t i = uint32_t(t); i < KEYS; i += WRITERS)
        reg.InsertNoMateIntoSubregister(PLIES, board.data(), 0x4, i);
    });
  for (int t = 0; t < READERS; ++t)
    threads.emplace_back([&reg, &board] {
      for (int round = 0; round < 4; ++round)
        for (uint32_t i = 0; i < KEYS; ++i) {
          const uint8_t known = reg.Lookup(PLIES, board.data(), 0x4, i);
          EXPECT_TRUE(known == REGISTER_UNKNOWN || known == REGISTER_DOUBTFUL_NO_MATE) << int(known);
        }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(reg.m_mapSubRegisters.size(), KEYS);
  for (uint32_t i = 0; i < KEYS; ++i)
    EXPECT_EQ(reg.Lookup(PLIES, board.data(), 0x4, i), REGISTER_DOUBTFUL_NO_MATE) << i;
}

}  // namespace
