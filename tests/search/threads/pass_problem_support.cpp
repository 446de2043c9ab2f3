/*
 * Sets up a problem from a FEN and a length in plies, runs the pass driver on its root board and
 * returns the keys as move texts, so that a test can compare runs with different thread counts.
 */
#include "search/threads/pass_problem_support.h"

#include <algorithm>
#include <stdexcept>

#include "board/record/search_data.h"
#include "support/positions.h"

TPassProblem::TPassProblem(const std::string& fen, uint16_t plies, int threads) {
  m_Problem.m_nPlies = plies;
  // The problem builds a multithreaded start position for two threads and
  // more; the driver also runs it with one.
  m_Problem.SetThreadCount(std::max(threads, 2));
  TMultithreadedRootChessboard& root = Root();
  root.SetThreadCount(threads);
  bool castlingDiffers = false, enPassantGiven = false;
  if (!root.SetFromFEN(fen, castlingDiffers, enPassantGiven)) throw std::invalid_argument(fen);
  root.m_pProblem = &m_Problem;
  root.m_nMoves = root.m_nRootMoves = plies;
  m_Problem.m_nMultithreadingLevels = 1;
  m_Problem.m_nSchedulerLevels = 0;
  m_Problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED;
}

// Two threads may prove the same first move, so the list must refuse duplicates for a key to
// appear once.
int8_t TPassProblem::Run(TMoveList& keyMoves, const TPassDriverOptions& options, std::atomic<uint8_t>* pbTimedOut) {
  keyMoves.m_bRefuseDuplicates = true;
  return RunPassDriver<0, 1>(Root(), Root().m_nRootMoves, keyMoves, false, pbTimedOut, options);
}

// Overwrites the solve mode for good, so a test that wants a single-solution run on the same
// problem must set that mode after this call.
std::set<std::string> TPassProblem::SolveAllKeys() {
  m_Problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED;
  TMoveList keys;
  const int8_t result = Run(keys);
  if (result != 0 && result != 1) throw std::runtime_error("the driver answered " + std::to_string(result));
  // A set makes the result independent of the order in which threads find the keys.
  std::set<std::string> texts;
  for (const TMove& key : keys) texts.insert(MoveText(key));
  return texts;
}

std::set<std::string> SolveKeysWithThreads(const std::string& fen, int moves, int threads, int levels,
                                           int schedulerLevels) {
  // White makes both the first and the last move, so a mate in 3 takes 2 * 3 - 1 = 5 plies.
  TPassProblem problem(fen, uint16_t(2 * moves - 1), threads);
  // Replaces the constructor's levels of 1 and 0, which must happen before the solve starts.
  problem.Problem().m_nMultithreadingLevels = uint8_t(levels);
  problem.Problem().m_nSchedulerLevels = uint8_t(schedulerLevels);
  problem.Problem().m_bCustomScheduler = 0;
  return problem.SolveAllKeys();
}
