#include "online/tablebase_query.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "board/record/material_counts.h"
#include "board/text/chessboard_id.h"
#include "online/http_connection.h"
#include "online/lichess_cache.h"
#include "online/tablebase_budget.h"
#include "platform/clock.h"
#include "platform/signal_stack.h"
#include "platform/thread.h"
#include "problems/problem.h"

std::atomic<uint64_t> g_nLichessQueriesInFlight{0};
std::atomic<uint64_t> g_nLichessQueriesTimedOut{0};

namespace {

constexpr int MAX_MEN_FOR_QUERY = 7;
constexpr int YIELDS_FOR_A_SLOT = 4097;
constexpr uint32_t SLOT_SLEEP_MS = 50;
constexpr uint64_t SLOT_WAIT_MS = 1500;
constexpr int THREAD_START_TRIES = 100;
// The move number of the key: lookups ignore it, so every query writes the same.
constexpr uint16_t KEY_MOVE_NUMBER = 64;

enum class TSlot : uint8_t { GatedOut, TimedOut, Taken };

bool IsRunStopped(const TChessboard& position) { return position.m_pProblem && position.m_pProblem->m_bStopRequested.load(); }

// A run whose query budget is spent waits for nothing either, nor does a
// stopped one.
bool AllowsQuery(const TChessboard& position) {
  const bool bProblemAsks = position.m_pProblem && position.m_pProblem->m_shLichessLevels > 0;
  return (g_shLichessLevels.load() >= 0 || bProblemAsks) && CountMen(position) <= MAX_MEN_FOR_QUERY &&
         TablebaseQueryTimeLeftMs() != 0 && !IsRunStopped(position);
}

// The gate and the wait that both starters apply: a short wait of yields, then
// sleeps of 50 ms until 1.5 s have passed on the clock; the slot is then
// counted as taken.
TSlot TakeQuerySlot(const TChessboard& position, const TClock& clock) {
  if (!AllowsQuery(position)) return TSlot::GatedOut;
  for (int i = 0; i < YIELDS_FOR_A_SLOT && g_nLichessQueriesInFlight.load() != 0; ++i) YieldThread();
  const uint64_t start = clock.NowMs();
  while (g_nLichessQueriesInFlight.load() != 0) {
    clock.Sleep(SLOT_SLEEP_MS);
    if (IsRunStopped(position)) return TSlot::GatedOut;
    if (clock.NowMs() - start >= SLOT_WAIT_MS) {
      g_nLichessQueriesTimedOut.fetch_add(1);
      return TSlot::TimedOut;
    }
  }
  g_nLichessQueriesInFlight.fetch_add(1);
  return TSlot::Taken;
}

// The root-query threads, joined by the run that started them when it ends,
// else when they are done (at the next start) or at the end of the program.
class TQueryThreads {
 public:
  uint64_t Start(std::function<void()> query) {
    std::lock_guard lock(m_Mutex);
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto abandon = std::make_shared<std::atomic<bool>>(false);
    m_Threads.reserve(m_Threads.size() + 1);  // no allocation may fail once the thread runs
    m_Threads.push_back({std::thread([query = std::move(query), done, abandon] {
                           const TSignalStack signalStack;  // the crash handler runs on it
                           SetThreadTransferAbandonFlag(abandon.get());
                           query();
                           SetThreadTransferAbandonFlag(nullptr);
                           done->store(true);
                         }),
                         done, abandon, ++m_nLastTicket});
    return m_nLastTicket;
  }

  // Outside the lock: a join that waits holds up no other start.
  void Join(uint64_t ticket, bool bAbandon) {
    std::thread thread;
    {
      std::lock_guard lock(m_Mutex);
      const auto entry = std::find_if(m_Threads.begin(), m_Threads.end(),
                                      [ticket](const TEntry& e) { return e.m_nTicket == ticket; });
      if (entry == m_Threads.end()) return;
      if (bAbandon) entry->m_pAbandon->store(true);
      thread = std::move(entry->m_Thread);
      m_Threads.erase(entry);
    }
    thread.join();
  }

  void JoinAll() {
    std::lock_guard lock(m_Mutex);
    for (TEntry& entry : m_Threads) entry.m_Thread.join();
    m_Threads.clear();
  }

 private:
  struct TEntry {
    std::thread m_Thread;
    std::shared_ptr<std::atomic<bool>> m_pDone;
    std::shared_ptr<std::atomic<bool>> m_pAbandon;  // the transfer of this thread alone ends
    uint64_t m_nTicket;
  };

  void JoinFinished() {
    std::erase_if(m_Threads, [](TEntry& entry) {
      if (!entry.m_pDone->load()) return false;
      entry.m_Thread.join();
      return true;
    });
  }

  std::mutex m_Mutex;
  std::vector<TEntry> m_Threads;
  uint64_t m_nLastTicket = 0;
};

TQueryThreads& QueryThreads() {
  static TQueryThreads* threads = new TQueryThreads();  // outlives every caller, as the connection does
  return *threads;
}

// The answer goes to the ".lichess" file of the problem's root position.
std::optional<TChessboardId> NamingRootOf(const TChessboard& position) {
  if (!position.m_pProblem || !position.m_pProblem->m_pStartChessboard) return std::nullopt;
  return TChessboardId(position.m_pProblem->m_pStartChessboard->m_Board);
}

}  // namespace

uint8_t TChessboard::QueryLichessForPosition() const { return QueryLichessForPosition(SystemClock()); }

uint8_t TChessboard::QueryLichessForPosition(const TClock& clock) const {
  switch (TakeQuerySlot(*this, clock)) {
    case TSlot::GatedOut: return TABLEBASE_QUERY_OFF;
    case TSlot::TimedOut: return TABLEBASE_QUERY_REFUSED;
    case TSlot::Taken: break;
  }
  QueryLichessIntoCache(LichessConnection(), LichessKeyOf(*this, KEY_MOVE_NUMBER), NamingRootOf(*this), nullptr);
  return TABLEBASE_QUERY_ASKED;
}

uint8_t TChessboard::StartOnlineTablebaseQueryThread(TTablebaseAnswerCallback callback, const TClock& clock) const {
  uint64_t ticket = 0;
  return ::StartOnlineTablebaseQueryThread(*this, callback, clock, ticket);
}

uint8_t StartOnlineTablebaseQueryThread(const TChessboard& position, TTablebaseAnswerCallback callback,
                                        const TClock& clock, uint64_t& ticket) {
  switch (TakeQuerySlot(position, clock)) {
    case TSlot::GatedOut: return TABLEBASE_QUERY_OFF;
    case TSlot::TimedOut: return TABLEBASE_QUERY_REFUSED;
    case TSlot::Taken: break;
  }
  // The thread may outlive this position and its problem: it gets the key
  // and the root's identifier by value.
  std::string key = LichessKeyOf(position, KEY_MOVE_NUMBER);
  const std::optional<TChessboardId> naming = NamingRootOf(position);
  for (int attempt = 0; attempt < THREAD_START_TRIES; ++attempt) {
    try {
      ticket =
          QueryThreads().Start([callback, key, naming] { QueryLichessIntoCache(LichessConnection(), key, naming, callback); });
      return TABLEBASE_QUERY_STARTED;
    } catch (const std::system_error&) {
      SleepMs(1);
    }
  }
  g_nLichessQueriesInFlight.fetch_sub(1);
  return TABLEBASE_QUERY_REFUSED;
}

void JoinOnlineTablebaseQueryThread(uint64_t ticket, bool bAbandon) { QueryThreads().Join(ticket, bAbandon); }

void EndOnlineTablebaseQueries() {
  AbandonHttpTransfers();
  QueryThreads().JoinAll();
}
