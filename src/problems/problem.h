#pragma once
// TProblem: one problem of the open problem file with everything the engine
// needs to solve it: type and stipulation, the start position and the
// position the user navigated to, the options of the problem file, saved
// variants, tags and sort indications, the two position registers, the
// thread settings of a run, the solving state that every search thread polls,
// and the counters and callbacks through which a run reports progress.
//
// Every position of a search points back to its problem, which is how the
// search reaches the solving state, the registers and the options.
//
// Threads: the solving state is one atomic value, written only under
// m_spinSolvingState, so a thread that reads it without the lock still sees
// a state and owner that belong together. The counters that search threads
// raise are atomic, and so is the safe-mode switch. Everything else is written by the window's thread or by
// the solving driver before it starts the search threads.
//
// Before the class: the constants of the problem record (types, options,
// solve modes, solving states) and the small records a problem keeps for a
// run. After it: the position and problem the window shows.

#include <algorithm>
#include <array>
#include <atomic>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "problems/solving/heuristics_snapshot.h"
#include "problems/solving/live_worker_ids.h"
#include "problems/solving/worker_id_pool.h"
#include "problems/stored_moves.h"
#include "problems/variants/sort_indications.h"
#include "problems/variants/variant.h"
#include "registers/move_list.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/chessboard_register.h"

// Constants of the problem record: problem types, the option word read from
// the problem file, the solve-mode bits and the solving states.
// TProblem::m_nType
constexpr uint8_t PROBLEM_DIRECTMATE = 1;
constexpr uint8_t PROBLEM_SELFMATE = 2;
constexpr uint8_t PROBLEM_MOVES_ONLY = 4;  // no stipulation: moves to play from the start position
constexpr uint16_t MOVES_ONLY_PLIES = 255;  // the stipulation of a problem of moves only
// The refusal of any type but the directmate, which alone the engine solves,
// in the language in force: the window shows it in a box.
const char* OnlyMateProblemsText();

// The largest TProblem::m_nId a problem file can hold.
constexpr int32_t MAX_PROBLEM_ID = 0x7FFFFFFF;

// TProblem::m_nOptions. The names are the flags of the problem-file keywords.
namespace ProblemOption {
enum : uint32_t {
  NoMirror = 0x1,
  AllSolutions = 0x2,
  Answer = 0x4,
  StopOnDual = 0x8,
  StopOn3Sol = 0x10,
  UseMainVariantAsSortIndications = 0x20,
  NoGlobReg = 0x40,
  SafeMode = 0x80,
  MirrorOnly = 0x100,
  ExpectedSortWhiteMoves = 0x200,
  ExpectedSortWhiteMovesOnly = 0x400,
  GuiCheckBestDefence = 0x800,
  GuiCheck = 0x1000,
  RequiresSyzygy = 0x2000,
  AllSolutionsRequiresSyzygy = 0x4000,
  UsePredefinedSettings = 0x8000,
  HybridBruteForce = 0x10000,
  BruteForce = 0x20000,
  UseVariantsAsSortIndications = 0x40000,
  StopOn4Sol = 0x80000,
};
// The sections of key moves a problem file entry gives: the answer or the
// expected first moves.
constexpr uint32_t KeyMoveSections = Answer | ExpectedSortWhiteMoves | ExpectedSortWhiteMovesOnly;
}  // namespace ProblemOption

// Added to both squares of the expected first move where a run's order of
// White's first moves differed from the expected one.
constexpr uint8_t EXPECTED_MOVE_FAILED_MARK = 64;

// The same key moves (or Black's expected best defences) in the same order,
// whatever failure marks a run left on expected ones (stored_moves.cpp).
bool SameKeyMoves(const std::vector<TMove>& a, const std::vector<TMove>& b);

// TProblem::m_nSolveMode
constexpr uint8_t SOLVE_SINGLE_SOLUTION = 1;
constexpr uint8_t SOLVE_ALL_SOLUTIONS = 2;
constexpr uint8_t SOLVE_MULTITHREADED = 4;
constexpr uint8_t SOLVE_KEEP_MODE = 8;  // keep the other bits at the next preparation

// Solving states; the owner -1 addresses every thread.
constexpr uint8_t SOLVING_RUN = 0;
constexpr uint8_t SOLVING_PAUSE = 1;
constexpr uint8_t SOLVING_REDIRECT = 2;
constexpr uint8_t SOLVING_STOP = 3;
constexpr int16_t SOLVING_OWNER_ALL = -1;

// What a redirect does with the root move it interrupts
// (TProblem::m_nRedirectParam): the search goes on with the next move, the
// interrupted move changes places with the next one, or it goes last.
constexpr uint8_t REDIRECT_GO_ON = 0;
constexpr uint8_t REDIRECT_SWAP_WITH_NEXT = 1;
constexpr uint8_t REDIRECT_MOVE_TO_END = 2;
// TProblem::m_nRedirectAction of a redirect to the move the user chose.
constexpr int8_t REDIRECT_TO_CHOSEN_MOVE = 0;

// TProblem::m_nHybridBruteForcePhase
constexpr uint8_t HYBRID_OFF = 0;
constexpr uint8_t HYBRID_HEURISTIC_PHASE = 1;
constexpr uint8_t HYBRID_BRUTE_FORCE_PHASE = 2;

// Small records that a problem keeps for a run: the overrides one call of the
// solving driver lends it, the positions kept for the temporary register, the
// SH_ZUGZWANG move map and the statistics of positions analysed per node.

using TSquares64 = std::array<TFigureCode, 64>;

inline TSquares64 SquaresOf(const TChessboard& position) {
  TSquares64 squares;
  std::copy(std::begin(position.m_Board), std::end(position.m_Board), squares.begin());
  return squares;
}

// Why a transform of the start position is not made.
enum class TTransformRefusal : uint8_t {
  None,
  KingWouldLeaveTheBoard,  // without its king a position can be neither solved nor read back
  // Positions no problem starts from: a pawn taken onto the first or the
  // last rank, Black's king put in check with White to move (a position
  // that was legal before). TransformsMayMakeIllegalPositions makes these
  // transforms all the same and leaves the position for the user to mend.
  PawnWouldReachAnEdgeRank,
  BlackKingWouldBeInCheck,
};

// Settings that one call of the solving driver imposes on the problem (the
// two phases of a brute-force run).
struct TRunOverrides {
  // [0] 0: the register keeps its content at the start of the run;
  // [1] as a signed byte above 0: safe mode.
  uint8_t m_aDriverBytes[2] = {0, 0};
  int8_t m_nMultithreadingLevels = -1;  // negative: none
  int8_t m_nSchedulerLevels = -1;       // negative: none
  int64_t m_nThreads = 0;               // INT64_MAX: half the logical processors; 0 or less: none
  int8_t m_nDriverByte = 0;             // above 0: no special heuristics for the root
  int16_t m_shDriverValue = 0;          // quicker-mate depth in moves; 0 none, negative unset
};

// A position given by its squares and plies left, ordered by the squares
// compared bytewise and then by the plies.
struct TSquaresAndPlies {
  TSquares64 m_Squares;
  uint16_t m_nPlies;
  auto operator<=>(const TSquaresAndPlies&) const = default;
};

// Key of the SH_ZUGZWANG move map: from, to and promotion kind, compared in
// that order. from == to stands for the null move.
struct TZugzwangKey {
  TSquare m_From;
  TSquare m_To;
  uint8_t m_Promotion;
  auto operator<=>(const TZugzwangKey&) const = default;
  static TZugzwangKey Of(const TMove& move) { return {move.m_From, move.m_To, move.PromotedKind()}; }
};

// The record that comes with a move of the map: the squares of the black
// pawns concerned, as a TSquareSet.
using TZugzwangRecord = std::array<uint8_t, 24>;

inline TZugzwangRecord ZugzwangRecordOf(const TSquareSet& pawns) {
  static_assert(sizeof(TSquareSet) == sizeof(TZugzwangRecord));
  TZugzwangRecord record;
  std::memcpy(record.data(), &pawns, sizeof pawns);
  return record;
}

// The position reached by a move of the map and the record the root move
// preparation hands over with it. The position is a plain record copy: it
// shares the search data of the position it was made from and owns nothing.
struct TZugzwangEntry {
  TChessboard m_Position;
  TZugzwangRecord m_Record{};

  TZugzwangEntry() = default;
  TZugzwangEntry(const TZugzwangEntry& other) : m_Record(other.m_Record) { m_Position = other.m_Position; }
  TZugzwangEntry& operator=(const TZugzwangEntry& other) = default;
};

using TZugzwangMap = std::map<TZugzwangKey, TZugzwangEntry>;

// Positions analysed per node: key level << 32 | index, then the position.
using TAnalysedCounts = std::map<TSquaresAndPlies, uint64_t>;

// The problem record and the types of its members.

class TMultithreadedRootChessboard;
struct TSearchState;
struct TFoundKeyMoves;
struct TSolveRequest;

// State and owner of the solving state, as one value.
struct TSolvingState {
  uint8_t m_nState;
  int16_t m_shOwner;
  bool operator==(const TSolvingState&) const = default;
};

// Orders moves by from square, to square and promotion kind.
struct TMoveOrder {
  bool operator()(const TMove& a, const TMove& b) const {
    if (a.m_From != b.m_From) return a.m_From < b.m_From;
    if (a.m_To != b.m_To) return a.m_To < b.m_To;
    return a.PromotedKind() < b.PromotedKind();
  }
};
using TMoveSet = std::set<TMove, TMoveOrder>;
// Sets of positions by their 64 squares.
using TPositionKeySet = std::set<TSquares64>;

// The insert of the root tests and the heuristics dialog: where the move
// stands in the set and whether it was new.
inline std::pair<TMoveSet::iterator, bool> InsertMoveIntoSet(TMoveSet& set, const TMove& move) {
  return set.insert(move);
}

// Reorders the list in place so that the moves of the set (by from, to and
// promotion kind) come first; a stable partition, so both parts keep their
// order and runs repeat exactly.
void OrderMovesInSetFirst(TMove* pMoves, int count, const TMoveSet& set);

// The area the heuristics dialog keeps per problem.
struct THeuristicsDialogState {
  uint8_t m_aBlock[130];
  uint64_t m_aValues[2];
  void* m_pData;
  uint64_t m_aWords[128];
};

// One entry of the map of squares a run fills (candidate moves, node analysis).
using TRunSquareEntry = std::array<uint8_t, 24>;

using TProgressCallback = std::function<void(const TMove& move, const std::string& moveText, int32_t problemId,
                                             const std::string* description)>;
// Called on the search thread with a refuting black defence and its text as
// the position shows it (figure letter, capture mark); the problem gives its
// number and description. Whoever installs it never touches widgets from it.
using TReportDefenceCallback =
    std::function<void(TProblem& problem, const TMove& defence, const std::string& defenceText)>;
// The heuristics prompt of the root move preparation, on the search thread:
// the root position with its chosen special heuristics (which the prompt may
// change) and its prepared first moves. 1 accepts; anything else stops the
// problem.
using TPrepareRootCallback =
    std::function<int(TProblem& problem, TChessboard& root, uint8_t count, const TMove* moves)>;
using TRunStatusCallback = std::function<void(TProblem& problem, int value)>;

constexpr int ANALYSED_DEPTHS = 600;

class TBoardPatternCache;

// The size of a problem's board-pattern cache, for the register statistics.
struct TBoardPatternCounts {
  uint64_t m_nEntries = 0;
  uint64_t m_nBytes = 0;
};

// The start position's material as the problem keeps it (TProblem::m_aMaterial):
// figures count the kings, men are figures and pawns.
enum TProblemMaterial : uint8_t {
  PROBLEM_MATERIAL_FIGURES,
  PROBLEM_MATERIAL_PAWNS,
  PROBLEM_MATERIAL_WHITE_FIGURES,
  PROBLEM_MATERIAL_WHITE_PAWNS,
  PROBLEM_MATERIAL_BLACK_FIGURES,
  PROBLEM_MATERIAL_BLACK_PAWNS,
  PROBLEM_MATERIAL_MEN,
  PROBLEM_MATERIAL_WHITE_MEN,
  PROBLEM_MATERIAL_BLACK_MEN,
  PROBLEM_MATERIAL_BLACK_QUEENS,
};

// Relaxation steps of one run whose first request the problem dates.
constexpr int PASS_END_STAMPS = 128;

class TProblem {
 public:
  // Identity and stipulation.
  uint8_t m_nType = PROBLEM_DIRECTMATE;
  int32_t m_nId = 0;
  uint16_t m_nPlies = 3;  // 2n-1 for a mate in n, 2n+1 for a selfmate in n, 255 for moves only
  // The plies a search of the engine's threads counts as the stipulation (its
  // repetition limit, the bound of its probes, the level of a redirection):
  // a search from the shown position, Black's defence there and a level of
  // the precalculation set it for their run and clear it at its end, and 0
  // stands for the stipulation. The stipulation itself is the user's: the
  // window shows, compares and saves it while those searches run, so no
  // search writes it.
  std::atomic<uint16_t> m_nSearchPlies{0};
  uint16_t SearchPlies() const {
    const uint16_t plies = m_nSearchPlies.load(std::memory_order_relaxed);
    return plies ? plies : m_nPlies;
  }
  TChessboard* m_pStartChessboard = nullptr;
  TChessboard* m_pCurrentChessboard = nullptr;  // its parent chain leads back to the start position

  // Threads.
  uint8_t m_nThreads = 1;
  uint8_t m_nMultithreadingLevels = 0;
  uint8_t m_nRootThreads = 1;  // the count the start position was built for
  std::atomic<uint8_t> m_nFinishedPassWorkers{0};

  // Answer and expected order.
  TMoveList m_vAnswer;
  TMoveList m_vExpectedSortWhiteMoves;  // a failed move carries EXPECTED_MOVE_FAILED_MARK on its squares
  uint8_t m_bMirroredRun = 0;
  uint8_t m_bMirrorTestRun = 0;
  uint8_t m_bSolvedProblemsDBLoadPending = 0;

  // Options of the problem file.
  uint32_t m_nOptions = 0;
  int8_t m_nThreadsOption = -1;
  int8_t m_nLevelsOption = -1;
  int16_t m_shSchedulerLevelsOption = -1;
  int16_t m_shLichessLevels = -1;
  int32_t m_nGlobRegMB = -1;
  uint8_t m_bStopRelaxHeuristicsOnFirstSolution = 0;
  std::string m_wsDescription;
  uint8_t m_nRequestedSolveMode = 0;  // the command's mode + 1; 0 derive it
  uint8_t m_nRequestedThreads = 0;    // 0 default
  uint8_t m_nRequestedLevels = 0;     // 0 the levels in force
  // The requested threads and levels are the user's own, not the defaults:
  // a search that wants other threads asks before it overrides them.
  bool m_bThreadsOfUser = false;
  std::atomic<uint8_t> m_bStopRelaxingHeuristics{0};

  // Black's defences.
  // The thread of Black's-defence analysis, the one user of the reported
  // defences, the found-move callback during the analysis and the map of
  // analysed-position counts (the analysis starts no level workers).
  std::thread::id m_DefenceAnalysisThread;
  // In debug builds: the caller is that thread, or no analysis claimed one.
  bool IsOnDefenceAnalysisThread() const {
    return m_DefenceAnalysisThread == std::thread::id() || m_DefenceAnalysisThread == std::this_thread::get_id();
  }
  std::vector<TMove> m_vDefences;
  std::vector<bool> m_vbDefenceMarks;  // the best defence is marked
  std::map<uint32_t, int64_t> m_mapDefenceEffort;
  uint16_t m_shGuiCheckCount = 0;
  std::atomic<uint64_t> m_nLastAutoSaveTick{0};
  TRunOverrides* m_pRunOverrides = nullptr;  // lent by one call of the solving driver
  TMoveList m_vKeyMovesFound;
  // The first key move played on a copy of the start position in its ply
  // stack, by the solving driver after a run with key moves; null before
  // and after the start position is rebuilt.
  TChessboard* m_pPositionAfterKeyMove = nullptr;

  // Heuristics and kept positions.
  TProblemHeuristicsSnapshot m_heuristicsSnapshot;
  std::set<TSquaresAndPlies> m_setKeptPositions;
  std::mutex m_mutexKeptPositions;  // the root preparation's threads keep positions side by side
  std::map<int, std::string> m_mapProblemSpecialHeuristics;  // SH bit -> parameter text or "OFF"
  std::set<std::string> m_setRequires;
  std::set<std::string> m_setAllSolutionsRequires;

  // Run bookkeeping.
  uint8_t m_bLookForBestDefences = 0;
  TFoundKeyMoves* m_pFoundKeyMoves = nullptr;  // the driver's record for this run; never copied
  std::atomic<int16_t> m_shRunningSolvers{0};
  std::atomic<int16_t> m_shOnlineQueriesInFlight{0};  // online tablebase queries of the root
  std::atomic<uint8_t> m_bHeuristicsDialogOpen{0};
  int16_t m_shLookForQuickerMateDepth = -1;
  std::atomic<uint64_t> m_nProgressDone{0};
  uint64_t m_nProgressTotal = 0;
  uint8_t m_nProgressFactor = 0;
  std::atomic<float> m_fProgressPercent{0.0f};
  std::set<std::pair<uint32_t, uint32_t>> m_setTriedHeuristics;  // (SH word, heuristic parameters)
  TCriticalSection m_csProblem{2000};                            // the shared root-move list and results of a run
  std::string m_sInitialHeuristics;
  uint8_t m_nHybridBruteForcePhase = HYBRID_OFF;
  uint8_t m_bTwoWorkersOnDeeperLevels = 0;
  uint8_t m_bBruteForceRun = 0;
  std::atomic<uint8_t> m_bExactPassLastRootMoveTaken{0};
  std::atomic<uint8_t> m_bExactPassReached{0};
  // The run left first moves open because its final pass was switched off.
  std::atomic<uint8_t> m_bFinalPassSkipped{0};
  TWorkerIdPool m_WorkerIdPool;  // ids of the extra level splits of a brute-force run
  TLiveWorkerIds m_LiveWorkerIds;  // the ids of the threads searching the problem now
  // Empties the worker id pool before a run; the number of ids it held.
  size_t ClearGuardedSet() { return m_WorkerIdPool.Clear(); }
  std::map<std::string, TVariant> m_mapVariants;
  // The white moves the sea-snake analysis keeps: the first set, and the set
  // the white node puts in front of its candidates at White's second move.
  TMoveSet m_setSeaSnakeMoves;
  TMoveSet m_setSeaSnakeSecondMoves;
  // The sea-snake analysis: by white figure, by black figure, the squares
  // that only this white figure guards and that this black figure could reach.
  TSeaSnakeFigureSquares m_mapSeaSnakeFigureSquares;
  // The root squares of the figures the sea-snake analysis follows.
  std::set<TSquare> m_setSeaSnakeSquares;
  // Extra squares for the white king that the sea-snake analysis found, by
  // the square it found each for (NO_SQUARE: none); the placement map falls
  // back on them when the king finds no first step.
  std::map<TSquare, TSquare> m_mapExtraWhiteKingSquares;
  // Special-heuristic bits the problem requires of the selection, and the
  // start of the run's relaxation of the special heuristics.
  uint32_t m_nRequiredSpecialHeuristics = 0;
  uint64_t m_nRelaxationStartTick = 0;
  // The clock of the run's relaxation in time, and by relaxation step 1 to
  // PASS_END_STAMPS the tick at which the step was first asked for in this
  // run; an entry older than the run's start is empty.
  const TClock* m_pRelaxationClock = &SystemClock();
  std::array<uint64_t, PASS_END_STAMPS> m_atPassEnd{};
  // The solving run starts: the relaxation in time counts from now, on the
  // run's clock.
  void StampSolvingStart(const TClock& clock) {
    m_pRelaxationClock = &clock;
    m_nRelaxationStartTick = clock.NowMs();
  }
  // Set when a search met the white king-walk pattern; cleared at the start of
  // each run.
  std::atomic<uint8_t> m_bKingWalkPattern{0};

  // Solving state.
  std::atomic<uint8_t> m_bStopRequested{0};
  // The solving time limit ended the run: each run's watchdog clears it as
  // the search starts, so problems solved side by side keep theirs apart.
  std::atomic<uint8_t> m_bTimeLimitHit{0};
  std::atomic<uint8_t> m_bRunActive{0};
  std::atomic<uint8_t> m_bThreadChangeRequested{0};
  TSpinFlag m_spinSolvingState;  // guards every change of the solving state and the redirect fields
  std::atomic<uint8_t> m_bIdle{1};
  std::atomic<uint32_t> m_nRedirectsIssued{0};
  std::atomic<uint8_t> m_nRedirectSavedState{0};
  std::atomic<int16_t> m_shRedirectSavedOwner{SOLVING_OWNER_ALL};
  std::atomic<int16_t> m_shRedirectMoves{0};
  std::atomic<uint8_t> m_nRedirectParam{REDIRECT_GO_ON};  // REDIRECT_GO_ON, _SWAP_WITH_NEXT or _MOVE_TO_END
  // REDIRECT_TO_CHOSEN_MOVE go to the move, 1 stay, n advance n-1 moves.
  std::atomic<int8_t> m_nRedirectAction{REDIRECT_TO_CHOSEN_MOVE};
  std::atomic<TMove> m_RedirectMove{TMove{}};
  // The analysed-position counter: while Black's defence is analysed, the
  // positions of the proofs only (the white nodes below the analysed
  // position drop what the moves before a mating move cost).
  std::atomic<uint64_t> m_nAnalysedPositionsRun{0};
  // The node counter: every white node with at most three plies left.
  TSpreadCounter m_nAnalysedPositions;
  // ANALYSED_DEPTHS values, each written by the thread entering that depth;
  // there while the problem has its solving board. The white nodes of
  // Black's-defence analysis keep the analysed-position counter at the start
  // of their search (even index, plies left - 1) and of their current move
  // (odd index, plies left).
  std::unique_ptr<uint64_t[]> m_aAnalysedAtDepth;
  uint8_t m_nSolveMode = SOLVE_SINGLE_SOLUTION;

  // Registers and settings in force.
  int8_t m_nKeyLineFile = -1;
  int16_t m_shKeyDiagonal = -1;
  // The square lies on the key diagonal of SH_KEYDIAGONAL (its two squares
  // the high and the low byte of m_shKeyDiagonal); false while none is set.
  bool IsOnKeyDiagonal(int square) const;
  TChessboardRegister<bool> m_solvedProblemsRegister;
  TAggregatedTemporaryChessboardRegister m_tempRegister;
  TPositionKeySet m_setRootTranspositions;
  int32_t m_nThreadPriority = -1;
  uint32_t m_nSolveNesting = 0;
  // The start position's material, indexed by TProblemMaterial.
  uint8_t m_aMaterial[10] = {};
  // Any search thread may switch safe mode on (estimate rules, relaxation);
  // the others read it at their next node.
  TRelaxedAtomic<uint8_t> m_bSafeMode = 0;
  uint8_t m_nSchedulerLevels = 0;
  uint8_t m_bCustomScheduler = 0;
  uint8_t m_bAuxiliaryAnalysis = 0;
  int16_t m_shAuxCount = 0;
  uint8_t m_bAuxMateSearch = 0;
  uint8_t m_bSnapshotRestored = 0;
  uint8_t m_bAuxFlag1 = 0;
  uint8_t m_bAuxFlag2 = 0;
  uint16_t m_nPliesAsRead = 3;
  // The quicker-mate switch of Black's-defence analysis: clear, its probes
  // search every depth up to two plies short of the horizon.
  uint8_t m_bQuickerMateSearch = 1;
  uint8_t m_nUseMainVariantAsSortIndications = 0;  // 0 off, 1 main variant, 2 all variants

  // Variants, tags and indications.
  TVariant m_variantLookForBestDefencesAfter;
  std::vector<TMove> m_vLookForBestDefencesAfter;
  std::map<uint8_t, TRunSquareEntry> m_mapRunSquares;
  TMoveSet m_setRootMoveFilter;  // when not empty, the only root moves a run tries
  TMoveSet m_setRootMoveFilterSaved;
  std::set<std::string> m_setTags;
  std::unique_ptr<TZugzwangMap> m_pZugzwangMap;
  // SH_SEASNAKE: the analysis of each board pattern met so far, shared by
  // the problem's search threads (search/screening/board_pattern_cache.h).
  std::unique_ptr<TBoardPatternCache> m_pBoardPatternCache;
  TBoardPatternCounts CountBoardPatterns() const;
  TSortIndications m_sortIndications;     // of the problem text
  TSortIndications m_runSortIndications;  // in force for a run
  std::string m_wsTmpRegFile;
  uint32_t m_nTmpRegFileMoves = 0;
  std::unique_ptr<THeuristicsDialogState> m_HeuristicsDialogState;  // made by the dialog when it keeps something
  TProgressCallback m_pfnProgress;
  TReportDefenceCallback m_pfnReportDefence;
  TPrepareRootCallback m_pfnPrepareRoot;
  TRunStatusCallback m_pfnRunStatus;
  std::map<uint64_t, TAnalysedCounts> m_mapAnalysedCountStatistics;

  // An empty directmate in 2 with an empty start position built for the
  // machine's physical cores.
  TProblem();
  // The same problem at rest: its start position without a solving board.
  struct TAtRest {};
  explicit TProblem(TAtRest);
  // A working copy: options, tags, indications and run state of the source,
  // a plain single-thread start position of its own; no description, no
  // saved variants, no defence lists.
  TProblem(const TProblem& source);
  TProblem& operator=(const TProblem&) = delete;
  ~TProblem();

  // Identity, options and stipulation.
  uint32_t GetFlags() const { return m_nOptions; }
  bool UsesPredefinedSettings() const { return m_nOptions & ProblemOption::UsePredefinedSettings; }
  TChessboard* GetStartChessboard() const { return m_pStartChessboard; }
  TChessboard* GetCurrentBoard() const { return m_pCurrentChessboard; }
  std::string& GetDescription() { return m_wsDescription; }
  int32_t GetId() const { return m_nId; }
  // A mate in n: 2n-1 plies.
  void SetMoves(int n);
  // The move-count selector's index i: a mate in i + 1.
  void SetMoveCountIndex(int index) { SetMoves(index + 1); }
  // Adds a saved register file (".tmpReg") to the problem's temporary
  // register (engine/solving/tmpreg_load.cpp). A file that cannot be read or is
  // damaged adds nothing and is reported even when bQuiet; bQuiet keeps
  // only the report of a good load back. False when nothing was read.
  bool LoadTmpRegFile(const std::string& path, bool bQuiet);
  // "#3" for a directmate, "s#3" for a selfmate, empty for moves only;
  // throws for another type.
  std::string GetStipulationText() const;
  // Lengthens (shortens, for negative moves) the stipulation, 1 to 599 plies
  // (engine/threads/position_tests.cpp).
  void AddMovesToStipulation(int moves);

  // The solving board: the start position with a search data record of its
  // own (its ply stack, the thread state of a search, the made-up line of a
  // FEN's castling and en-passant rights), which a search, the moves played
  // from the start position and the navigation from it need. A problem at
  // rest holds its start position as a plain record without one: the file
  // reader reads its problems at rest, and a problem goes back to rest after
  // a console or regression run (TProblemUse, problems/files/problem_file.h).
  bool HasSolvingBoard() const { return m_pRestPosition == nullptr; }
  // Builds the solving board from the position at rest (every member of the
  // record kept), for the thread count the problem was last built for. The
  // window builds it before it shows the problem.
  void BuildSolvingBoard();
  // Puts the problem at rest; false, with nothing changed, while it is in
  // use or a position beyond the start (a played move, a FEN's made-up line)
  // lives in the search data.
  bool ReleaseSolvingBoard();
  // A run is active or the window shows the problem: others hold it.
  bool IsInUse() const;

  // Threads of the start position.
  // Builds a new start position for the count when it is not built for it
  // yet (the solving board of a problem at rest); the problem's own THREADS
  // option wins, 0 means the physical cores.
  void SetThreadCount(int requested);
  // The multithreaded start position, null when the problem runs one thread.
  TMultithreadedRootChessboard* GetMultithreadedRoot() const { return m_pOwnedMultithreadedRoot.get(); }
  // The thread count the multithreaded start position had before its last
  // change; 0 for one thread (engine/threads/position_tests.cpp).
  uint32_t GetPreviousThreadCount() const;

  // Solving state.
  TSolvingState GetSolvingState() const { return UnpackState(m_SolvingState.load(std::memory_order_acquire)); }
  // Sets the state unless that would lower it, or take an equal state from
  // another owner (-1 may take any).
  bool RaiseSolvingState(uint8_t state, int16_t owner);
  // Sets the state unless a stop is pending.
  bool SetSolvingState(uint8_t state, int16_t owner);
  // Writes stop for all threads.
  void StopAllSolving();
  // A stop for all threads is pending: read without the lock, then confirmed
  // under it, so a stop being withdrawn meanwhile is not taken for one.
  bool IsStoppedForAllConfirmed();
  // Writes the state whatever it was; for callers that hold
  // m_spinSolvingState and have decided under it.
  void StoreSolvingStateLocked(uint8_t state, int16_t owner) {
    if (state == SOLVING_REDIRECT) m_nRedirectsIssued.fetch_add(1, std::memory_order_relaxed);
    m_SolvingState.store(PackState(state, owner), std::memory_order_release);
  }
  // How many redirects were issued so far. A search that reads it before a
  // move and finds it changed when the move comes back without a verdict
  // knows the move was given up for a redirect, even when another thread
  // has carried that redirect out meanwhile.
  uint32_t RedirectsIssued() const { return m_nRedirectsIssued.load(std::memory_order_relaxed); }
  // A stop addressed to one thread that no thread searching the problem
  // has: nobody will lift it, so nobody waits for it to be lifted.
  bool IsStopForNoThread(const TSolvingState& state) const {
    return state.m_nState == SOLVING_STOP && state.m_shOwner != SOLVING_OWNER_ALL &&
           !m_LiveWorkerIds.Contains(state.m_shOwner);
  }
  // A pending redirect becomes run again (search/root/problem_solving_ops.cpp).
  void ClearRedirect();

  // Saved variants (variants/variant.cpp).
  TVariant* FindMainVariant();
  uint16_t CountMainVariantMatch(const TChessboard* position, std::span<const TMove> history);
  uint16_t FindBestMatchingVariant(const TChessboard* position, std::span<const TMove> history,
                                   const TVariant** bestVariant = nullptr) const;
  bool IsAtMainVariantEnd() const;
  using TVariantSets = std::map<const TChessboard*, std::set<std::string>>;
  void GetVariantBranches(const TChessboard* current, TVariantSets& branching, TVariantSets& following,
                          std::map<std::string, std::set<std::string>>& continuations) const;

  // Sort indications (variants/sort_indications.cpp): adds the built-in
  // indications of the start position to the run's; the number of variants
  // added.
  int ApplyPredefinedSortIndications();

  // Heuristics snapshot (solving/heuristics_snapshot.cpp): stores the
  // position's special-heuristics settings unless an equal or stronger
  // snapshot is kept; applies the kept settings to a position, true
  // when they were applied.
  void UpdateHeuristicsSnapshot(const TChessboard& position);
  bool RestoreHeuristicsSnapshot(TChessboard& position);

  // Transforms of the start position (position_ops.cpp); each rebuilds its
  // derived members and moves the solved-problems database to the new
  // position. The stored moves go with the figures, and those that no longer
  // fit the new position are dropped (see DropStoredMovesThatNoLongerFit)
  // and returned with the figures the transform pushed off the board. A
  // transform that its refusal query refuses is none: it changes nothing.
  // Mirrors top to bottom with the colours exchanged: White's stored moves
  // become Black's, and a problem whose stored moves start with White's
  // keeps none of them.
  TTransformRefusal ColourSwapRefusal() const;
  TDroppedStoredMoves SwapColours();
  // By shift files (-7 to 7), or one rank up (8) or down (-8); figures
  // pushed off the board vanish.
  TTransformRefusal ShiftRefusal(int8_t shift) const;
  TDroppedStoredMoves ShiftPosition(int8_t shift);
  // Clockwise by 90 degrees: a1 goes to a8, a8 to h8.
  TTransformRefusal RotationRefusal() const;
  TDroppedStoredMoves RotatePosition90();
  // Left to right (files a-h exchanged), as a paste as mirror makes it of
  // the position pasted: the stored moves go with the figures as a transform
  // takes them, taken as made for the squares storedFor (the position
  // before the paste, or the pasted one for the moves that came with it).
  // The start position must be one the engine accepts; a mirror never makes
  // it illegal.
  TDroppedStoredMoves MirrorPastedPosition(const TSquares64& storedFor);

  // The stored moves after any other edit of the start position (a FEN
  // pasted, a figure set up or taken off), given the squares before it
  // (stored_moves.cpp). A stored move still fits when the figure that made
  // it before the edit (a variant's move: the figure its text names) stands
  // on its square and, where the position can be played from, the move can
  // be played there; elsewhere (an impossible position being set up) its
  // figure could make it on the board (CouldBeMadeOnItsBoard). An answer keeps the moves that fit, and goes with its
  // option when none does; the expected moves and each variant are kept up
  // to the first move that no longer fits; the line of Black's-defence
  // analysis and its defences are kept whole or go. The sort indications
  // follow the transforms only. Returns what went.
  TDroppedStoredMoves DropStoredMovesThatNoLongerFit(const TSquares64& before);

  // What the program tells about the start position (position_ops.cpp).
  bool IsStartPositionKnown() const;
  // The special-heuristics word the engine chooses for the problem, 0 when
  // the position cannot be prepared. With a target whose key-figure square
  // is unset (255), a chosen SH_KEYWHITEFIGURE passes its squares on
  // (solving/heuristics_snapshot.cpp).
  TSpecialHeuristics ComputeAutomaticSpecialHeuristics(TSearchState* keyFigureTarget) const;
  // The tags block of the bracketed problem text; "" without tags.
  std::string GetTagsText() const;

  // Run preparation and accounting.
  // Readies the problem for a run (run caches, scheduler, solve mode, thread
  // count, levels) and returns the start position. forcedThreads 0: none.
  TChessboard* PrepareForSolving(uint8_t forcedThreads);
  // Applies the special heuristics the problem file names to the position.
  // Throws the text of ParseSetOfSquares for a bad square list
  // (solving/heuristics_snapshot.cpp).
  void ApplyProblemSpecialHeuristics(TChessboard& position) const;
  // More than 9 pawns and queens of one colour make more moves possible than
  // a legal position allows: with a window the user is asked whether to go
  // on (false: the run does not start); without one the note goes to
  // standard error and the run goes on. True for every other position.
  bool CheckQueensAndPawnsCount(bool bWithWindow) const;
  // Compares the engine's order of the first white moves with the expected
  // one; a mismatch marks the expected move and stops the run. With a
  // position the moves are first ordered as the engine orders them
  // there (position_ops.cpp).
  void CheckExpectedSortWhiteMoves(const TMove* moves, int count, TChessboard* position);
  // The text of the first failed expected move, its mark taken off, or ""
  // (position_ops.cpp).
  std::string GetExpectedSortWhiteMovesFailure();
  // The zugzwang map and the kept positions.
  void AddZugzwangMove(const TChessboard& position, const TMove& move, const TZugzwangRecord& record);
  // Keeps the position that a move of the map reached, with its record.
  void KeepZugzwangPosition(const TMove& move, const TChessboard& reached, const TZugzwangRecord& record);
  bool ZugzwangMapHasNullMove() const;
  bool IsInZugzwangMap(const TMove& move) const;
  void KeepMatePosition(const TChessboard& position, uint16_t plies);
  // Inserts every kept position, as mates, into the temporary register while
  // it has room or can make some; the kept set stays.
  void InsertKeptPositionsIntoTempRegister(const TChessboard& templatePosition);
  void RecordAnalysedCountForPosition(uint16_t plies, const TChessboard& position, uint32_t index, uint32_t level,
                                      uint64_t count);
  void ClearAnalysedCountStatistics();
  void IncrementFinishedPassWorkers();

  // Solving: the solving driver of one problem
  // (engine/solving/solve_problem.cpp).
  // Solves the problem from its start position and returns the key moves
  // found. Throws the text of an illegal start position and of search errors,
  // and ChessException OnlyMateProblemsText() for any problem but a
  // directmate.
  std::vector<TMove> SolveProblem(const TSolveRequest& request);
  // The brute-force modes: a heuristic phase (hybrid) and then a run without
  // heuristics, each one call of SolveProblem.
  std::vector<TMove> SolveCurrentProblem(const TSolveRequest& request);
  // Records a key move proven by any search thread of the run; stops the run
  // when the problem's stop-on-n-solutions option is met. False when the run
  // had recorded the move already (engine/solving/solve_report.cpp).
  bool AddSolutionKeyMove(const TMove& move);
  // Waits until at most count online queries of the problem are in flight or
  // the time is over on the clock; true when none is in flight
  // (engine/solving/online_root_queries.cpp).
  bool WaitForOnlineQueries(uint32_t timeoutMs, int16_t count, const TClock& clock = SystemClock());

  // What the search threads record in the problem during a run
  // (search/root/problem_solving_ops.cpp).
  // One more root move analysed: raises the counter and the progress percent,
  // except during the auxiliary analyses.
  void CountAnalysedRootMove();
  // Counts a (special-heuristics word, heuristic parameters) pair tried in this run.
  void AddTriedHeuristicSetting(uint32_t heuristics, uint32_t heurParams);
  uint8_t GetStopRelaxHeuristicsOnFirstSolution() const { return m_bStopRelaxHeuristicsOnFirstSolution; }
  void SetStopRelaxing() { m_bStopRelaxingHeuristics = 1; }
  void MarkKingWalkPattern() { m_bKingWalkPattern = 1; }
  // The record of the current brute-force solving run, null outside one.
  TRunOverrides* GetSolvingRunRecord() const { return m_pRunOverrides; }
  // While Black's defence is analysed: the position is recorded in the map of
  // analysed-position counts under (heurParams << 32 | word); its count is then
  // added to the searched-position counter. plies is not used.
  bool AddRecordedNodeCountForPosition(uint16_t plies, const TChessboard& position, TSpecialHeuristics word,
                                       uint32_t heurParams);
  // Its twin for the nodes of Black's-defence analysis: the recorded count is
  // added to the searched-position counter and to the analysed-position
  // counter, so that a reply mated from the register costs what its search did.
  bool AddRecordedAnalysedCountForPosition(uint16_t plies, const TChessboard& position, TSpecialHeuristics word,
                                           uint32_t heurParams);

  // Black's defences: the black moves reported by the defence analysis, each
  // with a flag bit (search/root/problem_solving_ops.cpp).
  void SetBlackMoveFlag(const TMove& move, bool bFlag);
  bool RemoveFlaggedBlackMove(const TMove& move);
  void AddReportedMoveAtFront(const TMove& move);
  std::vector<TMove>& GetReportedMoves() { return m_vDefences; }
  std::vector<bool>& GetMoveFlagContainer() { return m_vbDefenceMarks; }

 private:
  static uint32_t PackState(uint8_t state, int16_t owner) {
    return state | (static_cast<uint32_t>(static_cast<uint16_t>(owner)) << 16);
  }
  static TSolvingState UnpackState(uint32_t packed) {
    return {static_cast<uint8_t>(packed & 0xFF), static_cast<int16_t>(packed >> 16)};
  }
  void InitialiseEmpty();
  void CopyMembers(const TProblem& source);
  // The count recorded for the position under (heurParams, word); 0 none
  // (search/root/problem_solving_ops.cpp).
  uint64_t FindRecordedAnalysedCount(const TChessboard& position, TSpecialHeuristics word, uint32_t heurParams) const;
  // The solving board for the thread count with every member of the record
  // but its links; it becomes the current position.
  void BuildStartChessboardFrom(int threads, const TChessboard& record);
  void BuildSolvingBoardFromRest(int threads);
  void RebuildStartChessboard(int threads);
  // A new start position for the thread count with the given squares (empty
  // without) and plies; it becomes the current position.
  void BuildStartChessboard(int threads, const TSquares64* squares, uint16_t plies);
  bool IsStartBuiltForThreads(int threads) const;
  void DeleteStartChessboard();
  // The transforms' steps (position_ops.cpp): why one would not be made;
  // the figures moved where the map takes them, the colours exchanged or
  // not, the position rebuilt and the solved-problems database moved to it;
  // and the whole transform with the stored moves taken along.
  TTransformRefusal RefusalOf(const TSquareMap& map, TStoredMoveColours colours) const;
  void MoveStartFigures(const TSquareMap& map, TStoredMoveColours colours);
  TDroppedStoredMoves TransformStart(const TSquareMap& map, TStoredMoveColours colours);
  // The stored moves after an edit that took the figure of each square
  // before it to the square of the map, or left every figure where it stood
  // (null map) (stored_moves.cpp).
  TDroppedStoredMoves KeepStoredMovesThatFit(const TSquares64& before, const TSquareMap* map,
                                             TStoredMoveColours colours);
  // A step of ApplyProblemSpecialHeuristics (solving/heuristics_snapshot.cpp).
  void ApplyDontLetFigureUnblockSquares(TChessboard& position, const std::string& squareList) const;

  std::atomic<uint32_t> m_SolvingState{0};  // state in the low byte, owner in the high half
  std::unique_ptr<TMultithreadedRootChessboard> m_pOwnedMultithreadedRoot;
  TOwnedChessboard m_pOwnedPlainRoot = nullptr;
  std::unique_ptr<TChessboard> m_pRestPosition;  // the start position at rest, no search data
};

// What the window shows, as far as the engine reads it.

// The position shown on the main window's board; null when none is shown.
extern std::atomic<TChessboard*> g_pCurrentChessboard;
// The problem the window shows, with its solving board; null when none.
extern std::atomic<TProblem*> g_pCurrentProblem;
// Taken by every thread that frees, rebuilds or changes in place a board
// that may be the shown one, or makes another board the shown one, and by
// the window while it reads the shown board: the window never holds a board
// that is freed or half rebuilt. Held briefly, around no wait for another
// thread.
extern TRecursiveCriticalSection g_csShownChessboard;
// A search that edits a board in place while the window may read it (the
// root preparation lifts figures and puts them back; the bishop-pass
// reduction solves a changed root) holds one of these for the board: until
// the last ends, the window paints the squares it painted last, and a reader
// of the board's squares (the changed-problem test, a save) gets them as they
// were when the edit began. Opened and closed under the shown board's lock,
// so no reader is half way through then.
class TShownBoardEdit {
 public:
  explicit TShownBoardEdit(const TChessboard& board);
  ~TShownBoardEdit();
  TShownBoardEdit(const TShownBoardEdit&) = delete;
  TShownBoardEdit& operator=(const TShownBoardEdit&) = delete;

 private:
  const TChessboard& m_Board;
};
// Both read under the shown board's lock.
bool IsShownBoardBeingEdited();
const TFigureCode* SquaresToRead(const TChessboard& board);
// The number of positions from the shown one back to its root, both
// counted; 0 when none is shown (position_ops.cpp).
uint16_t CountShownPositionChain();
