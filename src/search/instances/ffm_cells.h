#pragma once
// The argument sets of the forced-mate search family, listed once: X is
// called with (FFMLevel, VerifyHeuristics, bLogMoves, bProbeTempReg,
// bCapDepthAfterQueenMove, depth) for every combination the level workers'
// dispatchers reach: levels 0 to 9, the three VerifyHeuristics modes, both
// values of the three flags, and the depths 9, 11 and 0x7fff (720 in all);
// and the heuristics fallback at the root of the levels 7 to 9: level 2
// without the log, with the probe flag and without the cap, at the depths
// -11 and -0x7fff, in the three modes (6 more).

#define FFM_CELLS_DEPTHS(X, L, V, G, P, C) X(L, V, G, P, C, 9) X(L, V, G, P, C, 11) X(L, V, G, P, C, 0x7fff)
#define FFM_CELLS_CAPS(X, L, V, G, P) FFM_CELLS_DEPTHS(X, L, V, G, P, 0) FFM_CELLS_DEPTHS(X, L, V, G, P, 1)
#define FFM_CELLS_PROBES(X, L, V, G) FFM_CELLS_CAPS(X, L, V, G, 0) FFM_CELLS_CAPS(X, L, V, G, 1)
#define FFM_CELLS_LOGS(X, L, V) FFM_CELLS_PROBES(X, L, V, 0) FFM_CELLS_PROBES(X, L, V, 1)
#define FFM_CELLS_OF_LEVEL(X, L)                                                                    \
  FFM_CELLS_LOGS(X, L, VERIFY_HEURISTICS_PARTIALLY) FFM_CELLS_LOGS(X, L, VERIFY_HEURISTICS_NO) \
  FFM_CELLS_LOGS(X, L, VERIFY_HEURISTICS_YES)
#define FFM_FALLBACK_CELLS_OF_MODE(X, V) X(2, V, 0, 1, 0, -11) X(2, V, 0, 1, 0, -0x7fff)
#define FFM_FALLBACK_CELLS(X)                                                                   \
  FFM_FALLBACK_CELLS_OF_MODE(X, VERIFY_HEURISTICS_PARTIALLY) FFM_FALLBACK_CELLS_OF_MODE(X, VERIFY_HEURISTICS_NO) \
  FFM_FALLBACK_CELLS_OF_MODE(X, VERIFY_HEURISTICS_YES)
#define FFM_CELLS(X)                                                                                \
  FFM_CELLS_OF_LEVEL(X, 0) FFM_CELLS_OF_LEVEL(X, 1) FFM_CELLS_OF_LEVEL(X, 2) FFM_CELLS_OF_LEVEL(X, 3) \
  FFM_CELLS_OF_LEVEL(X, 4) FFM_CELLS_OF_LEVEL(X, 5) FFM_CELLS_OF_LEVEL(X, 6) FFM_CELLS_OF_LEVEL(X, 7) \
  FFM_CELLS_OF_LEVEL(X, 8) FFM_CELLS_OF_LEVEL(X, 9) FFM_FALLBACK_CELLS(X)

// The three sets the position pattern evaluator enters with 4 and 10 moves:
// quicker-mate depth 3 at level 3; quicker-mate depth 0 with the queen-move
// cap at level 0 and at level 3, its retry. They never spread over level
// workers (at most 10 moves), so they bring no spawner cells of their own.
#define FFM_EVALUATOR_CELLS(X)                                                         \
  X(3, VERIFY_HEURISTICS_NO, 0, 1, 0, 3) X(0, VERIFY_HEURISTICS_NO, 0, 1, 1, 0) \
  X(3, VERIFY_HEURISTICS_NO, 0, 1, 1, 0)
