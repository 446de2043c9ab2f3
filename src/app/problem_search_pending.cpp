// Not yet built: the search over problem files by heuristics; neutral behaviour: no such search runs.
#include "app/problem_search.h"

std::atomic<uint8_t> g_bSmallTempRegister{0};
