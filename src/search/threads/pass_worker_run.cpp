// The pass worker (RunPassWorker): the loop of one pass thread over the
// shared first moves; with its two instances, without and with the search
// log.
//
// The thread's pass index k counts the passes it has made ready: a move
// taken with pass count p > k first makes the thread catch up, each step
// giving up the thread's current heuristic setting and relaxing the special
// heuristics once; when nothing is left to relax the thread is in the final
// pass (pass kind 2), which runs without special heuristics so that its
// answers are exact. A move is searched like a move of the white-to-move
// node: the cuts of the special heuristics, then the black-to-move node (or,
// under SH_FINDFORCEDMATE, the forced-mate root search).

#include <algorithm>

#include "app/settings.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/nodes/node_control.h"
#include "search/threads/helping/helped_nodes.h"
#include "search/threads/pass_driver.h"
#include "search/threads/pass_timeline.h"
#include "search/threads/worker_ids.h"

namespace pass_worker {

// The heuristics whose cuts a first move meets in a pass with special
// heuristics, as in the white-to-move node.
constexpr TSpecialHeuristics ROOT_CUT_HEURISTICS = SH_SWEEPINGWHITEROOK | SH_KEEPKINGONTHEEDGE |
                                                   SH_DONTLEAVEMAINDIAGONAL | SH_DONTLETFIGUREUNBLOCK |
                                                   SH_DONTLETPROMOTEDQUEENMOVE | SH_ASSERTBLACKKINGSURROUNDED |
                                                   SH_DONTLETPROMOTEDFIGUREMOVE;
constexpr uint32_t PAUSE_SLEEP_MS = 100;
constexpr uint32_t REDIRECT_FOR_ALL_SLEEP_MS = 500;
constexpr uint32_t FIRST_PASSES_SLEEP_MS = 100;
constexpr uint32_t PAWN_RACE_FINAL_PASS_SLEEP_MS = 1000;
constexpr int SINGLE_QUEEN_STEPS = 4;

// A taken first move: given back (pass count and thread count restored)
// unless the thread recorded an outcome for it.
class TTakenMoveClaim {
 public:
  TTakenMoveClaim(TMultithreadedRootChessboard& root, uint8_t index) : m_Root(root), m_nIndex(index) {}
  ~TTakenMoveClaim() {
    if (m_bHeld) m_Root.GiveBackFirstMove(m_nIndex);
  }
  TTakenMoveClaim(const TTakenMoveClaim&) = delete;
  TTakenMoveClaim& operator=(const TTakenMoveClaim&) = delete;

  void Record(int8_t result, uint8_t passKind, uint64_t positions) {
    m_Root.RecordResult(m_nIndex, result, passKind, positions);
    m_bHeld = false;
  }
  void RecordMiss(uint8_t passKind, uint64_t positions) {
    m_Root.RecordMiss(m_nIndex, passKind, positions);
    m_bHeld = false;
  }
  // True when the move was no key yet.
  bool RecordKey() {
    m_bHeld = false;
    return m_Root.RecordKey(m_nIndex);
  }

 private:
  TMultithreadedRootChessboard& m_Root;
  const uint8_t m_nIndex;
  bool m_bHeld = true;
};

// What became of a first move in this thread's pass.
struct TMoveOutcome {
  enum class TKind : uint8_t { Searched, Missed, Illegal };
  TKind m_Kind;
  int8_t m_nResult = RESULT_NO_MATE;  // of a search
};

}  // namespace pass_worker

template <int bLogMoves>
class TPassWorkerRun {
  using TTakenMoveClaim = pass_worker::TTakenMoveClaim;
  using TMoveOutcome = pass_worker::TMoveOutcome;

 public:
  explicit TPassWorkerRun(TPassWorker& worker)
      : m_Worker(worker),
        m_Board(*worker.m_pBoard),
        m_Data(*m_Board.m_pSearchData),
        m_Problem(*m_Board.m_pProblem),
        m_Root(*worker.m_pRoot) {}

  bool Run() {
    TThreadCountGuard running(g_nMainThreadsRunning);
    TThreadCountGuard passThreads(g_nMainThreadsRunningExclMTLThreads);
    TLogCloser logCloser{m_Data};
    if (m_Board.m_nRootMoves == m_Board.m_nMoves) m_Data.m_pRootChessboard = &m_Board;
    m_Worker.m_nResult = PASS_WORKER_RUNNING;
    m_Board.UpdateRootGlobalRegisterFlag();
    m_StartHeuristics = m_Board.m_SpecialHeuristics;
    m_Data.m_nHeuristicsOfPass = m_StartHeuristics;
    std::optional<TNodeHelper> helper;
    if (m_Data.m_pHelpedNodes) m_pHelper = &helper.emplace(*m_Data.m_pHelpedNodes, int16_t(m_Data.m_shWorkerId));
    const TNodeHelper::TThreadScope helping(m_pHelper);
    // The single-queen mate's keys answer a run for one solution; a run for
    // every solution still needs the passes over the other first moves.
    if (!RunSingleQueenMateSteps() || (m_Problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS)) {
      if (m_Board.m_SpecialHeuristics != 0) CountSettingInUse();
      if (m_Board.m_nPass == EXACT_PASS) m_Problem.m_bExactPassReached = 1;
      RunPasses();
    }
    m_Worker.m_nResult = m_bFound ? PASS_WORKER_FOUND_KEY : PASS_WORKER_NO_KEY;
    return m_bFound;
  }

 private:
  // The search log of a pass thread is its own and ends with it.
  struct TLogCloser {
    TSearchData& m_Data;
    ~TLogCloser() {
      if constexpr (bLogMoves != 0) m_Data.CloseLogFile();
    }
  };

  enum class TCatchUp : uint8_t { Search, TakeAnother, Leave };

  void RunPasses() {
    bool bMayShare = true;
    for (;;) {
      const TTakingOptions options{
          .m_bAllowSame = bMayShare && g_bLetAnalyzeTheSameMoveInTwoThreads.load(std::memory_order_relaxed),
          .m_bLongestFirst = g_bLongestFirstMovesFirst.load(std::memory_order_relaxed) != 0};
      const std::optional<TTakenRootMove> taken = TakeFirstMove(options);
      if (!taken) {
        if (HelpOtherFirstMoves()) continue;
        return;
      }
      TTakenMoveClaim claim(m_Root, taken->m_nIndex);
      bMayShare = true;
      if (taken->m_bLast && m_Problem.m_bExactPassReached) m_Problem.m_bExactPassLastRootMoveTaken = 1;
      switch (CatchUp(*taken)) {
        case TCatchUp::Search: break;
        case TCatchUp::TakeAnother: bMayShare = false; continue;
        case TCatchUp::Leave: return;
      }
      if (m_Board.m_nPass == EXACT_PASS && !m_Data.m_bRunFinalPass) {
        m_Problem.m_bFinalPassSkipped = 1;  // the move stays open: nothing about it is proved
        return;
      }
      if (!ObeySolvingState()) return;
      if (!SearchAndRecord(*taken, claim)) return;
    }
  }

  // No first move is left for the thread: while other threads still search
  // theirs, it helps their white nodes. False when nothing is left to help
  // or a stop is meant for the thread.
  bool HelpOtherFirstMoves() {
    if (!m_pHelper) return false;
    // Read before the looks: the end of the last first move searched, or a
    // stop, after them ends the wait at once.
    const uint64_t seen = m_pHelper->Changes();
    if (!m_Root.IsAnyRootMoveSearched() || !ObeySolvingState()) return false;
    const TTimelineScope span(m_Worker.m_nIndex, TTimelineSpan::Help);
    m_pHelper->HelpWhileIdle(seen, IDLE_HELPER_WAIT_MS);
    return true;
  }

  std::optional<TTakenRootMove> TakeFirstMove(const TTakingOptions& options) {
    const TTimelineScope span(m_Worker.m_nIndex, TTimelineSpan::Take);
    return m_Root.TakeFirstMove(m_nPassIndex, options);
  }

  // Brings the thread to the pass the move has reached. A thread that enters
  // the final pass on a move another thread analyses leaves the move to it.
  TCatchUp CatchUp(const TTakenRootMove& taken) {
    const TTimelineScope span(m_Worker.m_nIndex, TTimelineSpan::CatchUp, taken.m_nIndex, taken.m_nPasses);
    // In the final pass nothing is left to relax: the move is left to the
    // thread that analyses it at once, as the steps would leave it after
    // their writer's turn at the register (and, in a pawn race, their second
    // of sleep), which the surplus threads of a pass over few moves took
    // one after the other. CatchUpInFinalPass takes the steps all the same.
    if (m_Board.m_nPass == EXACT_PASS && taken.m_nThreads > 1 && m_nPassIndex < taken.m_nPasses &&
        LeavesAtOnceInFinalPass())
      return TCatchUp::TakeAnother;
    while (m_nPassIndex < taken.m_nPasses) {
      m_Problem.m_tempRegister.RemoveDoubtful(m_Board.m_SpecialHeuristics, m_Board.m_HeurParams);
      ++m_nPassIndex;
      if (m_Data.m_bRelaxationAllowed && (m_StartHeuristics & SH_SEASNAKE)) WaitForFirstPasses();
      // Once relaxing has stopped, a new pass could only repeat an old one.
      if (m_Problem.m_bStopRelaxingHeuristics) return TCatchUp::Leave;
      if (!RelaxOneStep() && taken.m_nThreads > 1) return TCatchUp::TakeAnother;
    }
    return TCatchUp::Search;
  }

  // Where the run's threads outnumber the processors, the steps' turns at
  // the register give the threads still searching their processors: left at
  // once, the public set at 32 threads on 2 processors took 9 % longer.
  bool LeavesAtOnceInFinalPass() const {
    if (g_bCatchUpInFinalPass.load(std::memory_order_relaxed)) return false;
    return uint64_t(m_Root.m_nThreads) <= GetProcessorCount(/*logical=*/true, /*useCache=*/true);
  }

  // One relaxation step of the special heuristics; false when nothing was
  // left to relax and the final pass begins.
  bool RelaxOneStep() {
    const int8_t relaxed = m_Board.TryRelaxSpecialHeuristics();
    if (relaxed != NOTHING_TO_RELAX) {
      if (IsNewHeuristicSetting(relaxed))
        m_Problem.AddTriedHeuristicSetting(m_Board.m_SpecialHeuristics, m_Board.m_HeurParams);
      m_Data.m_nHeuristicsOfPass = m_Board.m_SpecialHeuristics;
      m_Board.m_nPass = HEURISTICS_PASS;
      CountSettingInUse();
      return true;
    }
    // In a race of few pawns the threads still in the passes with
    // heuristics get a moment to fill the register first.
    if (IsPawnRace()) SleepMs(pass_worker::PAWN_RACE_FINAL_PASS_SLEEP_MS);
    // The final pass searches without special heuristics, so its answers are exact.
    m_Board.m_SpecialHeuristics = 0;
    m_Board.m_HeurParams = 0;
    m_Board.m_nPass = EXACT_PASS;
    m_Problem.m_bExactPassReached = 1;
    return false;
  }

  bool IsPawnRace() const {
    const TFigureCode* squares = m_Board.m_Board;
    return CountMen(m_Board) <= 7 && m_Board.BlackKingEdgeDistance() != 0 &&
           std::find(squares + 48, squares + 64, WHITE_PAWN) != squares + 64 &&
           std::find(squares, squares + 16, BLACK_PAWN) != squares + 16;
  }

  // SH_SEASNAKE: a thread starts its next pass only when every move has
  // finished its first one, unless the run is stopped or redirected for it.
  void WaitForFirstPasses() {
    const TTimelineScope span(m_Worker.m_nIndex, TTimelineSpan::FirstPassWait);
    while (m_Root.GetLowestCompletedPass() == 0 && !IsFirstPassWaitCancelled())
      SleepMs(pass_worker::FIRST_PASSES_SLEEP_MS);
  }

  bool IsFirstPassWaitCancelled() {
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    const TSolvingState state = m_Problem.GetSolvingState();
    const bool bForThread = state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == m_Data.m_shWorkerId;
    return state.m_nState >= SOLVING_REDIRECT && bForThread &&
           (state.m_nState == SOLVING_STOP || m_Problem.SearchPlies() < m_Problem.m_shRedirectMoves);
  }

  // A pause holds the thread between first moves; false for a stop meant
  // for it. A redirect meant for it is over here: its saved state returns.
  bool ObeySolvingState() {
    switch (PollSolvingState(m_Board, pass_worker::PAUSE_SLEEP_MS)) {
      case TNodeControl::Search: return true;
      case TNodeControl::Stop: return false;
      case TNodeControl::Redirect: break;
    }
    if (m_Problem.GetSolvingState().m_shOwner == SOLVING_OWNER_ALL) SleepMs(pass_worker::REDIRECT_FOR_ALL_SLEEP_MS);
    return RestoreStateAfterRedirect(m_Board);
  }

  // False when the thread ends: a key in solution mode.
  bool SearchAndRecord(const TTakenRootMove& taken, TTakenMoveClaim& claim) {
    const uint8_t passKind = m_Board.m_nPass;
    // The thread's own count: the problem's counter also holds what the
    // other threads search meanwhile.
    const uint64_t positionsBefore = TSpreadCounter::RaisedByThisThread();
    const TMoveOutcome outcome = SearchFirstMoveOnTimeline(taken);
    const uint64_t positions = TSpreadCounter::RaisedByThisThread() - positionsBefore;
    // A search stopped for this thread answers nothing: the move stays open.
    const bool bMate = outcome.m_Kind == TMoveOutcome::TKind::Searched && outcome.m_nResult == RESULT_MATE;
    if (!bMate && outcome.m_Kind != TMoveOutcome::TKind::Illegal && IsStopMeantForThread(m_Board)) return false;
    switch (outcome.m_Kind) {
      case TMoveOutcome::TKind::Missed: claim.RecordMiss(passKind, positions); break;
      case TMoveOutcome::TKind::Illegal: claim.Record(RESULT_NO_MATE, passKind, positions); break;
      case TMoveOutcome::TKind::Searched:
        if (outcome.m_nResult == RESULT_MATE) {
          if (RecordKey(taken, claim)) return false;
          break;
        }
        claim.Record(outcome.m_nResult, passKind, positions);
        ShowCurrentLine();
        break;
    }
    m_Problem.CountAnalysedRootMove();
    return true;
  }

  TMoveOutcome SearchFirstMoveOnTimeline(const TTakenRootMove& taken) {
    TTimelineScope span(m_Worker.m_nIndex, TTimelineSpan::Search, taken.m_nIndex, m_nPassIndex);
    const TMoveOutcome outcome = SearchFirstMove(taken);
    span.m_nResult = outcome.m_Kind == TMoveOutcome::TKind::Searched ? outcome.m_nResult : 100 + int(outcome.m_Kind);
    return outcome;
  }

  TMoveOutcome SearchFirstMove(const TTakenRootMove& taken) {
    using TKind = TMoveOutcome::TKind;
    if ((m_Board.m_SpecialHeuristics & SH_FINDFORCEDMATE) && m_Board.m_nMoves > 1)
      return SearchByForcedMateRoot(taken) ? TMoveOutcome{TKind::Searched, RESULT_MATE} : TMoveOutcome{TKind::Missed};
    TMove move = taken.m_Move;
    if ((m_Board.m_SpecialHeuristics & SH_ZUGZWANG) && !m_Problem.IsInZugzwangMap(move) &&
        !m_Problem.ZugzwangMapHasNullMove())
      return {TKind::Missed};
    TChessboard& child = CopyToChildSlot(m_Board);
    if (child.MakeWhiteMove(move) != MM_MADE) return {TKind::Illegal};
    NoteAnalysedMove(taken);
    if constexpr (bLogMoves != 0) child.LogSearchMove(move, true);
    if ((m_Board.m_SpecialHeuristics & pass_worker::ROOT_CUT_HEURISTICS) && m_Board.m_nPass == HEURISTICS_PASS &&
        child.IsWhiteMoveCut())
      return {TKind::Missed};
    if (!child.PassesSeaSnakeRootTest(move)) return {TKind::Missed};
    const int8_t result = m_Worker.m_pfnSearch ? m_Worker.m_pfnSearch(child)
                                               : child.template FindMateBlackNode<NODE_KIND_SOLVING, bLogMoves>();
    m_Board.GiveBackWonStop();
    return {TKind::Searched, result};
  }

  bool SearchByForcedMateRoot(const TTakenRootMove& taken) {
    m_Data.m_nCurrentRootMove = taken.m_Move;
    NoteAnalysedMove(taken);
    const TSpecialHeuristics word = m_Board.m_SpecialHeuristics;
    const uint32_t params = m_Board.m_HeurParams;
    m_Board.SwitchEdgeHeuristicToKingSurrounded();
    const bool bProved = IsMate(m_Board.template RunFindForcedMateRoot<bLogMoves>());
    m_Board.m_SpecialHeuristics = word;
    m_Board.m_HeurParams = params;
    m_Board.GiveBackWonStop();
    return bProved;
  }

  void NoteAnalysedMove(const TTakenRootMove& taken) {
    m_Data.m_nAnalysedRootMove = taken.m_Move;
    m_Data.m_aCurMoveIndex2[m_Board.m_nMoves] = taken.m_nIndex;
    m_Data.m_aCurMoveIndex[m_Board.m_nMoves] = taken.m_nIndex;
  }

  // The move mates: true when the thread ends with it (solution mode). Two
  // threads may prove the same move; the one whose proof made it a key
  // records and reports it, the other goes on as if it had not mated.
  bool RecordKey(const TTakenRootMove& taken, TTakenMoveClaim& claim) {
    if (!claim.RecordKey()) return (m_Problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) != 0;
    m_bFound = true;
    m_Worker.m_KeyMoves.Add(taken.m_Move);
    m_Board.UpdateHeuristicsSnapshotOfKey(m_Root.m_SkippedHeuristics);
    if (m_Problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) return true;
    if (m_Problem.GetStopRelaxHeuristicsOnFirstSolution()) m_Problem.SetStopRelaxing();
    m_Board.ReportRootKey(taken.m_Move);
    ShowCurrentLine();
    return false;
  }

  void ShowCurrentLine() {
    if (TCurrentLineHook hook = CurrentLineHook.load()) {
      hook(&m_Root, nullptr, m_Data.m_pPlyStack);
      m_Data.m_nLastCurrentLineTick = SystemClock().NowMs();
    }
  }

  // SH_SINGLEQUEENMATE: before any first move, the single-queen mate mode
  // under that heuristic alone, target square by target square, over the
  // thread's share of the first moves; true when a target proved keys.
  bool RunSingleQueenMateSteps() {
    if (!(m_StartHeuristics & SH_SINGLEQUEENMATE) || (m_Board.m_wFlags & F_GLOBAL_REGISTER_PROBE)) return false;
    CountSettingInUse();
    SetSpecialHeuristics(SH_SINGLEQUEENMATE);
    const bool bOneStep = m_Data.m_chSingleQueenChooseTargets != 0;
    for (uint8_t step = 0; step < pass_worker::SINGLE_QUEEN_STEPS; ++step) {
      if (m_Data.m_aSingleQueenMateSquares[step] == NO_SQUARE && !bOneStep) break;
      m_Data.m_nSingleQueenTargetIndex = step;
      m_Board.m_HeurParams = m_Board.ComputeHeurParams();
      const int8_t result = m_Board.RunSingleQueenMateStep();
      m_Problem.m_tempRegister.RemoveDoubtful(m_Board.m_SpecialHeuristics, m_Board.m_HeurParams);
      if (result == RESULT_MATE) {
        ReportSingleQueenMates();
        return true;
      }
      if (bOneStep) break;
    }
    SetSpecialHeuristics(m_StartHeuristics & ~SH_SINGLEQUEENMATE);
    return false;
  }

  // The single-queen keys become keys of the shared list: the passes that
  // follow in a run for every solution do not search them again, and a key
  // another thread's steps proved first stays that thread's record.
  void ReportSingleQueenMates() {
    for (const TMove& move : m_Data.m_vecFoundMoves)
      if (m_Root.RecordKnownKey(move)) {
        m_bFound = true;
        m_Worker.m_KeyMoves.Add(move);
      }
    if (!(m_Problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS)) return;
    if (m_Problem.GetStopRelaxHeuristicsOnFirstSolution()) m_Problem.SetStopRelaxing();
    for (const TMove& key : m_Worker.m_KeyMoves) m_Board.ReportRootKey(key);
  }

  void SetSpecialHeuristics(TSpecialHeuristics word) {
    m_Board.m_SpecialHeuristics = word;
    m_Board.m_HeurParams = m_Board.ComputeHeurParams();
  }

  // The setting the thread enters is in use: its doubtful results stay.
  void CountSettingInUse() {
    m_Problem.m_tempRegister.IncrementSubregisterUseCount(m_Board.m_SpecialHeuristics, m_Board.m_HeurParams);
  }

  TPassWorker& m_Worker;
  TChessboard& m_Board;
  TSearchData& m_Data;
  TProblem& m_Problem;
  TMultithreadedRootChessboard& m_Root;
  TSpecialHeuristics m_StartHeuristics = 0;
  TNodeHelper* m_pHelper = nullptr;  // while helping is on
  uint8_t m_nPassIndex = 0;
  bool m_bFound = false;
};

template <int bLogMoves>
bool RunPassWorker(TPassWorker& worker) {
  return TPassWorkerRun<bLogMoves>(worker).Run();
}

template bool RunPassWorker<0>(TPassWorker&);
template bool RunPassWorker<1>(TPassWorker&);
