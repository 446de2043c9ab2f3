#pragma once
// The online tablebase query of a problem's root position before its search:
// the problem waits in g_PendingOnlineRootQueries until the answer has
// arrived (or at most 1500 ms), so the search starts with the answer cached.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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
// Returns the milliseconds spent on the query, which the solving time leaves
// out (0 when precalculated data cover the root: their load counts). The
// ticket of the query's thread goes to pTickets, for the run to join it at
// its end (JoinRootQueries); without them the program joins it.
uint64_t QueryOnlineTablebaseAtRoot(TProblem& problem, TChessboard& root, uint16_t plies, bool bWithWindow,
                                    const TClock& clock, std::vector<uint64_t>* pTickets = nullptr);

// The run ends: its root-query threads are joined. A thread still in its
// transfer has it abandoned first (the search that wanted the answer is
// over), so that the end waits for no server.
void JoinRootQueries(std::vector<uint64_t>& tickets);
