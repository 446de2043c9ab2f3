/*
 * Runs a level worker from its start signal to its finished state and releases what its record
 * owns. The body spins until the spawner changes the state, leaves on an abort, and otherwise
 * links the clone to the shared move list and searches. However the search ends, its outcome is in
 * the record before the state says finished.
 */
#include <mutex>
#include <type_traits>

#include "problems/problem.h"
#include "search/level_worker.h"
#include "search/running_threads.h"
#include "search/search_data.h"
#include "search/spin_wait.h"
#include "search/unwind_signal.h"
#include "search/worker_id_pool.h"

namespace {

TChessboard* TopmostAncestor(TChessboard& position) {
  TChessboard* top = &position;
  while (top->m_pParent) top = top->m_pParent;
  return top;
}

}  // namespace

// The thread goes first because its body still uses the board and the clone; the id is released
// last, when nothing searches under it any more.
TLevelWorkerCore::~TLevelWorkerCore() {
  m_pThread.reset();
  if (m_pChessboard) m_pChessboard->DeleteSearchData();
  if (m_pIdPool) m_pIdPool->Release(m_shWorkerId);
}

std::unique_ptr<TThread> StartLevelThread(std::function<void()> body, size_t stackBytes) {
  return TThread::Start(std::move(body), stackBytes);
}

template <class TRecord>
void RunLevelWorkerBody(TRecord& worker, const TLevelWorkerSearch<TRecord>& search) noexcept {
  TThreadCountGuard running(g_nMainThreadsRunning);
  TSpinWait wait;
  int8_t state;
  while ((state = worker.m_nState.load(std::memory_order_acquire)) == LEVEL_WORKER_WAITING) wait.Pause();
  if (state == LEVEL_WORKER_ABORT) return;
  constexpr bool bPlain = std::is_same_v<TRecord, TPlainLevelWorker>;
  worker.m_nState.exchange(bPlain ? LEVEL_WORKER_SEARCHING : LEVEL_WORKER_STARTED);

  TChessboard& slot = *worker.m_pPlySlot;
  TSearchData& data = *slot.m_pSearchData;
  data.m_nRootListMode = 3;
  data.m_pSharedMoveList = worker.m_pSharedMoveList;
  data.m_pRootChessboard = TopmostAncestor(slot);
  int8_t result = 0;
  try {
    result = search(worker);
  } catch (const TUnwindSignal& signal) {
    worker.m_shUnwindTarget = signal.m_shTarget;
    worker.m_nUnwindResult = signal.m_nResult;
    result = 0;
  } catch (...) {
    worker.m_Failure = std::current_exception();
    result = 0;
  }
  // A stop the search claimed in its worker's name is given back when the
  // worker ends; the spawner claims it again for its own thread.
  if (data.m_bWonStop) worker.m_bWonStop = 1;
  slot.GiveBackWonStop();
  worker.m_nPlyValue.exchange(uint16_t(data.m_ashPlyValue[slot.m_nMoves]));
  worker.m_nResult.exchange(result);
  // Written last, so that a spawner reading this state with acquire also sees the non-atomic
  // failure and unwind fields.
  worker.m_nState.exchange(LEVEL_WORKER_FINISHED);
}

// The template is defined only here, so another record type needs its own instantiation to link.
template void RunLevelWorkerBody(TLevelWorker&, const TLevelWorkerSearch<TLevelWorker>&) noexcept;
template void RunLevelWorkerBody(TPlainLevelWorker&, const TLevelWorkerSearch<TPlainLevelWorker>&) noexcept;
