#pragma once
// The argument sets of the forced-mate root search, listed once: X is called
// with (FFMLevel, VerifyHeuristics, bLogMoves, depth) for every combination
// the root dispatchers reach: levels 0 to 6 with the depths 9 and 0x7fff,
// levels 7 to 9 with 11 and 0x7fff, the three VerifyHeuristics modes, with and
// without the search log (120 in all).

#define FFM_ROOT_CELLS_OF_LEVEL(X, L, V, G, SHORT) X(L, V, G, SHORT) X(L, V, G, 0x7fff)
#define FFM_ROOT_CELLS_OF_DISPATCHER(X, V, G)                                                    \
  FFM_ROOT_CELLS_OF_LEVEL(X, 0, V, G, 9) FFM_ROOT_CELLS_OF_LEVEL(X, 1, V, G, 9)                \
  FFM_ROOT_CELLS_OF_LEVEL(X, 2, V, G, 9) FFM_ROOT_CELLS_OF_LEVEL(X, 3, V, G, 9)                \
  FFM_ROOT_CELLS_OF_LEVEL(X, 4, V, G, 9) FFM_ROOT_CELLS_OF_LEVEL(X, 5, V, G, 9)                \
  FFM_ROOT_CELLS_OF_LEVEL(X, 6, V, G, 9) FFM_ROOT_CELLS_OF_LEVEL(X, 7, V, G, 11)               \
  FFM_ROOT_CELLS_OF_LEVEL(X, 8, V, G, 11) FFM_ROOT_CELLS_OF_LEVEL(X, 9, V, G, 11)
#define FFM_ROOT_CELLS(X)                                                                                 \
  FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_YES, 0) FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_NO, 0) \
  FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_PARTIALLY, 0)                                       \
  FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_YES, 1) FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_NO, 1) \
  FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_PARTIALLY, 1)
