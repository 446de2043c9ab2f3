#pragma once
// Routing of a forced-mate level worker to the search instance with the
// arguments its record names: by FFMLevel (0 to 9), VerifyHeuristics (-1, 0,
// 1) and bLogMoves to one of 60 dispatchers, each of which picks the
// instance by bProbeTempReg, bCapDepthAfterQueenMove and the depth (9, 11 or
// 0x7fff), run on the worker's ply slot without a forced-mate depth limit.
// An argument outside these sets throws std::runtime_error, which the worker
// keeps as its failure.

#include <cstdint>

struct TLevelWorker;

constexpr bool IsServedForcedMateDepth(int depth) { return depth == 9 || depth == 11 || depth == 0x7fff; }

int8_t RouteForcedMateWorker(TLevelWorker& worker);
