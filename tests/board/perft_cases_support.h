#pragma once
// Well-known positions with their legal move-tree leaf counts, read from FEN,
// counted with the move makers of the search.

#include <cstdint>

struct TPerftCase {
  const char* m_pFEN;
  int m_nDepth;
  uint64_t m_nLeaves;
};

// The standard figures at the depths the acceptance asks for, and the same
// positions at depths quick enough for every run.
extern const TPerftCase g_aFullPerftCases[5];
extern const TPerftCase g_aQuickPerftCases[5];

// Reads the FEN into a position that owns its search data and counts the leaves.
uint64_t PerftFromFEN(const char* fen, int depth);
