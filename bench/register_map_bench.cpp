// Throughput of the register hash table under the probe protocol of the
// search: reader side of the table lock, slot lock, find or insert.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "registers/rw_spin_lock.h"
#include "registers/temporary/register_map.h"

namespace {

using TBoard = std::array<TFigureCode, 64>;

// Times inserts and lookups of random boards in tables shared by all benchmark threads. Store and
// Probe take the table's reader lock first and the slot's lock second, and the guards release them
// in reverse order. The boards are built once and then only read, so threads use them without
// locking.
constexpr size_t BOARD_COUNT = 1 << 20;
constexpr uint32_t TABLE_CAPACITY = 0x80000;

std::vector<TBoard> MakeBoards() {
  std::mt19937_64 random(7);
  const TFigureCode figures[] = {WHITE_PAWN, WHITE_KNIGHT, WHITE_ROOK, WHITE_QUEEN, BLACK_PAWN, BLACK_BISHOP};
  std::vector<TBoard> boards(BOARD_COUNT);
  for (TBoard& board : boards) {
    board.fill(EMPTY);
    board[random() % 64] = WHITE_KING;
    board[random() % 64] = BLACK_KING;
    // Squares may repeat, so a later figure can replace an earlier one, even a king; the boards
    // serve as keys, not as legal positions.
    for (int i = 0; i < 6; ++i) board[random() % 64] = figures[random() % 6];
  }
  return boards;
}

const std::vector<TBoard>& Boards() {
  static const std::vector<TBoard> boards = MakeBoards();
  return boards;
}

struct TTable {
  TRegisterCombinedMap map;
  TRecursiveRWSpinLock tableLock;
  TTable() { map.Resize(TABLE_CAPACITY, false); }
};

void Store(TTable& table, const TBoard& board, uint32_t value) {
  TReaderLockGuard read(table.tableLock);
  TRegisterSlotLock slot(table.map, table.map.SlotIndexOf(RegisterHashOf(board.data())));
  slot.Slot().InsertRecord(board.data(), value);
}

bool Probe(TTable& table, const TBoard& board) {
  TReaderLockGuard read(table.tableLock);
  TRegisterSlotLock slot(table.map, table.map.SlotIndexOf(RegisterHashOf(board.data())));
  // The pointer is compared while both locks are held, and just the bool leaves the function.
  return slot.Slot().Find(board.data()) != nullptr;
}

TTable& FilledTable() {
  static TTable& table = [] () -> TTable& {
    auto* filled = new TTable;
    // Stores the even indexes, 524,288 boards, which equals TABLE_CAPACITY.
    for (size_t i = 0; i < BOARD_COUNT; i += 2) Store(*filled, Boards()[i], uint32_t(i));
    return *filled;
  }();
  return table;
}

// Every thread stores its own share of the boards; after the first round the
// stores update records already present.
void BM_RegisterInsert(benchmark::State& state) {
  // Shared by the runs with 1, 8 and 32 threads, so later runs start with the records of earlier
  // ones.
  static TTable* table = new TTable;
  const auto& boards = Boards();
  size_t i = size_t(state.thread_index());
  for (auto _ : state) {
    Store(*table, boards[i], uint32_t(i));
    // With 8 threads, thread 3 visits 3, 11, 19 and so on; 8 divides BOARD_COUNT, so it wraps back
    // to 3 and keeps its share.
    i = (i + size_t(state.threads())) % BOARD_COUNT;
  }
  state.SetItemsProcessed(state.iterations());
}

// Half the probed boards are present.
void BM_RegisterLookup(benchmark::State& state) {
  TTable& table = FilledTable();
  const auto& boards = Boards();
  // 7919 is odd, so with 8 or 32 threads the odd-numbered threads stay on odd, unstored indexes
  // and the others on stored ones.
  size_t i = size_t(state.thread_index()) * 7919;
  size_t found = 0;
  for (auto _ : state) {
    found += Probe(table, boards[i % BOARD_COUNT]);
    i += size_t(state.threads());
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_RegisterInsert)->Threads(1)->Threads(8)->Threads(32)->UseRealTime();
BENCHMARK(BM_RegisterLookup)->Threads(1)->Threads(8)->Threads(32)->UseRealTime();
