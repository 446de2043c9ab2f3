#include "search/threads/helping/preparation_shares.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "search/nodes/node_control.h"
#include "search/threads/helping/helped_nodes.h"

namespace {

constexpr uint32_t PAUSE_SLEEP_MS = 100;

// The value with which the preparation's thread ends a shared test itself:
// an officer escaped.
constexpr int8_t ESCAPE_FOUND = RESULT_NO_MATE;

bool MayShare(const TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  const bool bOwnTest = data.m_nRootPreparationNesting == 1 && data.m_nNodeAnalysisNesting == 1 &&
                        data.m_nProbeNesting == 0 && data.m_nQuickDeepeningNesting == 0 && data.m_nScreenNesting == 0;
  return data.m_pHelpedNodes && data.m_nPreparationThreads >= 2 && bOwnTest;
}

// An exception out of the preparation's own test ends the help before what
// the helpers read and write goes away.
class TWithdrawOnUnwind {
 public:
  TWithdrawOnUnwind(std::unique_ptr<THelpedNode>& help, TSearchData& data) : m_Help(help), m_Data(data) {}
  ~TWithdrawOnUnwind() {
    if (m_Help) WithdrawHelp(m_Help, m_Data, true);
  }
  TWithdrawOnUnwind(const TWithdrawOnUnwind&) = delete;
  TWithdrawOnUnwind& operator=(const TWithdrawOnUnwind&) = delete;

 private:
  std::unique_ptr<THelpedNode>& m_Help;
  TSearchData& m_Data;
};

// The root as a helped node whose list is the first moves left to
// sub-search; the records go to the caller's searches by list index.
class TSharedFirstMoves final : public THelpedNode {
 public:
  TSharedFirstMoves(const TChessboard& root, std::span<TFirstMoveSubSearch> searches, bool bRetry)
      : THelpedNode(root, &SearchShare), m_Searches(searches), m_bRetry(bRetry) {
    TSharedMoveList& list = Moves();
    for (size_t i = 0; i < searches.size(); ++i) list.m_aMoves[i] = searches[i].m_Rec.m_move;
    list.m_nCount = uint8_t(searches.size());
  }

  // Sub-searches the moves the walk hands out, from index on, on board: the
  // root, or a helper's copy of it. A helper whose share is interrupted
  // gives the move it holds back unrecorded; the root's thread records what
  // its search found, as it does alone.
  void SearchFrom(TChessboard& board, TSharedListWalk& walk, uint8_t index, bool bHelper) {
    for (const uint8_t count = Moves().m_nCount; index < count; index = walk.Next(index)) {
      TCandidateMoveAnalysis rec(Moves().m_aMoves[index]);
      const int16_t result =
          board.SubSearchCandidateMove<0, 2>(rec, m_bRetry, /*bCollectPins=*/false, /*bWhiteKingInCheckHint=*/false);
      if (bHelper && IsShareInterrupted(*board.m_pSearchData, *board.m_pProblem)) {
        Moves().GiveBack(index);
        return;
      }
      TFirstMoveSubSearch& search = m_Searches[index];
      search.m_Rec = std::move(rec);
      search.m_nResult = result;
      search.m_bSearched = true;
    }
  }

 private:
  static THelpFindings SearchShare(TChessboard& copy, THelpedNode& node) {
    auto& shared = static_cast<TSharedFirstMoves&>(node);
    TSharedListWalk walk(shared.Moves());
    shared.SearchFrom(copy, walk, walk.First(), /*bHelper=*/true);
    return {};
  }

  const std::span<TFirstMoveSubSearch> m_Searches;
  const bool m_bRetry;
};

bool EscapesShortMate(TChessboard& position, const TMove& move);

// What the threads of a shared shortcut search found.
struct TShortcutFindings {
  std::atomic<bool> m_bMate{false};
  std::atomic<bool> m_bInconclusive{false};
  std::atomic<int> m_nJudged{0};  // the moves judged to the end, given back ones not
  std::atomic<uint32_t> m_nHelpersRefusals{0};

  void Count(TChessboard::TShortMateStep step) {
    ++m_nJudged;
    if (step == TChessboard::TShortMateStep::Inconclusive) m_bInconclusive = true;
    if (step == TChessboard::TShortMateStep::Mate) m_bMate = true;
  }
};

// The position after an officer move, as a helped node whose list is the
// white moves of its seven-ply shortcut search left: the first mate ends it.
class TSharedShortcutSearch final : public THelpedNode {
 public:
  TSharedShortcutSearch(const TChessboard& position, const TMove* moves, uint8_t count, TShortcutFindings& findings)
      : THelpedNode(position, &JudgeShare), m_Findings(findings) {
    TSharedMoveList& list = Moves();
    std::copy(moves, moves + count, list.m_aMoves);
    list.m_nCount = count;
  }

  // Judges the moves the walk hands out, from index on, on board: the
  // position, or a helper's copy of it. The index of the move that mated, if
  // this thread found one; a helper whose share is interrupted gives the
  // move it holds back.
  std::optional<uint8_t> JudgeFrom(TChessboard& board, TSharedListWalk& walk, uint8_t index, bool bHelper) {
    for (const uint8_t count = Moves().m_nCount; index < count && !m_Findings.m_bMate.load();
         index = walk.Next(index)) {
      if (board.m_pSearchData->AreShortMatesAbandoned()) return std::nullopt;
      const TChessboard::TShortMateStep step = board.JudgeShortcutMoveBelow7Plies(Moves().m_aMoves[index]);
      if (bHelper && IsShareInterrupted(*board.m_pSearchData, *board.m_pProblem)) {
        Moves().GiveBack(index);
        return std::nullopt;
      }
      m_Findings.Count(step);
      if (step == TChessboard::TShortMateStep::Mate) return index;
    }
    return std::nullopt;
  }

 private:
  static THelpFindings JudgeShare(TChessboard& copy, THelpedNode& node) {
    auto& shared = static_cast<TSharedShortcutSearch&>(node);
    TSharedListWalk walk(shared.Moves());
    const uint32_t refusalsBefore = copy.m_pSearchData->m_nHeuristicRefusals;
    THelpFindings found;
    if (const std::optional<uint8_t> mated = shared.JudgeFrom(copy, walk, walk.First(), /*bHelper=*/true)) {
      found.m_nEndIndex = mated;
      found.m_nEnding = RESULT_MATE;
    }
    shared.m_Findings.m_nHelpersRefusals += copy.m_pSearchData->m_nHeuristicRefusals - refusalsBefore;
    return found;
  }

  TShortcutFindings& m_Findings;
};

// The position of the escape test as a helped node whose list is Black's
// officer moves. The first escape ends it: the flag, which every copy's
// shortcut searches read, gives the other tests up at once.
class TSharedEscapeTest final : public THelpedNode {
 public:
  TSharedEscapeTest(const TChessboard& position, const std::vector<TMove>& moves, std::atomic<bool>& escape)
      : THelpedNode(position, &TestShare), m_bEscape(escape) {
    TSharedMoveList& list = Moves();
    std::copy(moves.begin(), moves.end(), list.m_aMoves);
    list.m_nCount = uint8_t(moves.size());
  }

  // Tests the moves the walk hands out, from index on, on board: the
  // position, or a helper's copy of it. The index of the move that escaped,
  // if this thread found one; a helper whose share is interrupted gives the
  // move it holds back.
  std::optional<uint8_t> TestFrom(TChessboard& board, TSharedListWalk& walk, uint8_t index, bool bHelper) {
    for (const uint8_t count = Moves().m_nCount; index < count && !m_bEscape.load(); index = walk.Next(index)) {
      const bool bEscapes = EscapesShortMate(board, Moves().m_aMoves[index]);
      if (bHelper && IsShareInterrupted(*board.m_pSearchData, *board.m_pProblem)) {
        Moves().GiveBack(index);
        return std::nullopt;
      }
      if (bEscapes) {
        m_bEscape = true;
        return index;
      }
    }
    return std::nullopt;
  }

 private:
  static THelpFindings TestShare(TChessboard& copy, THelpedNode& node) {
    auto& shared = static_cast<TSharedEscapeTest&>(node);
    TSharedListWalk walk(shared.Moves());
    THelpFindings found;
    if (const std::optional<uint8_t> escaped = shared.TestFrom(copy, walk, walk.First(), /*bHelper=*/true)) {
      found.m_nEndIndex = escaped;
      found.m_nEnding = ESCAPE_FOUND;
    }
    return found;
  }

  std::atomic<bool>& m_bEscape;
};

// Publishes the node and walks its list on the preparation's own thread
// with walkFrom(walk, first index), which returns a value when its move ended
// the test (the helpers are then cancelled); then waits for the helpers,
// walking the moves a stopped helper gave back, and ends the help.
template <class FWalkFrom>
void Share(std::unique_ptr<THelpedNode> help, TChessboard& position, FWalkFrom walkFrom) {
  TSearchData& data = *position.m_pSearchData;
  const TWithdrawOnUnwind withdraw(help, data);
  std::optional<TSharedListWalk> walk;
  const uint8_t first = OpenSharing(*help, data, walk);
  const std::optional<int8_t> ended = walkFrom(*walk, first);
  const auto walkLeft = [&] { return walkFrom(*walk, walk->First()); };
  THelpFindings found;
  EndHelpedNode(help, walk, position, ended, walkLeft, PAUSE_SLEEP_MS, found);
}

// TChessboard::IsBlackMoveEscapingShortMate with the shortcut search after
// the move shared while helpers wait: the officer move that escapes is the
// longest test, as every white move must fail.
bool EscapesShortMate(TChessboard& position, const TMove& move) {
  TChessboard& moved = CopyToChildSlot(position);
  TMove played = move;
  const uint8_t made = moved.MakeBlackMove(played, false);
  if (made == MM_DEFENDS) return true;
  if (made != MM_MADE) return false;
  const std::optional<bool> mate = FindShortcutMateShared(moved);
  return !(mate ? *mate : moved.FindMateWithShortcutBelow7Plies());
}

}  // namespace

// The moves are judged here alone until a helper waits; the moves left are
// then shared. The verdict is a mate any thread found, or no mate once
// every move was judged; the refusals of the special heuristics count as if
// this thread had searched every move.
std::optional<bool> FindShortcutMateShared(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  THelpedNodes* const nodes = data.m_pHelpedNodes;
  if (position.m_nMoves < 7 || !nodes) return std::nullopt;
  if (const std::optional<bool> known = position.KnownShortcutMateBelow7Plies()) return known;
  const uint32_t refusalsBefore = data.m_nHeuristicRefusals;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  TShortcutFindings findings;
  uint8_t next = 0;
  for (; next < count && !nodes->IsWanted() && !findings.m_bMate.load(); ++next) {
    if (data.AreShortMatesAbandoned()) return false;
    const TChessboard::TShortMateStep step = position.JudgeShortcutMoveBelow7Plies(moves[next]);
    findings.Count(step);
  }
  if (next < count && !findings.m_bMate.load()) {
    auto help = std::make_unique<TSharedShortcutSearch>(position, moves + next, uint8_t(count - next), findings);
    TSharedShortcutSearch& shared = *help;
    Share(std::move(help), position, [&](TSharedListWalk& walk, uint8_t index) -> std::optional<int8_t> {
      if (shared.JudgeFrom(position, walk, index, /*bHelper=*/false)) return RESULT_MATE;
      return std::nullopt;
    });
  }
  data.m_nHeuristicRefusals += findings.m_nHelpersRefusals.load();
  if (findings.m_bMate.load()) {
    position.StoreShortcutMateBelow7Plies(true, refusalsBefore);
    return true;
  }
  // A stop, a cancelled share of this thread, or a screening that could not
  // judge some move leaves the no-mate unproved.
  const bool bGivenUp = data.AreShortMatesAbandoned() || IsShareInterrupted(data, *position.m_pProblem);
  if (findings.m_nJudged.load() == count && !findings.m_bInconclusive.load() && !bGivenUp)
    position.StoreShortcutMateBelow7Plies(false, refusalsBefore);
  return false;
}

void CallFirstMoveHelpers(const TChessboard& root) {
  if (MayShare(root)) root.m_pSearchData->m_pHelpedNodes->CallHelpers();
}

bool IsPreparationShareWanted(const TChessboard& position) {
  return MayShare(position) && position.m_pSearchData->m_pHelpedNodes->IsWanted();
}

void SubSearchFirstMovesShared(TChessboard& root, std::span<TFirstMoveSubSearch> searches, bool bRetry) {
  auto help = std::make_unique<TSharedFirstMoves>(root, searches, bRetry);
  TSharedFirstMoves& shared = *help;
  // A stop ends the wait without the helpers' moves: those stay unsearched.
  Share(std::move(help), root, [&](TSharedListWalk& walk, uint8_t index) -> std::optional<int8_t> {
    shared.SearchFrom(root, walk, index, /*bHelper=*/false);
    return std::nullopt;
  });
}

std::optional<bool> TestOfficerEscapesShared(TChessboard& position, const std::vector<TMove>& moves) {
  if (!MayShare(position) || moves.size() > size_t(TSharedMoveList::CAPACITY)) return std::nullopt;
  TSearchData& data = *position.m_pSearchData;
  if (!data.m_pHelpedNodes->AreHelpersComing()) return std::nullopt;
  std::atomic<bool> escape{false};
  // Set before the node takes the thread's state, which its copies start
  // from: no test spreads again, and each gives up once one escaped.
  const TScopedValue alone(data.m_nPreparationThreads, uint8_t(0));
  const TScopedValue abandoned(data.m_pShortMatesAbandoned, static_cast<const std::atomic<bool>*>(&escape));
  auto help = std::make_unique<TSharedEscapeTest>(position, moves, escape);
  TSharedEscapeTest& shared = *help;
  Share(std::move(help), position, [&](TSharedListWalk& walk, uint8_t index) -> std::optional<int8_t> {
    if (shared.TestFrom(position, walk, index, /*bHelper=*/false)) return ESCAPE_FOUND;
    return std::nullopt;
  });
  return escape.load();
}
