#pragma once
// The forms of the forced-mate candidate lists, listed once: X is called with
// (Type, VerifyHeuristics, Ply) for the 33 builders, and their early-exit
// twins: type 0 in one form; types 1 and 2 in both heuristics forms; types 3
// to 9 in both heuristics forms, at the root and deeper.

#define FFM_CANDIDATE_CELLS_ROOTED(X, T)                                                           \
  X(T, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER) X(T, VERIFY_HEURISTICS_NO, FFM_PLY_ROOT)              \
  X(T, VERIFY_HEURISTICS_YES, FFM_PLY_DEEPER) X(T, VERIFY_HEURISTICS_YES, FFM_PLY_ROOT)
#define FFM_CANDIDATE_CELLS(X)                                                                              \
  X(0, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER)                                                                \
  X(1, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER) X(1, VERIFY_HEURISTICS_YES, FFM_PLY_DEEPER)                    \
  X(2, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER) X(2, VERIFY_HEURISTICS_YES, FFM_PLY_DEEPER)                    \
  FFM_CANDIDATE_CELLS_ROOTED(X, 3) FFM_CANDIDATE_CELLS_ROOTED(X, 4) FFM_CANDIDATE_CELLS_ROOTED(X, 5)        \
  FFM_CANDIDATE_CELLS_ROOTED(X, 6) FFM_CANDIDATE_CELLS_ROOTED(X, 7) FFM_CANDIDATE_CELLS_ROOTED(X, 8)        \
  FFM_CANDIDATE_CELLS_ROOTED(X, 9)
