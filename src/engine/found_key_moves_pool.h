#pragma once
// The records through which the threads of an all-solutions run see the key
// moves already proven (TFoundKeyMoves), so that no thread searches a key
// move again. Four exist; a fifth problem solved at the same time runs
// without one. Taking and giving back a record is lock-free.

#include <atomic>
#include <cstdint>

#include "search/found_key_moves.h"

struct TFoundKeyMovesPool {
  static constexpr int SLOTS = 4;

  TFoundKeyMoves m_aRecords[SLOTS];
  std::atomic<uint8_t> m_abInUse[SLOTS] = {};
  std::atomic<int64_t> m_nInUse{0};

  // An emptied record, or null when all are taken.
  TFoundKeyMoves* Take();
  void GiveBack(TFoundKeyMoves* record);
};

extern TFoundKeyMovesPool g_FoundKeyMovesPool;

// Holds a record of the pool for one pass of a run and gives it back when it
// ends, emptying the problem's pointer to it first.
class TFoundKeyMovesSlot {
 public:
  explicit TFoundKeyMovesSlot(TFoundKeyMovesPool& pool = g_FoundKeyMovesPool) : m_Pool(pool) {}
  ~TFoundKeyMovesSlot();
  TFoundKeyMovesSlot(const TFoundKeyMovesSlot&) = delete;
  TFoundKeyMovesSlot& operator=(const TFoundKeyMovesSlot&) = delete;

  // Stores a record, or null when none is free, in the problem's pointer;
  // true when a record was stored.
  bool Acquire(TFoundKeyMoves** problemSlot);

 private:
  TFoundKeyMovesPool& m_Pool;
  TFoundKeyMoves* m_pRecord = nullptr;
  TFoundKeyMoves** m_ppProblemSlot = nullptr;
};
