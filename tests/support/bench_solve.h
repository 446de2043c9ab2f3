#pragma once
// One solve as the speed benchmarks measure it: a single thread, the final
// pass alone without special heuristics, on an emptied register (as a run
// with ClearRegisterOnStartSolving does), every key wanted.

#include <cstddef>
#include <cstdint>
#include <string>

// Solves White's mate in `moves` from the FEN text; returns the positions the
// engine counts as searched (white nodes with at most 3 plies left) and
// writes the number of keys found.
uint64_t SolveForBenchmark(const std::string& fen, int moves, size_t& keys);
