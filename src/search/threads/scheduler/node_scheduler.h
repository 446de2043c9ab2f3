#pragma once
// The white node's side of a scheduler of black-to-move jobs.
//
// In the band of full moves just below the multithreading levels a white
// node (kind 0) keeps its own move loop but hands the black-to-move position
// after each move to a scheduler job instead of calling the black node. The
// node gets the jobs' results back as replies, in the order the scheduler
// chooses, and handles each like a black node's answer. The holder owns the
// scheduler; ending it (also by an exception or a return from the node)
// cancels the jobs and waits for them.

#include <cstdint>
#include <memory>
#include <optional>

#include "search/threads/scheduler/scheduler.h"

class TChessboard;

enum class TSchedulerForm : uint8_t { None, Normal, Deep };

// What decides whether a white node uses a scheduler.
struct TSchedulerFacts {
  uint8_t m_nSchedulerLevels;  // the problem's; 0 none
  uint8_t m_nMultithreadingLevels;
  bool m_bCustomScheduler;  // schedulers also below the scheduler levels (the deep form)
  uint16_t m_nMoves;        // plies left of the node
  uint16_t m_nRootMoves;
  bool m_bQuickSearchDeeper;  // selection flag 0x02
  uint8_t m_nLeadCount;
  int m_nWhiteOfficers;
  uint8_t m_nProbeNesting;
  bool m_bKingWalk;      // the problem met the white king-walk pattern
  bool m_bPinningQueen;  // the thread recorded a queen pinning a rook
  // SH_SINGLEQUEENMATE in a heuristic pass that the edge does not hold
  // strictly against at most one officer.
  bool m_bSingleQueenUnsettled;
  // The run's threads help one another's nodes (search/threads/helping):
  // idle threads then share a long move's search, where a scheduler would
  // only take turns on one thread, and a node below a scheduler's job is
  // never helped (on ol-chest-10 asked as a mate in nine, 32 threads on one
  // level took 2.9 times as long with the schedulers).
  bool m_bHelpedRun = false;
};

TSchedulerFacts CollectSchedulerFacts(const TChessboard& node, uint8_t leadCount);
// Scheduler levels above the slice tables give no scheduler.
TSchedulerForm DecideScheduler(const TSchedulerFacts& facts);

// What the node does next in its move loop with a scheduler.
struct TJobStep {
  enum class TKind : uint8_t {
    Reply,           // handle m_nResult as the black node's answer to the move m_nMoveIndex
    SearchDirectly,  // no job could be started: the node asks the black node itself
    SearchAgain,     // the job gave the move m_nMoveIndex up for a redirect: the node searches it again itself
    NextMove,        // go on with the next move (after the last one: the loop is done)
    RetryMove,       // the jobs were collected to make room: submit the same move again
    ReturnZero,      // a stop or a cancellation: the node ends with 0
  };
  TKind m_Kind;
  int8_t m_nResult = RESULT_NO_MATE;
  uint8_t m_nMoveIndex = 0;
};

class TNodeScheduler {
 public:
  enum class TStart : uint8_t { NoScheduler, Active, ReturnZero };
  // Jobs that cannot be submitted are retried this often before the node
  // decides otherwise.
  static constexpr int SUBMIT_RETRIES = 3;
  // At most this many schedulers per thread.
  static constexpr size_t MAX_THREAD_SCHEDULERS = 12;

  TNodeScheduler() = default;
  ~TNodeScheduler() { End(); }
  TNodeScheduler(const TNodeScheduler&) = delete;
  TNodeScheduler& operator=(const TNodeScheduler&) = delete;

  // Before a move loop: creates and registers the node's scheduler when
  // the node calls for one. ReturnZero when the thread is stopped or
  // cancelled while it waits to go on.
  TStart Begin(TChessboard& node, uint8_t leadCount, const TSchedulerServices& services = DefaultSchedulerServices());
  bool IsActive() const { return m_pScheduler != nullptr; }
  // Hands the black-to-move position after move index (of count) to a job
  // that runs search; the first step.
  TJobStep Submit(TChessboard& child, uint8_t index, uint8_t count, TJobSearch search);
  // The step after a handled reply.
  TJobStep Next();
  // After the last move: the replies still to come, then NextMove.
  TJobStep Drain();
  // Before the move at index is searched again after a redirect: its job,
  // if any, is cancelled and its slot freed, so no late reply names the
  // move that may now stand at index.
  void RetireMove(uint8_t index);
  // Cancels the jobs and gives up the scheduler.
  void End();

 private:
  enum class TMode : uint8_t { Done, Collect, KingWalk };

  TJobStep SubmitFailed(uint8_t index);
  TJobStep Collect();
  TJobStep WaitForKingWalkJob();
  TJobStep Reply(uint8_t slot, int8_t result);
  bool IsEnded() const;

  std::unique_ptr<TScheduler> m_pScheduler;
  TChessboard* m_pNode = nullptr;
  TMode m_Mode = TMode::Done;
  bool m_bMoreMoves = true;
  bool m_bRetryPending = false;
  bool m_bKingWalkJobDone = false;
};
