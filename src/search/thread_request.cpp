#include "search/thread_request.h"

#include <algorithm>

namespace {

constexpr int MAX_REQUESTED_THREADS = 127;

}  // namespace

int ComputeThreadRequest(const TThreadRequestFacts& facts) {
  if (facts.nPlies <= 13 || !facts.bMayNegotiate || facts.bNoThreadRequest || facts.bRequestedBefore) return 0;
  const int threads = facts.nThreads, moves = facts.nFirstMoves, cores = facts.nProcessorCount;
  // Some threads would idle for want of moves, and the cores could run more.
  if (threads < moves && moves <= 2 * threads && 2 * cores > threads) {
    const bool bLightEnding = facts.bNoOfficers && facts.nMobileWhitePawns <= 1;
    const int wanted = bLightEnding ? 3 * threads / 2 : 2 * threads;
    return std::min({wanted, moves, 2 * cores, MAX_REQUESTED_THREADS});
  }
  // More moves deserve a thread of their own than there are threads.
  if (facts.nWanted > threads) {
    const int factor = facts.bLoneHeavyBlackDefender ? 3 : 2;
    return std::min({factor * threads, 255, facts.nWanted, MAX_REQUESTED_THREADS});
  }
  // Nothing forcing among many moves.
  if (facts.nWanted == 0 && moves > 8 * threads) return threads + threads / 2;
  return 0;
}
