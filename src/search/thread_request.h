#pragma once
// The thread count a pass driver asks its caller for before it searches: a
// run whose first moves would leave threads idle, or that has more moves
// worth a thread of their own than threads, asks once per problem for
// another count.

#include <cstdint>

struct TThreadRequestFacts {
  uint16_t nPlies;              // plies at the root
  bool bMayNegotiate;           // the caller lets the driver ask
  bool bNoThreadRequest;        // the heuristics selection by material forbids asking
  bool bRequestedBefore;        // the problem asked once already
  int nThreads;                 // T, the pass threads of the run
  int nFirstMoves;              // C
  int nProcessorCount;          // p, physical cores
  int nWanted;                  // W, moves worth a thread of their own
  bool bNoOfficers;             // neither side has a queen, rook, bishop or knight
  int nMobileWhitePawns;
  // Black's only mobile figure is a rook or queen and the black king has no
  // flight square.
  bool bLoneHeavyBlackDefender;
};

// The count to ask for, or 0 to go on with nThreads.
int ComputeThreadRequest(const TThreadRequestFacts& facts);
