// The scopes in which a run's threads help its nodes.

#include "search/threads/helping/run_helpers.h"

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/threads/helping/helped_nodes.h"
#include "search/threads/pass_driver.h"
#include "search/threads/worker_ids.h"

bool IsHelpingRun(const TProblem& problem, int threads) {
  return threads >= 2 && g_bHelpRunningFirstMoves.load(std::memory_order_relaxed) && !problem.m_bAuxMateSearch &&
         !problem.m_bBruteForceRun && !problem.m_bLookForBestDefences;
}

THelpScope::THelpScope(TMultithreadedRootChessboard& root, int threads) : m_Root(root) {
  if (!IsHelpingRun(*root.m_pProblem, threads)) return;
  root.m_HelpedNodes.Open();
  root.m_pSearchData->m_pHelpedNodes = &root.m_HelpedNodes;
  m_bOpen = true;
}

THelpScope::~THelpScope() {
  if (!m_bOpen) return;
  m_Root.m_pSearchData->m_pHelpedNodes = nullptr;
  m_Root.m_HelpedNodes.Close();
}

TPreparationHelpers::TPreparationHelpers(TMultithreadedRootChessboard& root, int threads)
    : m_Nodes(root.m_HelpedNodes),
      m_Problem(*root.m_pProblem),
      m_nStackBytes(SearchThreadStackBytes(root.m_nRootMoves)),
      m_Scope(root, threads) {
  if (!m_Scope.IsOpen()) return;
  const uint64_t seen = m_Nodes.Changes();
  // Without a starter the preparation runs alone, as with one thread.
  m_pStarter = TThread::Start([this, threads, seen] { StartHelpers(threads, seen); });
  if (m_pStarter) m_Nodes.PutHelpersOnCall();
}

TPreparationHelpers::~TPreparationHelpers() {
  m_bDone = true;
  m_Nodes.WakeIdle();
  m_pStarter.reset();
  m_vHelpers.clear();
}

void TPreparationHelpers::StartHelpers(int threads, uint64_t seen) {
  if (!m_Nodes.WaitForCall(seen)) return;
  // The driver's thread searches as the first pass thread; the helpers take
  // the ids of the others, which start only after them.
  for (int id = 1; id < threads && !m_bDone; ++id) {
    std::unique_ptr<TThread> thread = TThread::Start([this, id] { Help(int16_t(id)); }, m_nStackBytes);
    // Fewer helpers help less; the preparation is the same.
    if (!thread) return;
    m_vHelpers.push_back(std::move(thread));
  }
}

void TPreparationHelpers::Help(int16_t workerId) {
  // A stop in the helper's name is one a live thread will lift.
  TLiveWorkerEntry live(m_Problem.m_LiveWorkerIds, workerId);
  TNodeHelper helper(m_Nodes, workerId);
  const TNodeHelper::TThreadScope scope(&helper);
  for (;;) {
    // Read before the look at the end: the end's wake after it is not missed.
    const uint64_t seen = helper.Changes();
    if (m_bDone) return;
    helper.HelpWhileIdle(seen, IDLE_HELPER_WAIT_MS);
  }
}
