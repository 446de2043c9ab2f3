/*
 * Solves a public problem through the driver and lets a test act once during a run. The problem
 * gets its mode, threads and answer keys before SolveProblem, and the report is handed over by
 * pointer. The static line hook finds its object through one global pointer, which the constructor
 * sets and the destructor clears.
 */
#include "solving_support.h"

#include <stdexcept>

#include "app/settings.h"
#include "support/positions.h"

TMoveList MoveListOf(const std::vector<std::string>& moves) {
  TMoveList list;
  for (const std::string& move : moves) list.push_back(MakeMove(move.c_str()));
  return list;
}

TRunReport SolvePublicProblem(const TPublicProblem& entry, const TPublicRun& run) {
  // With two listed keys, even own mode asks for all solutions.
  const bool bFirstKey = run.bOwnMode && entry.m_Keys.size() == 1;
  auto problem = MakeFenProblem(entry.m_sFEN, entry.m_nMoves, bFirstKey ? SOLVE_SINGLE_SOLUTION : SOLVE_ALL_SOLUTIONS);
  problem->m_nThreadsOption = int8_t(run.nThreads);
  problem->m_nOptions |= ProblemOption::Answer;
  if (!bFirstKey) problem->m_nOptions |= ProblemOption::AllSolutions;
  problem->m_vAnswer = MoveListOf(entry.m_Keys);
  TRunReport report;
  TSolveRequest request;
  request.pReport = &report;
  problem->SolveProblem(request);
  return report;
}

void TPublicProblemTest::SetUp() { m_nLichessLevels = g_shLichessLevels.exchange(-1); }

void TPublicProblemTest::TearDown() { g_shLichessLevels = m_nLichessLevels; }

namespace {

std::atomic<TAtTheLengths*> g_pActingAtTheLengths{nullptr};

}  // namespace

TAtTheLengths::TAtTheLengths(TProblem& problem, std::function<void(TProblem&)> act)
    : m_Problem(problem), m_fnAct(std::move(act)), m_pPrevious(CurrentLineHook.load()) {
  g_pActingAtTheLengths = this;
}

TAtTheLengths::~TAtTheLengths() {
  // Cleared first, so a line shown before the old hook returns finds no object.
  g_pActingAtTheLengths = nullptr;
  SetCurrentLineCallback(m_pPrevious);
}

void TAtTheLengths::Install() { SetCurrentLineCallback(&TAtTheLengths::OnLine); }

void TAtTheLengths::OnLine(TChessboard* position, const char*, const TChessboard*) {
  TAtTheLengths* acting = g_pActingAtTheLengths.load();
  // The exchange comes last, so a rejected line does not use up the one act.
  if (!acting || !position || position->m_nMoves >= acting->m_Problem.m_nPlies || acting->m_bActed.exchange(true))
    return;
  acting->m_fnAct(acting->m_Problem);
}
