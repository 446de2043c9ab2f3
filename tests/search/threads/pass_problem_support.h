#pragma once
// A problem solved by the pass driver: its start position is read from FEN
// and built for a given number of pass threads.

#include <cstdint>
#include <set>
#include <string>

#include "problems/problem.h"
#include "search/threads/pass_driver.h"

class TPassProblem {
 public:
  // plies at the root (2n - 1 for a mate in n); threads: 1 or more.
  TPassProblem(const std::string& fen, uint16_t plies, int threads);
  TPassProblem(const TPassProblem&) = delete;
  TPassProblem& operator=(const TPassProblem&) = delete;

  TProblem& Problem() { return m_Problem; }
  TMultithreadedRootChessboard& Root() { return *m_Problem.GetMultithreadedRoot(); }

  // Runs the driver without thread request; keys in keyMoves.
  int8_t Run(TMoveList& keyMoves, const TPassDriverOptions& options = {}, std::atomic<uint8_t>* pbTimedOut = nullptr);
  // Every key of the problem, by the driver in the all-solutions mode
  // ("e2e4", "e7e8q"). Throws when the driver answers other than 0 or 1.
  std::set<std::string> SolveAllKeys();

 private:
  TProblem m_Problem;
};

// The keys of the problem with threads pass threads, multithreading levels
// and scheduler levels.
std::set<std::string> SolveKeysWithThreads(const std::string& fen, int moves, int threads, int levels = 1,
                                           int schedulerLevels = 0);
