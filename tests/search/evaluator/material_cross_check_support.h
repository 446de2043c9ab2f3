#pragma once
// The cross-check of the evaluator's material rules against an exhaustive
// search: random positions of each material class the rules judge, and for
// every "no mate" (and every "doubtful") the rules give with no special
// heuristic, the search of every move with the same plies left.

#include <cstdint>
#include <string>
#include <vector>

struct TMaterialCrossCheck {
  int nPositions = 0;       // positions evaluated
  int nNoMate = 0;          // answered "no mate" by the tail, then searched
  int nDoubtful = 0;        // answered "doubtful" by the tail, then searched
  std::vector<std::string> noMateButMate;    // "no mate" answers the search refutes
  std::vector<std::string> doubtfulButMate;  // "doubtful" answers the search refutes
};

// perClass positions of each material class, with plies left drawn from
// plies (odd), all from the seed.
TMaterialCrossCheck CrossCheckMaterialRules(uint32_t seed, int perClass, const std::vector<int>& plies);
