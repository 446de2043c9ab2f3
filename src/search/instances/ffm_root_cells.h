#pragma once
// The argument sets of the forced-mate root search, listed once: X is called
// with (FFMLevel, VerifyHeuristics, bLogMoves, depth) for every combination
// the root dispatchers reach: levels 0 to 6 with the depths 9 and 0x7fff,
// levels 7 to 9 with 11 and 0x7fff, the three VerifyHeuristics modes, with and
// without the search log (120 in all).

#define FFM_ROOT_CELLS_OF_LEVEL(X, L, V, G, SHORT) X(L, V, G, SHORT) X(L, V, G, FFM_DEPTH_QUICKER_MATE)
#define FFM_ROOT_CELLS_OF_DISPATCHER(X, V, G)                                                                     \
  FFM_ROOT_CELLS_OF_LEVEL(X, 0, V, G, FFM_DEPTH_BY_POSITION) FFM_ROOT_CELLS_OF_LEVEL(X, 1, V, G, FFM_DEPTH_BY_POSITION) \
  FFM_ROOT_CELLS_OF_LEVEL(X, 2, V, G, FFM_DEPTH_BY_POSITION) FFM_ROOT_CELLS_OF_LEVEL(X, 3, V, G, FFM_DEPTH_BY_POSITION) \
  FFM_ROOT_CELLS_OF_LEVEL(X, 4, V, G, FFM_DEPTH_BY_POSITION) FFM_ROOT_CELLS_OF_LEVEL(X, 5, V, G, FFM_DEPTH_BY_POSITION) \
  FFM_ROOT_CELLS_OF_LEVEL(X, 6, V, G, FFM_DEPTH_BY_POSITION) FFM_ROOT_CELLS_OF_LEVEL(X, 7, V, G, FFM_DEPTH_DEEP_LEVELS) \
  FFM_ROOT_CELLS_OF_LEVEL(X, 8, V, G, FFM_DEPTH_DEEP_LEVELS) FFM_ROOT_CELLS_OF_LEVEL(X, 9, V, G, FFM_DEPTH_DEEP_LEVELS)
#define FFM_ROOT_CELLS(X)                                                                                 \
  FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_YES, 0) FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_NO, 0) \
  FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_PARTIALLY, 0)                                       \
  FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_YES, 1) FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_NO, 1) \
  FFM_ROOT_CELLS_OF_DISPATCHER(X, VERIFY_HEURISTICS_PARTIALLY, 1)
