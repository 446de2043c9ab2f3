#pragma once
// The search data of a thread: the record itself, the relaxed atomics through
// which other threads look at it, the record the progress panel shows, the
// move lists of the exact searches, and the search's root position.
//
// TSearchData: the state of one search thread, reached from every position of
// that thread through TChessboard::m_pSearchData.
//
// It holds the ply stack, into which positions are copied by value: a node
// with k plies left copies each child into slot k, so a position with k plies
// left lives in slot k + 1 and a sibling simply overwrites its slot. Next to
// it lives the state part (TSearchState): the worker id, the per-ply move
// lists and indices, the parameters of the special heuristics, the
// forced-mate level and VerifyHeuristics mode, the nesting counters of the
// nested searches, the search log and the flags with which a thread takes
// part in stopping its problem.
//
// Every search thread has its own record: the solving driver, each pass
// thread, each level worker and each scheduler job; workers and jobs work on
// clones of their parent's. Fields that other threads read while the owner
// runs (the progress display, the scheduler, a level spawner) are relaxed
// atomics; everything else belongs to the owning thread.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "board/chessboard.h"
#include "board/record/line_rights.h"
#include "board/types.h"
#include "platform/sync.h"

// The search data record and the thread state it carries.

constexpr int PLY_STACK_SIZE = 600;
// The longest stipulation the engine searches: a root with n plies copies its
// children into slot n, the deepest slot of the stack. (The made-up line
// above a FEN position lives beside the stack, and scheduler jobs and level
// workers copy a node into its own slot of their clone.) Every way a
// stipulation is set refuses longer ones.
constexpr int MAX_STIPULATION_PLIES = PLY_STACK_SIZE - 1;
// The entry of TSearchState::m_apMoveList past the plies: the root-list mark.
constexpr int ROOT_LIST_MARK = PLY_STACK_SIZE;

class TScheduler;
class TSharedMoveList;
class THelpedNode;
class THelpedNodes;
class TSearchData;
class TAggregatedTemporaryChessboardRegister;

// The queen-against-rook pattern that SH_ZUGZWANGTRIANGLES follows.
struct TQueenRookPattern {
  TSquare m_aQueenSquares[4];
  TSquare m_aRookSquares[3];
  uint8_t m_nSpare;
  TFigureCode m_Board[64];
};
static_assert(sizeof(TQueenRookPattern) == 72);

// The squares a closed-in black bishop can reach (SH_ONECOLORPLAYPOSSIBLE,
// mode 3): one flag per square and their count.
struct TSquareFlags64 {
  uint8_t m_aFlags[64];
  uint8_t m_nCount;
};

// SH_SEASNAKE: the sea-snake record. The black pendulum figure swings
// between its two squares (the first named is the one the dialog calls
// "pendulum square 2", the other the approachable "pendulum square 1"); the
// white king walks to the approach square and turns back beside it. The
// analysis fills it, or the heuristics dialog by hand; a record whose
// m_nPendulumSquare is NO_SQUARE names no pendulum, and every consumer tests
// that field alone.
struct TSeaSnakeRecord {
  TSquare m_nPendulumSquare = NO_SQUARE;
  TSquare m_nPendulumOtherSquare = NO_SQUARE;
  TSquare m_nApproachSquare = NO_SQUARE;
  TSquare m_nTurnBackSquare = NO_SQUARE;
  TFigureCode m_nPendulumFigure = NO_FIGURE;
  uint8_t m_bMateWithoutPendulum = 0;  // White mates within three plies with the pendulum lifted
  // A bishop pendulum's diagonal region; wide when it holds more than three
  // squares, and then the pendulum figure is looked for in the region.
  uint8_t m_bWideBishopRegion = 0;
  TSquareSet m_BishopRegion{};
  // A diagonally pinned black rook on the white king's route to the
  // pendulum, and the white bishop that keeps it pinned meanwhile.
  int8_t m_nPinnedRookSquare = -1;
  TSquare m_nPinningBishopSquare = NO_SQUARE;
  uint8_t m_bKingBetweenPawns = 0;
  uint8_t m_nPawnRaceDepth = 0;  // 1: the black pawns' races were checked and are held
  TSquare m_nRaceSquare = NO_SQUARE;
  TFigureCode m_nRaceFigure = EMPTY;
  // The white king's first step toward the approach square, as the
  // placement map found it.
  TSquare m_sqRouteStart = NO_SQUARE;
  uint8_t m_nKeyLineLength = 0;  // 0 while no sea-snake line is set up
  // Set by hand: after the pendulum figure escaped, a quicker mate is looked
  // for before the replies are filtered.
  uint8_t m_bEscapeQuickerMate = 0;
  // The White moves that remain once the manoeuvre is done; 0 switches off
  // the rules of a figure returning after it took a fresh black promotion.
  uint8_t m_nOnlyAfterMoves = 0;
  // Where the returning white figure goes (-1 none), and its code.
  int8_t m_nReturnSquare = -1;
  TFigureCode m_nReturnFigure = EMPTY;
};

// SH_SEASNAKE: the pattern record of the board-pattern cache: the placement
// table (254 where nothing is known), the white king's route from the
// turn-back square to the approach square, and the idle white pawns.
struct TSeaSnakePattern {
  uint8_t m_aPlacement[64];
  TSquare m_aRoute[64];
  uint8_t m_nRouteLength;
  uint8_t m_nIdlePawns;
  TSquare m_aIdlePawns[8];
};
static_assert(sizeof(TSeaSnakePattern) == 138);

// One step of the white king's route in the pinning-bishop case: the square,
// and where the pinning bishop may stand meanwhile (empty: anywhere).
struct TSeaSnakeRouteStep {
  TSquare m_Square = NO_SQUARE;
  TSquareSet m_BishopSquares{};
};

// The helped line owner of a thread that helps no other's line: no worker has it.
constexpr int16_t NO_HELPED_LINE_OWNER = INT16_MIN;

// The part of a thread's state that a clone copies and a saved state
// restores. Default member values are the values after construction; the
// fields the reset touches are listed in TSearchData::ResetSearchState.
struct TSearchState {
  // Moves that a fixed-depth step of the single-queen-mate procedure found
  // mating; the callers merge them into their key lists.
  std::vector<TMove> m_vecFoundMoves;
  uint8_t m_bFoundMovesFlag = 0;

  TChessboard* m_pOwnerChessboard = nullptr;  // the position this record was made for
  TChessboard* m_pRootChessboard = nullptr;   // topmost position of this thread's search
  int16_t m_shHeuristicSelection = -1;        // written by the heuristics selection and the solving run
  uint8_t m_bRootPreparationOnly = 0;          // the root preparation only chooses the special heuristics
  // 0 for the solving driver, 0..n-1 for a pass thread, from
  // GetNextLevelFirstWorkerId for a level worker; compared with the owner
  // of the problem's solving state.
  TRelaxedAtomic<int16_t> m_shWorkerId = 0;
  uint8_t m_nRootWorkers = 1;  // pass threads at the root; first radix of the worker ids
  TMove m_nAnalysedRootMove{};
  // Plies left of the position whose black replies Black's-defence analysis
  // reports; written by the analysis before it enters the kind-1 black node.
  uint16_t m_nDefenceAnalysisPlies = 0;

  // The quick test of a queen pinning a rook beside the black king.
  TQueenRookPattern m_QueenRookPattern{{0, 0, 0, NO_SQUARE}, {}, 0, {}};
  uint8_t m_bQueenPinTestRunning = 0;  // the probes do not start the test meanwhile
  uint8_t m_bQueenRookPatternStored = 0;
  TMove m_QueenPinKeyMove{};
  uint8_t m_bPromotedFigureCaptured = 0;  // White took on the square of Black's last promotion
  int16_t m_shMarkedSquare = -1;          // set by the queen-pin test and by black moves
  // Set by the node analysis for the pattern win searches of the
  // queen-against-rook endings: the key square (negative: no pattern, the
  // searches are off); the single undefended black pawn guarding it, whose
  // replies are strong in the guard-pawn form; the first move found. Nothing
  // sets the key square yet, so the searches stay off.
  int8_t m_sqPatternKeySquare = -1;
  TSquare m_sqKeySquareGuardPawn = NO_SQUARE;
  TMove m_mvPatternWin{};
  // The node analysis's attacker list, set just before the check tests read it.
  TMove* m_pAttackerMoves = nullptr;
  uint8_t m_nAttackerMoves = 0;

  // SH_DONTLETFIGUREUNBLOCK: black figures that must stay blocked.
  uint8_t m_bDLFUEff = 0;
  uint8_t m_nDLFUSquares = 0;
  uint8_t m_nDLFUSquaresSaved = 0;
  TSquare m_aDLFUSquares[8] = {};
  TSquare m_aDLFUOriginSquares[8] = {};
  uint8_t m_nDLFUExaminedIndex = 0;  // the listed figure the unblocked-figure rules are judging

  // Parameters of the special heuristics, set by their selection and
  // relaxation and read by the search.
  uint8_t m_bDLFUDynamic = 0;
  uint8_t m_bDLFUDynamicPending = 0;
  uint8_t m_bDLFURemovalEnabled = 0;
  uint8_t m_bDLFUDroppedInVariantB = 0;
  uint8_t m_bTryDLFUFirst = 0;  // the black node tries the answer with SH_DONTLETFIGUREUNBLOCK first
  TSquareSet m_aDLFURemovalSquares{};
  uint8_t m_bDLFUAdmitsPawnFigures = 0;
  uint8_t m_bDLFUOpenedAtRoot = 0;
  uint16_t m_nDLFUOpenedAtMoves = 0;
  uint8_t m_bRelaxPromotedQueenFirst = 0;
  uint8_t m_bRelaxQueenCheckTwiceFirst = 0;
  uint8_t m_bEdgeKingHasFlights = 0;
  // The edge square the estimate rules steer the white king to, and the
  // blocked black figures a white move may release. No selection sets
  // either yet: NO_SQUARE and empty, and the rules reading them stay silent.
  TSquare m_sqEdgeTarget = NO_SQUARE;
  TSquareSet m_lstBlockedFigureReleases{};
  uint8_t m_nDLFUListChanges = 0;
  uint8_t m_nBlockedBlackQueens = 0;
  uint8_t m_nBlockedBlackRooks = 0;
  uint8_t m_nBlockedBlackBishops = 0;
  uint8_t m_nBlockedBlackKnights = 0;
  int8_t m_nMobileBlackOfficers = 0;
  uint8_t m_nBlackHeavyFigures = 0;
  uint8_t m_nWhiteHeavyFigures = 0;
  uint8_t m_nWhiteMinorFigures = 0;
  uint8_t m_nImmobileWhiteOfficers = 0;
  int16_t m_shWhiteMaterial = 0;
  int16_t m_shBlackMaterial = 0;
  int16_t m_shWhitePawnsOn7th = 0;
  uint8_t m_bSmallEdgeEnding = 0;
  uint8_t m_nPassedPawnPairFile = 0;
  uint8_t m_bNoThreadRequest = 0;  // the pass driver asks for no other thread count
  uint8_t m_bKeepKingStrict = 0;
  uint8_t m_bKeepKingAllowExceptions = 0;
  int8_t m_sqKeepKingExceptionFrom = 0;
  uint8_t m_bExtEdgeStrict = 0;
  uint8_t m_bAssertBKSStrict = 0;
  int8_t m_chKingNearCorner = 0;
  uint8_t m_bEdgeProbeFailed = 0;
  uint8_t m_nRelaxOnCaptures = 0;
  uint8_t m_bRelaxOnCapturesInclPawns = 0;
  uint8_t m_bRelaxExtEdgeOnly = 0;
  uint8_t m_bRelaxOnAdvancedPawn = 0;
  uint8_t m_bSkipDeferIfNoBalanceChange = 0;
  uint8_t m_bAutoDynamicRelax = 0;
  uint8_t m_bEdgeToSurroundedOnDrop = 0;
  TSquare m_sqKeySquare = 0;
  TSquare m_sqKeyWhiteFigure = 0;
  TSquare m_sqKeyPinnedFigure = 0;
  uint8_t m_bDLFUKeyFigureSwapPending = 0;
  uint8_t m_bDLFUOffForOnePass = 0;
  uint8_t m_bWhiteQueenTrapped = 0;
  uint8_t m_bWhitePawnPromotesUnstoppably = 0;
  // The heuristic probes: the depth of the last one run, and whether the
  // deeper probe of the same call confirmed that no mate is found.
  uint8_t m_nLastProbeDepth = 0;
  uint8_t m_bDeepProbeConfirmed = 0;
  TSquareSet m_setDLFUExtraSquares{};
  // The listed bishops and knights, and the listed black rooks and queens set
  // aside while the list is narrowed to a single entry.
  uint8_t m_nDLFUMinorFigures = 0;
  uint8_t m_nDLFUSetAsideHeavyFigures = 0;
  // The squares the white king's way toward the black king avoids: those
  // Black still holds in the queen manoeuvre's proof after a forced king move.
  TSquareList64 m_aQueenManoeuvreSquares{};

  // The search log and the nested searches.
  uint8_t m_bLogSuppressed = 0;  // the search log writes nothing
  uint8_t m_nProbeNesting = 0;   // iterative-deepening probes; the log writes only at 0
  TChessboard* m_pProbeStart = nullptr;
  int16_t m_shProbeMoves = 0;
  int16_t m_shProbeExtraMoves = 0;
  uint8_t m_bProbeExtraMovesUsed = 0;
  uint8_t m_bProbeExtraNeedsLoneOfficer = 0;
  uint16_t m_nProbeStartPlies = 0;
  uint8_t m_nQuickDeepeningNesting = 0;
  TChessboard* m_pQuickDeepeningStart = nullptr;
  // Both non-zero ask the loader of precalculated data for a full load into
  // memory rather than disk access.
  uint8_t m_bFullLoadRequested = 0;
  uint16_t m_nFullLoadRequests = 0;
  // The depth limit of the last deepening TryQuickMateBeforeScreening
  // started; the screening's later quick mate searches go deeper than it.
  uint16_t m_nQuickMateDepth = 0;

  // Per ply, indexed by the plies left of the node whose moves they are;
  // the progress display reads them while the thread runs.
  TRelaxedAtomic<uint8_t> m_aCurMoveIndex[PLY_STACK_SIZE];
  TRelaxedAtomic<uint8_t> m_aCurMoveIndex2[PLY_STACK_SIZE];
  TRelaxedAtomic<uint8_t> m_aMoveCount[PLY_STACK_SIZE];
  // One list more than plies: the last entry marks the root list, which
  // tells the progress panel that the line it reads starts at the root.
  TRelaxedAtomic<TMove*> m_apMoveList[PLY_STACK_SIZE + 1];
  // The multithreaded root's per-move vectors, shared with the pass driver.
  std::vector<int8_t>* m_pRootMoveStates = nullptr;
  std::vector<uint8_t>* m_pRootMoveThreads = nullptr;
  std::vector<uint8_t>* m_pRootMovePasses = nullptr;
  // The helped nodes of the pass run (search/threads/helping/helped_nodes.h),
  // null while no run of several pass threads helps; the helped node this
  // thread's search lies below, one its line published or the one it helps;
  // and, in a helper, the thread whose line it helps, whose pauses it obeys.
  THelpedNodes* m_pHelpedNodes = nullptr;
  const THelpedNode* m_pHelpedNodeAbove = nullptr;
  TRelaxedAtomic<int16_t> m_shHelpedLineOwner = NO_HELPED_LINE_OWNER;
  TRelaxedAtomic<uint8_t> m_nSchedulerStops = 0;  // raised by the scheduler when it cancels jobs
  int8_t m_chPinningQueenSquare = -1;

  uint8_t m_bSaveQueenRookDefer = 0;
  // SH_SAVEQUEEN/ROOK after the loss of White's last heavy figure: the
  // plies-left value by which a promotion must bring a new queen (0: the loss
  // accepted without a deadline); the lost figure was a rook.
  uint16_t m_nSaveQueenRookDeferUntil = 0;
  uint8_t m_bSaveQueenRookLostRook = 0;
  uint16_t m_nDeferCheckMoves = 0;
  uint16_t m_nDeferCheckUntil = 0;
  uint8_t m_bEdgeInclCorner = 0;
  uint8_t m_nDontLoseFiguresScope = 0;
  // SH_DONTLOSEANYFIGURES: the white officers White may lose before a loss
  // of officers alone is judged.
  uint8_t m_nDontLoseOfficersAllowance = 0;
  uint8_t m_bWhiteQueenCountedTrapped = 0;
  // SH_CAPTUREKNIGHT's byte of the heuristic parameters: 1 while the node
  // analysis's root pre-search runs, so that what it stores is keyed apart.
  uint8_t m_bCaptureKnightFlag = 0;
  uint8_t m_nCaptureKnightState = 0;
  // The pre-search: the plies left at its root less its current depth, that
  // depth (0 none; the progress panel shows it), and the switch with which
  // the problem search keeps it from running while it prepares root lists.
  uint16_t m_nPreSearchBasePlies = 0;
  uint16_t m_nPreSearchDepth = 0;
  uint8_t m_bNoPreSearch = 0;
  uint8_t m_bSeaSnakeRequested = 0;
  uint8_t m_bSeaSnakeByHand = 0;
  uint8_t m_bSeaSnakeInconclusive = 0;
  uint8_t m_nSeaSnakeExtraDepth = 0;
  uint8_t m_bRelaxHeuristics = 0;
  uint8_t m_bHeuristicsFallback = 0;

  // Per ply: with the result -3 (position repetition) how far up the
  // repeated position lies.
  int16_t m_ashPlyValue[PLY_STACK_SIZE] = {};
  uint8_t m_bRelaxationAllowed = 1;
  uint8_t m_bRootSearchOption = 1;  // read by the root searches
  uint8_t m_bRunFinalPass = 1;      // 0: the pass loop ends without the final pass
  // Plies left of the scheduling node in a scheduler job, which writes into
  // its parent's log file; 0 elsewhere.
  uint16_t m_bChained = 0;
  TSearchData* m_pChainNext = nullptr;          // the parent thread's search data
  TChessboard* m_pChainParentPlyStack = nullptr;
  TRelaxedAtomic<uint8_t> m_nSchedulerState = 0;  // 0 run, 1 suspended, 2 or more cancelled
  uint8_t m_nRelaxationStep = 0;                // names the pass "1" + ('a' + step) in the log
  uint8_t m_bDLFUAtRoot = 0;
  // The blocked-figure screen: the blocked black officers it met while
  // listing (the count goes on past 16, the squares stop), the blocked rooks
  // admitted because a blocked figure of their value guards them, whether the
  // list was completed by its second listing scan, the edge bishop a white
  // king step traps, and at the root the white officers that are stuck.
  TSquare m_aBlockedBlackOfficers[16] = {};
  uint8_t m_nBlockedBlackOfficers = 0;
  TSquareSet m_aGuardedBlackRooks{};
  uint8_t m_bDLFUFromSecondScan = 0;
  TSquare m_sqTrappableBishop = NO_SQUARE;
  uint8_t m_nStuckWhiteOfficers = 0;
  // The king-box screen of the root: unblocked black officers watched beside
  // the SH_DONTLETFIGUREUNBLOCK list, and whether the watch is active (the
  // list is not empty and a black pawn can move).
  TSquareSet m_aKingBoxWatchSquares{};
  uint8_t m_bKingBoxWatchActive = 0;
  TSquare m_aSingleQueenMateSquares[4] = {NO_SQUARE, 0, 0, 0};  // 255 ends the list
  uint8_t m_nSingleQueenTargetIndex = 0;
  int8_t m_chSingleQueenChooseTargets = -1;
  // Squares of the figures the special-heuristics selection treats as fixed
  // (white figures other than queens, black officers other than the king,
  // black pawns blocked by listed figures), and the black pawns among them
  // that pass its further tests. Under SH_SINGLEQUEENMATE the white king does
  // not step off one of them.
  TSquareList64 m_aFigureSquares{};
  TSquareList64 m_aPawnSquares{};
  TSquare m_sqMainDiagonalFigure = NO_SQUARE;
  uint8_t m_nFFMLevel = 2;  // FFMLevel 0 to 9; the root dispatchers switch on it
  uint8_t m_nFFMStartLevel = 0;
  uint8_t m_nFFMRelaxCount = 0;
  TMove m_nCurrentRootMove{};  // the first move handed to the forced-mate root search
  uint8_t m_bFFMAddNeighbourCaptures = 1;
  int8_t m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;  // the VerifyHeuristics mode
  uint8_t m_bFFMCycleTwice = 0;
  uint8_t m_nFFMCustomRelaxCount = 0;
  uint8_t m_bAllowExtEdgeSwitch = 0;                // SH_FINDFORCEDMATE may switch to the extended edge
  TSpecialHeuristics m_SavedSpecialHeuristics = 0;  // the word saved by that switch
  uint8_t m_bFFMPreliminary = 0;
  uint32_t m_nHeuristicsAfterPreliminary = 0;
  uint8_t m_bPromotedMoveStrict = 0;
  uint32_t m_nHeuristicsOfPass = 0;  // the SH word of the current pass
  uint8_t m_nMobileBlackFigures = 0;
  // The last black officer the mobility counters found able to move; the
  // heuristic selection asks how many safe moves it has.
  TSquare m_sqLastMobileBlackFigure = NO_SQUARE;
  TSquareSet m_ClosedBishopPawns{};
  TSquareFlags64 m_ClosedBishopRegion{};
  uint8_t m_bReductionToGlobRegPartial = 0;
  uint8_t m_bRootPositionFlag = 0;
  // The defence screening's nesting, and the position the outermost
  // screening runs on (written when the nesting was 0).
  uint8_t m_nScreenNesting = 0;
  TChessboard* m_pOutermostScreening = nullptr;
  uint8_t m_nNodeAnalysisNesting = 0;
  uint8_t m_nRootPreparationNesting = 0;  // raised while the root move preparation runs
  // The threads the root preparation may spread its costliest tests over
  // while the pass driver orders the first moves (0 or 1: its own thread).
  uint8_t m_nPreparationThreads = 0;
  // Set on a thread's copy whose shallow test may be given up midway: once
  // it reads true, the shortcut searches return at once and store nothing.
  const std::atomic<bool>* m_pShortMatesAbandoned = nullptr;
  bool AreShortMatesAbandoned() const {
    return m_pShortMatesAbandoned && m_pShortMatesAbandoned->load(std::memory_order_relaxed);
  }
  uint8_t m_bEstimatePass = 0;            // the node analysis scores by its estimate pass
  TChessboard* m_pQuickerMateReference = nullptr;  // read by the quicker-mate searches
  uint8_t m_nRootCandidates = 0;                   // a preset first-move list for the root searches
  TMove* m_pRootCandidates = nullptr;
  TSharedMoveList* m_pSharedMoveList = nullptr;  // the level of a level worker
  // Where the next mate search takes its first moves: 0 its own list, 1 or 2
  // the preset root candidates, 3 or more the shared list.
  uint8_t m_nRootListMode = 0;
  bool (*m_pfnWinMaterialTest)(const TChessboard&) = nullptr;
  // The white figure Black can win, written by GetWinnableSingleWhiteMajorFigure
  // and cleared by GetBlackGainAfterWhiteMove for its own answers.
  TSquare m_sqWinnableFigure = NO_SQUARE;
  int32_t m_nDoubtfulReason = 0;  // the SH bit that pruned, or a small code
  uint8_t m_bLogMoves = 1;
  FILE* m_pLogFile = nullptr;
  bool m_bLogFileOpenedHere = false;  // this record opened m_pLogFile and closes it
  int32_t m_nLogWorkerId = 0;         // the worker id m_pLogFile was opened for
  uint64_t m_nLastCurrentLineTick = 0;
  uint8_t m_bWonStop = 0;  // this thread stopped the problem in its own name
  uint16_t m_nBlackNodeCounter = 0;
  uint64_t m_nStartTick = 0;
  TRelaxedAtomic<uint8_t> m_bLastLevelWorker = 0;  // set by the plain level spawner
  // The thread's one extra level split of a brute-force run, taken by
  // exchange with 1 and given back by exchange with 0.
  TRelaxedAtomic<uint8_t> m_bLevelSplitTaken = 0;

  // Parameters of the special heuristics that only the move makers read.
  uint8_t m_bKeyWhiteFigureIsRook = 0;       // SH_KEYWHITEFIGURE: the key figure is a rook (else it acts on diagonals)
  uint8_t m_bKeyWhiteFigureTestRunning = 0;  // a black king move is testing the key figure's answers
  int16_t m_nBlockBlackPawnsPly = -1;        // SH_USEBLOCKBLACKPAWNSLEVEL: black pawns stay at this many plies left
  // Black officers that the special-heuristics analysis marks at the root;
  // a listed blocked figure counts as mobile only when it started on one.
  TSquareSet m_AuxBlackOfficerSquares{};
  // The unblocked-figure rules: a listed figure from one of those root
  // squares may be let go toward a mate (the remembered-target rule only
  // while the switch is on); White's bishops hold back more than two black
  // pawns, so a listed pawn that moves changes little.
  uint8_t m_bAuxBlackOfficerSquaresOn = 0;
  uint8_t m_bBishopsHoldBlackPawns = 0;

  // Mate search: leaf code.
  TMove m_LastMatingMove{};  // written by the mate-in-one test by figure moves
  // The officer's direct check that mated last in the mate-in-one test (from
  // equal to to: none), tried first by the next test where it checks again.
  TMove m_LastMatingCheck{};
  // By plies left, the white move that last mated in a white node (from
  // equal to to: none), searched first by the next node with as many plies
  // left that generates it.
  TMove m_aLastMatingMoves[PLY_STACK_SIZE] = {};
  // By plies left, Black's reply that last refuted in a black node (from
  // equal to to: none), searched first by the next node with as many plies
  // left that takes Black's figures one at a time and still makes it.
  TMove m_aLastRefutations[PLY_STACK_SIZE] = {};
  // The first white move of a win a short mate search found (from, to,
  // promotion), read by the candidate generators that play it at once.
  TMove m_KeyMove{};
  // The first white move of the queen-against-rook win the root node found.
  TMove m_RookWinMove{};
  // The square a black king step left four plies below the root, trapping
  // the king (SH_ZUGZWANGTRIANGLES); -1 until set.
  int8_t m_chBlackKingTrapSquare = -1;
  // Legal moves the move makers refused under a special heuristic. A short
  // search that saw this count rise proved its answer under the heuristic
  // only, so it keeps the answer out of the temporary register's own table.
  uint32_t m_nHeuristicRefusals = 0;
  // Answers of the short searches kept out of that table for that reason.
  uint32_t m_nUnstoredHeuristicResults = 0;
  uint8_t m_nEvaluatorNesting = 0;  // pattern-evaluator tests running on this thread
  uint8_t m_bRecordMatingMove = 0;  // set while that test runs: the mate found is recorded
  // SH_KEEPKINGONTHEEDGE "ALMOST_STRICT": while the plies left are below this
  // bound the exception the black king used still holds.
  uint16_t m_nKeepKingExceptionPlies = 0;
  // SH_SEASNAKE: root squares of the figures the sea-snake analysis tracks.
  TSquareSet m_SeaSnakeSquares{};
  TSeaSnakeRecord m_SeaSnakeRecord{};
  // SH_SEASNAKE: what the analysis found beside the record: the pattern,
  // the black figures found tied and the white figures that punish them, the
  // squares of the black pawns' races and of white pawn mates, the black pawns
  // beside an entombed black bishop, the black figures outside a hand-set
  // pattern, and the white king's route of the pinning-bishop case.
  TSeaSnakePattern m_SeaSnakePattern{};
  TSquareList64 m_TiedBlackFigures{};
  TSquareSet m_SeaSnakeKeyWhiteFigures{};
  TSquareSet m_SeaSnakePawnRaceSquares{};
  TSquareSet m_SeaSnakePawnMateSquares{};
  TSquareSet m_PawnsBesideEntombedBishop{};
  TSquareSet m_SeaSnakeOtherBlackFigures{};
  std::vector<TSeaSnakeRouteStep> m_SeaSnakeRoute;
  // SH_SEASNAKE: the black pawns the white king's walk watches (a pawn that
  // can still advance near them changes the walk's parity), and whether the
  // walk may ignore them.
  TSquareList64 m_KingWalkPawns{};
  uint8_t m_bKingWalkIgnoresPawns = 0;
  // SH_SEASNAKE, for the candidate moves: the root squares of the white
  // pawns the walk tracks, the push squares no tracked pawn may enter, the
  // squares where a black pawn's capture is wanted, and whether a tried pawn
  // move let the pendulum figure check the white king.
  TSquareSet m_aTrackedPawnRoots{};
  TSquareSet m_aPawnFrontSquares{};
  TSquareSet m_aBlackPawnCaptureSquares{};
  uint8_t m_bPendulumCheckSeen = 0;
  // SH_SEASNAKE: the squares from which a black figure's move is answered
  // by captures on its arrival square, and the squares of the white figures
  // recorded on the line (their moves join the walk once the king is there).
  TSquareSet m_aReturnSquares{};
  TSquareSet m_aRecordedSquares{};
  // SH_SEASNAKE, for the candidate moves: the white pawns whose moves the
  // walk always offers, and per White move of the line (by plies left / 2)
  // the target the king walk chose there.
  TSquareSet m_aFreedPawnSquares{};
  TSquare m_aKingWalkTargets[PLY_STACK_SIZE / 2 + 1] = {};

  // The black king's flight squares as the last ListBlackKingFlightSquares
  // found them, from the first entry on (its result is their number).
  TSquare m_aBlackKingFlights[8]{};

  // Mate search: nodes.
  uint8_t m_nEdgeEntryNesting = 0;    // searches running with the black king kept on the edge
  TMove m_ZugzwangTriangleMove{};     // the mating move found under SH_ZUGZWANGTRIANGLES

  // Mate search: probes and drivers.
  // Plies of the current search of the queen-pin quick test, -1 outside it;
  // the quick test does not start inside its own searches.
  int16_t m_shQueenPinTestDepth = -1;
  uint16_t m_nKeySquarePlies = 0;      // plies left where m_sqKeySquare was set
  int16_t m_shSubSearchPlyBound = -1;  // bound of the candidate sub-searches for the quicker-mate probe

  // Parameters of the special heuristics that the safe-mode decision reads,
  // as the selection sets them: a bias (below 0: no safe mode for a side
  // with few mobile figures), two limits of the lone-minor edge rule, the
  // strictness of the blocked-figure list (7: the full list) and the
  // sea-snake mode (nonzero: no safe mode beside the sea-snake).
  int8_t m_chSafeModeBias = 0;
  int16_t m_shEdgeMinorLimit = 0;
  int16_t m_shEdgeMinorBound = 0;
  uint8_t m_nDLFUStrictness = 0;
  uint8_t m_nSeaSnakeMode = 0;

  // The white capture FindWhiteCaptureWithQuickMate found.
  TMove m_FoundMove{};

  // The black-queen check trial of the special-heuristics selection: the
  // small register of its own that the trial reads and writes in place of the
  // problem's, null outside the trial.
  TAggregatedTemporaryChessboardRegister* m_pTrialRegister = nullptr;

  // Written by the move makers.
  uint16_t m_awFFMCutDepth[PLY_STACK_SIZE] = {};
  TFigureCode m_aBlackCapturedFigures[4] = {};
  TSquare m_aBlackCaptureSquares[4] = {};
  TFigureCode m_aWhiteCapturedFigures[4] = {};
  TSquare m_aWhiteCaptureSquares[4] = {};
};

// Thrown when a search data record cannot get its ply stack.
class TSearchDataAllocationError : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "Cannot allocate memory"; }
};

class TSearchData : public TSearchState {
 public:
  TChessboard* m_pPlyStack;  // PLY_STACK_SIZE slots, each pointing back at this record
  // Schedulers of black-to-move jobs run by this thread's white nodes, by
  // the node's plies left (made odd).
  std::map<uint16_t, TScheduler*> m_mapSchedulerJobs;
  mutable TRecursiveCriticalSection m_csSchedulerJobs{4000};  // guards m_mapSchedulerJobs
  TSetupHistory m_SetupHistory;  // the made-up line above a position set up from FEN

  // A new thread state for a search from root, both owner links pointing at
  // it. Throws TSearchDataAllocationError when the ply stack cannot be had.
  explicit TSearchData(TChessboard* root);
  // Closes a log file that this record opened (unless a scheduler job
  // borrowed its parent's) and drops the progress display's reference.
  ~TSearchData();
  TSearchData(const TSearchData&) = delete;
  TSearchData& operator=(const TSearchData&) = delete;

  // How many records exist: each position that owns one (a start position, a
  // worker's copy, a copy made by TChessboard's copy constructor) frees it.
  static int64_t LiveCount() noexcept;

  // The scheduler registered under the smallest plies above the given
  // ones, or null (search/threads/scheduler.cpp).
  TScheduler* FindSchedulerJobAbove(uint16_t plies) const;

  // A record for a worker's board copy: the whole stack copied, every slot
  // pointing at the clone, the state copied but no doubtful reason, both
  // owner links set to board.
  static TSearchData* Clone(const TSearchData& source, TChessboard* board);

  // Start values for a new search; keepOwner keeps both owner links. The
  // log file is forgotten, not closed.
  void ResetSearchState(bool keepOwner);
  // The same start values before a mate search from the position a window
  // shows: the owner links stay.
  void ResetForDisplayedPositionSearch() { ResetSearchState(true); }
  // Per-ply move indices 255, counts 0, lists and root-move vectors null.
  void ClearPlyLists();
  // Copies the found moves, the scheduler-job map and the state part.
  void AssignState(const TSearchData& other);
  // Restores a state saved with CopyConstructState.
  void AssignState(const TSearchState& state) { static_cast<TSearchState&>(*this) = state; }
  // A copy of the state part with the per-ply move lists cleared.
  TSearchState CopyConstructState() const;

  // The search log (search/current_line.cpp): MovesLogger opens the file for
  // the thread's worker id unless it is open already (a clone's first line
  // moves it from its parent's file to its own); CloseLogFile closes it if
  // this record opened it, and forgets it.
  void MovesLogger();
  void CloseLogFile();
};

// The search data whose current line the progress panel shows. The panel
// reads through the pointer under the mutex; a search data that goes away
// takes itself out first.
extern TSearchData* g_pDisplayedSearchData;
extern std::mutex g_mtxDisplayedSearchData;

// When the panel shows from, it shows to instead (null: nothing).
void ReplaceDisplayedSearchData(TSearchData* from, TSearchData* to);

// The move lists the exact searches try: all of a side's moves in square
// order, or its check evasions while in check. Pseudo-legal: the move makers
// refuse the illegal ones.

// Room for a whole side's moves and Black's pass.
constexpr int SIDE_MOVE_LIST_SIZE = MAX_SIDE_MOVES + 1;

// White to move: the evasions in check, else every white figure's moves from a1 to h8.
inline uint8_t GenerateWhiteMoveList(const TChessboard& position, TMove* moves) {
  if (position.m_WhiteKingChecker != CHECKER_NONE) return position.GenerateWhiteCheckEvasions(moves);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateWhiteFigureMoves(square, moves + count);
  return count;
}

// Black to move: the evasions in check, else every black figure's moves from
// a1 to h8 and, while Black may pass, the pass (the king's square twice).
inline uint8_t GenerateBlackReplyList(const TChessboard& position, TMove* moves) {
  if (position.m_BlackKingChecker != CHECKER_NONE) return position.GenerateBlackCheckEvasions(moves);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateBlackFigureMoves(square, moves + count);
  if (position.m_OneColorPlayMode != 0) {
    const TSquare king = TSquare(position.m_BlackKing.Square());
    moves[count++] = TMove{king, king, 0, 0};
  }
  return count;
}

// The position copied into its child slot of the ply stack, parent set.
inline TChessboard& CopyToChildSlot(TChessboard& position) { return position.CopyToNextPly(); }

// A copy of the position in its child slot with only `plies` plies left, its
// parent the position's parent: a short test on it looks no deeper than it
// is built for.
inline TChessboard& CopyWithPliesCapped(TChessboard& position, uint16_t plies) {
  TChessboard& capped = position.CopyToNextPly();
  capped.m_pParent = position.m_pParent;
  capped.m_nMoves = plies;
  return capped;
}

// The listed moves of one side played one after another into the position's
// child slot: a move the move maker refuses (MM_NOTMADE) is skipped, every
// other one is visited with the child as the maker left it. The list itself
// is played, so each move's priority byte becomes its en-passant mark, as
// the maker does. Each move is made only when the loop comes to it: a loop
// that ends early leaves the moves after it unplayed.
//
//   for (auto [child, reply, made] : PlayedBlackReplies(position, count, replies)) ...
//   for (auto [child, move] : PlayedWhiteMoves(position, count, moves)) ...
//
// A black reply comes with the maker's code: MM_MADE, or MM_DEFENDS when
// White can no longer force mate after it.
struct TPlayedBlackReply {
  TChessboard& child;
  TMove& reply;
  uint8_t made;
};
struct TPlayedWhiteMove {
  TChessboard& child;
  TMove& move;
};

template <class TPlayed>
class TPlayedMoves {
  static constexpr bool bBlack = std::is_same_v<TPlayed, TPlayedBlackReply>;

 public:
  struct TEnd {};
  class TIterator {
   public:
    TIterator(TChessboard& position, TMove* moves, int count, bool bKnownLegal)
        : m_Position(position), m_pMove(moves), m_pEnd(moves + count), m_bKnownLegal(bKnownLegal) {
      PlayNextMade();
    }
    TPlayed operator*() const {
      if constexpr (bBlack)
        return {*m_pChild, *m_pMove, m_nMade};
      else
        return {*m_pChild, *m_pMove};
    }
    TIterator& operator++() {
      ++m_pMove;
      PlayNextMade();
      return *this;
    }
    bool operator==(TEnd) const { return m_pMove == m_pEnd; }

   private:
    // From the current move on, the first that the move maker makes.
    void PlayNextMade() {
      for (; m_pMove != m_pEnd; ++m_pMove) {
        m_pChild = &CopyToChildSlot(m_Position);
        if constexpr (bBlack)
          m_nMade = m_pChild->MakeBlackMove(*m_pMove, m_bKnownLegal);
        else
          m_nMade = m_pChild->MakeWhiteMove(*m_pMove);
        if (m_nMade != MM_NOTMADE) return;
      }
    }

    TChessboard& m_Position;
    TMove* m_pMove;
    TMove* const m_pEnd;
    const bool m_bKnownLegal;
    TChessboard* m_pChild = nullptr;
    uint8_t m_nMade = MM_NOTMADE;
  };

  TPlayedMoves(TChessboard& position, int count, TMove* moves, bool bKnownLegal)
      : m_Position(position), m_pMoves(moves), m_nCount(count), m_bKnownLegal(bKnownLegal) {}
  TIterator begin() const { return TIterator(m_Position, m_pMoves, m_nCount, m_bKnownLegal); }
  TEnd end() const { return {}; }

 private:
  TChessboard& m_Position;
  TMove* const m_pMoves;
  const int m_nCount;
  const bool m_bKnownLegal;
};

// Black to move: the listed replies played (bKnownLegal as the black move
// maker takes it).
inline TPlayedMoves<TPlayedBlackReply> PlayedBlackReplies(TChessboard& position, int count, TMove* replies,
                                                          bool bKnownLegal = false) {
  return {position, count, replies, bKnownLegal};
}
// White to move: the listed moves played.
inline TPlayedMoves<TPlayedWhiteMove> PlayedWhiteMoves(TChessboard& position, int count, TMove* moves) {
  return {position, count, moves, false};
}

// What a sweep over Black's listed replies found: some reply failed the
// test (or was judged hopeless for White by the move maker), every legal
// reply passed it, or no listed reply was legal.
enum class TReplySweep : uint8_t { Failed, AllMet, NoLegalReply };

// Black to move: plays the listed replies in order until one fails test(child,
// reply). A reply the move maker judges hopeless for White fails the sweep at
// once, since White cannot win after it whatever the test says.
template <class TTest>
TReplySweep SweepListedBlackReplies(TChessboard& position, uint8_t count, TMove* replies, TTest&& test) {
  bool bReplied = false;
  for (auto [child, reply, made] : PlayedBlackReplies(position, count, replies)) {
    if (made != MM_MADE || !test(child, reply)) return TReplySweep::Failed;
    bReplied = true;
  }
  return bReplied ? TReplySweep::AllMet : TReplySweep::NoLegalReply;
}

// Black to move: test(child, reply) holds after every legal reply, and there
// is one (or Black is checkmated): no legal reply at all is a win only when
// Black is checkmated. The first form sweeps a given list.
template <class TTest>
bool SweepBlackRepliesOfList(TChessboard& position, uint8_t count, TMove* replies, TTest&& test) {
  const TReplySweep sweep = SweepListedBlackReplies(position, count, replies, test);
  return sweep == TReplySweep::AllMet ||
         (sweep == TReplySweep::NoLegalReply && position.m_BlackKingChecker != CHECKER_NONE);
}
template <class TTest>
bool SweepBlackReplies(TChessboard& position, TTest&& test) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  return SweepBlackRepliesOfList(position, count, replies, test);
}

// The search's root position as the special heuristics see it.

// The root recorded in the thread's search data; the top of the parent chain
// while the problem runs a mate search from the current position of the
// navigated line, and when no root is recorded (heuristic_parameters_key.cpp).
const TChessboard& HeuristicsRoot(const TChessboard& position);
