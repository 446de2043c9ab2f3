/*
 * Builds a spawning node by hand and replaces the workers' search with scripts looked up by worker
 * id. A test fills m_Scripts before it runs a level, whose hook then calls RunScript in each
 * worker's thread. Scripts and test meet through the atomic counters, the problem's solving state
 * and the mutex-guarded list of stops.
 */
#include "search/threads/level_spawner_support.h"

#include <stdexcept>

#include "platform/thread.h"
#include "search/current_line.h"
#include "search/nodes/node_control.h"

namespace {

constexpr uint16_t ROOT_PLIES = 15;
std::atomic<int> g_nLineHookCalls{0};

void CountLineHookCall(TChessboard*, const char*, const TChessboard*) { ++g_nLineHookCalls; }

}  // namespace

TWorkerScript Returns(int8_t result, int16_t plyValue) {
  return [=](TChessboard& slot) {
    slot.m_pSearchData->m_ashPlyValue[slot.m_nMoves] = plyValue;
    return result;
  };
}

TLevelFixture::TLevelFixture(uint16_t plies) : m_Node(m_Data.m_pPlyStack[plies + 1]) {
  m_Root->m_pProblem = &m_Problem;
  m_Root->m_nRootMoves = m_Root->m_nMoves = ROOT_PLIES;
  m_Problem.m_nMultithreadingLevels = 2;
  m_Data.m_nRootWorkers = 4;
  // The copy overwrites the whole node, so its own plies and parent are set after it.
  m_Node = *m_Root;
  m_Node.m_nMoves = plies;
  m_Node.m_pParent = m_Root.get();
}

int16_t TLevelFixture::FirstWorkerId() const { return int16_t(m_Node.GetNextLevelFirstWorkerId(-1)); }

void TLevelFixture::SetSolvingState(uint8_t state, int16_t owner) {
  std::lock_guard lock(m_Problem.m_spinSolvingState);
  m_Problem.StoreSolvingStateLocked(state, owner);
}

TWorkerScript TLevelFixture::RunsUntilStopped() {
  return [this](TChessboard& slot) {
    const int16_t id = slot.m_pSearchData->m_shWorkerId;
    TSpinWait wait;
    for (;;) {
      const TSolvingState state = m_Problem.GetSolvingState();
      // A pause, or a stop in another worker's name, keeps the script spinning.
      if (state.m_nState == SOLVING_STOP && (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == id)) {
        std::lock_guard lock(m_Mutex);
        m_StopsSeen.push_back(state.m_shOwner);
        return int8_t(0);
      }
      wait.Pause();
    }
  };
}

std::vector<int16_t> TLevelFixture::StopsSeen() {
  std::lock_guard lock(m_Mutex);
  return m_StopsSeen;
}

void TLevelFixture::WaitForSearches(int count) const {
  TSpinWait wait;
  while (m_nSearches.load() < count) wait.Pause();
}

int8_t TLevelFixture::RunScript(TLevelWorkerCore& worker) {
  ++m_nSearches;
  ++m_nRunning;
  // The destructor lowers the count even when the script throws, so m_nRunning returns to 0 after
  // a failed worker too.
  struct TDone {
    std::atomic<int>& m_nRunning;
    ~TDone() { --m_nRunning; }
  } done{m_nRunning};
  const auto script = m_Scripts.find(worker.m_shWorkerId);
  // Thrown in the worker, so a missing script cannot pass for a result of 0.
  if (script == m_Scripts.end()) throw std::logic_error("no script for the worker");
  return script->second(*worker.m_pPlySlot);
}

TLineHookCounter::TLineHookCounter() {
  // The count is shared by the whole process, so each new counter starts it again from 0.
  g_nLineHookCalls = 0;
  SetCurrentLineCallback(CountLineHookCall);
}

TLineHookCounter::~TLineHookCounter() { SetCurrentLineCallback(nullptr); }

int TLineHookCounter::Calls() { return g_nLineHookCalls.load(); }
