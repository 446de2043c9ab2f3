// The root preparation's costliest test spread over threads: whether some
// black officer escapes White's short mate search. Before the pass threads
// start, the preparation runs on one thread; on a problem whose officers
// have several moves each costing tens of milliseconds, that test alone kept
// every other core idle for most of a run. Here each move is tested on one
// of the threads the preparation may use, each thread on a copy of the
// position with search data of its own, over the shared register. The
// answer is the one thread's: the test of each move is exact, and the first
// escape found gives the other tests up, whose searches store nothing from
// then on. Where the preparation has helpers, they take the moves instead
// and share each move's shortcut search too (helping/preparation_shares.h),
// and no thread is started for the test.

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "platform/thread.h"
#include "search/threads/helping/preparation_shares.h"
#include "search/threads/worker_ids.h"

namespace {

class TSpreadEscapeTest {
 public:
  TSpreadEscapeTest(const TChessboard& position, const std::vector<TMove>& moves)
      : m_Position(position), m_Moves(moves) {}

  // Nothing when no thread could be started: the caller then tests alone.
  std::optional<bool> Run(int threads) {
    std::vector<std::unique_ptr<TThread>> started;
    const size_t wanted = std::min(size_t(threads), m_Moves.size());
    for (size_t i = 0; i < wanted; ++i) {
      std::unique_ptr<TThread> thread =
          TThread::Start([this] { Work(); }, SearchThreadStackBytes(m_Position.m_nRootMoves));
      if (!thread) break;
      started.push_back(std::move(thread));
    }
    if (started.empty()) return std::nullopt;
    // The copies read the position and its line: this thread leaves both
    // alone until every thread has ended.
    started.clear();
    if (m_Failure) std::rethrow_exception(m_Failure);
    return m_bEscape.load();
  }

 private:
  void Work() {
    try {
      const TOwnedChessboard copy(m_Position, *m_Position.m_pSearchData);
      TSearchData& data = *copy->m_pSearchData;
      data.m_nPreparationThreads = 0;
      data.m_pShortMatesAbandoned = &m_bEscape;
      for (size_t i = m_nNext++; i < m_Moves.size() && !m_bEscape.load(); i = m_nNext++)
        if (copy->IsBlackMoveEscapingShortMate(m_Moves[i])) m_bEscape = true;
    } catch (...) {
      std::lock_guard lock(m_FailureMutex);
      if (!m_Failure) m_Failure = std::current_exception();
      // The run fails with it: the others end too.
      m_bEscape = true;
    }
  }

  const TChessboard& m_Position;
  const std::vector<TMove>& m_Moves;
  std::atomic<size_t> m_nNext{0};
  std::atomic<bool> m_bEscape{false};
  std::mutex m_FailureMutex;
  std::exception_ptr m_Failure;
};

}  // namespace

bool TChessboard::HasBlackOfficerEscapingQuickMateOnThreads() {
  const int threads = m_pSearchData->m_nPreparationThreads;
  if (threads >= 2 && (m_nMoves & 1)) return PlayWhitePassOnNextPly().HasBlackOfficerEscapingQuickMateOnThreads();
  // Out of a pass in check the checker decides at once; a single move has
  // nothing to spread.
  if (threads >= 2 && GetCheckerBeforePass() == CHECKER_NONE) {
    const std::vector<TMove> moves = ListLegalBlackOfficerMoves();
    if (moves.size() >= 2) {
      if (const std::optional<bool> escape = TestOfficerEscapesShared(*this, moves)) return *escape;
      if (const std::optional<bool> escape = TSpreadEscapeTest(*this, moves).Run(threads)) return *escape;
    }
  }
  return HasBlackOfficerEscapingQuickMate() != 0;
}
