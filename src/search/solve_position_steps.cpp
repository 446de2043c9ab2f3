/*
 * Supplies the steps of the root driver SolveProblemPosition: preparing the temporary register,
 * generating the first moves, steering the loop over them and recording keys. The driver calls
 * ControlRootMoveLoop before each first move, and a redirect may reorder the list and change the
 * loop index there. Keys go through RecordRootKey, whose answer tells the driver whether to stop.
 */
#include <algorithm>
#include <mutex>

#include "app/settings.h"
#include "board/move_text.h"
#include "problems/problem.h"
#include "search/search_data.h"
#include "search/node_control.h"
#include "search/side_move_lists.h"
#include "search/solve_position.h"
#include "search/temp_register_capacity.h"

namespace {

// The root loop looks at a paused problem ten times a second.
constexpr uint32_t ROOT_PAUSE_SLEEP_MS = 100;

}  // namespace

// The result matters later: on true the driver clears the register again after its preparation, on
// false it starts with the quick pass.
bool TChessboard::ClearTempRegisterOnStartSolving(bool bClearRegister) {
  if (!g_bClearRegisterOnStartSolving.load(std::memory_order_relaxed) || !bClearRegister) return false;
  TProblem& problem = *m_pProblem;
  // A pinned register file and the brute-force run that keeps what its
  // heuristic pre-run stored keep the register.
  if (!problem.m_wsTmpRegFile.empty()) return false;
  const TRunOverrides* run = problem.GetSolvingRunRecord();
  if (run && run->m_aDriverBytes[0] == 0) return false;
  problem.m_tempRegister.Clear(0);
  return true;
}

void TChessboard::SizeTempRegisterForProblem() {
  // The capacity follows the problem's ply count, not the plies left in this position.
  m_pProblem->m_tempRegister.Resize(TempRegisterCapacity(m_pProblem->m_nPlies), true);
}

void TChessboard::UpdateRootGlobalRegisterFlag() {
  // The same rules as after a white move; below the root the last move's
  // capture counts as it does there.
  const bool bCaptured = m_pParent && m_pParent->m_Board[m_LastMove.m_To] != EMPTY;
  ProbeGlobalRegisterAfterWhiteMove(bCaptured, m_LastMove.m_To);
}

uint8_t TChessboard::GenerateRootMoves(TMove* moves) const {
  // With one ply left only a checking move can mate, so the others are not generated.
  return m_nMoves == 1 ? GenerateWhiteCheckingMoves(moves) : GenerateWhiteMoveList(*this, moves);
}

TChessboard::TRootControl TChessboard::ControlRootMoveLoop(TRootMoves& root, int& index) {
  switch (PollSolvingState(*this, ROOT_PAUSE_SLEEP_MS)) {
    case TNodeControl::Search: return TRootControl::Search;
    case TNodeControl::Stop: return TRootControl::EndPass;
    case TNodeControl::Redirect: break;
  }
  TProblem& problem = *m_pProblem;
  // Held from reading the request until the state is back to SOLVING_RUN, so a request stored
  // under this lock cannot slip in between and be overwritten.
  std::lock_guard<TSpinFlag> lock(problem.m_spinSolvingState);
  ApplyRedirect(root, index);
  problem.StoreSolvingStateLocked(SOLVING_RUN, problem.GetSolvingState().m_shOwner);
  return TRootControl::Search;
}

// Here index is the move about to be searched and index - 1 the interrupted one. With moves a b c
// d e and index 3, kind 1 gives a b d c e and any other nonzero kind a b d e c; both go on at
// index 2, which is d. Results move along with their moves, or a decided result would belong to
// the wrong one.
void TChessboard::ApplyRedirect(TRootMoves& root, int& index) {
  const TProblem& problem = *m_pProblem;
  int next = index;
  const uint8_t kind = problem.m_nRedirectParam;
  if (kind != 0 && index > 0) {
    // The interrupted move changes places with the next one, or goes last.
    TMove* moves = root.m_aMoves;
    int8_t* results = root.m_aResults;
    if (kind == 1) {
      std::swap(moves[index - 1], moves[index]);
      std::swap(results[index - 1], results[index]);
    } else {
      std::rotate(moves + index - 1, moves + index, moves + root.m_nCount);
      std::rotate(results + index - 1, results + index, results + root.m_nCount);
    }
    m_pSearchData->m_apMoveList[m_nMoves] = moves;
    next = index - 1;
  }
  const int8_t step = problem.m_nRedirectAction;
  // Step 0 jumps to the requested move if it lies further on, and otherwise changes nothing. Step
  // 1 also stays; step 3 skips two moves, but never beyond the last.
  if (step == 0) {
    const TMove target = problem.m_RedirectMove.load();
    for (int i = next + 1; i < root.m_nCount; ++i)
      if (root.m_aMoves[i].IsSameMove(target)) {
        next = i;
        break;
      }
  } else if (step >= 2) {
    next = std::min(next + step - 1, root.m_nCount - 1);
  }
  index = next;
}

// The count must already include the newest key: StopOnDual stops at the second, StopOn3Sol at the
// third, StopOn4Sol at the fourth.
bool TChessboard::HasEnoughKeysToStop(size_t count) const {
  const uint32_t options = m_pProblem->GetFlags();
  return ((options & ProblemOption::StopOnDual) && count > 1) || ((options & ProblemOption::StopOn3Sol) && count > 2) ||
         ((options & ProblemOption::StopOn4Sol) && count > 3);
}

void TChessboard::ReportRootKey(const TMove& key) {
  TProblem& problem = *m_pProblem;
  if (problem.m_pfnProgress) {
    char text[MOVE_TEXT_SIZE];
    // Called on the position before the key is made, so the figure still stands on its starting
    // square.
    Move2String(key, text, m_Board[key.m_From], m_Board[key.m_To] != EMPTY);
    problem.m_pfnProgress(key, text, problem.GetId(), &problem.GetDescription());
  }
  problem.AddSolutionKeyMove(key);
}

// Returns true when solving should end. The key is added first so that the count includes it; a
// single-solution run returns before anything is reported. Without a list the number of keys
// cannot stop the run.
bool TChessboard::RecordRootKey(const TMove& key, TMoveList* keyMoves) {
  TProblem& problem = *m_pProblem;
  if (keyMoves) keyMoves->Add(key);
  if (problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) return true;
  if (problem.GetStopRelaxHeuristicsOnFirstSolution()) problem.SetStopRelaxing();
  ReportRootKey(key);
  return keyMoves && HasEnoughKeysToStop(keyMoves->size());
}

// Called on the child with the move already made; on false the driver leaves that first move open
// for a later pass.
bool TChessboard::PassesSeaSnakeRootTest(const TMove& move) {
  if (!(m_SpecialHeuristics & SH_SEASNAKE)) return true;
  SwitchOffKeyWhiteFigureAndFindForcedMate();
  return IsMoveAllowedByProblemMoveSet(move);
}
