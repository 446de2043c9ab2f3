#pragma once
// The search of a problem in several threads: the shared root whose first
// moves the pass threads take, the pass threads, the pass driver that
// prepares the root and starts them, the thread part of a run, and the
// thread count the driver may ask its caller for.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "board/results.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "registers/move_list.h"
#include "search/threads/helping/helped_nodes.h"

// TMultithreadedRootChessboard: the start position of a problem solved with
// two or more threads. It is the root position itself, with its own search
// data, followed by the bookkeeping through which the pass threads share the
// first moves.
//
// Per first move (entry i of the four parallel vectors): its state (1 key,
// 0 decided without mate, negative undecided: -2 not yet examined, -1 or
// another negative search result after a pass with special heuristics), the
// number of threads analysing it now and the number of passes started on it.
// The driver fills them before the threads start; from then on they change
// only under m_csRoot.
//
// Per first move also the positions its last finished pass needed (counted
// by the thread that searched it).
//
// Taking rule: a thread with pass index k takes, among the undecided moves
// whose pass count p is at least k and (unless the same move may be analysed
// by two threads) that no thread analyses now, the one with the smallest p.
// Among equals, with the longest moves first, a move no thread analyses
// comes before one that a thread does, so that two threads share a move
// only while no other move waits; then a move that has had a pass comes in
// the order of the positions that pass needed, most first, so that a long
// move does not start last and hold up the end of the pass. Else, and among
// equal counts, the first in list order. The order of taking decides
// which thread searches a move when, never what the move's answer is. So
// every move finishes a pass before any move starts the next one, and a
// thread never goes back to a pass it has left.

class TPassWorker;

// A first move a thread took: its index and move, its pass count before the
// taking, the threads analysing it after, and whether it is the last move
// waiting for that pass (no other undecided move that no thread analyses
// has had as few passes).
struct TTakenRootMove {
  uint8_t m_nIndex;
  TMove m_Move;
  uint8_t m_nPasses;
  uint8_t m_nThreads;
  bool m_bLast;
};

// How a thread takes its first moves.
struct TTakingOptions {
  bool m_bAllowSame = true;     // may take a move another thread analyses
  bool m_bLongestFirst = true;  // the positions of the pass before order the moves
};

class TMultithreadedRootChessboard : public TChessboard {
 public:
  int16_t m_nProcessorCount;  // physical cores when the record was made
  int16_t m_nThreads;         // pass threads
  TMoveList m_RootMoves;
  std::vector<int8_t> m_vecMoveState;
  std::vector<uint8_t> m_vecMoveThreads;
  std::vector<uint8_t> m_vecMovePasses;
  std::vector<uint64_t> m_vecMovePositions;
  std::vector<TPassWorker*> m_vecPassWorkers;
  TCriticalSection m_csRoot{64000};  // guards the per-move vectors
  // Set when a recorded result leaves no first move undecided: the driver
  // ends the run at once, without waiting for the threads still searching
  // moves that others decided.
  TEvent m_EveryMoveDecided{TEvent::TReset::Manual};
  uint32_t m_nPreviousThreads = 0;
  // The heuristics of the passes a run for every key left out; the pass
  // threads record them in the snapshot of the keys they find.
  TSkippedHeuristics m_SkippedHeuristics;
  // The white nodes of the first moves being searched that threads with no
  // first move left help.
  THelpedNodes m_HelpedNodes;

  // An empty root position with its own search data.
  TMultithreadedRootChessboard(int threads, int processorCount);
  // A copy of the position with a clone of its search data: the root of
  // passes beside those of the position's own run.
  TMultithreadedRootChessboard(const TChessboard& position, int threads, int processorCount);
  ~TMultithreadedRootChessboard();
  TMultithreadedRootChessboard(const TMultithreadedRootChessboard&) = delete;
  TMultithreadedRootChessboard& operator=(const TMultithreadedRootChessboard&) = delete;

  // Sets the count of pass threads; the old count becomes the previous one.
  void SetThreadCount(int threads);

  // The bookkeeping of a run: every listed move not yet examined.
  void FillRootMoves(const TMove* moves, uint8_t count);
  // Takes a first move by the taking rule for a thread with pass index
  // passIndex (its pass count and thread count go up); none when no move
  // qualifies.
  std::optional<TTakenRootMove> TakeFirstMove(uint8_t passIndex, const TTakingOptions& options);
  // Undoes a taking: the pass did not run on the move.
  void GiveBackFirstMove(uint8_t index);
  // The end of a thread's pass on the move, which needed positions: the
  // search result, unless another thread decided the move meanwhile. In the
  // final pass (pass kind 2) every result decides: a negative one becomes 0.
  void RecordResult(uint8_t index, int8_t result, uint8_t passKind, uint64_t positions);
  // The move was not searched in this pass (cut by the special heuristics,
  // or refused by their gates): open again after a pass with special
  // heuristics, decided without mate in the final pass.
  void RecordMiss(uint8_t index, uint8_t passKind, uint64_t positions);
  // The end of a thread's pass on the move with a proof that it mates: the
  // move becomes a key unless another thread decided it meanwhile. True when
  // it was no key yet: only then is the proof the key's one record; a second
  // thread that proves the same move only counts itself off.
  bool RecordKey(uint8_t index);
  // A key proved before the passes took its move (the single-queen mate):
  // decided as a key, so that no pass searches it again and no thread
  // records it twice. True when the move was no key yet (also when the list
  // does not hold it).
  bool RecordKnownKey(const TMove& move);
  // The smallest pass count among the undecided moves, less the threads
  // analysing that move: 0 while some move has not finished its first pass;
  // 255 when every move is decided.
  uint8_t GetLowestCompletedPass();
  // Every first move is decided.
  bool AreAllRootMovesDecided();
  // Some thread searches a first move.
  bool IsAnyRootMoveSearched();

 private:
  bool AreAllRootMovesDecidedLocked() const;
  bool IsAnyRootMoveSearchedLocked() const;
  // A thread ends its work on the move, and lets the root's lock go. The
  // threads waiting for a node to help are woken after it when the move may
  // be taken again or no first move is searched any more (nothing is left to
  // help); a wake at every move's end made the taking wait.
  void ReleaseMove(std::unique_lock<TCriticalSection>& lock, uint8_t index, bool bTakeableAgain);
  bool TakesBefore(size_t candidate, size_t best, const TTakingOptions& options) const;
  bool IsLastWaiting(size_t taken, uint8_t passes) const;
};

// The pass threads of a problem solved with several threads. Each runs on
// its own copy of the root position with a clone of the root's search data,
// takes first moves from the shared list of the TMultithreadedRootChessboard
// by the taking rule, relaxes its own special heuristics pass by pass as it
// catches up with the passes the moves have had, searches each move and
// records its outcome in the shared list.
//
// A pass thread never lets an exception out: an error of its search is kept
// in the record (never counted as "no mate"), the move it held goes back to
// undecided, and the problem is stopped for every thread so that the driver
// ends the run and reports the error.

// The search of a first move on the position after it (Black to move), as
// the black-to-move node answers: 1 mate, 0 no mate, negative undecided.
// Null: the black-to-move node itself. Tests put scripted searches here.
using TFirstMoveSearch = int8_t (*)(TChessboard& afterMove);

class TPassWorker {
 public:
  TOwnedChessboard m_pBoard;  // owns its clone of the root's search data
  TMultithreadedRootChessboard* m_pRoot;
  uint64_t m_nIndex;  // also the thread's worker id
  std::atomic<int32_t> m_nResult{PASS_WORKER_RUNNING};
  TMoveList m_KeyMoves;        // in the order found; read by the driver after the thread ended
  std::exception_ptr m_Failure;  // the error that ended the thread, if any
  TFirstMoveSearch m_pfnSearch = nullptr;
  std::unique_ptr<TThread> m_pThread;

  // A copy of the root's position part with a clone of its search data,
  // numbered index among threads pass threads.
  TPassWorker(TMultithreadedRootChessboard& root, uint64_t index, int threads);
  // Joins the thread, if any, before the board goes.
  ~TPassWorker();
  TPassWorker(const TPassWorker&) = delete;
  TPassWorker& operator=(const TPassWorker&) = delete;
};

// The body of a pass thread.
void PassWorkerThreadProc(TPassWorker& worker);

// The pass worker: true when it found a key move (pass_worker_run.cpp).
template <int bLogMoves>
bool RunPassWorker(TPassWorker& worker);

// The pass driver of a problem solved with several threads
// (pass_driver_run.cpp). It prepares the root once for all threads (temporary
// register, White's first moves and their order), may ask its caller for
// another thread count, settles the first moves that known results decide at
// once, then starts one pass thread per configured thread (at most 64), waits
// for them and collects the key moves they found.
//
// Results: 1 a key move was found (keyMoves holds it, or every key found in
// the all-solutions modes); 0 none, no first move left, or the problem was
// already being stopped; -n a request for n threads, before anything was
// searched (only with bMayNegotiateThreads). *pbTimedOut becomes 1 when the
// run's time limit ended it. An error in a pass thread stops the run and is
// thrown again here once every thread has ended.

// How a run measures time and searches its first moves; tests script both.
struct TPassDriverOptions {
  const TClock* m_pClock = &SystemClock();
  TFirstMoveSearch m_pfnSearch = nullptr;  // null: the black-to-move node
};

// bWithWindow 0 prints the console progress line every second while no
// solving watchdog prints it; 1 prints it only while a time limit is set.
template <int bLogMoves, int bWithWindow>
int8_t RunPassDriver(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves,
                     bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut);

template <int bLogMoves, int bWithWindow>
int8_t RunPassDriver(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves,
                     bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut, const TPassDriverOptions& options);

// Threads of a pass run at most.
constexpr int MAX_PASS_THREADS = 64;

// The thread part of a pass run: the pass threads started over a prepared
// root, the wait for them (progress line, time limit, the end of the run
// once every first move is decided), and the key moves they found.

struct TPassThreadSettings {
  int m_nThreads;               // 1 to MAX_PASS_THREADS
  const TClock* m_pClock;
  uint64_t m_nStartMs;          // the start of the run, for its time limit
  TFirstMoveSearch m_pfnSearch;  // null: the black-to-move node
  bool m_bOwnSearchLogs;        // every thread opens its own search log
  bool m_bProgressEverySecond;  // the progress line also without a time limit
};

// Runs the pass threads over the root's first moves (the list the root's
// search data publishes), each thread starting with a copy of the root as
// it stands. Keys found go to keyMoves: in solution mode the first key of
// the first thread (in thread order) that found one, in the all-solutions
// modes every key of every thread. 1 when a key was found, else 0.
// Throws ChessException when no thread can be started, and rethrows the
// error of a pass thread that failed, once every thread has ended.
int8_t RunPassThreads(TMultithreadedRootChessboard& root, TMove* moves, uint8_t count, TMoveList& keyMoves,
                      std::atomic<uint8_t>* pbTimedOut, const TPassThreadSettings& settings);

// The thread count a pass driver asks its caller for before it searches: a
// run whose first moves would leave threads idle, or that has more moves
// worth a thread of their own than threads, asks once per problem for
// another count.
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
