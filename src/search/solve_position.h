#pragma once
// The one-thread solving driver: prepares the root (search state, temporary
// register, first moves, special heuristics) and runs passes over the first
// moves until each is decided. The quick pass proves keys from the register
// and shallow mate tests; the passes under special heuristics relax them step
// by step; the final pass, without heuristics, decides every move still open
// exactly. Each first move is answered by the black-to-move node (or, under
// SH_FINDFORCEDMATE, by the forced-mate root search).
//
// The pass kind byte of the root (m_nPass) is the state of the pass loop: 0
// the quick pass, 1 the passes under special heuristics, 2 the final pass.
//
// Included by the driver's instance files only.

#include <algorithm>
#include <atomic>

#include "board/position_flags.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/root_preparation.h"
#include "search/running_threads.h"
#include "search/search_data.h"
#include "search/side_move_lists.h"

// Result bytes of the first moves (signed): 1 key, 0 refuted, negative open.
constexpr int8_t ROOT_MOVE_OPEN = -1;
constexpr int8_t ROOT_MOVE_ILLEGAL = -2;

struct TChessboard::TRootMoves {
  TMove m_aMoves[SIDE_MOVE_LIST_SIZE];
  int8_t m_aResults[SIDE_MOVE_LIST_SIZE];
  uint8_t m_nCount = 0;
};

// Counts the driver among the running threads, keeps the relaxation step of
// the pass names, and on every way out gives back what the run changed: the
// counters, the relaxation step, a reduced position and the ply list.
class TSolveRunScope {
 public:
  explicit TSolveRunScope(TChessboard& position)
      : m_Position(position), m_Data(*position.m_pSearchData), m_nRelaxationStep(m_Data.m_nRelaxationStep) {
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
  TChessboard m_Unreduced;
  bool m_bReduced = false;
  uint16_t m_nListPlies = 0;
};

template <int bLog>
int8_t TChessboard::SolveProblemPosition(uint16_t plies, TMoveList* keyMoves, bool bStopWhenUnrelaxed, bool bMainRun,
                                         bool bClearRegister, bool bPrepareOnly, bool bReportEnd,
                                         uint8_t nPassKind) {
  TSearchData& data = *m_pSearchData;
  TProblem& problem = *m_pProblem;
  TSolveRunScope run(*this);

  // Root state, register and root flags.
  const bool bAtRoot = m_nRootMoves == m_nMoves;
  if (bAtRoot) {
    if (!problem.m_bAuxMateSearch) data.ResetSearchState(true);
    data.m_pRootChessboard = this;
  }
  const bool bRegisterCleared = ClearTempRegisterOnStartSolving(bClearRegister);
  SizeTempRegisterForProblem();
  problem.m_vKeyMovesFound.clear();
  m_nMoves = plies;
  m_nPass = nPassKind;
  {
    std::lock_guard<TSpinFlag> lock(problem.m_spinSolvingState);
    problem.StoreSolvingStateLocked(SOLVING_RUN, problem.GetSolvingState().m_shOwner);
  }
  problem.m_nFinishedPassWorkers = 0;
  data.m_shWorkerId = 0;
  data.m_nRootWorkers = 1;
  data.m_pRootChessboard = this;
  UpdateRootGlobalRegisterFlag();

  if (bMainRun && plies > 12 && (m_wFlags & F_DEEP_POSITION) && keyMoves && keyMoves->size() > 3 &&
      !((*keyMoves)[0].m_Promotion & 0x40))
    return int8_t(252);

  // White's first moves.
  TRootMoves root;
  root.m_nCount = GenerateRootMoves(root.m_aMoves);
  if (plies >= 4) {
    if (!bAtRoot) {
      if (problem.m_bLookForBestDefences) data.m_pRootChessboard = this;
      m_HeurParams = ComputeHeurParams();
    } else {
      uint8_t nKeys = 0;
      if (problem.m_bAuxMateSearch)
        root.m_nCount = ScoreAndFilterAttackerMoves(root.m_nCount, root.m_aMoves);
      else if (plies < 6)
        root.m_nCount = ScoreAndSortWhiteMoves(root.m_nCount, root.m_aMoves);
      else
        root.m_nCount = PrepareRootMoveList(root.m_nCount, root.m_aMoves, nKeys);
      const auto [steps, newSettings] = CountPossibleRelaxationSteps(false);
      problem.m_nProgressTotal = uint64_t(steps - newSettings + (data.m_bRunFinalPass != 0) + (m_SpecialHeuristics != 0));
      if (m_SpecialHeuristics == 0 && !bMainRun) {
        problem.m_bExactPassReached = 1;
        m_nPass = 2;
      }
      // Keys the preparation proved.
      const std::vector<TMove> prepared(root.m_aMoves, root.m_aMoves + nKeys);
      for (const TMove& key : prepared)
        if (keyMoves) keyMoves->Add(key);
      if (nKeys && (problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION)) return 1;
      if (nKeys && keyMoves && HasEnoughKeysToStop(keyMoves->size())) return 1;
      for (const TMove& key : prepared) ReportRootKey(key);
      root.m_nCount = RemoveMovesContainedInVector(root.m_nCount, root.m_aMoves, prepared);

      if ((m_SpecialHeuristics & problem.m_nRequiredSpecialHeuristics) != problem.m_nRequiredSpecialHeuristics)
        return 127;
      if (bPrepareOnly) return int8_t(255);
      if (SettleBySingleQueenMateSteps(keyMoves) && (problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION)) return 1;

      // A preparation that marked moves for threads of their own asks once
      // per problem for that many threads.
      const int wanted = int(std::count_if(root.m_aMoves, root.m_aMoves + root.m_nCount, [](const TMove& move) {
        return (move.m_Promotion & 0x80) && move.m_Priority != 0;
      }));
      if (plies > 13 && wanted > 1 && bMainRun && !data.m_bNoThreadRequest && !problem.m_bThreadChangeRequested) {
        problem.m_bThreadChangeRequested = 1;
        return int8_t(-std::min(wanted, 127));
      }

      if (m_SpecialHeuristics == 0) m_nPass = 2;
      problem.m_nRelaxationStartTick = SystemClock().NowMs();
      if (data.m_bQueenRookPatternStored && MatchesQueenVersusRookPattern())
        MoveZugzwangTriangleMovesToFront(root.m_nCount, root.m_aMoves);
      data.m_nHeuristicsOfPass = m_SpecialHeuristics;
      SwitchFindForcedMateToExtEdge();
      data.m_QueenPinKeyMove = TMove{};
      TMove pinKey{};
      if (plies >= 21 && QuickTestQueenPinsRookBesideBlackKing(&pinKey)) {
        const TMove key = data.m_QueenPinKeyMove.m_From != 0 ? data.m_QueenPinKeyMove : pinKey;
        if (RecordRootKey(key, keyMoves)) return 1;
        root.m_nCount = RemoveMovesContainedInVector(root.m_nCount, root.m_aMoves, {key});
      }
    }
  }

  // The passes.
  std::fill(root.m_aResults, root.m_aResults + root.m_nCount, ROOT_MOVE_OPEN);
  int open = root.m_nCount;
  const uint8_t startState = bRegisterCleared && bClearRegister ? nPassKind : 0;
  run.SaveUnreduced();
  if ((m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && TryBishopPassReduction()) run.MarkReduced();
  if (bRegisterCleared) {
    problem.m_tempRegister.Clear(0);
    SizeTempRegisterForProblem();
    problem.InsertKeptPositionsIntoTempRegister(*this);
  }
  run.PublishList(plies, root.m_aMoves, root.m_nCount);
  if (!problem.m_bAuxMateSearch) problem.m_nProgressFactor = root.m_nCount;
  if (startState != 1 || m_SpecialHeuristics != 0 || m_nPass != 2) m_nPass = startState;

  int8_t result = 0;
  while (m_nPass <= 2) {
    if (nPassKind == 2 && m_nPass == 1) m_nPass = 2;
    if (m_nPass == 2) {
      if (bStopWhenUnrelaxed && !(m_SpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED))) break;
      if (run.IsReduced()) run.RestoreUnreduced();
      if (m_SpecialHeuristics != 0) {
        problem.m_tempRegister.RemoveDoubtful(m_SpecialHeuristics, m_HeurParams);
        const bool bMayRelax =
            plies > 1 && ((problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS) || (keyMoves && keyMoves->empty()));
        const int8_t relaxed = bMayRelax ? TryRelaxSpecialHeuristics() : int8_t(0);
        if (relaxed != 0) {
          m_nPass = 1;
          if (relaxed < 0) ++problem.m_nProgressTotal;
          data.m_nHeuristicsOfPass = m_SpecialHeuristics;
        } else {
          // The final pass runs without special heuristics, so that its
          // answers are exact.
          m_SpecialHeuristics = 0;
          m_HeurParams = 0;
        }
      }
      if (m_nPass == 2 && !data.m_bRunFinalPass) break;
    }
    if (m_SpecialHeuristics != 0) problem.m_tempRegister.IncrementSubregisterUseCount(m_SpecialHeuristics, m_HeurParams);
    if (open == 0) break;
    if (m_nPass >= 1) {
      open = 0;
      if (m_nPass == 2) problem.m_bExactPassReached = 1;
    }

    for (int index = 0; index < root.m_nCount; ++index) {
      if (ControlRootMoveLoop(root, index) == TRootControl::EndPass) break;
      TMove& move = root.m_aMoves[index];
      int8_t& moveResult = root.m_aResults[index];
      const uint8_t state = m_nPass;
      if (moveResult >= 0) continue;  // decided in an earlier pass
      if (state >= 1 && (m_SpecialHeuristics & SH_FINDFORCEDMATE) && plies > 3) {
        data.m_nCurrentRootMove = move;
        data.m_nAnalysedRootMove = move;
        data.m_aCurMoveIndex[plies] = uint8_t(index);
        data.m_aCurMoveIndex2[plies] = uint8_t(index);
        const TSpecialHeuristics word = m_SpecialHeuristics;
        const uint32_t params = m_HeurParams;
        AdjustLoneQueenAndBishopEdgeHeuristic();
        const int8_t forced = RunFindForcedMateRoot<bLog>();
        m_SpecialHeuristics = word;
        m_HeurParams = params;
        moveResult = forced > 0 ? 1 : ROOT_MOVE_OPEN;
      } else if (state >= 1 && (m_SpecialHeuristics & SH_ZUGZWANG) && !problem.IsInZugzwangMap(move) &&
                 !problem.ZugzwangMapHasNullMove()) {
        moveResult = ROOT_MOVE_OPEN;
      } else {
        TChessboard& child = CopyToChildSlot(*this);
        if (child.MakeWhiteMove(move) != MM_MADE) {
          moveResult = ROOT_MOVE_ILLEGAL;
          continue;
        }
        data.m_nAnalysedRootMove = move;
        data.m_aCurMoveIndex[plies] = uint8_t(index);
        data.m_aCurMoveIndex2[plies] = uint8_t(index);
        if (state == 0 && plies >= 2) {
          moveResult = child.JudgeFirstMoveInQuickPass();
          if (moveResult == -2) return 0;  // stopped
        } else if (state == 1 && (m_SpecialHeuristics & 0x20808a6) && child.IsWhiteMoveCut()) {
          moveResult = ROOT_MOVE_OPEN;
        } else if (!child.PassesSeaSnakeRootTest(move)) {
          moveResult = ROOT_MOVE_OPEN;
        } else {
          if (problem.m_bAuxMateSearch && state == 1) child.TryBishopPassReduction();
          const int8_t answer = child.FindMateBlackNode<0, bLog>();
          moveResult = answer > 0 ? 1 : answer;
        }
      }
      if (moveResult == 1) {
        if (state >= 1 && bAtRoot) problem.UpdateHeuristicsSnapshot(*this);
        if (keyMoves && std::none_of(keyMoves->begin(), keyMoves->end(),
                                     [&](const TMove& key) { return key.IsSameMove(move); }) &&
            RecordRootKey(move, keyMoves)) {
          result = 1;
          break;
        }
      }
      if (moveResult < 0) ++open;
      if (keyMoves)
        if (TCurrentLineHook hook = CurrentLineHook.load()) {
          hook(this, nullptr, data.m_pPlyStack);
          data.m_nLastCurrentLineTick = SystemClock().NowMs();
        }
      if (state >= 1) problem.CountAnalysedRootMove();
    }
    if (result == 1) break;
    const TSolvingState state = problem.GetSolvingState();
    if (state.m_nState == SOLVING_REDIRECT &&
        (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == data.m_shWorkerId))
      problem.ClearRedirect();
    ++m_nPass;
  }

  m_nPass = std::min<uint8_t>(m_nPass, 2);
  if (bReportEnd && problem.m_pfnProgress)
    problem.m_pfnProgress(root.m_nCount ? root.m_aMoves[0] : TMove{}, std::string(), problem.GetId(), nullptr);
  return result;
}
