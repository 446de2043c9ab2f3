#pragma once
// The heuristics prompt of a solve: the engine thread that prepares the root
// moves asks the user to review the special heuristics before the search
// starts. One prompt is open at a time; a second caller waits. Heuristics
// confirmed with OK in a solve are applied to the later prompts of the same
// solve without asking again. The time a prompt is open does not count as
// solving time.

#include <functional>
#include <mutex>

#include "problems/solving/heuristics_snapshot.h"

class TClock;
class TProblem;

class THeuristicsPrompt {
 public:
  // Shows the heuristics dialog for the root position: 1 goes on, any other
  // value stops the problem.
  using TShowDialog = std::function<int(TProblem& problem, TChessboard& root)>;

  // A new solve starts: nothing confirmed in it yet.
  void BeginSolve();
  int Prompt(TProblem& problem, TChessboard& root, const TShowDialog& show, const TClock& clock);

 private:
  std::mutex m_OnePrompt;  // held for the whole prompt
  bool m_bConfirmedInSolve = false;
  TProblemHeuristicsSnapshot m_ConfirmedInSolve;
  TProblemHeuristicsSnapshot m_LastConfirmed;  // kept for the rest of the run
};

// The prompt of the program.
THeuristicsPrompt& ProgramHeuristicsPrompt();
