#pragma once
// The engine threads of the window driven by a recording host in place of
// the window: a problem from a FEN made the shown one, the threads' pauses
// on a manual clock, and everything the threads tell the window recorded.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/host.h"
#include "engine/solving_support.h"
#include "platform/clock.h"
#include "problems/problem.h"

class TWindowHost : public TEngineHost {
 public:
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons,
                            TMessageAnswer defaultAnswer) override;
  void Inform(const std::string& caption, const std::string& text) override;
  void StartSolvingLater(bool bAllSolutions, uint8_t bruteForce) override;
  int PromptHeuristics(TProblem&, TChessboard&) override { return m_nPromptAnswer; }
  // The clock starts as the search begins: a test acts there (a user's stop).
  void StartSolvingClock(int32_t problemId) override {
    if (m_fnOnClockStart) m_fnOnClockStart(problemId);
  }
  // The clock stops as the search has ended, before its result is shown: a
  // stop given there comes as late as a stop can.
  void StopSolvingClock(int32_t problemId) override {
    if (m_fnOnClockStop) m_fnOnClockStop(problemId);
  }
  // The search's root is set up, and the run has set its line hook: a test
  // sets its own there.
  void OnRootPositionChanged(TProblem& problem) override {
    if (m_fnOnRootPositionChanged) m_fnOnRootPositionChanged(problem);
  }

  // Message boxes and informations, "caption: text".
  std::vector<std::string> Messages();
  int StartRequests();

  int m_nPromptAnswer = 1;
  std::function<void(int32_t problemId)> m_fnOnClockStart;
  std::function<void(int32_t problemId)> m_fnOnClockStop;
  std::function<void(TProblem& problem)> m_fnOnRootPositionChanged;

 private:
  std::mutex m_Mutex;
  std::vector<std::string> m_vMessages;
  int m_nStartRequests = 0;
};

// A problem shown on the window's board at its start position, solved in one
// thread. Tests run in a working folder of their own.
class EngineThreadTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the problem the current one, shown at its start position.
  TProblem& ShowProblem(const std::string& fen, int moves, uint8_t mode = SOLVE_SINGLE_SOLUTION);
  // Plays the moves from the shown position on the board, as the user does.
  void PlayOnBoard(const std::vector<std::string>& moves);
  // What the window's stop command leaves in the problem.
  static void StopAsTheUserDoes(TProblem& problem);

  TTempWorkingDirectory m_Directory;
  TWindowHost m_Host;
  TEngineHost* m_pPreviousHost = nullptr;
  TManualClock m_Clock;
  std::unique_ptr<TProblem> m_pProblem;
  int16_t m_nLichessLevels = 0;
};
