// The brute-force modes: a run without special heuristics over every first
// move, preceded in the hybrid mode by a heuristic phase whose result it
// replaces.

#include <climits>

#include "engine/run_state.h"
#include "engine/scoped_value.h"
#include "engine/solve_request.h"
#include "problems/problem.h"
#include "registers/rw_spin_lock.h"

namespace {

// The heuristic phase: first solution, safe mode, the problem's own levels
// and thread count.
constexpr TRunOverrides HYBRID_PHASE_OVERRIDES{{0xFF, 1}, -1, -1, -1, -1, 0};
// The brute-force run: the register kept, safe mode, two multithreading
// levels, no scheduler, half the logical processors, no special heuristics,
// quicker mates within 2 moves.
constexpr TRunOverrides BRUTE_FORCE_OVERRIDES{{0, 1}, 2, 0, INT64_MAX, 1, 2};

// What the heuristic phase kept under its heuristics is of no use without them.
void DropHeuristicRecords(TAggregatedTemporaryChessboardRegister& reg) {
  TWriterLockGuard writer(reg.m_Lock);
  reg.m_mapUseCounts.clear();
  reg.m_mapSubRegisters.clear();
  reg.m_nSubRegisterElements = 0;
}

}  // namespace

std::vector<TMove> TProblem::SolveCurrentProblem(const TSolveRequest& request) {
  const bool bHybrid = g_bBruteForce.load() > 1 || (m_nOptions & ProblemOption::HybridBruteForce);
  m_nHybridBruteForcePhase = bHybrid ? HYBRID_HEURISTIC_PHASE : HYBRID_OFF;
  // The window's solving thread prepared the problem for a normal run; each
  // phase is prepared for its own (a console run prepares itself).
  auto prepareWindowRun = [&] {
    if (request.bWithWindow && !request.bRegression) PrepareForSolving(0);
  };

  std::vector<TMove> result;
  uint64_t heuristicPhaseMs = 0;
  if (bHybrid) {
    m_nSolveMode = (SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED) | SOLVE_KEEP_MODE;
    TRunOverrides overrides = HYBRID_PHASE_OVERRIDES;
    TScopedValue lent(m_pRunOverrides, &overrides);
    prepareWindowRun();
    TSolveRequest phase = request;
    phase.pnTimeMs = &heuristicPhaseMs;
    result = SolveProblem(phase);
    DropHeuristicRecords(m_tempRegister);
  }
  if (bHybrid && (m_bStopRequested.load() || (request.pbTimeLimitHit && request.pbTimeLimitHit->load()))) return result;

  m_bBruteForceRun = 1;
  if (m_nHybridBruteForcePhase == HYBRID_HEURISTIC_PHASE) m_nHybridBruteForcePhase = HYBRID_BRUTE_FORCE_PHASE;
  m_nSolveMode = (SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED) | SOLVE_KEEP_MODE;
  m_nRequestedSolveMode = SOLVE_ALL_SOLUTIONS;
  TRunOverrides overrides = BRUTE_FORCE_OVERRIDES;
  TScopedValue lent(m_pRunOverrides, &overrides);
  prepareWindowRun();
  m_pStartChessboard->m_SpecialHeuristics = 0;
  m_pStartChessboard->m_HeurParams = m_pStartChessboard->ComputeHeurParams();
  TSolveRequest run = request;
  run.pnExcludedMs = nullptr;
  result = SolveProblem(run);
  if (request.pnTimeMs) *request.pnTimeMs += heuristicPhaseMs;
  return result;
}
