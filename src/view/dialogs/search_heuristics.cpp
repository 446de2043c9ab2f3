// The engine's answers for the heuristics criteria of the problem search:
// the heuristics the root preparation picks for a problem's start position,
// their relaxation step by step, their text, and the solved mark.

#include <fstream>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/text/chessboard_id.h"
#include "engine/status_texts.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/solved_problems_summary.h"
#include "view/dialogs/problem_search.h"

namespace {

class TEngineSearchHeuristics final : public TSearchHeuristics {
 public:
  explicit TEngineSearchHeuristics(TProblemCollection& problems) : m_Problems(problems) {}

  TRootHeuristics Compute(int32_t id, bool bFreeAfterwards) override {
    TChessboard* root = Root(id);
    if (!root) return {};
    // The solutions shown so far go with the key moves that the analysis
    // forgets.
    GetFoundSoFarText(TMove{}, std::string(), id, nullptr);
    root->m_pProblem->StampSolvingStart(SystemClock());
    const auto [word, safeMode] = root->GetPositionHeuristics(bFreeAfterwards);
    const TSearchData& data = *root->m_pSearchData;
    return {word, safeMode, data.m_chVerifyHeuristics, KingMoveVariant(*root)};
  }

  TRootHeuristics Relax(int32_t id) override {
    TChessboard* root = Root(id);
    if (!root) return {};
    const int8_t step = root->TryRelaxSpecialHeuristics();
    if (step == 0) return {};
    return {root->m_SpecialHeuristics, uint8_t((uint8_t(step) & 0x80) ? 1 : 0),
            root->m_pSearchData->m_chVerifyHeuristics, KingMoveVariant(*root)};
  }

  std::string Text(int32_t id, bool bSwitchFindForcedMate, TSpecialHeuristics& word) override {
    TChessboard* root = Root(id);
    if (!root) return {};
    if (bSwitchFindForcedMate && root->SwitchFindForcedMateToExtEdge()) word = root->m_SpecialHeuristics;
    return root->GetSpecialHeuristicsText(true);
  }

  void Release(int32_t id) override {
    if (TChessboard* root = Root(id)) root->m_pProblem->m_tempRegister.Clear(0);
    if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
  }

 private:
  // The start position of the problem, with its solving board built.
  TChessboard* Root(int32_t id) {
    const auto it = m_Problems.find(id);
    if (it == m_Problems.end()) return nullptr;
    TProblem& problem = *it->second;
    problem.BuildSolvingBoard();
    return problem.GetStartChessboard();
  }
  // The strictness of SH_DONTLETKINGMOVE, plus its exceptions when strict.
  static uint8_t KingMoveVariant(const TChessboard& root) {
    if (!(root.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE)) return 0;
    const TSearchData& data = *root.m_pSearchData;
    return data.m_bKeepKingStrict ? uint8_t(data.m_bKeepKingStrict + data.m_bKeepKingAllowExceptions) : 0;
  }

  TProblemCollection& m_Problems;
};

}  // namespace

TSearchHeuristics& EngineSearchHeuristics(TProblemCollection& problems) {
  thread_local std::unique_ptr<TEngineSearchHeuristics> engine;
  engine = std::make_unique<TEngineSearchHeuristics>(problems);
  return *engine;
}

bool HasSolvedProblemsSummary(const TProblem& problem) {
  const TChessboard* root = problem.GetStartChessboard();
  return root && HasSolvedProblemsSummary(root->m_Board);
}
