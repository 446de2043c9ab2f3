#pragma once
// How the search nodes are controlled from outside their own search: they
// obey the problem's solving state (stop, pause, redirect), leave a deep
// search by the unwind signal, and wait for other threads by polling.

#include <cstdint>
#include <optional>

#include "board/chessboard.h"
#include "platform/thread.h"
#include "problems/problem.h"

class TSearchData;
class TSharedMoveList;

// The solving state: stop, pause and the redirect of the manual engine
// control. A state is meant for a thread when its owner is every thread (-1)
// or the thread's worker id; a node reads the state without the lock and
// confirms a stop or redirect under the spin flag before acting on it.

// What a move loop does after looking at the solving state.
enum class TNodeControl : uint8_t { Search, Stop, Redirect };

// Waits while a pause is meant for the thread (sleeping pauseMs per look);
// Stop for a confirmed stop meant for it, Redirect for a confirmed redirect
// meant for it, else Search. The move loops ask it before every move, and
// nearly always the problem simply runs: that answer needs no call.
TNodeControl PollSolvingStateFurther(const TChessboard& node, uint32_t pauseMs);
inline TNodeControl PollSolvingState(const TChessboard& node, uint32_t pauseMs) {
  if (node.m_pProblem->GetSolvingState().m_nState == SOLVING_RUN) return TNodeControl::Search;
  return PollSolvingStateFurther(node, pauseMs);
}

// A stop meant for the thread, confirmed under the spin flag.
bool IsStopMeantForThread(const TChessboard& node);

// A node that ends without its moves' verdicts: a stop or cancellation
// ends it with no mate, a redirect without a verdict.
std::optional<int8_t> EndedBySolvingState(const TChessboard& node);

// After a redirect has been carried out at its target node: puts back the
// state saved by the redirect. False when the node must give up instead (a
// stop meant for the thread, or the scheduler cancelled it).
bool RestoreStateAfterRedirect(const TChessboard& node);

// After a black reply of the node: a redirect that is still pending, meant
// for the thread or a worker of its next level, with its ply bound below the
// node, was carried out below it; the state it saved comes back. The test
// and the write are made under the spin flag.
void RestoreStateAfterRedirectBelow(const TChessboard& node);

// The scheduler's suspension point of a black-to-move job: a job whose
// slice is used up gives its thread back to the node that runs it, and goes
// on here when resumed; false when it was cancelled or stopped.
bool WaitWhileSuspendedByScheduler(const TChessboard& node);

// The look of a search with its own move loop (the forced-mate searches)
// before each white move, taking the scheduler's holds, pauses and
// redirects: Search to play the move at index (a redirect may have moved
// it), RedirectBelow when the node lies one ply below a redirect's target,
// Stop otherwise.
enum class TOwnMoveLoopControl : uint8_t { Search, RedirectBelow, Stop };
TOwnMoveLoopControl ControlOwnMoveLoop(TChessboard& node, TMove* moves, uint8_t count, uint8_t& index);

// A level worker's walk over its level's shared list. The list's order is
// the spawning node's, which scored it, and each of its indexes is handed to
// exactly one worker: a redirect neither reorders the worker's copy nor
// moves its index, or the worker would play moves handed to others and lose
// its own. The move it gave up for a redirect is searched again after the
// move it holds, before it takes another index.
class TSharedListWalk {
 public:
  explicit TSharedListWalk(TSharedMoveList& list) : m_List(list) {}

  uint8_t First();
  // The index to search after the move at index: a move given up for a
  // redirect, else the next index the list hands out.
  uint8_t Next(uint8_t index);
  // A redirect cut the search of the move searched last short: it comes
  // after the move at held, or at once (returned) when held lies past the
  // list; nothing changes when no move was searched yet.
  uint8_t RetryLastAfter(uint8_t held);
  std::optional<uint8_t> LastSearched() const;

 private:
  static constexpr uint8_t NONE = 0xff;
  TSharedMoveList& m_List;
  uint8_t m_nLast = NONE;   // the index searched last
  uint8_t m_nRetry = NONE;  // the index to search again
};

// ControlOwnMoveLoop of a loop over a level's shared list: at the
// redirect's depth a list operation other than 0 has the move searched last
// searched again, and index stays.
TOwnMoveLoopControl ControlOwnMoveLoop(TChessboard& node, TSharedListWalk& walk, uint8_t& index);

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
