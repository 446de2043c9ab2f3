#pragma once
// A solving run on an engine thread of its own, whose stack fits the depth
// of the problem's search, while the calling thread waits for it.

#include <atomic>

#include "engine/solve_request.h"

class TProblem;

// Runs the solving driver (TProblem::SolveCurrentProblem for the brute-force
// modes, else TProblem::SolveProblem) with the request and waits for its end. When
// pbInterrupt becomes true meanwhile, the run is stopped like a user stop.
// An error of the run is thrown again on the calling thread; a thread that
// cannot be started gives ChessException "Cannot start a solving thread.".
void SolveOnEngineThread(TProblem& problem, const TSolveRequest& request,
                         const std::atomic<bool>* pbInterrupt = nullptr);
