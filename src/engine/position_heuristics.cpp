// The special heuristics the root preparation chooses for a position, asked
// without a search (the window shows them before a run).

#include <mutex>

#include "board/chessboard.h"
#include "engine/white_move_list.h"
#include "problems/problem.h"
#include "registers/global_register.h"
#include "search/search_data.h"
#include "search/temp_register_capacity.h"

namespace {

// Below this many plies the root preparation chooses no heuristics.
constexpr uint16_t MIN_PLIES_FOR_HEURISTICS = 4;

void ReadyProblemForPreparation(TProblem& problem) {
  {
    std::lock_guard lock(problem.m_spinSolvingState);
    problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  }
  problem.m_tempRegister.Resize(TempRegisterCapacity(problem.GetStartChessboard()->m_nRootMoves), false);
  problem.m_vKeyMovesFound.clear();
  problem.m_pCurrentChessboard = problem.m_pStartChessboard;
}

}  // namespace

std::pair<TSpecialHeuristics, uint8_t> TChessboard::GetPositionHeuristics(bool bClearRegisters) {
  if (m_BlackKingChecker != CHECKER_NONE) return {0, 0};
  TProblem& problem = *m_pProblem;
  ReadyProblemForPreparation(problem);
  TMove moves[WHITE_MOVE_LIST_SIZE];
  const uint8_t count = static_cast<uint8_t>(ListWhiteMoves(*this, moves));
  m_nPass = 1;
  if (m_nMoves >= MIN_PLIES_FOR_HEURISTICS) {
    m_pSearchData->m_bRootPreparationOnly = 1;
    uint8_t keys = 0;
    PrepareRootMoveList(count, moves, keys);
    m_pSearchData->m_bRootPreparationOnly = 0;
  }
  if (bClearRegisters) {
    problem.m_tempRegister.Clear(0);
    if (TGlobalRegisterContainer* container = g_pGlobalRegisterContainer) container->ReleaseRegisters(false);
  }
  return {m_SpecialHeuristics, problem.m_bSafeMode};
}
