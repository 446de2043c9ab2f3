#pragma once
// The budget of a solving run for its online tablebase queries: a server
// that answers slowly or not at all must not hold the search up for long.
// The queries of a run may take so much time in all, and after so many
// time-outs the run asks nothing more; the query that spends the budget
// says so, once, through the host (on standard error without a window).
//
// The budget is the process's, as the queries are: every solving run starts
// it afresh (StartTablebaseQueryRun), and the gate and the query read it.

#include <cstdint>

#include "online/http_connection.h"

struct TTablebaseBudgetLimits {
  uint32_t m_nTotalMs = 60000;  // all queries of a run together
  uint16_t m_nTimeOuts = 3;     // the run asks nothing more after this many
};

// The limits of the runs started from now on (tests shorten them).
void SetTablebaseBudgetLimits(TTablebaseBudgetLimits limits);
TTablebaseBudgetLimits GetTablebaseBudgetLimits();

// A solving run starts: its budget is whole.
void StartTablebaseQueryRun();
// The time the next query may take; 0 once the run asks nothing more.
uint32_t TablebaseQueryTimeLeftMs();
// A query given limitMs took elapsedMs and ended so; the one that spends the
// budget reports it. A query that timed out within a millisecond of its limit
// ran into that limit and is charged all of it: libcurl counts whole
// milliseconds and may cut a transfer a fraction of one early.
void ChargeTablebaseQuery(uint64_t elapsedMs, THttpOutcome outcome, uint32_t limitMs);
