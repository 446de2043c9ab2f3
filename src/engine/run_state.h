#pragma once
// The process-wide state of the engine threads: what runs, what is asked of
// it, and the limits and counters of the current solving run. The names are
// those the crash report prints.
//
// Every flag is written by one thread and polled by others, so each is an
// atomic; the 64-bit counters count engine threads of one kind that run.

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/thread.h"

class TChessboard;
class TProblem;

extern std::atomic<uint8_t> g_bEngineThreadProcRunning;
extern std::atomic<int64_t> EngineThreadProc_AuxMate_pending;
extern std::atomic<int64_t> EngineThreadProc_BlackMoves_pending;
extern std::atomic<int64_t> AnimateSolutionMove_pending;
extern std::atomic<uint8_t> g_bRegressionsTestsProcPending;
// Regression tests are under way (animation pauses shortened, results logged).
extern std::atomic<uint8_t> g_bRegressionTestsPending;
extern std::atomic<uint8_t> g_bIsCurrentProblemRunningOrFinalizing;
extern std::atomic<uint8_t> g_bStopPending;
extern std::atomic<uint8_t> bRunning;
extern std::atomic<uint8_t> g_bShowWholeSolution;  // 0 off, 1 on, 2 paused
extern std::atomic<uint8_t> g_bVariantAnimationPending;  // 0 none, 1 running, 2 paused
extern std::atomic<uint8_t> g_bStopAnimateVariant;
extern std::atomic<uint8_t> g_bPreparingChessboard;
extern std::atomic<uint8_t> g_bCleaningTempReg;
extern std::atomic<uint8_t> g_bBruteForce;  // 0 normal, 1 brute force, 2 hybrid brute force

// The problem of the last request of the main solving thread.
extern std::atomic<TProblem*> g_pSolvingProblem;
// The last engine thread started by the window; window thread only.
extern std::unique_ptr<TThread> g_pEngineThread;
extern std::atomic<TChessboard*> g_pAuxMateChessboard;
extern std::atomic<uint8_t> g_bQuickDefenceAnalysis;
extern std::atomic<uint8_t> g_bUseStoredResults;

// The solving time limit in seconds; NO_SOLVING_TIME_LIMIT is none.
constexpr uint32_t NO_SOLVING_TIME_LIMIT = 0xFFFFFFFF;
extern std::atomic<uint32_t> g_nSolvingTimeLimitSeconds;
// Added to the limit: the time the heuristics dialog was open.
extern std::atomic<uint64_t> g_nTimeLimitAllowanceMs;
extern std::atomic<uint8_t> g_bTimeLimitHit;
// Time spent in dialogs during the run, taken off the solving time.
extern std::atomic<uint64_t> g_nExcludedSolvingTimeMs;
// Set by a resumed analysis: keep the auto-saved register once, accept one
// change of the thread count without asking.
extern std::atomic<uint8_t> g_bSkipAutoSaveBackupOnce;
extern std::atomic<uint8_t> g_bAcceptThreadCountOnce;
// The root preparation asks for the heuristics before it starts.
extern std::atomic<uint8_t> g_bPromptHeuristicsBeforeStart;

// The console progress line: problem, mirrored run, seconds of the attempt.
extern std::atomic<int32_t> g_nProgressProblemId;
extern std::atomic<uint8_t> g_bProgressMirrored;
extern std::atomic<int32_t> g_nProgressSeconds;
// Solving watchdogs printing the console progress line now; the pass
// drivers print their own only while there is none.
extern std::atomic<int32_t> g_nConsoleProgressWatchdogs;
