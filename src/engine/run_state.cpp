#include "engine/run_state.h"

std::atomic<uint8_t> g_bEngineThreadProcRunning{0};
std::atomic<int64_t> EngineThreadProc_AuxMate_pending{0};
std::atomic<int64_t> EngineThreadProc_BlackMoves_pending{0};
std::atomic<int64_t> AnimateSolutionMove_pending{0};
std::atomic<uint8_t> g_bRegressionsTestsProcPending{0};
std::atomic<uint8_t> g_bRegressionTestsPending{0};
std::atomic<uint8_t> g_bIsCurrentProblemRunningOrFinalizing{0};
std::atomic<uint8_t> g_bStopPending{0};
std::atomic<uint8_t> bRunning{0};
std::atomic<uint8_t> g_bShowWholeSolution{0};
std::atomic<uint8_t> g_bVariantAnimationPending{0};
std::atomic<uint8_t> g_bStopAnimateVariant{0};
std::atomic<uint8_t> g_bPreparingChessboard{0};
std::atomic<uint8_t> g_bCleaningTempReg{0};
std::atomic<uint8_t> g_bBruteForce{0};

std::atomic<TProblem*> g_pSolvingProblem{nullptr};
std::unique_ptr<TThread> g_pEngineThread;
std::atomic<TChessboard*> g_pAuxMateChessboard{nullptr};
std::atomic<uint8_t> g_bQuickDefenceAnalysis{1};
std::atomic<uint8_t> g_bUseStoredResults{0};

std::atomic<uint32_t> g_nSolvingTimeLimitSeconds{NO_SOLVING_TIME_LIMIT};
std::atomic<uint64_t> g_nTimeLimitAllowanceMs{0};
std::atomic<uint8_t> g_bTimeLimitHit{0};
std::atomic<uint64_t> g_nExcludedSolvingTimeMs{0};
std::atomic<uint8_t> g_bSkipAutoSaveBackupOnce{0};
std::atomic<uint8_t> g_bAcceptThreadCountOnce{0};
std::atomic<uint8_t> g_bPromptHeuristicsBeforeStart{0};

std::atomic<int32_t> g_nProgressProblemId{0};
std::atomic<uint8_t> g_bProgressMirrored{0};
std::atomic<int32_t> g_nProgressSeconds{0};
std::atomic<int32_t> g_nConsoleProgressWatchdogs{0};
