#pragma once
// Keys of a problem found with plain levels at work: a root loop over the
// first moves and Black's replies whose white nodes, one full move below the
// root, hand all their legal moves to a plain level of real white-node
// workers.

#include <cstdint>
#include <set>
#include <string>

#include "search/search_problem_support.h"

// The problem must be a mate in 2 or more, searched in the final pass.
std::set<std::string> KeysWithLevelsAfterFirstReplies(TSearchProblem& problem, uint8_t workers);
