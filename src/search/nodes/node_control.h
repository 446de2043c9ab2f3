#pragma once
// How the search nodes are controlled from outside their own search: they
// obey the problem's solving state (stop, pause, redirect), leave a deep
// search by the unwind signal, and wait for other threads by polling.

#include <cstdint>

#include "board/chessboard.h"
#include "platform/thread.h"

class TProblem;
class TSearchData;

// The solving state: stop, pause and the redirect of the manual engine
// control. A state is meant for a thread when its owner is every thread (-1)
// or the thread's worker id; a node reads the state without the lock and
// confirms a stop or redirect under the spin flag before acting on it.

// What a move loop does after looking at the solving state.
enum class TNodeControl : uint8_t { Search, Stop, Redirect };

// Waits while a pause is meant for the thread (sleeping pauseMs per look);
// Stop for a confirmed stop meant for it, Redirect for a confirmed redirect
// meant for it, else Search.
TNodeControl PollSolvingState(const TChessboard& node, uint32_t pauseMs);

// A stop meant for the thread, confirmed under the spin flag.
bool IsStopMeantForThread(const TChessboard& node);

// After a redirect has been carried out at its target node: puts back the
// state saved by the redirect. False when the node must give up instead (a
// stop meant for the thread, or the scheduler cancelled it).
bool RestoreStateAfterRedirect(const TChessboard& node);

// After a black reply of the node: a redirect that is still pending, meant
// for the thread or a worker of its next level, with its ply bound below the
// node, was carried out below it; the state it saved comes back. The test
// and the write are made under the spin flag.
void RestoreStateAfterRedirectBelow(const TChessboard& node);

// The scheduler's suspension point of a black-to-move job: waits while the
// job is suspended; false when it was cancelled or stopped.
bool WaitWhileSuspendedByScheduler(const TChessboard& node);

// The look of a search with its own move loop (the forced-mate searches)
// before each white move, taking the scheduler's holds, pauses and
// redirects: Search to play the move at index (a redirect may have moved
// it), RedirectBelow when the node lies one ply below a redirect's target,
// Stop otherwise.
enum class TOwnMoveLoopControl : uint8_t { Search, RedirectBelow, Stop };
TOwnMoveLoopControl ControlOwnMoveLoop(TChessboard& node, TMove* moves, uint8_t count, uint8_t& index);

// Moves entry from of a move list per the redirect's list operation: 1 swaps
// it with the next entry, any other nonzero value moves it to the end.
void ApplyRedirectListOperation(TMove* moves, uint8_t count, uint8_t from, uint8_t operation);

// The unwind signal: a search below a white node may leave by throwing it;
// the white node whose plies left equal the target takes the result, every
// other node lets it pass. A level worker that catches it hands it to its
// spawner, which throws it again in the spawning thread once the level is
// torn down, so the signal reaches its node as in a search of one thread.
struct TUnwindSignal {
  int16_t m_shTarget;  // m_nMoves of the node that handles it
  int8_t m_nResult;
};

// Waiting for another thread by polling: the first rounds give up the time
// slice, later rounds sleep a millisecond, so that many waiting threads on
// few cores leave the processors to the threads they wait for.
class TSpinWait {
 public:
  void Pause() {
    if (m_nRounds < YIELDS_BEFORE_SLEEP) {
      ++m_nRounds;
      YieldThread();
    } else {
      SleepMs(1);
    }
  }

 private:
  static constexpr uint32_t YIELDS_BEFORE_SLEEP = 64;
  uint32_t m_nRounds = 0;
};
