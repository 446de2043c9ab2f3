#pragma once
// The online tablebase query of a problem's root position before its search:
// the problem waits in g_PendingOnlineRootQueries until the answer has
// arrived (or at most 1500 ms), so the search starts with the answer cached.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

class TChessboard;
class TClock;
class TProblem;

struct TPendingOnlineRootQueries {
  std::mutex m_Mutex;
  std::deque<TProblem*> m_Problems;
};

extern TPendingOnlineRootQueries g_PendingOnlineRootQueries;

// The answer of a position arrived (key: its FEN with blanks as underscores):
// the first waiting problem whose root's FEN begins with the key's text
// before its first underscore leaves the queue, one query fewer in flight.
void RemovePendingPositionsByKeyPrefix(std::string_view key);

// Asks the online tablebase about the root of at most seven men with 15
// plies or more that no precalculated data cover, and waits for the answer.
// Returns the milliseconds spent, which the solving time leaves out.
uint64_t QueryOnlineTablebaseAtRoot(TProblem& problem, TChessboard& root, uint16_t plies, bool bWithWindow,
                                    const TClock& clock);
