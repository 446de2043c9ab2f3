#pragma once
// What the speed benchmarks share: one solve as they measure it (a single
// thread, the final pass alone without special heuristics, on an emptied
// register as a run with ClearRegisterOnStartSolving does, every key wanted),
// a solve by the pass driver with the heuristics it chooses, and the nodes of one played line per public directmate.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "problems/problem.h"

// Solves White's mate in `moves` from the FEN text; returns the positions the
// engine counts as searched (white nodes with at most 3 plies left) and
// writes the number of keys found.
uint64_t SolveForBenchmark(const std::string& fen, int moves, size_t& keys);

// Solves White's mate in `moves` from the FEN text as a run of the program
// does: the pass driver on a fresh problem, all solutions, the root
// preparation choosing the special heuristics for the quick pass, the pass of
// the special heuristics and the final pass, on `threads` pass threads
// without thread request. Returns the number of keys found.
size_t SolveByPassDriver(const std::string& fen, int moves, int threads);

// The same run with multithreading levels, and what it searched.
struct TDriverRunSetting {
  int nThreads = 1;
  int nLevels = 1;           // multithreading levels
  int nSchedulerLevels = 0;  // levels whose nodes the scheduler may slice
};
struct TDriverRunResult {
  size_t nKeys = 0;
  uint64_t nPositions = 0;  // as the engine counts them (white nodes with at most 3 plies left)
};
TDriverRunResult RunPassDriverForBenchmark(const std::string& fen, int moves, const TDriverRunSetting& setting);

// A directmate in `moves` from the FEN as the solving driver takes a problem,
// asked in the mode given (SOLVE_SINGLE_SOLUTION or SOLVE_ALL_SOLUTIONS), its
// start position built for one thread before the position is read (a run
// with another thread count rebuilds it). Throws std::invalid_argument for
// a FEN that cannot be read.
std::unique_ptr<TProblem> MakeFenProblem(const std::string& fen, int moves, uint8_t mode = SOLVE_SINGLE_SOLUTION);

// The whole job of a problem as the program does it: the solving driver on a
// fresh problem, in the mode asked (every key, or the problem's own
// first-key mode), with the threads and levels given (the driver's
// one-thread search for one thread), with the settings a user who has set
// nothing gets (or with ClearRegisterOnStartSolving on, as asked). The result
// line the console run writes is dropped.
struct TJobSetting {
  int nThreads = 1;
  int nLevels = 1;
  bool bEveryKey = true;
  bool bClearRegisterOnStart = false;
};
TDriverRunResult SolveWholeJobForBenchmark(const std::string& fen, int moves, const TJobSetting& setting);

// The CPU time of the whole process so far (every thread, user and system).
double ProcessCpuSeconds();

// The White-to-move nodes of one line below each public directmate, played to
// the stipulated depth by the move makers of the search into the ply stack of
// its start (kept in starts, which owns the nodes), a check preferred wherever
// White has one (the lines the mate search follows deepest).
struct TLineNodeOptions {
  bool bWithStart = true;     // the start position itself
  uint16_t nMinPliesLeft = 1;  // nodes with fewer plies left are left out
};
std::vector<TChessboard*> WhiteNodesOfPublicLines(std::vector<TOwnedChessboard>& starts, TLineNodeOptions options);
