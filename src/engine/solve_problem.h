#pragma once
// The state of one call of TProblem::SolveProblem, shared by the steps of
// the driver: the set-up (solve_problem.cpp), the attempts with the search
// and the thread-count negotiation (solve_attempt.cpp), the time and the
// report (solve_report.cpp).

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/move.h"
#include "engine/solve_request.h"
#include "registers/move_list.h"

class TClock;
class TProblem;

struct TSolveRun {
  TSolveRun(TProblem& problem, const TSolveRequest& request);

  TProblem& m_Problem;
  const TSolveRequest& m_Request;
  const TClock& m_Clock;
  std::atomic<uint8_t>& m_bTimeLimitHit;
  uint16_t m_nPlies;
  bool m_bHasMainVariant = false;
  std::optional<TMove> m_MainVariantKey;
  bool m_bMirrored = false;        // the problem's mirrored flag when the pass began
  uint8_t m_nForcedThreads = 0;    // the thread count an accepted request forces
  bool m_bThreadChangeDone = false;  // one accepted or declined change per call
  uint64_t m_nStartMs = 0;
  uint64_t m_nOnlineWaitMs = 0;
  TMoveList m_Result;
  int8_t m_nCode = 0;
  bool m_bFromDatabase = false;
  bool m_bMaterialDeclined = false;
  uint64_t m_nTimeMs = 0;

  uint64_t ExcludedMs() const { return m_Request.pnExcludedMs ? m_Request.pnExcludedMs->load() : 0; }
  void SetExcludedMs(uint64_t ms) const {
    if (m_Request.pnExcludedMs) *m_Request.pnExcludedMs = ms;
  }
};

// Steps of the driver.
// One attempt from its start to the end of its search; false when the run
// ends without a search result to report (material declined).
bool RunSolvingAttempts(TSolveRun& run);
// The solving time, the solved-problems database and the result line.
std::vector<TMove> FinishSolvingRun(TSolveRun& run);
