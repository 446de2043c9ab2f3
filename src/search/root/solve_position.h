#pragma once
// The one-thread solving driver: prepares the root (search state, temporary
// register, first moves, special heuristics) and runs passes over the first
// moves until each is decided. The quick pass proves keys from the register
// and shallow mate tests; the passes under special heuristics relax them step
// by step; the final pass, without heuristics, decides every move still open
// exactly. A run for every key of the problem starts with the final pass
// (StartsWithFinalPass). Each first move is answered by the black-to-move
// node (or, under SH_FINDFORCEDMATE, by the forced-mate root search).
//
// The pass kind byte of the root (m_nPass) is the state of the pass loop:
// QUICK_PASS, HEURISTICS_PASS for the passes under special heuristics,
// EXACT_PASS for the final pass.
//
// Beside the driver stand what the multithreaded run shares with it: the
// result bytes of the first moves, a move-list helper of the root
// preparation, and the key moves a run has found so far. The driver's
// template body is instantiated by its instance files only.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "board/moves/move.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/threads/worker_ids.h"

// Move-list helpers of the root preparation.
// Removes from the count moves every move the vector holds (from, to and
// promotion kind compared); the new count.
uint8_t RemoveMovesContainedInVector(uint8_t count, TMove* moves, const std::vector<TMove>& vector);
// Keeps of the count moves only the given one (from, to and promotion kind
// compared), moved to the front; the new count, 0 when it is not among them.
uint8_t KeepOnlyMove(uint8_t count, TMove* moves, const TMove& move);
// The moves the root preparation marked (0x80 in the promotion byte) for a
// thread of their own and left a priority; the count wraps at 256.
uint8_t CountMarkedRootMoves(uint8_t count, const TMove* moves);


struct TChessboard::TRootMoves {
  TMove m_aMoves[SIDE_MOVE_LIST_SIZE];
  int8_t m_aResults[SIDE_MOVE_LIST_SIZE];
  uint8_t m_nCount = 0;
};

// Counts the driver among the running threads and its id (0, the driver's
// for the run) among the problem's live ids, keeps the relaxation step of
// the pass names, and on every way out gives back what the run changed: the
// counters, the relaxation step, a reduced position and the ply list.
class TSolveRunScope {
 public:
  explicit TSolveRunScope(TChessboard& position)
      : m_Position(position),
        m_Data(*position.m_pSearchData),
        m_nRelaxationStep(m_Data.m_nRelaxationStep),
        m_LiveEntry(position.m_pProblem->m_LiveWorkerIds, 0) {
    g_nMainThreadsRunningExclMTLThreads.fetch_add(1);
    g_nMainThreadsRunning.fetch_add(1);
    m_Data.m_nRelaxationStep = 0;
  }
  ~TSolveRunScope() {
    if (m_bReduced) RestoreUnreduced();
    if (m_nListPlies) {
      m_Data.m_apMoveList[m_nListPlies] = nullptr;
      m_Data.m_aMoveCount[m_nListPlies] = 0;
    }
    m_Data.m_nRelaxationStep = m_nRelaxationStep;
    g_nMainThreadsRunning.fetch_sub(1);
    g_nMainThreadsRunningExclMTLThreads.fetch_sub(1);
  }
  TSolveRunScope(const TSolveRunScope&) = delete;
  TSolveRunScope& operator=(const TSolveRunScope&) = delete;

  // The position before the bishop-pass reduction.
  void SaveUnreduced() { m_Unreduced = m_Position; }
  void MarkReduced() { m_bReduced = true; }
  void RestoreUnreduced() {
    // The pass loop's state survives the restore.
    const uint8_t pass = m_Position.m_nPass;
    m_Position = m_Unreduced;
    m_Position.m_nPass = pass;
    m_bReduced = false;
  }
  bool IsReduced() const { return m_bReduced; }
  // The list published in the per-ply record, withdrawn at the end.
  void PublishList(uint16_t plies, TMove* moves, uint8_t count) {
    m_nListPlies = plies;
    m_Data.m_apMoveList[plies] = moves;
    m_Data.m_aMoveCount[plies] = count;
  }

 private:
  TChessboard& m_Position;
  TSearchData& m_Data;
  const uint8_t m_nRelaxationStep;
  TLiveWorkerEntry m_LiveEntry;
  TChessboard m_Unreduced;
  bool m_bReduced = false;
  uint16_t m_nListPlies = 0;
};

// The driver with the search log closes the thread's log on every way out,
// so that the file stands complete on disk when the run ends; the next line
// written opens it again for appending.
template <int bLog>
class TSearchLogCloser {
 public:
  explicit TSearchLogCloser(TSearchData& data) : m_Data(data) {}
  ~TSearchLogCloser() {
    if constexpr (bLog) m_Data.CloseLogFile();
  }
  TSearchLogCloser(const TSearchLogCloser&) = delete;
  TSearchLogCloser& operator=(const TSearchLogCloser&) = delete;

 private:
  TSearchData& m_Data;
};

template <int bLog>
int8_t TChessboard::SolveProblemPosition(uint16_t plies, TMoveList* keyMoves, const TSolvePositionOptions& options) {
  TSearchData& data = *m_pSearchData;
  TProblem& problem = *m_pProblem;
  TSolveRunScope run(*this);
  const TSearchLogCloser<bLog> logCloser(data);

  const bool bAtRoot = m_nRootMoves == m_nMoves;
  if (bAtRoot) {
    if (!problem.m_bAuxMateSearch) data.ResetSearchState(true);
    data.m_pRootChessboard = this;
  }
  const TRegisterAtStart registerAtStart = ClearTempRegisterOnStartSolving(options.bClearRegister);
  StartRootRun(plies, options.nPassKind);
  if (options.bMainRun && plies > 12 && (m_wFlags & F_DEEP_POSITION) && keyMoves && keyMoves->size() > 3 &&
      !((*keyMoves)[0].m_Promotion & 0x40))
    return DRIVER_QUICK_REFUSAL;

  TRootMoves root;
  root.m_nCount = GenerateRootMoves(root.m_aMoves);
  if (options.pOnlyFirstMove) root.m_nCount = KeepOnlyMove(root.m_nCount, root.m_aMoves, *options.pOnlyFirstMove);
  if (plies >= 4 && !bAtRoot) {
    if (problem.m_bLookForBestDefences) data.m_pRootChessboard = this;
    m_HeurParams = ComputeHeurParams();
  } else if (plies >= 4) {
    if (const int verdict = PrepareRootMoves(root, keyMoves, options);
        verdict != ROOT_PREPARED)
      return int8_t(verdict);
  } else if (bAtRoot && problem.m_bAuxMateSearch) {
    // Too short for a root preparation: the progress of the depth starts here.
    StartProgressOfPasses();
  }

  // The passes: each decides the moves still open, until none is.
  std::fill(root.m_aResults, root.m_aResults + root.m_nCount, ROOT_MOVE_OPEN);
  int open = root.m_nCount;
  const bool bFinalPassAtOnce = !options.bStopWhenUnrelaxed && StartsWithFinalPass();
  const TSkippedHeuristics skipped = bFinalPassAtOnce ? EnterFinalPassAtOnce() : TSkippedHeuristics{};
  run.SaveUnreduced();
  if ((m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && TryBishopPassReduction()) run.MarkReduced();
  if (registerAtStart == TRegisterAtStart::Emptied) {
    problem.m_tempRegister.Clear(0);
    SizeTempRegisterForProblem();
    problem.InsertKeptPositionsIntoTempRegister(*this);
  }
  run.PublishList(plies, root.m_aMoves, root.m_nCount);
  if (!problem.m_bAuxMateSearch) problem.m_nProgressFactor = root.m_nCount;
  const bool bKnownResultsFirst = !options.bNoKnownResultsPass && SettlesFromKnownResultsFirst(registerAtStart);
  const uint8_t startState = bKnownResultsFirst ? QUICK_PASS : options.nPassKind;
  if (!bFinalPassAtOnce && (startState != HEURISTICS_PASS || m_SpecialHeuristics != 0 || m_nPass != EXACT_PASS))
    m_nPass = startState;

  int8_t result = DRIVER_DONE;
  for (; m_nPass <= EXACT_PASS; ++m_nPass) {
    if (options.nPassKind == EXACT_PASS && m_nPass == HEURISTICS_PASS) m_nPass = EXACT_PASS;
    if (m_nPass == EXACT_PASS) {
      const bool bEdgeHeld = m_SpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED);
      if (options.bStopWhenUnrelaxed && !bEdgeHeld) break;
      if (run.IsReduced()) run.RestoreUnreduced();
      if (m_SpecialHeuristics != 0) RelaxOrDropSpecialHeuristics(keyMoves);
      if (m_nPass == EXACT_PASS && !data.m_bRunFinalPass) {
        // Moves still open are neither mates nor refuted: the run proves no
        // "no solution" and no missing key, and its result line says so.
        if (open != 0) problem.m_bFinalPassSkipped = 1;
        break;
      }
    }
    if (m_SpecialHeuristics != 0) problem.m_tempRegister.IncrementSubregisterUseCount(m_SpecialHeuristics, m_HeurParams);
    if (open == 0) break;
    if (m_nPass >= HEURISTICS_PASS) {
      open = 0;
      if (m_nPass == EXACT_PASS) problem.m_bExactPassReached = 1;
    }
    const TPassOutcome outcome = RunRootPass<bLog>(root, keyMoves, open, bAtRoot, skipped);
    if (outcome == TPassOutcome::Stopped) return DRIVER_DONE;
    if (outcome == TPassOutcome::KeyEndsRun) {
      result = DRIVER_KEY_FOUND;
      break;
    }
    const TSolvingState state = problem.GetSolvingState();
    if (state.m_nState == SOLVING_REDIRECT &&
        (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == data.m_shWorkerId))
      problem.ClearRedirect();
  }

  m_nPass = std::min(m_nPass, EXACT_PASS);
  if (options.bReportEnd && problem.m_pfnProgress)
    problem.m_pfnProgress(root.m_nCount ? root.m_aMoves[0] : TMove{}, std::string(), problem.GetId(), nullptr);
  return result;
}

template <int bLog>
TChessboard::TPassOutcome TChessboard::RunRootPass(TRootMoves& root, TMoveList* keyMoves, int& open, bool bAtRoot,
                                                   const TSkippedHeuristics& skipped) {
  TSearchData& data = *m_pSearchData;
  TProblem& problem = *m_pProblem;
  const uint8_t state = m_nPass;
  for (int index = 0; index < root.m_nCount; ++index) {
    if (ControlRootMoveLoop(root, index) == TRootControl::EndPass) break;
    int8_t& result = root.m_aResults[index];
    if (IsDecided(result)) continue;  // in an earlier pass
    const TMove& move = root.m_aMoves[index];
    result = JudgeRootMove<bLog>(root.m_aMoves[index], index);
    if (result == ROOT_MOVE_STOPPED) return TPassOutcome::Stopped;
    if (result == ROOT_MOVE_ILLEGAL) continue;
    if (result == RESULT_MATE) {
      if (state >= HEURISTICS_PASS && bAtRoot) UpdateHeuristicsSnapshotOfKey(skipped);
      const bool bNew = keyMoves && !keyMoves->Contains(move.m_From, move.m_To, move.m_Promotion);
      if (bNew && RecordRootKey(move, keyMoves)) return TPassOutcome::KeyEndsRun;
    }
    if (!IsDecided(result)) ++open;
    if (keyMoves)
      if (TCurrentLineHook hook = CurrentLineHook.load()) {
        hook(this, nullptr, data.m_pPlyStack);
        data.m_nLastCurrentLineTick = SystemClock().NowMs();
      }
    if (state >= HEURISTICS_PASS) problem.CountAnalysedRootMove();
  }
  return TPassOutcome::Done;
}

template <int bLog>
int8_t TChessboard::JudgeRootMove(TMove& move, int index) {
  TSearchData& data = *m_pSearchData;
  const uint8_t state = m_nPass;
  const uint16_t plies = m_nMoves;
  auto recordAnalysed = [&] {
    data.m_nAnalysedRootMove = move;
    data.m_aCurMoveIndex[plies] = uint8_t(index);
    data.m_aCurMoveIndex2[plies] = uint8_t(index);
  };
  if (state >= HEURISTICS_PASS && (m_SpecialHeuristics & SH_FINDFORCEDMATE) && plies > 3) {
    data.m_nCurrentRootMove = move;
    recordAnalysed();
    const TSpecialHeuristics word = m_SpecialHeuristics;
    const uint32_t params = m_HeurParams;
    SwitchEdgeHeuristicToKingSurrounded();
    const int8_t forced = RunFindForcedMateRoot<bLog>();
    m_SpecialHeuristics = word;
    m_HeurParams = params;
    return IsMate(forced) ? RESULT_MATE : ROOT_MOVE_OPEN;
  }
  const TProblem& problem = *m_pProblem;
  if (state >= HEURISTICS_PASS && (m_SpecialHeuristics & SH_ZUGZWANG) && !problem.IsInZugzwangMap(move) &&
      !problem.ZugzwangMapHasNullMove())
    return ROOT_MOVE_OPEN;

  TChessboard& child = CopyToChildSlot(*this);
  if (child.MakeWhiteMove(move) != MM_MADE) return ROOT_MOVE_ILLEGAL;
  if constexpr (bLog) child.LogSearchMove(move, true);
  recordAnalysed();
  if (state == QUICK_PASS && plies >= 2) return child.JudgeFirstMoveInQuickPass();
  if (state == HEURISTICS_PASS && (m_SpecialHeuristics & 0x20808a6) && child.IsWhiteMoveCut()) {
    // The cut wrote the pruning heuristic as the doubtful reason.
    if constexpr (bLog) child.LogSearchResult(RESULT_DOUBTFUL);
    return ROOT_MOVE_OPEN;
  }
  if (!child.PassesSeaSnakeRootTest(move)) return ROOT_MOVE_OPEN;
  if (problem.m_bAuxMateSearch && state == HEURISTICS_PASS) child.TryBishopPassReduction();
  // Every negative code of the node leaves the move open.
  const int8_t answer = child.FindMateBlackNode<NODE_KIND_SOLVING, bLog>();
  return IsMate(answer) ? RESULT_MATE : IsDecided(answer) ? RESULT_NO_MATE : ROOT_MOVE_OPEN;
}

// TFoundKeyMoves: the key moves a solving run has found so far, shared by its
// threads. A writer claims an entry by raising the write index, fills it and
// only then raises the count, so readers trust the first count entries
// without a lock.
struct TFoundKeyMoves {
  static constexpr int CAPACITY = 255;

  std::atomic<uint8_t> m_nWriteIndex{0};
  std::atomic<uint8_t> m_nCount{0};
  TMove m_aMoves[CAPACITY] = {};

  // Some entry is the same move (from, to and promoted kind; the priority
  // byte is ignored).
  bool Contains(const TMove& move) const;
  // Appends the move; false when the record is full.
  bool Append(const TMove& move);
  // Forgets every move; no thread may append meanwhile.
  void Empty() {
    m_nCount.exchange(0, std::memory_order_acq_rel);
    m_nWriteIndex.exchange(0, std::memory_order_acq_rel);
  }
};
