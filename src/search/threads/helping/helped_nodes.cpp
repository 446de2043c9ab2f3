// Helping the nodes of the first moves still searched: the published node,
// the run's open nodes with the threads that wait for one, a pass thread's
// part as a helper, the node's thread's part, and where helping may run.

#include "search/threads/helping/helped_nodes.h"

#include <algorithm>
#include <chrono>

#include "problems/problem.h"
#include "search/current_line.h"
#include "search/nodes/node_control.h"
#include "search/threads/levels.h"

// The findings.

void THelpFindings::Add(const THelpFindings& other) {
  if (!m_nEndIndex && other.m_nEndIndex) {
    m_nEndIndex = other.m_nEndIndex;
    m_nEnding = other.m_nEnding;
  }
  m_nCuts += other.m_nCuts;
  m_nRepetitions += other.m_nRepetitions;
  m_bLegalMove = m_bLegalMove || other.m_bLegalMove;
  m_shPlyValue = std::max(m_shPlyValue, other.m_shPlyValue);
  m_nPositions += other.m_nPositions;
  if (!m_Failure) m_Failure = other.m_Failure;
}

// The published node.

namespace {

int16_t LineOwnerOf(const TSearchData& data) {
  const int16_t owner = data.m_shHelpedLineOwner;
  return owner != NO_HELPED_LINE_OWNER ? owner : int16_t(data.m_shWorkerId);
}

}  // namespace

THelpedNode::THelpedNode(const TChessboard& node, THelpSearch search)
    : m_Owner(*node.m_pSearchData),
      m_pfnSearch(search),
      m_pAbove(node.m_pSearchData->m_pHelpedNodeAbove),
      m_pOwner(node.m_pSearchData),
      m_shLineOwner(LineOwnerOf(*node.m_pSearchData)) {
  const TChessboard* position = &node;
  for (;; position = position->m_pParent) {
    // A value copy: a position's copy constructor would clone its search data.
    TChessboard& copy = m_vLine.emplace_back();
    copy = *position;
    copy.m_pSearchData = nullptr;
    if (position->m_nMoves == node.m_nRootMoves) break;
  }
  m_pSetupHistory = &position->m_pSearchData->m_SetupHistory;
}

bool THelpedNode::LiesBelow(const THelpedNode& node) const {
  for (const THelpedNode* above = m_pAbove; above; above = above->m_pAbove)
    if (above == &node) return true;
  return false;
}

// The run's open nodes.

void THelpedNodes::Open() {
  std::lock_guard lock(m_Mutex);
  m_vOpen.clear();
  m_nHelps = 0;
}

void THelpedNodes::Close() {
  std::lock_guard lock(m_Mutex);
  m_vOpen.clear();
  m_bOnCall = false;
  m_bCalled = false;
  CountChangeLocked();
  m_WorkPublished.notify_all();
}

void THelpedNodes::WakeIdle() {
  {
    std::lock_guard lock(m_Mutex);
    CountChangeLocked();
  }
  m_WorkPublished.notify_all();
}

void THelpedNodes::CallHelpers() {
  {
    std::lock_guard lock(m_Mutex);
    if (!m_bOnCall) return;
    m_bOnCall = false;
    m_bCalled = true;
  }
  m_WorkPublished.notify_all();
}

bool THelpedNodes::AreHelpersComing() {
  if (IsWanted()) return true;
  CallHelpers();
  std::lock_guard lock(m_Mutex);
  return m_bCalled;
}

bool THelpedNodes::WaitForCall(uint64_t seen) {
  std::unique_lock lock(m_Mutex);
  m_WorkPublished.wait(lock, [&] { return m_bCalled || Changes() != seen; });
  return m_bCalled;
}

void THelpedNodes::Publish(THelpedNode& node) {
  {
    std::lock_guard lock(m_Mutex);
    node.m_nOrder = ++m_nPublished;
    m_vOpen.push_back(&node);
    CountChangeLocked();
  }
  m_WorkPublished.notify_all();
}

THelpersState THelpedNodes::Look(THelpedNode& node) {
  std::lock_guard lock(m_Mutex);
  return {.m_bAllLeft = node.m_vHelpers.empty(),
          .m_bMovesLeft = node.m_Moves.HasMovesLeft(),
          .m_bEnded = node.m_Found.m_nEndIndex.has_value() || node.m_Found.m_Failure != nullptr,
          .m_bCancelled = node.m_bCancelled};
}

void THelpedNodes::WaitForHelpers(THelpedNode& node, uint32_t timeoutMs, bool bHelpsBelow) {
  // The nodes the helpers search below may hand the waiting thread moves.
  if (bHelpsBelow) m_nIdle.fetch_add(1, std::memory_order_relaxed);
  {
    std::unique_lock lock(m_Mutex);
    if (!node.m_vHelpers.empty()) node.m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs));
  }
  if (bHelpsBelow) m_nIdle.fetch_sub(1, std::memory_order_relaxed);
}

THelpFindings THelpedNodes::Withdraw(THelpedNode& node, bool bCancel) {
  std::unique_lock lock(m_Mutex);
  std::erase(m_vOpen, &node);
  if (bCancel) {
    node.m_bCancelled = true;
    node.m_Moves.StopHandingOut();
    CancelHelpersLocked(node);
  }
  node.m_Changed.wait(lock, [&] { return node.m_vHelpers.empty(); });
  if (!bCancel) return node.m_Found;
  THelpFindings failure;
  failure.m_Failure = node.m_Found.m_Failure;
  return failure;
}

namespace {

// The helper's search data becomes the node's thread's as it published the
// node, with the helper's own id; the node and its line go into the slots
// they occupy in their thread's stack, the root into the helper's board.
void PlaceCopy(TChessboard& board, const THelpedNode& node, const std::vector<TChessboard>& line,
               const TSetupHistory& history, const TSearchState& owner, int16_t helperId, int16_t lineOwner) {
  TSearchData& data = *board.m_pSearchData;
  data.AssignState(owner);
  data.m_shWorkerId = helperId;
  data.m_shHelpedLineOwner = lineOwner;
  data.m_pHelpedNodeAbove = &node;
  data.m_pOwnerChessboard = &board;
  data.m_nSchedulerState = 0;
  data.m_nSchedulerStops = 0;
  data.m_bWonStop = 0;
  data.m_nDoubtfulReason = 0;
  data.m_pLogFile = nullptr;
  data.m_bLogFileOpenedHere = false;
  // No node is helped inside a probe or a quick deepening: the starts the
  // thread's last ones left are boards of its own stack, which it goes on
  // writing while the helper searches.
  data.m_pProbeStart = nullptr;
  data.m_pQuickDeepeningStart = nullptr;
  // The lists of the thread's nodes below this one are not the helper's.
  for (int ply = 0; ply <= line.front().m_nMoves; ++ply) {
    data.m_apMoveList[ply] = nullptr;
    data.m_aMoveCount[ply] = 0;
  }
  board = line.back();
  board.m_pSearchData = &data;
  data.m_SetupHistory.CopyFrom(history, &data, &board);
  data.m_pRootChessboard = &board;
  TChessboard* above = &board;
  for (size_t i = line.size() - 1; i-- > 0;) {
    TChessboard& copy = data.m_pPlyStack[line[i].m_nMoves + 1];
    copy = line[i];
    copy.m_pSearchData = &data;
    copy.m_pParent = above;
    above = &copy;
  }
}

}  // namespace

THelpedNode* THelpedNodes::Join(TChessboard& helperBoard, int16_t helperId, const THelpedNode* below) {
  std::lock_guard lock(m_Mutex);
  THelpedNode* best = nullptr;
  for (THelpedNode* node : m_vOpen) {
    if (node->m_bCancelled || !node->m_Moves.HasMovesLeft() || (below && !node->LiesBelow(*below))) continue;
    if (!best || node->Plies() > best->Plies() || (node->Plies() == best->Plies() && node->m_nOrder < best->m_nOrder))
      best = node;
  }
  if (!best) return nullptr;
  PlaceCopy(helperBoard, *best, best->m_vLine, *best->m_pSetupHistory, best->m_Owner, helperId, best->m_shLineOwner);
  best->m_vHelpers.push_back(helperBoard.m_pSearchData);
  m_nHelps.fetch_add(1, std::memory_order_relaxed);
  return best;
}

void THelpedNodes::Leave(THelpedNode& node, TSearchData& helper, const THelpFindings& found) {
  bool bMovesLeft;
  {
    // Once the last helper has left, the node's thread may free the node.
    std::lock_guard lock(m_Mutex);
    std::erase(node.m_vHelpers, &helper);
    if (!node.m_bCancelled) {
      node.m_Found.Add(found);
    } else if (!node.m_Found.m_Failure) {
      node.m_Found.m_Failure = found.m_Failure;
    }
    if (found.m_nEndIndex || found.m_Failure) {
      // The node is decided, or cannot be answered: nobody searches on.
      node.m_Moves.StopHandingOut();
      CancelHelpersLocked(node);
    }
    bMovesLeft = node.m_Moves.HasMovesLeft();
    if (bMovesLeft) CountChangeLocked();
    node.m_Changed.notify_all();
  }
  if (bMovesLeft) m_WorkPublished.notify_all();
}

void THelpedNodes::CancelHelpersLocked(THelpedNode& node) {
  std::vector<const TSearchData*> cancelled;
  const auto cancel = [&](THelpedNode& helped) {
    for (TSearchData* helper : helped.m_vHelpers) {
      if (helper->m_nSchedulerState >= HELP_CANCELLED) continue;
      helper->m_nSchedulerState = HELP_CANCELLED;
      cancelled.push_back(helper);
    }
  };
  cancel(node);
  for (size_t next = 0; next < cancelled.size(); ++next)
    for (THelpedNode* open : m_vOpen)
      if (open->m_pOwner == cancelled[next] && !open->m_bCancelled) {
        open->m_bCancelled = true;
        open->m_Moves.StopHandingOut();
        cancel(*open);
      }
}

void THelpedNodes::WaitForWork(uint64_t seen, uint32_t timeoutMs) {
  m_nIdle.fetch_add(1, std::memory_order_relaxed);
  {
    std::unique_lock lock(m_Mutex);
    m_WorkPublished.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return Changes() != seen; });
  }
  m_nIdle.fetch_sub(1, std::memory_order_relaxed);
}

// A pass thread's part.

namespace {

thread_local TNodeHelper* t_pNodeHelper = nullptr;

}  // namespace

TNodeHelper* TNodeHelper::OfThisThread() { return t_pNodeHelper; }

TNodeHelper::TThreadScope::TThreadScope(TNodeHelper* helper) { t_pNodeHelper = helper; }

TNodeHelper::TThreadScope::~TThreadScope() { t_pNodeHelper = nullptr; }

bool TNodeHelper::HelpWhileIdle(uint64_t seen, uint32_t waitMs) {
  if (Help(nullptr)) return true;
  m_Nodes.WaitForWork(seen, waitMs);
  return Help(nullptr);
}

bool TNodeHelper::HelpBelow(const THelpedNode& node) { return Help(&node); }

bool TNodeHelper::Help(const THelpedNode* below) {
  if (m_nDepth == m_vCopies.size()) m_vCopies.emplace_back();
  TChessboard& board = *m_vCopies[m_nDepth];
  THelpedNode* node = m_Nodes.Join(board, m_shId, below);
  if (!node) return false;
  TSearchData& data = *board.m_pSearchData;
  // A node below the root sits in its slot of the stack; the root (whose
  // first moves the preparation shares) is the helper's board itself.
  TChessboard& copy = node->Plies() == board.m_nMoves ? board : data.m_pPlyStack[node->Plies() + 1];
  ++m_nDepth;
  THelpFindings found;
  const uint64_t positionsBefore = TSpreadCounter::RaisedByThisThread();
  try {
    found = node->Search(copy);
  } catch (...) {
    found = THelpFindings{};
    found.m_Failure = std::current_exception();
  }
  found.m_nPositions = TSpreadCounter::RaisedByThisThread() - positionsBefore;
  --m_nDepth;
  // A stop the share claimed in this thread's name ends with it.
  copy.GiveBackWonStop();
  if (TCurrentLineHook hook = CurrentLineHook.load()) hook(nullptr, nullptr, data.m_pPlyStack);
  m_Nodes.Leave(*node, data, found);
  return true;
}

// The node's thread.

bool IsInterruptedWhileWaiting(const TChessboard& node, uint32_t pauseMs) {
  if (node.m_pSearchData->m_nSchedulerState > 1) return true;
  switch (PollSolvingState(node, pauseMs)) {
    case TNodeControl::Search: return false;
    case TNodeControl::Stop: return true;
    case TNodeControl::Redirect: break;
  }
  return node.m_nMoves < node.m_pProblem->m_shRedirectMoves || !RestoreStateAfterRedirect(node);
}

THelpFindings WithdrawHelp(std::unique_ptr<THelpedNode>& help, TSearchData& data, bool bCancel) {
  const std::unique_ptr<THelpedNode> node = std::move(help);
  data.m_pHelpedNodeAbove = node->Above();
  return data.m_pHelpedNodes->Withdraw(*node, bCancel);
}

uint8_t OpenSharing(THelpedNode& node, TSearchData& data, std::optional<TSharedListWalk>& walk) {
  data.m_pHelpedNodeAbove = &node;
  data.m_pHelpedNodes->Publish(node);
  return walk.emplace(node.Moves()).First();
}

std::optional<int8_t> EndSharing(std::unique_ptr<THelpedNode>& help, std::optional<TSharedListWalk>& walk,
                                 const TChessboard& position, std::optional<int8_t> result, bool bCancel,
                                 THelpFindings& found) {
  walk.reset();
  TSearchData& data = *position.m_pSearchData;
  found = WithdrawHelp(help, data, bCancel);
  if (found.m_Failure) std::rethrow_exception(found.m_Failure);
  if (bCancel) return result ? result : EndedBySolvingState(position).value_or(RESULT_NO_MATE);
  int16_t& plyValue = data.m_ashPlyValue[position.m_nMoves];
  plyValue = std::max(plyValue, found.m_shPlyValue);
  TSpreadCounter::CountForThisThread(found.m_nPositions);
  return std::nullopt;
}

bool IsShareInterrupted(const TSearchData& data, const TProblem& problem) {
  if (data.m_nSchedulerState > 1) return true;
  const TSolvingState state = problem.GetSolvingState();
  return (state.m_nState == SOLVING_STOP || state.m_nState == SOLVING_REDIRECT) &&
         (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == data.m_shWorkerId);
}

// Where helping may run.

bool MayBeHelped(const THelpFacts& facts) {
  const int fullMoves = (int(facts.m_nRootMoves) - int(facts.m_nMoves)) / 2;
  // A node of the last level splits into a level's workers when its list is
  // whole; one deeper never does, and neither do the nodes below it.
  const int lastSplitLevel = int(facts.m_nLevels) - 1;
  return IsHelpedDepth(facts.m_nMoves) && facts.m_nMoves < facts.m_nRootMoves && fullMoves >= lastSplitLevel &&
         facts.m_nRootListModeAtEntry == 0 && !facts.m_bNestedSearch && !facts.m_bZugzwangTriangles &&
         !facts.m_bUnderScheduler && facts.m_bLineInStack && facts.m_bExactPass;
}

namespace {

bool HasLineOfPlies(const TChessboard& node) {
  for (const TChessboard* position = &node; position->m_nMoves != node.m_nRootMoves; position = position->m_pParent)
    if (!position->m_pParent || position->m_pParent->m_nMoves != position->m_nMoves + 1) return false;
  return true;
}

}  // namespace

THelpFacts GatherHelpFacts(const TChessboard& node, uint8_t rootListModeAtEntry) {
  const TSearchData& data = *node.m_pSearchData;
  // The root preparation's own sub-searches while its helpers wait, not the
  // analyses nested in them. Without special heuristics nothing is pruned:
  // they search as exactly as the exact pass.
  const bool bPreparation = data.m_nPreparationThreads >= 2 && data.m_nRootPreparationNesting == 1 &&
                            node.m_SpecialHeuristics == 0;
  const uint8_t ownAnalysis = bPreparation ? 1 : 0;
  return {.m_nMoves = node.m_nMoves,
          .m_nRootMoves = node.m_nRootMoves,
          .m_nLevels = node.m_pProblem->m_nMultithreadingLevels,
          .m_nRootListModeAtEntry = rootListModeAtEntry,
          .m_bNestedSearch = data.m_nProbeNesting != 0 || data.m_nQuickDeepeningNesting != 0 ||
                             data.m_nScreenNesting != 0 || data.m_nNodeAnalysisNesting != ownAnalysis ||
                             data.m_shQueenPinTestDepth != -1,
          .m_bZugzwangTriangles = (node.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) != 0,
          .m_bUnderScheduler = IsUnderScheduler(data),
          .m_bLineInStack = HasLineOfPlies(node),
          .m_bExactPass = node.m_nPass == EXACT_PASS || bPreparation};
}
