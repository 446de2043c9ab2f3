// The pass driver (RunPassDriver): the preparation of the root, the thread
// request and the quick decisions before the pass threads start; with its
// four instances, with and without the search log, with and without the
// window.

#include <algorithm>
#include <optional>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/root/solve_position.h"
#include "search/threads/helping/run_helpers.h"
#include "search/threads/pass_driver.h"
#include "search/threads/pass_timeline.h"

namespace pass_driver {

// Above this many plies the quick test of a queen pinning a rook runs.
constexpr uint16_t QUEEN_PIN_TEST_PLIES = 20;
// Below this many plies the first moves are scored, from it on prepared.
constexpr uint16_t ROOT_PREPARATION_PLIES = 6;
// Up to this many plies the threads start at once.
constexpr uint16_t QUICK_START_PLIES = 3;

// The published first-move list of the root's search data is withdrawn on
// every way out: the list lives on the driver's stack.
class TPublishedRootList {
 public:
  explicit TPublishedRootList(TChessboard& root) : m_Data(*root.m_pSearchData), m_nPlies(root.m_nMoves) {}
  ~TPublishedRootList() {
    m_Data.m_apMoveList[m_nPlies] = nullptr;
    m_Data.m_aMoveCount[m_nPlies] = 0;
  }
  TPublishedRootList(const TPublishedRootList&) = delete;
  TPublishedRootList& operator=(const TPublishedRootList&) = delete;

  void Publish(TMove* moves, uint8_t count) {
    m_Data.m_apMoveList[m_nPlies] = moves;
    m_Data.m_aMoveCount[m_nPlies] = count;
  }

 private:
  TSearchData& m_Data;
  const uint16_t m_nPlies;
};

}  // namespace pass_driver

template <int bLogMoves, int bWithWindow>
class TPassDriverRun {
 public:
  TPassDriverRun(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves, bool bMayNegotiateThreads,
                 std::atomic<uint8_t>* pbTimedOut, const TPassDriverOptions& options)
      : m_Root(root),
        m_Data(*root.m_pSearchData),
        m_Problem(*root.m_pProblem),
        m_nPlies(plies),
        m_KeyMoves(keyMoves),
        m_bMayNegotiate(bMayNegotiateThreads),
        m_pbTimedOut(pbTimedOut),
        m_Options(options),
        m_List(root) {}

  int8_t Run() {
    TimelineBeginRun(m_nPlies, m_Root.m_nThreads);
    TimelineMark(TTimelineMark::Prepare);
    PrepareRoot();
    m_nCount = m_Root.GenerateRootMoves(m_aMoves);
    m_Root.m_nPass = HEURISTICS_PASS;
    m_Root.m_SkippedHeuristics = {};
    if (m_nPlies > pass_driver::QUICK_START_PLIES)
      if (const std::optional<int8_t> result = PrepareFirstMoves()) return *result;
    if (m_Root.StartsWithFinalPass()) m_Root.m_SkippedHeuristics = m_Root.EnterFinalPassAtOnce();
    return RunThreads();
  }

 private:
  void PrepareRoot() {
    if (m_Root.m_nRootMoves == m_Root.m_nMoves) {
      if (!m_Problem.m_bAuxMateSearch) m_Data.ResetSearchState(true);
      m_Data.m_pRootChessboard = &m_Root;
    }
    m_RegisterAtStart = m_Root.ClearTempRegisterOnStartSolving(true);
    // Sizes the register, empties the problem's found keys, sets the problem
    // running and the root's global-register flag.
    m_Root.StartRootRun(m_nPlies, 1);
    m_Problem.InsertKeptPositionsIntoTempRegister(m_Root);
    m_Data.m_bDLFUKeyFigureSwapPending = 0;
    m_nStartMs = m_Options.m_pClock->NowMs();
  }

  // Steps before the threads of a search of more than three plies: the
  // order of the first moves, the keys the preparation proved, the thread
  // request and the quick decisions. A value ends the run.
  std::optional<int8_t> PrepareFirstMoves() {
    // The root may be the shown board: the preparation lifts its figures
    // and the bishop-pass reduction solves it changed.
    const TShownBoardEdit shownEdit(m_Root);
    if (const std::optional<int8_t> result = OrderFirstMoves()) return result;
    if (const int wanted = ComputeThreadRequest(GatherThreadRequestFacts())) {
      m_Problem.m_bThreadChangeRequested = 1;
      return ThreadRequest(wanted);
    }
    m_Problem.StampSolvingStart(*m_Options.m_pClock);
    if (ShouldUseOneLevel()) m_Problem.m_nMultithreadingLevels = 1;
    m_Root.SwitchFindForcedMateToExtEdge();
    m_List.Publish(m_aMoves, m_nCount);
    if (const std::optional<int8_t> result = SolveBishopPassReduction()) return result;
    if (const std::optional<int8_t> result = TakeKnownKeys()) return result;
    return TakeQueenPinKey();
  }

  std::optional<int8_t> OrderFirstMoves() {
    uint8_t nKeys = 0;
    if (m_nPlies < pass_driver::ROOT_PREPARATION_PLIES)
      m_nCount = m_Root.ScoreAndSortWhiteMoves(m_nCount, m_aMoves);
    else
      m_nCount = PrepareRootMoveList(nKeys);
    if (const TRunOverrides* run = m_Problem.GetSolvingRunRecord(); run && run->m_shDriverValue != 0)
      m_Problem.m_shLookForQuickerMateDepth = run->m_shDriverValue < 0 ? int16_t(-1) : int16_t(2 * run->m_shDriverValue - 1);
    m_Root.StartProgressOfPasses();
    if (m_Root.m_SpecialHeuristics == 0 && !m_bMayNegotiate) m_Root.m_nPass = EXACT_PASS;
    if (nKeys == 0) return std::nullopt;

    // Keys the preparation proved stand at the front of the list.
    for (uint8_t i = 0; i < nKeys; ++i) m_KeyMoves.Add(m_aMoves[i]);
    if ((m_Problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) || m_Root.HasEnoughKeysToStop(m_KeyMoves.size()))
      return DRIVER_KEY_FOUND;
    for (const TMove& key : m_KeyMoves) m_Root.ReportRootKey(key);
    RemoveKnownKeysFromList();
    return std::nullopt;
  }

  // The pass threads are not started yet: the preparation's costliest
  // tests may use them meanwhile.
  uint8_t PrepareRootMoveList(uint8_t& nKeys) {
    const TScopedValue spread(m_Data.m_nPreparationThreads, uint8_t(m_Root.m_nThreads));
    const TPreparationHelpers helpers(m_Root, m_Root.m_nThreads);
    return m_Root.PrepareRootMoveList(m_nCount, m_aMoves, nKeys);
  }

  TThreadRequestFacts GatherThreadRequestFacts() {
    TThreadRequestFacts facts{};
    facts.nPlies = m_nPlies;
    facts.bMayNegotiate = m_bMayNegotiate;
    facts.bNoThreadRequest = m_Data.m_bNoThreadRequest != 0;
    facts.bRequestedBefore = m_Problem.m_bThreadChangeRequested != 0;
    if (facts.nPlies <= 13 || !facts.bMayNegotiate || facts.bNoThreadRequest || facts.bRequestedBefore) return facts;
    facts.nThreads = m_Root.m_nThreads;
    facts.nFirstMoves = m_nCount;
    facts.nProcessorCount = m_Root.m_nProcessorCount;
    facts.nWanted = CountWantedThreads();
    facts.bNoOfficers = CountWhiteOfficers(m_Root) + CountBlackOfficers(m_Root) == 0;
    facts.nMobileWhitePawns = m_Root.CountMobileWhitePawns();
    facts.bLoneHeavyBlackDefender = HasLoneHeavyBlackDefender();
    return facts;
  }

  // The moves that deserve a thread of their own: those the preparation
  // marked as leaving Black at most one answer, and two thirds of the other
  // forcing ones. A brute-force run keeps its threads.
  int CountWantedThreads() {
    if (m_Problem.m_bBruteForceRun || m_Problem.m_nHybridBruteForcePhase >= HYBRID_BRUTE_FORCE_PHASE)
      return m_Root.m_nThreads;
    const int marked = int(std::count_if(m_aMoves, m_aMoves + m_nCount, [](const TMove& move) {
      return (move.m_Promotion & 0x80) && move.m_Priority != 0;
    }));
    const int forcing = m_Root.CountForcingRootMoves(m_nCount, m_aMoves);
    return forcing > marked ? marked + 2 * (forcing - marked) / 3 : marked;
  }

  bool HasLoneHeavyBlackDefender() {
    TSquareSet squares;
    if (m_Root.CollectMobileBlackFigures(&squares) != 1) return false;
    const TFigureCode figure = m_Root.m_Board[squares.m_aSquares[0]];
    return (figure & 0x88) == 0x88 &&
           !m_Root.HasBlackKingFlightSquareFrom(m_Root.m_BlackKing.m_File, m_Root.m_BlackKing.m_Rank);
  }

  // A lone white queen against one free black rook (and no other free black
  // officer) is searched with one multithreading level.
  bool ShouldUseOneLevel() const {
    const uint8_t* counts = m_Root.m_aFigureCounts;
    const bool bLoneQueen = counts[FC_WHITE_QUEENS] == 1 && CountWhiteOfficers(m_Root) == 1;
    const bool bEdgeWithExceptions =
        (m_Root.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && m_Data.m_bKeepKingStrict && m_Data.m_bKeepKingAllowExceptions;
    const int freeRooks = counts[FC_BLACK_ROOKS] - m_Data.m_nBlockedBlackRooks;
    const int freeOfficers = CountBlackOfficers(m_Root) - m_Data.m_nBlockedBlackQueens - m_Data.m_nBlockedBlackRooks -
                             m_Data.m_nBlockedBlackBishops - m_Data.m_nBlockedBlackKnights;
    return m_Problem.m_nMultithreadingLevels > 1 && m_Root.m_nPass < EXACT_PASS && !m_Problem.m_bSafeMode &&
           bLoneQueen && !bEdgeWithExceptions && freeRooks == 1 && freeOfficers == 1;
  }

  // SH_ONECOLORPLAYPOSSIBLE: with the black bishop turned into Black's right
  // to pass, the root is solved in this thread first.
  std::optional<int8_t> SolveBishopPassReduction() {
    TChessboard unreduced;
    unreduced = m_Root;
    if (!m_Root.TryBishopPassReduction()) return std::nullopt;
    const int8_t result = m_Root.template SolveProblemPosition<bLogMoves>(
        m_nPlies, &m_KeyMoves, {.bClearRegister = true, .bReportEnd = true});
    static_cast<TChessboard&>(m_Root) = unreduced;
    m_List.Publish(m_aMoves, m_nCount);
    if (result != DRIVER_KEY_FOUND || m_KeyMoves.empty()) return std::nullopt;
    if (m_Problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) return DRIVER_KEY_FOUND;
    m_Root.ReportRootKey(m_KeyMoves.back());
    if (m_Root.HasEnoughKeysToStop(m_KeyMoves.size())) return DRIVER_KEY_FOUND;
    RemoveKnownKeysFromList();
    return std::nullopt;
  }

  // First moves after which every black reply is known to be mated. The
  // threads wait for this step, so each move's test ends at its first reply
  // not known to be mated.
  std::optional<int8_t> TakeKnownKeys() {
    if (!m_Root.SettlesFromKnownResultsFirst(m_RegisterAtStart)) return std::nullopt;
    for (uint8_t i = 0; i < m_nCount;) {
      TChessboard& child = CopyToChildSlot(m_Root);
      if (child.MakeWhiteMove(m_aMoves[i]) != MM_MADE || !child.IsEveryBlackReplyKnownMated()) {
        ++i;
        continue;
      }
      if (m_Root.RecordRootKey(m_aMoves[i], &m_KeyMoves)) return DRIVER_KEY_FOUND;
      RemoveKnownKeysFromList();  // the next move now stands at i
    }
    return std::nullopt;
  }

  std::optional<int8_t> TakeQueenPinKey() {
    if (m_nPlies <= pass_driver::QUEEN_PIN_TEST_PLIES) return std::nullopt;
    m_Data.m_QueenPinKeyMove = TMove{};
    TMove pinKey{};
    if (m_Root.QuickTestQueenPinsRookBesideBlackKing(&pinKey)) {
      const TMove key = m_Data.m_QueenPinKeyMove.m_From != 0 ? m_Data.m_QueenPinKeyMove : pinKey;
      if (m_Root.RecordRootKey(key, &m_KeyMoves)) return DRIVER_KEY_FOUND;
      RemoveKnownKeysFromList();
    }
    if (TCurrentLineHook hook = CurrentLineHook.load()) hook(nullptr, nullptr, m_Data.m_pPlyStack);
    return std::nullopt;
  }

  void RemoveKnownKeysFromList() {
    m_nCount = RemoveMovesContainedInVector(m_nCount, m_aMoves, m_KeyMoves);
    m_List.Publish(m_aMoves, m_nCount);
  }

  int8_t RunThreads() {
    m_Problem.m_fProgressPercent.exchange(0.0f);
    m_Root.m_wFlags2 |= F2_PASS_ROOT_MARK;
    ShowRootLine();
    if (m_nCount == 0 || m_Problem.GetSolvingState().m_nState >= SOLVING_STOP) return DRIVER_DONE;
    const int threads = std::clamp<int>(m_Root.m_nThreads, 1, MAX_PASS_THREADS);
    if (threads == 1) m_Problem.m_nMultithreadingLevels = 1;
    m_List.Publish(m_aMoves, m_nCount);
    m_Problem.m_nProgressFactor = m_nCount;
    const TPassThreadSettings settings{threads,     m_Options.m_pClock, m_nStartMs, m_Options.m_pfnSearch,
                                       bLogMoves != 0, bWithWindow == 0};
    TimelineMark(TTimelineMark::ThreadsStart);
    const int8_t result = RunPassThreads(m_Root, m_aMoves, m_nCount, m_KeyMoves, m_pbTimedOut, settings);
    TimelineMark(TTimelineMark::Joined);
    TimelineEndRun();
    if (m_Problem.m_pfnProgress) m_Problem.m_pfnProgress(m_aMoves[0], std::string(), m_Problem.GetId(), nullptr);
    return result;
  }

  void ShowRootLine() {
    if (TCurrentLineHook hook = CurrentLineHook.load()) {
      hook(&m_Root, nullptr, m_Data.m_pPlyStack);
      m_Data.m_nLastCurrentLineTick = m_Options.m_pClock->NowMs();
    }
  }

  TMultithreadedRootChessboard& m_Root;
  TSearchData& m_Data;
  TProblem& m_Problem;
  const uint16_t m_nPlies;
  TMoveList& m_KeyMoves;
  const bool m_bMayNegotiate;
  std::atomic<uint8_t>* const m_pbTimedOut;
  const TPassDriverOptions& m_Options;
  pass_driver::TPublishedRootList m_List;
  TMove m_aMoves[SIDE_MOVE_LIST_SIZE];
  uint8_t m_nCount = 0;
  TChessboard::TRegisterAtStart m_RegisterAtStart = TChessboard::TRegisterAtStart::Empty;
  uint64_t m_nStartMs = 0;
};

template <int bLogMoves, int bWithWindow>
int8_t RunPassDriver(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves,
                     bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut, const TPassDriverOptions& options) {
  return TPassDriverRun<bLogMoves, bWithWindow>(root, plies, keyMoves, bMayNegotiateThreads, pbTimedOut, options)
      .Run();
}

template <int bLogMoves, int bWithWindow>
int8_t RunPassDriver(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves,
                     bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut) {
  return RunPassDriver<bLogMoves, bWithWindow>(root, plies, keyMoves, bMayNegotiateThreads, pbTimedOut,
                                               TPassDriverOptions{});
}

#define PASS_DRIVER_INSTANCES(bLog, bWindow)                                                                    \
  template int8_t RunPassDriver<bLog, bWindow>(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool,       \
                                               std::atomic<uint8_t>*);                                          \
  template int8_t RunPassDriver<bLog, bWindow>(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool,       \
                                               std::atomic<uint8_t>*, const TPassDriverOptions&);

PASS_DRIVER_INSTANCES(0, 0)
PASS_DRIVER_INSTANCES(0, 1)
PASS_DRIVER_INSTANCES(1, 0)
PASS_DRIVER_INSTANCES(1, 1)
#undef PASS_DRIVER_INSTANCES
