#pragma once
// The argument sets of the forced-mate search family, listed once: X is
// called with (FFMLevel, VerifyHeuristics, bLogMoves, bProbeTempReg,
// bCapDepthAfterQueenMove, depth) for every combination the level workers'
// dispatchers reach: levels 0 to 9, the three VerifyHeuristics modes, both
// values of the three flags, and the three depth forms (720 in all); and the
// heuristics fallback at the root of the levels 7 to 9: level 2 without the
// log, with the probe flag and without the cap, at the two fallback depths,
// in the three modes (6 more). Every cell runs the one body; which of them a
// solve enters is IsEnteredForcedMateCell (search/forced_mate/forced_mate.h).

#define FFM_CELLS_DEPTHS(X, L, V, G, P, C) \
  X(L, V, G, P, C, FFM_DEPTH_BY_POSITION) X(L, V, G, P, C, FFM_DEPTH_DEEP_LEVELS) X(L, V, G, P, C, FFM_DEPTH_QUICKER_MATE)
#define FFM_CELLS_CAPS(X, L, V, G, P) FFM_CELLS_DEPTHS(X, L, V, G, P, 0) FFM_CELLS_DEPTHS(X, L, V, G, P, 1)
#define FFM_CELLS_PROBES(X, L, V, G) FFM_CELLS_CAPS(X, L, V, G, 0) FFM_CELLS_CAPS(X, L, V, G, 1)
#define FFM_CELLS_LOGS(X, L, V) FFM_CELLS_PROBES(X, L, V, 0) FFM_CELLS_PROBES(X, L, V, 1)
#define FFM_CELLS_OF_LEVEL(X, L)                                                                    \
  FFM_CELLS_LOGS(X, L, VERIFY_HEURISTICS_PARTIALLY) FFM_CELLS_LOGS(X, L, VERIFY_HEURISTICS_NO) \
  FFM_CELLS_LOGS(X, L, VERIFY_HEURISTICS_YES)
#define FFM_FALLBACK_CELLS_OF_MODE(X, V) \
  X(2, V, 0, 1, 0, FFM_DEPTH_FALLBACK_DEEP_LEVELS) X(2, V, 0, 1, 0, FFM_DEPTH_FALLBACK_QUICKER_MATE)
#define FFM_FALLBACK_CELLS(X)                                                                   \
  FFM_FALLBACK_CELLS_OF_MODE(X, VERIFY_HEURISTICS_PARTIALLY) FFM_FALLBACK_CELLS_OF_MODE(X, VERIFY_HEURISTICS_NO) \
  FFM_FALLBACK_CELLS_OF_MODE(X, VERIFY_HEURISTICS_YES)
#define FFM_GRID_CELLS(X)                                                                           \
  FFM_CELLS_OF_LEVEL(X, 0) FFM_CELLS_OF_LEVEL(X, 1) FFM_CELLS_OF_LEVEL(X, 2) FFM_CELLS_OF_LEVEL(X, 3) \
  FFM_CELLS_OF_LEVEL(X, 4) FFM_CELLS_OF_LEVEL(X, 5) FFM_CELLS_OF_LEVEL(X, 6) FFM_CELLS_OF_LEVEL(X, 7) \
  FFM_CELLS_OF_LEVEL(X, 8) FFM_CELLS_OF_LEVEL(X, 9)
#define FFM_CELLS(X) FFM_GRID_CELLS(X) FFM_FALLBACK_CELLS(X)

// The three sets the position pattern evaluator enters with 4 and 10 moves:
// the short probe at level 3; no probe with the queen-move cap at level 0
// and at level 3, its retry. They never spread over level workers (at most
// 10 moves), so they bring no spawner cells of their own.
#define FFM_EVALUATOR_CELLS(X)                                                                        \
  X(3, VERIFY_HEURISTICS_NO, 0, 1, 0, FFM_DEPTH_EVALUATOR_SHORT_PROBE)                               \
  X(0, VERIFY_HEURISTICS_NO, 0, 1, 1, FFM_DEPTH_EVALUATOR_NO_PROBE)                                  \
  X(3, VERIFY_HEURISTICS_NO, 0, 1, 1, FFM_DEPTH_EVALUATOR_NO_PROBE)
