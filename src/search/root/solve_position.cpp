// The steps of the one-thread solving driver, the preparation of the start
// position of a search, the move-list helper of the root preparation and
// the key moves a run has found.

#include "search/root/solve_position.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>

#include "app/settings.h"
#include "board/moves/move.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "registers/temporary/temp_register_capacity.h"
#include "search/nodes/node_control.h"

// The steps of the driver.

namespace {

// The root loop looks at a paused problem ten times a second.
constexpr uint32_t ROOT_PAUSE_SLEEP_MS = 100;

}  // namespace

TChessboard::TRegisterAtStart TChessboard::ClearTempRegisterOnStartSolving(bool bClearRegister) {
  TProblem& problem = *m_pProblem;
  const TRunOverrides* run = problem.GetSolvingRunRecord();
  // A pinned register file and the brute-force run that keeps what its
  // heuristic pre-run stored keep the register.
  const bool bKept = !problem.m_wsTmpRegFile.empty() || (run && run->m_aDriverBytes[0] == 0);
  if (g_bClearRegisterOnStartSolving.load(std::memory_order_relaxed) && bClearRegister && !bKept) {
    problem.m_tempRegister.Clear(0);
    return TRegisterAtStart::Emptied;
  }
  return problem.m_tempRegister.GetCount() == 0 ? TRegisterAtStart::Empty : TRegisterAtStart::HoldsRecords;
}

bool TChessboard::SettlesFromKnownResultsFirst(TRegisterAtStart registerAtStart) const {
  if (registerAtStart == TRegisterAtStart::HoldsRecords) return true;
  return g_bKnownResultsOnEmptyRegister.load(std::memory_order_relaxed) &&
         (registerAtStart == TRegisterAtStart::Empty || m_pProblem->m_bAuxMateSearch);
}

void TChessboard::SizeTempRegisterForProblem() {
  m_pProblem->m_tempRegister.Resize(TempRegisterCapacity(m_pProblem->SearchPlies()), true);
}

void TChessboard::StartRootRun(uint16_t plies, uint8_t nPassKind) {
  TProblem& problem = *m_pProblem;
  TSearchData& data = *m_pSearchData;
  SizeTempRegisterForProblem();
  problem.m_vKeyMovesFound.clear();
  {
    // The root may be the shown position, whose plies the window reads.
    std::lock_guard shownLock(g_csShownChessboard);
    m_nMoves = plies;
  }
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
}

bool TChessboard::StartsWithFinalPass() const {
  const TProblem& problem = *m_pProblem;
  if (m_nRootMoves != m_nMoves || problem.m_bAuxMateSearch || problem.m_bLookForBestDefences ||
      !m_pSearchData->m_bRunFinalPass)
    return false;
  if (problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS) return !g_bEarlyPassesForEveryKey.load(std::memory_order_relaxed);
  // A mate in n moves searches 2n - 1 plies.
  return m_nMoves + 1 < 2 * g_nFirstKeyEarlyPassesFromMoves.load(std::memory_order_relaxed);
}

TChessboard::TSkippedHeuristics TChessboard::EnterFinalPassAtOnce() {
  const TSkippedHeuristics skipped{true, m_SpecialHeuristics, m_HeurParams};
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  m_pSearchData->m_nHeuristicsOfPass = 0;
  m_nPass = EXACT_PASS;
  m_pProblem->m_bExactPassReached = 1;
  m_pProblem->m_nProgressTotal = 1;
  return skipped;
}

void TChessboard::UpdateHeuristicsSnapshotOfKey(const TSkippedHeuristics& skipped) {
  if (!skipped.m_bLeftOut) {
    m_pProblem->UpdateHeuristicsSnapshot(*this);
    return;
  }
  const TSpecialHeuristics word = m_SpecialHeuristics;
  const uint32_t params = m_HeurParams;
  m_SpecialHeuristics = skipped.m_Word;
  m_HeurParams = skipped.m_nParams;
  m_pProblem->UpdateHeuristicsSnapshot(*this);
  m_SpecialHeuristics = word;
  m_HeurParams = params;
}

void TChessboard::StartProgressOfPasses() {
  TProblem& problem = *m_pProblem;
  const auto [steps, newSettings] = CountPossibleRelaxationSteps(false);
  problem.m_nProgressTotal =
      uint64_t(steps - newSettings + (m_pSearchData->m_bRunFinalPass != 0) + (m_SpecialHeuristics != 0));
  if (!problem.m_bAuxMateSearch) return;
  problem.m_nProgressDone = 0;
  problem.m_fProgressPercent.exchange(0.0f);
}

int TChessboard::PrepareRootMoves(TRootMoves& root, TMoveList* keyMoves, const TSolvePositionOptions& options) {
  const bool bMainRun = options.bMainRun, bPrepareOnly = options.bPrepareOnly;
  TProblem& problem = *m_pProblem;
  TSearchData& data = *m_pSearchData;
  const uint16_t plies = m_nMoves;
  uint8_t nKeys = 0;
  // The problem's start board may be the shown one: the preparation lifts its figures.
  std::optional<TShownBoardEdit> shownEdit;
  if (this == problem.GetStartChessboard()) shownEdit.emplace(*this);
  if (problem.m_bAuxMateSearch)
    root.m_nCount = ScoreAndFilterAttackerMoves(root.m_nCount, root.m_aMoves);
  else if (plies < 6)
    root.m_nCount = ScoreAndSortWhiteMoves(root.m_nCount, root.m_aMoves);
  else
    root.m_nCount = PrepareRootMoveList(root.m_nCount, root.m_aMoves, nKeys);
  StartProgressOfPasses();
  if (m_SpecialHeuristics == 0 && !bMainRun) {
    problem.m_bExactPassReached = 1;
    m_nPass = EXACT_PASS;
  }

  // Keys the preparation proved.
  const std::vector<TMove> prepared(root.m_aMoves, root.m_aMoves + nKeys);
  if (keyMoves)
    for (const TMove& key : prepared) keyMoves->Add(key);
  if (nKeys && (problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION)) return DRIVER_KEY_FOUND;
  if (nKeys && keyMoves && HasEnoughKeysToStop(keyMoves->size())) return DRIVER_KEY_FOUND;
  for (const TMove& key : prepared) ReportRootKey(key);
  root.m_nCount = RemoveMovesContainedInVector(root.m_nCount, root.m_aMoves, prepared);

  if ((m_SpecialHeuristics & problem.m_nRequiredSpecialHeuristics) != problem.m_nRequiredSpecialHeuristics)
    return DRIVER_NOTHING_TO_REPORT;
  if (bPrepareOnly) return DRIVER_PREPARED_ONLY;
  if (SettleBySingleQueenMateSteps(keyMoves)) {
    if ((problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) || (keyMoves && HasEnoughKeysToStop(keyMoves->size())))
      return DRIVER_KEY_FOUND;
    // Every solution asked: the passes decide the other first moves.
    root.m_nCount = RemoveMovesContainedInVector(root.m_nCount, root.m_aMoves, data.m_vecFoundMoves);
  }

  // Moves the preparation marked for threads of their own: the position asks
  // once per problem for that many threads.
  const int wanted = CountMarkedRootMoves(root.m_nCount, root.m_aMoves);
  if (plies > 13 && wanted > 1 && bMainRun && !data.m_bNoThreadRequest && !problem.m_bThreadChangeRequested) {
    problem.m_bThreadChangeRequested = 1;
    return ThreadRequest(std::min(wanted, MAX_REQUESTED_THREADS));
  }

  if (m_SpecialHeuristics == 0) m_nPass = EXACT_PASS;
  problem.StampSolvingStart(options.pClock ? *options.pClock : SystemClock());
  if (data.m_bQueenRookPatternStored && MatchesQueenVersusRookPattern())
    MoveZugzwangTriangleMovesToFront(root.m_nCount, root.m_aMoves);
  data.m_nHeuristicsOfPass = m_SpecialHeuristics;
  SwitchFindForcedMateToExtEdge();
  data.m_QueenPinKeyMove = TMove{};
  TMove pinKey{};
  if (plies >= 21 && QuickTestQueenPinsRookBesideBlackKing(&pinKey)) {
    const TMove key = data.m_QueenPinKeyMove.m_From != 0 ? data.m_QueenPinKeyMove : pinKey;
    if (RecordRootKey(key, keyMoves)) return DRIVER_KEY_FOUND;
    root.m_nCount = RemoveMovesContainedInVector(root.m_nCount, root.m_aMoves, {key});
  }
  return ROOT_PREPARED;
}

void TChessboard::RelaxOrDropSpecialHeuristics(TMoveList* keyMoves) {
  TProblem& problem = *m_pProblem;
  problem.m_tempRegister.RemoveDoubtful(m_SpecialHeuristics, m_HeurParams);
  const bool bMayRelax =
      m_nMoves > 1 && ((problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS) || (keyMoves && keyMoves->empty()));
  const int8_t relaxed = bMayRelax ? TryRelaxSpecialHeuristics() : NOTHING_TO_RELAX;
  if (relaxed == NOTHING_TO_RELAX) {
    // Nothing left to relax: the final pass runs without special heuristics,
    // so that its answers are exact.
    m_SpecialHeuristics = 0;
    m_HeurParams = 0;
    return;
  }
  m_nPass = HEURISTICS_PASS;
  if (IsNewHeuristicSetting(relaxed)) ++problem.m_nProgressTotal;
  m_pSearchData->m_nHeuristicsOfPass = m_SpecialHeuristics;
}

void TChessboard::UpdateRootGlobalRegisterFlag(TRegisterTestVariant variant) {
  // The same rules as after a white move; below the root the last move's
  // capture counts as it does there.
  const bool bCaptured = m_pParent && m_pParent->m_Board[m_LastMove.m_To] != EMPTY;
  ProbeGlobalRegisterAfterWhiteMove(bCaptured, m_LastMove.m_To, variant);
}

uint8_t TChessboard::GenerateRootMoves(TMove* moves) const {
  return m_nMoves == 1 ? GenerateWhiteCheckingMoves(moves) : GenerateWhiteMoveList(*this, moves);
}

TChessboard::TRootControl TChessboard::ControlRootMoveLoop(TRootMoves& root, int& index) {
  switch (PollSolvingState(*this, ROOT_PAUSE_SLEEP_MS)) {
    case TNodeControl::Search: return TRootControl::Search;
    case TNodeControl::Stop: return TRootControl::EndPass;
    case TNodeControl::Redirect: break;
  }
  TProblem& problem = *m_pProblem;
  std::lock_guard<TSpinFlag> lock(problem.m_spinSolvingState);
  ApplyRedirect(root, index);
  problem.StoreSolvingStateLocked(SOLVING_RUN, problem.GetSolvingState().m_shOwner);
  return TRootControl::Search;
}

void TChessboard::ApplyRedirect(TRootMoves& root, int& index) {
  const TProblem& problem = *m_pProblem;
  int next = index;
  const uint8_t kind = problem.m_nRedirectParam;
  if (kind != 0 && index > 0) {
    // The interrupted move changes places with the next one, or goes last.
    TMove* moves = root.m_aMoves;
    int8_t* results = root.m_aResults;
    if (kind == 1) {
      std::swap(moves[index - 1], moves[index]);
      std::swap(results[index - 1], results[index]);
    } else {
      std::rotate(moves + index - 1, moves + index, moves + root.m_nCount);
      std::rotate(results + index - 1, results + index, results + root.m_nCount);
    }
    m_pSearchData->m_apMoveList[m_nMoves] = moves;
    next = index - 1;
  }
  const int8_t step = problem.m_nRedirectAction;
  if (step == 0) {
    const TMove target = problem.m_RedirectMove.load();
    for (int i = next + 1; i < root.m_nCount; ++i)
      if (root.m_aMoves[i].IsSameMove(target)) {
        next = i;
        break;
      }
  } else if (step >= 2) {
    next = std::min(next + step - 1, root.m_nCount - 1);
  }
  index = next;
}

bool TChessboard::HasEnoughKeysToStop(size_t count) const {
  const uint32_t options = m_pProblem->GetFlags();
  return ((options & ProblemOption::StopOnDual) && count > 1) || ((options & ProblemOption::StopOn3Sol) && count > 2) ||
         ((options & ProblemOption::StopOn4Sol) && count > 3);
}

void TChessboard::ReportRootKey(const TMove& key) {
  TProblem& problem = *m_pProblem;
  // A key the run has already recorded is not reported again, whichever way
  // it came back (a second thread's proof, a step that reports the keys of a
  // search it called).
  if (!problem.AddSolutionKeyMove(key)) return;
  if (problem.m_pfnProgress) {
    char text[MOVE_TEXT_SIZE];
    Move2String(key, text, m_Board[key.m_From], m_Board[key.m_To] != EMPTY);
    problem.m_pfnProgress(key, text, problem.GetId(), &problem.GetDescription());
  }
}

bool TChessboard::RecordRootKey(const TMove& key, TMoveList* keyMoves) {
  TProblem& problem = *m_pProblem;
  if (keyMoves) keyMoves->Add(key);
  if (problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) return true;
  if (problem.GetStopRelaxHeuristicsOnFirstSolution()) problem.SetStopRelaxing();
  ReportRootKey(key);
  return keyMoves && HasEnoughKeysToStop(keyMoves->size());
}

bool TChessboard::PassesSeaSnakeRootTest(const TMove& move) {
  if (!(m_SpecialHeuristics & SH_SEASNAKE)) return true;
  SwitchOffKeyWhiteFigureAndFindForcedMate();
  return IsMoveAllowedByProblemMoveSet(move);
}

// The start position of a search.

namespace {

// Material of a position in the order the problem keeps it: figures (kings
// included) and pawns of both colours, white figures, white pawns, black
// figures, black pawns, all men, white men, black men, black queens.
void StoreMaterial(const TChessboard& position, uint8_t* material) {
  uint8_t whiteFigures = 0, whitePawns = 0, blackFigures = 0, blackPawns = 0, blackQueens = 0;
  for (TFigureCode code : position.m_Board) {
    if (code == EMPTY) continue;
    const bool pawn = KindOf(code) == PAWN;
    if (IsWhite(code))
      ++(pawn ? whitePawns : whiteFigures);
    else
      ++(pawn ? blackPawns : blackFigures);
    if (code == BLACK_QUEEN) ++blackQueens;
  }
  const uint8_t counts[10] = {uint8_t(whiteFigures + blackFigures),
                              uint8_t(whitePawns + blackPawns),
                              whiteFigures,
                              whitePawns,
                              blackFigures,
                              blackPawns,
                              uint8_t(whiteFigures + blackFigures + whitePawns + blackPawns),
                              uint8_t(whiteFigures + whitePawns),
                              uint8_t(blackFigures + blackPawns),
                              blackQueens};
  std::copy(std::begin(counts), std::end(counts), material);
}

}  // namespace

void TChessboard::InitSearchAtStartPosition(uint16_t plies, bool bValidate, const TChessboard* countSource) {
  // Guards of the engine's own bounds, whatever set the stipulation or the
  // position: the ply stack and the move lists.
  if (plies > MAX_STIPULATION_PLIES)
    throw ChessException("Stipulation too long: the engine searches at most " + std::to_string(MAX_STIPULATION_PLIES) +
                         " plies (#" + std::to_string((MAX_STIPULATION_PLIES + 1) / 2) + ").");
  m_nMoves = plies;
  m_nRootMoves = plies;
  if (bValidate)
    RecalculateFromSquares(false);
  else
    RecalculateFromSquaresInChain(false);
  if (!HasMaterialOfAGame(m_aFigureCounts, WHITE) || !HasMaterialOfAGame(m_aFigureCounts, BLACK))
    throw ChessException(
        "More figures of one colour than a game can produce: the engine searches positions in which no side has more "
        "than 8 pawns or more promoted figures than lost pawns.");
  if (plies % 2 == 1 && IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank))
    throw ChessException("Black king cannot be checked in the mate task starting position.");
  if (plies % 2 == 0 && IsSquareAttackedByBlack(m_WhiteKing.m_File, m_WhiteKing.m_Rank))
    throw ChessException("White king cannot be checked in the mate-defence task starting position.");
  if (!m_pProblem) return;
  m_pProblem->m_fProgressPercent.exchange(0.0f);
  m_pProblem->m_nAnalysedPositionsRun.exchange(0);
  m_pProblem->m_nAnalysedPositions = 0;
  StoreMaterial(countSource ? *countSource : *this, m_pProblem->m_aMaterial);
}

// The move-list helper of the root preparation.

uint8_t RemoveMovesContainedInVector(uint8_t count, TMove* moves, const std::vector<TMove>& vector) {
  TMove* end = std::remove_if(moves, moves + count, [&](const TMove& move) {
    return std::any_of(vector.begin(), vector.end(), [&](const TMove& listed) { return listed.IsSameMove(move); });
  });
  return uint8_t(end - moves);
}

uint8_t KeepOnlyMove(uint8_t count, TMove* moves, const TMove& move) {
  const TMove* found = std::find_if(moves, moves + count, [&](const TMove& listed) { return listed.IsSameMove(move); });
  if (found == moves + count) return 0;
  moves[0] = *found;
  return 1;
}

uint8_t CountMarkedRootMoves(uint8_t count, const TMove* moves) {
  uint8_t marked = 0;
  for (int i = 0; i < count; ++i)
    if ((moves[i].m_Promotion & PROMOTION_MARK_ROOT) && moves[i].m_Priority != 0) ++marked;
  return marked;
}

// The key moves a run has found.

bool TFoundKeyMoves::Contains(const TMove& move) const {
  const int count = m_nCount.load(std::memory_order_acquire);
  for (int index = 0; index < count; ++index)
    if (m_aMoves[index].IsSameMove(move)) return true;
  return false;
}

bool TFoundKeyMoves::Append(const TMove& move) {
  uint8_t index = m_nWriteIndex.load(std::memory_order_relaxed);
  do {
    if (index >= CAPACITY) return false;
  } while (!m_nWriteIndex.compare_exchange_weak(index, index + 1, std::memory_order_relaxed));
  m_aMoves[index] = move;
  // Entries complete in claim order: wait for the writers of earlier ones.
  uint8_t expected = index;
  while (!m_nCount.compare_exchange_weak(expected, index + 1, std::memory_order_release, std::memory_order_relaxed))
    expected = index;
  return true;
}
