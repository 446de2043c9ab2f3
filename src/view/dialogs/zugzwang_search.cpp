/*
 * Runs KeepZugzwangMoves on a worker thread, or on the caller's when no thread starts, and
 * publishes the outcome through m_bDone; Cancel stops the work and puts the problem's solving
 * state back.
 */
#include "view/dialogs/zugzwang_search.h"

#include <mutex>
#include <utility>

#include "board/chessboard.h"
#include "platform/thread.h"
#include "search/threads/worker_ids.h"
#include "view/dialogs/heuristics_consistency.h"

namespace {
// The searches go 11 plies deep from the position after the move.
constexpr uint32_t ZUGZWANG_SEARCH_PLIES = 13;
}  // namespace

TZugzwangSearch::TZugzwangSearch(TChessboard& position, std::string text)
    : m_Position(position), m_sText(std::move(text)), m_StateBefore(position.m_pProblem->GetSolvingState()) {
  m_pThread = TThread::Start(
      [this] {
        m_bSucceeded = KeepZugzwangMoves(m_Position, m_sText);
        // The release store pairs with the acquire in IsDone, so whoever sees true also sees
        // m_bSucceeded.
        m_bDone.store(true, std::memory_order_release);
      },
      SearchThreadStackBytes(ZUGZWANG_SEARCH_PLIES));
  // A refused thread searches on the caller's.
  if (!m_pThread) {
    m_bSucceeded = KeepZugzwangMoves(m_Position, m_sText);
    m_bDone = true;
  }
}

TZugzwangSearch::~TZugzwangSearch() {
  if (!IsDone()) Cancel();
}

void TZugzwangSearch::Cancel() {
  TProblem& problem = *m_Position.m_pProblem;
  if (!IsDone()) problem.StopAllSolving();
  // The join has to come before the state and the map are reset, as the thread may still change
  // them until then.
  m_pThread.reset();  // joins
  {
    std::lock_guard lock(problem.m_spinSolvingState);
    problem.StoreSolvingStateLocked(m_StateBefore.m_nState, m_StateBefore.m_shOwner);
  }
  if (problem.m_pZugzwangMap) problem.m_pZugzwangMap->clear();
  m_bSucceeded = false;
  m_bDone = true;
}
