#pragma once
// Who helps the nodes of a run: the pass threads with no first move
// left, from their start to their end, and before them, while the driver
// orders the first moves on its own, threads that do nothing but help the
// preparation's deep sub-searches and take the moves of its own tests.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/thread.h"

class THelpedNodes;
class TMultithreadedRootChessboard;
class TProblem;

// Whether a run of that many threads on the problem helps its nodes:
// several threads, the helping on, and the problem's own run.
bool IsHelpingRun(const TProblem& problem, int threads);

// The root's helped nodes are open, and named by its search data, for the
// scope's length: no node is open outside.
class THelpScope {
 public:
  THelpScope(TMultithreadedRootChessboard& root, int threads);
  ~THelpScope();
  THelpScope(const THelpScope&) = delete;
  THelpScope& operator=(const THelpScope&) = delete;

  bool IsOpen() const { return m_bOpen; }

 private:
  TMultithreadedRootChessboard& m_Root;
  bool m_bOpen = false;
};

// While the pass driver orders the first moves, the threads its pass
// threads will be: each waits for a node of the preparation to help and
// helps it, until the scope ends. A helper searches as the node's own
// thread would, so the order and the keys of the preparation are the ones
// a single thread finds. The helpers are on call: a thread of their own
// starts them when the first node they could help asks, or when the first
// moves' sub-searches begin (preparation_shares.h), so that the preparation
// never waits for their start.
class TPreparationHelpers {
 public:
  TPreparationHelpers(TMultithreadedRootChessboard& root, int threads);
  ~TPreparationHelpers();
  TPreparationHelpers(const TPreparationHelpers&) = delete;
  TPreparationHelpers& operator=(const TPreparationHelpers&) = delete;

 private:
  void StartHelpers(int threads, uint64_t seen);
  void Help(int16_t workerId);

  // What the helpers' threads need of the root, taken on the driver's
  // thread: the preparation changes the root in place while they start.
  THelpedNodes& m_Nodes;
  TProblem& m_Problem;
  const size_t m_nStackBytes;
  THelpScope m_Scope;
  std::atomic<bool> m_bDone{false};
  std::unique_ptr<TThread> m_pStarter;
  std::vector<std::unique_ptr<TThread>> m_vHelpers;  // the starter's until it has been joined
};
