/*
 * Sets up and clears the global state behind a shown problem. A test adds problems to the open
 * file's map, shows the first one and then plays moves, which are pasted into it as text; TearDown
 * clears the globals these steps use.
 */
#include "view/shown_problem_support.h"

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/exchange/clipboard_exchange.h"
#include "view/view_state.h"

void ShownProblemTest::SetUp() {
  m_nSavedLevels = g_shLichessLevels;
  g_shLichessLevels = -1;
}

void ShownProblemTest::TearDown() {
  g_dqUndoHistory.clear();
  g_dqRedoHistory.clear();
  g_mapRedoMoves.clear();
  // Reset before the file closes, so neither the pointers nor the iterator is left referring to a
  // problem the map owned.
  g_pCurrentChessboard = nullptr;
  g_pCurrentProblem = nullptr;
  g_itCurrentProblem = TProblemCollection::iterator{};
  g_ProblemFile.Close();
  g_shLichessLevels = m_nSavedLevels;
}

TProblem& ShownProblemTest::AddProblem(int32_t id) {
  auto problem = std::make_unique<TProblem>();
  problem->m_nId = id;
  problem->SetMoves(5);
  problem->GetStartChessboard()->SetInitialPosition();
  TProblem& added = *problem;
  g_ProblemFile.m_mapProblems.emplace(id, TProblemEntry(std::move(problem)));
  return added;
}

void ShownProblemTest::ShowFirstProblem() { ShowProblem(g_ProblemFile.m_mapProblems.begin()); }

TProblem& ShownProblemTest::Problem() { return *CurrentProblem(); }

void ShownProblemTest::Play(const std::string& moves) {
  ASSERT_EQ(PastePosition(Problem(), {.m_sText = moves, .m_RecognisePicture = {}}, false), TPasteResult::Moves);
}
