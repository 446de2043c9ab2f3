#pragma once
// A spawning node and scripted level workers for the tests of the level
// spawners: each worker runs the script of its worker id instead of a search.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/threads/level_spawner.h"

// What a scripted worker does on its ply slot; its result is the worker's.
using TWorkerScript = std::function<int8_t(TChessboard& slot)>;

// Writes the ply value and answers the result.
TWorkerScript Returns(int8_t result, int16_t plyValue = 0);

// A node with plies left at slot m_nMoves + 1 of its thread's stack, below a
// root of 15 plies, in a thread with worker id 0 and four pass threads.
class TLevelFixture {
 public:
  explicit TLevelFixture(uint16_t plies = 13);

  TProblem m_Problem;
  TOwnedChessboard m_Root;
  TSearchData& m_Data = *m_Root->m_pSearchData;
  TChessboard& m_Node;

  // The first id of the level spawned from the node.
  int16_t FirstWorkerId() const;

  // Sets the state under the problem's lock.
  void SetSolvingState(uint8_t state, int16_t owner);

  // Scripts by worker id; a worker without one fails.
  std::map<int16_t, TWorkerScript> m_Scripts;
  std::atomic<int> m_nSearches{0};  // scripts begun
  std::atomic<int> m_nRunning{0};   // scripts not yet returned

  // A script that runs until a stop is meant for its worker (for all or in
  // its own name) and answers 0; the owners it saw are kept in order.
  TWorkerScript RunsUntilStopped();
  std::vector<int16_t> StopsSeen();
  // Waits until count scripts have begun.
  void WaitForSearches(int count) const;

  template <class TRecord>
  TLevelHooks<TRecord> Hooks() {
    return {[this](TRecord& worker) { return RunScript(worker); }};
  }

 private:
  int8_t RunScript(TLevelWorkerCore& worker);

  std::mutex m_Mutex;
  std::vector<int16_t> m_StopsSeen;
};

// Counts the calls of the current-line hook while it lives.
class TLineHookCounter {
 public:
  TLineHookCounter();
  ~TLineHookCounter();
  static int Calls();
};
