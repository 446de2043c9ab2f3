#include "online/tablebase_query.h"

#include <system_error>
#include <thread>

#include "app/settings.h"
#include "board/material.h"
#include "board/position_text.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "problems/problem.h"

std::atomic<uint64_t> g_nLichessQueriesInFlight{0};
std::atomic<uint64_t> g_nLichessQueriesTimedOut{0};

namespace {

constexpr int YIELDS_FOR_A_SLOT = 4096;
constexpr uint32_t SLOT_SLEEP_MS = 50;
constexpr uint64_t SLOT_WAIT_MS = 1500;
constexpr int THREAD_START_TRIES = 100;
constexpr int MAX_FIGURES = 5;

// Waits for the query in flight to end; false after 1.5 s.
bool WaitForFreeSlot() {
  for (int i = 0; i < YIELDS_FOR_A_SLOT && g_nLichessQueriesInFlight.load() != 0; ++i) YieldThread();
  const uint64_t start = GetTickCountMs();
  while (g_nLichessQueriesInFlight.load() != 0) {
    if (GetTickCountMs() - start >= SLOT_WAIT_MS) return false;
    SleepMs(SLOT_SLEEP_MS);
  }
  return true;
}

}  // namespace

uint8_t TChessboard::StartOnlineTablebaseQueryThread(TTablebaseAnswerCallback callback) const {
  const bool problemAsks = m_pProblem && m_pProblem->m_shLichessLevels > 0;
  if ((g_shLichessLevels.load() < 0 && !problemAsks) || CountMenBesidesKings(*this) > MAX_FIGURES)
    return TABLEBASE_QUERY_OFF;
  if (!WaitForFreeSlot()) {
    g_nLichessQueriesTimedOut.fetch_add(1);
    return TABLEBASE_QUERY_REFUSED;
  }
  g_nLichessQueriesInFlight.fetch_add(1);
  char fen[FEN_BUFFER_SIZE];
  GetFENToBuffer(fen, false);
  // The query thread may outlive this ply slot: it gets a copy of the squares.
  TChessboard position;
  position = *this;
  position.m_pParent = nullptr;
  position.m_pSearchData = nullptr;
  const TChessboard* root = m_pProblem ? m_pProblem->m_pStartChessboard : nullptr;
  for (int attempt = 0; attempt < THREAD_START_TRIES; ++attempt) {
    try {
      std::thread(QueryLichessIntoCache, callback, root, position, std::string(fen)).detach();
      return TABLEBASE_QUERY_STARTED;
    } catch (const std::system_error&) {
      SleepMs(1);
    }
  }
  g_nLichessQueriesInFlight.fetch_sub(1);
  return TABLEBASE_QUERY_REFUSED;
}
