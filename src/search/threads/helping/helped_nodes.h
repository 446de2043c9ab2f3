#pragma once
// Pass threads that find no first move left to take help the first moves still
// searched. Most of a first move that is no key goes into its refutation: the
// white node after Black's best defence, in which every white move must fail.
// While a thread waits for work, a white node deep enough to pay for a helper,
// one of whose moves failed already, publishes the moves it has not played yet;
// the helpers and the node's own thread take them one at a time from one shared
// list, each searching its move on its own copy of the node exactly as the node
// searches it, over the shared register. What the helpers' moves found (a mate,
// the cuts, the repetitions and how far up they reach) comes back to the node,
// which then ends as if it had searched every move itself: the same result and
// the same register record, whatever the timing. A mate ends the node: the list
// hands out no more moves and the helpers still at work are cancelled. The
// black nodes of the proofs, every reply of which must be mated, are shared the
// same way once their first reply, the likeliest refutation, was mated; a reply
// that is not mated ends such a node as a mate ends a white one. Nothing a
// cancelled or stopped search found is used: a helper stopped in the middle of
// a move gives the move back, and a later taker searches it again.
//
// Stops and pauses. A helper searches with its own pass thread's worker id,
// so that every thread keeps an id of its own. A stop or redirect meant for
// the node's thread reaches the helpers through the node: the thread's
// search leaves, and the node cancels its helpers before it returns. A pause
// meant for that thread holds its helpers too, since each helper's search
// data names the thread whose line it helps. A helper waiting node waits for
// its helpers; meanwhile its thread helps the nodes published below its own,
// which are part of the same work.
//
// Where helping runs: the white and black nodes of kind 0 of a pass run of
// several threads in the exact pass, from HELP_MIN_PLIES plies left up to the
// refutations of the first moves, below the root and below the
// multithreading levels' splits, outside the nested searches, the
// schedulers' jobs (a run that helps starts no scheduler) and the analysis
// of Black's defences; and before the
// pass threads start, the same nodes of the root preparation's own
// sub-searches without special heuristics (search/threads/helping/
// run_helpers.h), and the preparation's own tests, whose moves the helpers
// take: the first moves' sub-searches, the officers' escape test and the
// shortcut search after each officer move (preparation_shares.h). The
// setting HelpRunningFirstMoves turns it off: a thread with no first move
// left then ends, as the passes' rule has it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "search/threads/level_spawner.h"

// The fewest plies left of a helped node: below, a move's search costs less
// than a helper's start.
constexpr uint16_t HELP_MIN_PLIES = 7;
// Whether a node with that many plies left is deep enough to be
// helped. No depth is too far from the end: a helper joins the open node
// with the most plies left, so the threads share the refutation of a deep
// first move move by move before they share the nodes below it (a bound at
// nine plies left each refutation of a mate in seven or eight to one
// thread: 32 threads took 1.45x as long).
constexpr bool IsHelpedDepth(uint16_t plies) { return plies >= HELP_MIN_PLIES; }
// A thread waiting for a node to help looks this often; a node published
// or the end of its wait wakes it at once.
constexpr uint32_t IDLE_HELPER_WAIT_MS = 5;
// How long a node whose moves are all handed out waits for its helpers
// between its looks at the solving state and at the nodes below it.
constexpr uint32_t HELPERS_WAIT_MS = 1;
// A helper's search data is cancelled, as a scheduler cancels a job's: its
// searches return at once and store nothing.
constexpr uint8_t HELP_CANCELLED = 2;

// What the moves one thread searched of a helped node found.
struct THelpFindings {
  // The first move of the list found to end the node: a white move that
  // mates, a black reply that is not mated (m_nEnding its answer).
  std::optional<uint8_t> m_nEndIndex;
  int8_t m_nEnding = RESULT_MATE;
  int m_nCuts = 0;                      // white moves cut, or answered doubtfully
  int m_nRepetitions = 0;               // white moves skipped as repetitions or answered with one
  bool m_bLegalMove = false;            // a black reply could be played
  int16_t m_shPlyValue = 0;             // the plies left of the highest position a repetition below repeats
  uint64_t m_nPositions = 0;            // as the searched-position counter counts them
  std::exception_ptr m_Failure;         // what ended a helper's search instead of a result

  void Add(const THelpFindings& other);
};

class THelpedNode;
class TProblem;

// The node's move loop over a helped node's list, run on a helper's copy
// of the node.
using THelpSearch = THelpFindings (*)(TChessboard& copy, THelpedNode& node);

// A node whose moves its thread shares with helpers: a white node, or a
// black node whose every reply must be mated. Made on the heap by the
// node's thread, which keeps it until every helper has left.
class THelpedNode {
 public:
  // Takes a copy of the node, of its line up to the search's root (the
  // helpers' searches may change the positions above them for a while, so
  // each helper has a line of its own) and of its thread's search state,
  // which the helpers' copies start from. The list is filled before the node
  // is published and stays as it is; only its handing out changes.
  THelpedNode(const TChessboard& node, THelpSearch search);
  // The root preparation's shared tests are nodes of kinds of their own
  // (preparation_shares.h), ended through this class as every node is.
  virtual ~THelpedNode() = default;
  THelpedNode(const THelpedNode&) = delete;
  THelpedNode& operator=(const THelpedNode&) = delete;

  TSharedMoveList& Moves() { return m_Moves; }
  uint16_t Plies() const { return m_vLine.front().m_nMoves; }
  // The node this one lies below: one published above it in its thread's
  // line, or the one its thread helps.
  const THelpedNode* Above() const { return m_pAbove; }
  bool LiesBelow(const THelpedNode& node) const;
  THelpFindings Search(TChessboard& copy) { return m_pfnSearch(copy, *this); }

 private:
  friend class THelpedNodes;

  std::vector<TChessboard> m_vLine;      // without search data: the node as published, its parent, ..., the search's root
  const TSetupHistory* m_pSetupHistory;  // the made-up line above the root
  TSearchState m_Owner;                  // the search state of the node's thread when it published the node
  TSharedMoveList m_Moves;
  const THelpSearch m_pfnSearch;
  const THelpedNode* const m_pAbove;
  const TSearchData* const m_pOwner;  // of the node's thread
  const int16_t m_shLineOwner;        // the thread whose line this is
  uint64_t m_nOrder = 0;        // of publication

  // Under the lock of the nodes of the run.
  std::vector<TSearchData*> m_vHelpers;  // at work on the node
  THelpFindings m_Found;                 // by the helpers that have left
  bool m_bCancelled = false;
  std::condition_variable m_Changed;  // a helper left or gave a move back
};

// What the node's thread sees of its helpers while it waits for them.
struct THelpersState {
  bool m_bAllLeft = false;
  bool m_bMovesLeft = false;  // a helper gave back a move it could not finish
  bool m_bEnded = false;      // a helper ended the node, or failed
  bool m_bCancelled = false;  // the node's thread helps a node that was cancelled
};

// The helped nodes of one pass run, with the threads that wait for one.
class THelpedNodes {
 public:
  // While a run's threads search; no node is open outside.
  void Open();
  void Close();

  // Whether some thread waits for a node to help (an idle helper, or a
  // node's thread that waits for its helpers and may help below them): a
  // node publishes only then. Read at every move of a node that could be
  // helped.
  bool IsWanted() const { return m_nIdle.load(std::memory_order_relaxed) > 0; }

  // Helpers on call start only when the first node they could help asks
  // for them (a run's start, whose short searches would pay more for their
  // start than they gain). Read while nobody waits for a node.
  void PutHelpersOnCall() { m_bOnCall.store(true, std::memory_order_relaxed); }
  bool AreHelpersOnCall() const { return m_bOnCall.load(std::memory_order_relaxed); }
  void CallHelpers();
  // Whether helpers will take a node published now: some wait, or they
  // were called (calls them when on call); those called may still be
  // starting.
  bool AreHelpersComing();
  // Returns true once a node called the helpers, false when the nodes
  // changed after seen before that (the run ends).
  bool WaitForCall(uint64_t seen);

  // The node's thread.

  // Opens the node to helpers; its list is filled.
  void Publish(THelpedNode& node);
  THelpersState Look(THelpedNode& node);
  // Returns when a helper leaves or gives a move back, or after timeoutMs.
  // With bHelpsBelow the thread counts as wanting a node meanwhile.
  void WaitForHelpers(THelpedNode& node, uint32_t timeoutMs, bool bHelpsBelow);
  // No helper joins the node any more; with bCancel the helpers at work give
  // up their moves. Returns once every helper has left, with what they found
  // (when cancelled, only a failure).
  THelpFindings Withdraw(THelpedNode& node, bool bCancel);

  // The helpers.

  // The open node with moves left that a helper takes (the one with the
  // most plies left, the first published among equals), or, with below,
  // one published below that node: the helper's board becomes the node's
  // copy, its search data the node's thread's as it published it, with the
  // helper's worker id. Null when there is none.
  THelpedNode* Join(TChessboard& helperBoard, int16_t helperId, const THelpedNode* below);
  // The helper's share is over; a mate or a failure ends the node.
  void Leave(THelpedNode& node, TSearchData& helper, const THelpFindings& found);
  // What a thread with no first move to take waits for: a node published,
  // a helper's move given back, the end of the last first move searched, a
  // first move given back, the run stopped. Counted, so that a change
  // between a thread's looks and its wait is not missed.
  uint64_t Changes() const { return m_nChanges.load(std::memory_order_acquire); }
  // The last first move searched ended, a first move was given back, or the
  // run was stopped.
  void WakeIdle();
  // Waits for a change after seen, at most timeoutMs; while a thread waits
  // here the nodes publish.
  void WaitForWork(uint64_t seen, uint32_t timeoutMs);

  // Threads' shares of helped nodes in this run.
  uint64_t HelpsGiven() const { return m_nHelps.load(std::memory_order_relaxed); }

 private:
  // Cancels the helpers of the node, and those of every node that a
  // cancelled helper published: each cancelled search ends without a
  // result, so its own helpers work for nothing.
  void CancelHelpersLocked(THelpedNode& node);
  // Under m_Mutex; the waiting threads are told after it.
  void CountChangeLocked() { m_nChanges.fetch_add(1, std::memory_order_release); }

  std::mutex m_Mutex;
  std::condition_variable m_WorkPublished;
  std::vector<THelpedNode*> m_vOpen;
  uint64_t m_nPublished = 0;
  // Read at every move of the nodes deep enough to be helped: a cache line
  // of their own, away from the lock and the counts that every help writes.
  alignas(64) std::atomic<int> m_nIdle{0};
  std::atomic<bool> m_bOnCall{false};
  alignas(64) bool m_bCalled = false;  // under m_Mutex
  std::atomic<uint64_t> m_nChanges{0};
  std::atomic<uint64_t> m_nHelps{0};
};

// A pass thread's part in helping: its copies of helped nodes, one for each
// nested help (a thread that waits for its own helpers helps below its
// node), reused from node to node.
class TNodeHelper {
 public:
  TNodeHelper(THelpedNodes& nodes, int16_t workerId) : m_Nodes(nodes), m_shId(workerId) {}
  TNodeHelper(const TNodeHelper&) = delete;
  TNodeHelper& operator=(const TNodeHelper&) = delete;

  // A thread with no first move to take: helps with one node, waiting for
  // one at most waitMs or until the nodes changed after seen (read before
  // the thread's last look at the first moves); false when none came.
  bool HelpWhileIdle(uint64_t seen, uint32_t waitMs);
  uint64_t Changes() const { return m_Nodes.Changes(); }
  // A node's thread waiting for its helpers helps with a node published
  // below it; false when there is none.
  bool HelpBelow(const THelpedNode& node);

  // The helper of the calling thread while a pass thread runs with helping on.
  static TNodeHelper* OfThisThread();

  class TThreadScope {
   public:
    explicit TThreadScope(TNodeHelper* helper);
    ~TThreadScope();
    TThreadScope(const TThreadScope&) = delete;
    TThreadScope& operator=(const TThreadScope&) = delete;
  };

 private:
  bool Help(const THelpedNode* below);

  THelpedNodes& m_Nodes;
  const int16_t m_shId;
  std::vector<TOwnedChessboard> m_vCopies;
  size_t m_nDepth = 0;
};

// The node's thread, white or black.

// Whether a node that could be helped hands out its moves now: only while
// some thread waits for a node to help. Otherwise helpers on call start for
// the first node they could help. The depth is read first: most nodes are
// too shallow, and the shared counts are written by every thread that goes
// idle or back to work (their reads at every move of every node took about
// 2% of a 32-thread run's samples).
template <class FHelpable>
bool IsPublishWanted(THelpedNodes& nodes, uint16_t plies, FHelpable isHelpable) {
  if (!IsHelpedDepth(plies)) return false;
  if (nodes.IsWanted()) return isHelpable();
  if (nodes.AreHelpersOnCall() && isHelpable()) nodes.CallHelpers();
  return false;
}

// The node's thread hands its filled list to helpers: the node is named as
// the one its thread's nodes below lie under, and published; the thread then
// walks the shared list as its helpers do. Returns the index to search
// first.
uint8_t OpenSharing(THelpedNode& node, TSearchData& data, std::optional<TSharedListWalk>& walk);

// While the node waits for its helpers: a pause holds it, a redirect at or
// below it is over here, and a stop, a cancellation or a redirect above it
// ends it.
bool IsInterruptedWhileWaiting(const TChessboard& node, uint32_t pauseMs);

// Once the node's own thread has left its loop over the list without a
// value, it waits for the helpers: it searches the moves a stopped helper
// gave back (searchLeft, which returns a value when that ends the node) and
// helps below meanwhile, until every helper has left or one ended the node.
// bCancel comes back set when the node ends without the helpers' findings
// (cancelled, interrupted, or ended by searchLeft's value, returned).
template <class FSearchLeft>
std::optional<int8_t> AwaitHelpers(THelpedNode& node, const TChessboard& position, bool& bCancel,
                                   FSearchLeft searchLeft, uint32_t pauseMs) {
  THelpedNodes& nodes = *position.m_pSearchData->m_pHelpedNodes;
  std::optional<int8_t> result;
  while (!bCancel) {
    const THelpersState helpers = nodes.Look(node);
    if (helpers.m_bCancelled || position.m_pSearchData->m_nSchedulerState > 1) {
      bCancel = true;
      break;
    }
    if (helpers.m_bEnded) break;
    if (helpers.m_bMovesLeft) {
      result = searchLeft();
      bCancel = result.has_value();
      continue;
    }
    if (helpers.m_bAllLeft) break;
    if (IsInterruptedWhileWaiting(position, pauseMs)) {
      bCancel = true;
      break;
    }
    TNodeHelper* helper = TNodeHelper::OfThisThread();
    if (!helper || !helper->HelpBelow(node)) nodes.WaitForHelpers(node, HELPERS_WAIT_MS, helper != nullptr);
  }
  return result;
}

// Every way out of a helped node ends its help: no helper may outlive the
// line its copy hangs from. Returns what the helpers found.
THelpFindings WithdrawHelp(std::unique_ptr<THelpedNode>& help, TSearchData& data, bool bCancel);

// After the wait: ends the node's walk over the list and its help. The value
// that ends the node when it ends without the helpers' findings (result, or
// the solving state's); otherwise nothing, the ply value and the position
// count of the helpers' searches taken into the node's, and `found` what
// else they found. A helper's failure is thrown again.
std::optional<int8_t> EndSharing(std::unique_ptr<THelpedNode>& help, std::optional<TSharedListWalk>& walk,
                                 const TChessboard& position, std::optional<int8_t> result, bool bCancel,
                                 THelpFindings& found);

// The node's thread once it has left its loop over the list, result the
// value that ended the loop if one did: a value cancels the helpers;
// otherwise the node waits for them (AwaitHelpers) and then takes what they
// found as if it had searched their moves itself (EndSharing).
template <class FSearchLeft>
std::optional<int8_t> EndHelpedNode(std::unique_ptr<THelpedNode>& help, std::optional<TSharedListWalk>& walk,
                                    const TChessboard& position, std::optional<int8_t> result,
                                    FSearchLeft searchLeft, uint32_t pauseMs, THelpFindings& found) {
  bool bCancel = result.has_value();
  if (const std::optional<int8_t> left = AwaitHelpers(*help, position, bCancel, searchLeft, pauseMs)) result = left;
  return EndSharing(help, walk, position, result, bCancel, found);
}

// A helper's share ends without a result: its search data were cancelled,
// or a stop or redirect is meant for every thread or for the helper's.
bool IsShareInterrupted(const TSearchData& data, const TProblem& problem);

// The facts that decide whether a node may be helped.
struct THelpFacts {
  uint16_t m_nMoves = 0;      // plies left of the node
  uint16_t m_nRootMoves = 0;  // plies at the root
  uint8_t m_nLevels = 1;      // the problem's multithreading levels
  uint8_t m_nRootListModeAtEntry = 0;
  bool m_bNestedSearch = false;  // inside a probe, a screening, a node analysis or the queen-pin test
  bool m_bZugzwangTriangles = false;
  bool m_bUnderScheduler = false;
  bool m_bLineInStack = true;  // each position of the line up to the root has one ply more than its child
  bool m_bExactPass = true;    // the node is searched in the exact pass, or as exactly
};

// In the exact pass (helping the passes that special heuristics prune made
// deep problems slower), deep enough, below the root and below the levels' splits (so that no
// helper's search spreads over a level), with a list of its own and a line
// of plain plies, outside the nested searches, the scheduler's jobs and the
// search of SH_ZUGZWANGTRIANGLES, which remembers its mating move.
bool MayBeHelped(const THelpFacts& facts);
THelpFacts GatherHelpFacts(const TChessboard& node, uint8_t rootListModeAtEntry);
