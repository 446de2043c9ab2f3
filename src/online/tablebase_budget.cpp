/*
 * Tallies the time and the time-outs of a run's queries against limits copied when the run starts.
 * A query reads the time left beforehand and is charged afterwards, and the charge that reaches
 * either limit sets a flag that keeps the remaining time at 0 until the next run starts. One mutex
 * guards all of it.
 */
#include "online/tablebase_budget.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "app/host.h"

namespace {

struct TBudget {
  TTablebaseBudgetLimits m_Limits;  // of the runs to come
  // A copy, so that new limits set in mid-run leave the current run alone.
  TTablebaseBudgetLimits m_RunLimits;
  uint64_t m_nSpentMs = 0;
  uint16_t m_nTimeOuts = 0;
  bool m_bSpent = false;

  bool IsSpent() const { return m_nTimeOuts >= m_RunLimits.m_nTimeOuts || m_nSpentMs >= m_RunLimits.m_nTotalMs; }
};

std::mutex g_BudgetMutex;
TBudget g_Budget;

std::string SpentText(const TBudget& budget) {
  if (budget.m_nTimeOuts >= budget.m_RunLimits.m_nTimeOuts)
    return "The online tablebase did not answer in time " + std::to_string(budget.m_nTimeOuts) +
           " times: this run asks it nothing more.";
  // Cut, not rounded: 60190 ms gives 601 tenths, shown as "60.1".
  const uint64_t tenths = budget.m_nSpentMs / 100;
  return "The online tablebase queries of this run took " + std::to_string(tenths / 10) + "." +
         std::to_string(tenths % 10) + " s: this run asks it nothing more.";
}

}  // namespace

void SetTablebaseBudgetLimits(TTablebaseBudgetLimits limits) {
  std::lock_guard lock(g_BudgetMutex);
  g_Budget.m_Limits = limits;
}

TTablebaseBudgetLimits GetTablebaseBudgetLimits() {
  std::lock_guard lock(g_BudgetMutex);
  return g_Budget.m_Limits;
}

void StartTablebaseQueryRun() {
  std::lock_guard lock(g_BudgetMutex);
  g_Budget.m_RunLimits = g_Budget.m_Limits;
  g_Budget.m_nSpentMs = 0;
  g_Budget.m_nTimeOuts = 0;
  g_Budget.m_bSpent = false;
}

uint32_t TablebaseQueryTimeLeftMs() {
  std::lock_guard lock(g_BudgetMutex);
  if (g_Budget.m_bSpent || g_Budget.IsSpent()) return 0;
  // Cannot wrap: IsSpent was false, so less than the total is spent.
  return static_cast<uint32_t>(g_Budget.m_RunLimits.m_nTotalMs - g_Budget.m_nSpentMs);
}

void ChargeTablebaseQuery(uint64_t elapsedMs, THttpOutcome outcome, uint32_t limitMs) {
  // With limit 5000, 4999 is charged as 5000; otherwise 1 ms of budget could remain.
  if (outcome == THttpOutcome::TimedOut && elapsedMs + 1 >= limitMs) elapsedMs = std::max<uint64_t>(elapsedMs, limitMs);
  std::string text;
  {
    std::lock_guard lock(g_BudgetMutex);
    g_Budget.m_nSpentMs += elapsedMs;
    if (outcome == THttpOutcome::TimedOut) ++g_Budget.m_nTimeOuts;
    // Queries that end after the budget is spent still add their time but report nothing.
    if (g_Budget.m_bSpent || !g_Budget.IsSpent()) return;
    g_Budget.m_bSpent = true;
    text = SpentText(g_Budget);
  }
  // Outside the lock, so a slow message holds up no other budget call.
  CurrentHost().Inform("Warning", text);
}
