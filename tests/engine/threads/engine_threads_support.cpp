/*
 * Stands in for the window so that engine code runs in tests without a user. The host answers a
 * message box at once with its default and records the text under a lock, as engine threads may
 * report while a test reads. The fixture installs this host and a manual clock, and then one
 * problem is put into the globals that the engine works on.
 */
#include "engine/threads/engine_threads_support.h"

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_threads.h"
#include "support/positions.h"

TMessageAnswer TWindowHost::MessageBox(const std::string& caption, const std::string& text, TMessageButtons,
                                       TMessageAnswer defaultAnswer) {
  std::lock_guard lock(m_Mutex);
  m_vMessages.push_back(caption + ": " + text);
  return defaultAnswer;
}

void TWindowHost::Inform(const std::string& caption, const std::string& text) {
  std::lock_guard lock(m_Mutex);
  m_vMessages.push_back(caption + ": " + text);
}

void TWindowHost::StartSolvingLater(bool, uint8_t) {
  std::lock_guard lock(m_Mutex);
  ++m_nStartRequests;
}

// Returns a copy, so the caller can walk through it unlocked while threads add more.
std::vector<std::string> TWindowHost::Messages() {
  std::lock_guard lock(m_Mutex);
  return m_vMessages;
}

int TWindowHost::StartRequests() {
  std::lock_guard lock(m_Mutex);
  return m_nStartRequests;
}

void EngineThreadTest::SetUp() {
  SetStatusText("");  // what an earlier run left there is no text of this test's
  m_pPreviousHost = SetCurrentHost(&m_Host);
  SetEngineThreadClock(&m_Clock);
  m_nLichessLevels = g_shLichessLevels.exchange(-1);
}

void EngineThreadTest::TearDown() {
  // Joining comes first: a thread still running could use the pointers, clock and host taken away
  // below.
  g_EngineThreads.JoinAll();
  ClearRunningProblems();
  setProblemsBeingStoppedIds.clear();
  g_pCurrentProblem = nullptr;
  g_pCurrentChessboard = nullptr;
  g_pSolvingProblem = nullptr;
  g_bShowWholeSolution = 0;
  g_bRegressionTestsPending = 0;
  g_bPromptHeuristicsBeforeStart = 0;
  SetStatusText("");
  SetEngineThreadClock(nullptr);
  SetCurrentHost(m_pPreviousHost);
  g_shLichessLevels = m_nLichessLevels;
}

// A second call destroys the previous problem, so no thread may still be solving it and earlier
// references become invalid.
TProblem& EngineThreadTest::ShowProblem(const std::string& fen, int moves, uint8_t mode) {
  m_pProblem = MakeFenProblem(fen, moves, mode);
  m_pProblem->m_nThreadsOption = 1;
  g_pCurrentProblem = m_pProblem.get();
  g_pCurrentChessboard = m_pProblem->GetStartChessboard();
  g_pSolvingProblem = m_pProblem.get();
  return *m_pProblem;
}

void EngineThreadTest::PlayOnBoard(const std::vector<std::string>& moves) {
  for (const std::string& text : moves) {
    TChessboard* shown = g_pCurrentChessboard.load();
    TChessboard& next = shown->CopyToNextPly();
    TMove move = MakeMove(text.c_str());
    // An odd ply count means White is to move.
    const bool bPlayed = shown->m_nMoves % 2 ? next.MakeWhiteMove_Ctl(move) != 0 : next.MakeBlackMove_Ctl(move, false);
    ASSERT_TRUE(bPlayed) << text;
    // A refused move returns at the assertion above, leaving both pointers on the last position
    // reached.
    m_pProblem->m_pCurrentChessboard = &next;
    g_pCurrentChessboard = &next;
  }
}

void EngineThreadTest::StopAsTheUserDoes(TProblem& problem) {
  problem.m_bStopRequested = 1;
  problem.StopAllSolving();
}
