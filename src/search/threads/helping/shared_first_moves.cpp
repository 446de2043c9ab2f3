#include "search/threads/helping/shared_first_moves.h"

#include <memory>
#include <optional>
#include <utility>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/nodes/node_control.h"
#include "search/threads/helping/helped_nodes.h"

namespace {

constexpr uint32_t PAUSE_SLEEP_MS = 100;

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
      TCandidateMoveAnalysis rec(m_Searches[index].m_Rec.m_move);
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

// An exception out of the root's own sub-search ends the help before the
// searches the helpers write go away.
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

}  // namespace

namespace {

bool MayShareFirstMoves(const TChessboard& root) {
  const TSearchData& data = *root.m_pSearchData;
  const bool bOwnSubSearch = data.m_nRootPreparationNesting == 1 && data.m_nNodeAnalysisNesting == 1 &&
                             data.m_nProbeNesting == 0 && data.m_nQuickDeepeningNesting == 0 &&
                             data.m_nScreenNesting == 0;
  return data.m_pHelpedNodes && data.m_nPreparationThreads >= 2 && bOwnSubSearch && root.m_SpecialHeuristics == 0 &&
         root.m_nMoves == root.m_nRootMoves;
}

}  // namespace

void CallFirstMoveHelpers(const TChessboard& root) {
  if (MayShareFirstMoves(root)) root.m_pSearchData->m_pHelpedNodes->CallHelpers();
}

bool IsFirstMoveSharingWanted(const TChessboard& root) {
  return MayShareFirstMoves(root) && root.m_pSearchData->m_pHelpedNodes->IsWanted();
}

void SubSearchFirstMovesShared(TChessboard& root, std::span<TFirstMoveSubSearch> searches, bool bRetry) {
  TSearchData& data = *root.m_pSearchData;
  std::unique_ptr<THelpedNode> help = std::make_unique<TSharedFirstMoves>(root, searches, bRetry);
  auto& shared = static_cast<TSharedFirstMoves&>(*help);
  const TWithdrawOnUnwind withdraw(help, data);
  std::optional<TSharedListWalk> walk;
  const uint8_t first = OpenSharing(*help, data, walk);
  shared.SearchFrom(root, *walk, first, /*bHelper=*/false);
  const auto searchLeft = [&]() -> std::optional<int8_t> {
    shared.SearchFrom(root, *walk, walk->First(), /*bHelper=*/false);
    return std::nullopt;
  };
  // A stop ends the wait without the helpers' moves: those stay unsearched.
  THelpFindings found;
  EndHelpedNode(help, walk, root, std::nullopt, searchLeft, PAUSE_SLEEP_MS, found);
}
