#pragma once
// Helpers of the tests of the probes, shortcut searches and the solving
// driver.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "search/search_problem_support.h"

// A search problem, or null when the FEN is refused or Black, not to move,
// stands in check.
std::unique_ptr<TSearchProblem> TryMakeSearchProblem(const std::string& fen, uint16_t plies);

// A FEN of a random position with both kings, a few white figures and at
// most two black ones (pawns off the first and last ranks), White to move,
// no castling; it may still be illegal.
std::string RandomMiniatureFEN(uint32_t seed);

// Solves the problem's root with the one-thread driver, special-heuristics
// word 0, every key wanted, and returns the keys ("e2e4", "e7e8q").
// bFinalPassOnly: the register emptied at the start and only the final pass
// run; otherwise the quick pass, the pass of the special heuristics (none)
// and the final pass (the early passes asked for by EarlyPassesForEveryKey,
// the quick pass also on an empty register by KnownResultsOnEmptyRegister),
// on the register as it stands. bWithLog runs the driver
// with the search log.
std::set<std::string> SolveKeys(TSearchProblem& problem, bool bFinalPassOnly, bool bWithLog = false);

std::set<std::string> AsSet(const std::vector<std::string>& texts);

// Every member of the two position records is equal (padding bytes aside).
bool AreSameRecords(const TChessboard& a, const TChessboard& b);
