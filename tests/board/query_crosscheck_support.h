#pragma once
// The cross-check of the board's queries: every attack, attacker, checker,
// reacher, line, pin, ray and flight query of a position asked of the record
// (answered from its bitboards) and of the square-by-square reference
// (ray_walk_support.h), over the squares and square pairs of the position,
// and over positions from the perft trees, the trees of the public problems
// and random positions with promoted figures.

#include <cstdint>
#include <functional>

#include "board/chessboard.h"

struct TCrossCheckTally {
  uint64_t m_nCalls = 0;
  uint64_t m_nPositions = 0;
  uint64_t m_nDifferences = 0;
};

// Asks every query of the position both ways; each difference is reported as a
// test failure naming the query, its arguments and the position (the first
// few only). The position is the same afterwards.
void CrossCheckQueries(TChessboard& position, TCrossCheckTally& tally);

// Calls visit for every position of the move tree below the start position
// (itself included) down to depth plies, made by the move makers of the search
// on the ply stack of its search data.
void VisitTree(TChessboard& start, int depth, const std::function<void(TChessboard&)>& visit);

// Random positions for the figure lists' other cases: several queens, three
// rooks, bishops of one colour (lists not valid), promoted black figures;
// every few a figure is lifted from the squares alone, as the in-place probes
// do, so counts and lists still name it.
void VisitRandomPositions(int count, uint32_t seed, const std::function<void(TChessboard&)>& visit);
