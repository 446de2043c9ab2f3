// The mate search from the shown position (White to move, not the start
// position): the shortest forced mate that fits the plies left, searched
// depth by depth from short to long; the white moves that mate are shown by
// their length and the first is played on the board.

#include <map>
#include <set>
#include <tuple>

#include "app/host.h"
#include "app/settings.h"
#include "board/search_data.h"
#include "engine/engine_threads.h"
#include "engine/position_tests.h"
#include "engine/run_state.h"
#include "engine/solve_problem.h"
#include "engine/solve_report.h"
#include "engine/status_texts.h"
#include "platform/clock.h"
#include "problems/move_notation.h"
#include "problems/problem.h"
#include "registers/move_list.h"
#include "registers/temp_register_capacity.h"
#include "registers/tmpreg_file.h"

// Picks the ply counts to search; the set sorts them and merges duplicates. The full depth is
// always in it, so the result is never empty. For 12 plies and a register depth of 6 the result is
// 1, 3, 5, 6, 7, 9, 12: 11 is left out because it needs at least 14 plies.
std::set<uint16_t> AuxMateDepths(uint16_t plies, int16_t registerDepth, bool bThirteenAllowed) {
  std::set<uint16_t> depths{plies};
  if (plies > 1) depths.insert(1);
  if (registerDepth > 0 && registerDepth < plies) depths.insert(static_cast<uint16_t>(registerDepth));
  const std::pair<uint16_t, uint16_t> thinned[] = {{3, 5}, {5, 7}, {7, 10}, {9, 12}, {11, 14}};
  for (const auto& [depth, from] : thinned)
    if (plies >= from) depths.insert(depth);
  if (plies >= 16 && bThirteenAllowed) depths.insert(13);
  return depths;
}

namespace {

constexpr uint16_t MIN_PLIES_FOR_DATABASE = 13;
constexpr uint32_t PAUSE_POLL_MS = 100;
constexpr uint16_t SEARCHED_FLAG_NO_13 = 4;  // of the second flag word: the pass drivers exclude 13 plies

// Compares squares and promotion kind only, so two moves that differ in other fields share one
// entry in the key map.
struct TMoveOrder {
  bool operator()(const TMove& a, const TMove& b) const {
    return std::make_tuple(a.m_From, a.m_To, a.PromotedKind()) < std::make_tuple(b.m_From, b.m_To, b.PromotedKind());
  }
};

// One run of the search on the problem and the searched position.
class TDisplayedPositionSearch {
 public:
  TDisplayedPositionSearch(TProblem& problem, TChessboard& searched)
      : m_Problem(problem),
        m_S(searched),
        m_nStipulation(problem.m_nPlies),
        m_nOddStipulation(static_cast<uint16_t>((problem.m_nPlies + 1) / 2 * 2 - 1)),
        m_nPlies(searched.m_nMoves),
        m_Keys() {
    // The same key can come from the registers and again from several depths; it must stay in the
    // list once.
    m_Keys.m_bRefuseDuplicates = true;
  }

  void Run();

 private:
  void SetUp();
  void SearchWalk(const std::set<uint16_t>& depths);
  bool MayGoOn();
  void RecordKeys(const TMoveList& found, uint16_t depth);
  void RebuildSolutionText();
  void PresentResult(uint64_t ms);
  void FinishInBackground();
  bool IsAllSolutions() const { return m_Problem.m_nRequestedSolveMode == SOLVE_ALL_SOLUTIONS; }

  TProblem& m_Problem;
  TChessboard& m_S;
  // Read here because SetUp overwrites the problem's ply count; Run and PresentResult put this
  // value back.
  const uint16_t m_nStipulation;
  // The stipulation rounded down to an odd ply count: 6 gives 7 / 2 * 2 - 1 = 5, and 5 stays 5.
  const uint16_t m_nOddStipulation;
  const uint16_t m_nPlies;
  uint16_t m_wSelectionFlags = 0;
  bool m_bPrompt = false;
  bool m_bFound = false;
  TMoveList m_Keys;
  // The shortest depth at which the walk found each key. Together with the texts per depth it lets
  // a key move to a shorter group later.
  std::map<TMove, uint16_t, TMoveOrder> m_mapKeyDepths;
  std::map<uint16_t, std::vector<std::string>> m_mapDepthTexts;
  std::string m_sSolutionText;
  std::string m_sBeyondText;
};

// Prepares the problem and the searched position for one run. The temporary register is cleared
// and resized before the snapshot is restored, and the heuristic parameters are computed first
// because the register lookup in Run uses them.
void TDisplayedPositionSearch::SetUp() {
  TSearchData& data = *m_S.m_pSearchData;
  m_S.m_HeurParams = m_S.ComputeHeurParams();
  data.m_nRelaxationStep = 0;
  if (TChessboard* shown = g_pCurrentChessboard.load(); shown && shown->m_pSearchData)
    shown->m_pSearchData->m_bRunFinalPass = 1;
  m_Problem.m_tempRegister.Clear(0);
  m_Problem.m_tempRegister.Resize(TempRegisterCapacity(m_Problem.GetStartChessboard()->m_nRootMoves), false);
  m_Problem.m_bAuxMateSearch = 1;
  m_Problem.m_nPlies = m_nPlies;
  g_nExcludedSolvingTimeMs = 0;
  m_Problem.m_bSafeMode = !g_bQuickMode.load() || (m_Problem.GetFlags() & ProblemOption::SafeMode);
  m_Problem.m_nSchedulerLevels = static_cast<uint8_t>(m_S.LimitSchedulerLevels(g_nSchedulerLevels.load()));
  m_Problem.m_fProgressPercent = 0.0f;
  m_Problem.m_nProgressDone = 0;
  m_S.MarkGlobalRegisterPosition();
  // Taken after the position is marked; SearchWalk gives these flags back to the position before
  // each depth.
  m_wSelectionFlags = m_S.m_wFlags;
  m_Problem.m_bSnapshotRestored = m_Problem.RestoreHeuristicsSnapshot(m_S);
  m_bPrompt = g_bPromptHeuristicsBeforeStart != 0;
}

// Decides before each depth whether the walk continues, and blocks here while the run is paused.
// Unless all solutions are wanted, one found mate ends the walk; as depths rise, no longer one is
// then searched.
bool TDisplayedPositionSearch::MayGoOn() {
  if (m_bFound && !IsAllSolutions()) return false;
  for (;;) {
    const uint8_t state = m_Problem.GetSolvingState().m_nState;
    if (state >= SOLVING_REDIRECT) return false;
    if (state != SOLVING_PAUSE) return true;
    EngineThreadClock().Sleep(PAUSE_POLL_MS);
  }
}

// Joins the texts by rising depth. A group's mate length is written only when another group
// follows: texts a and b at depth 3 and c at depth 5 give "a, b (#2)  | c", since 3 / 2 + 1 = 2.
void TDisplayedPositionSearch::RebuildSolutionText() {
  m_sSolutionText.clear();
  uint16_t previous = 0;
  for (const auto& [depth, texts] : m_mapDepthTexts) {
    if (texts.empty()) continue;
    if (!m_sSolutionText.empty()) m_sSolutionText += " (#" + std::to_string(previous / 2 + 1) + ")  | ";
    for (size_t i = 0; i < texts.size(); ++i) m_sSolutionText += (i ? ", " : "") + texts[i];
    previous = depth;
  }
}

// Files the keys of one depth. A key already known at the same or a shorter depth is skipped; one
// known at a greater depth leaves its old group and joins this one.
void TDisplayedPositionSearch::RecordKeys(const TMoveList& found, uint16_t depth) {
  bool bChanged = false;
  for (const TMove& key : found) {
    const auto known = m_mapKeyDepths.find(key);
    if (known != m_mapKeyDepths.end() && known->second <= depth) continue;
    const std::vector<uint8_t> quality{GetMateQualityAfterMove(m_S, key)};
    const std::string text = GetSolutionsText({key}, &quality, &m_S, false);
    if (known != m_mapKeyDepths.end()) std::erase(m_mapDepthTexts[known->second], text);
    m_Keys.Add(key);
    m_mapKeyDepths[key] = depth;
    m_mapDepthTexts[depth].push_back(text);
    bChanged = true;
  }
  if (!bChanged) return;
  RebuildSolutionText();
  // The first key is the one shown with its threats and played on the board, so the shortest mate
  // must lead; ties fall back to the move order.
  std::stable_sort(m_Keys.begin(), m_Keys.end(), [this](const TMove& a, const TMove& b) {
    const uint16_t da = m_mapKeyDepths[a], db = m_mapKeyDepths[b];
    return da != db ? da < db : TMoveOrder{}(a, b);
  });
}

// Searches each depth in turn on the same board object. Every round sets up the position afresh,
// runs the search and restores board and search state before the keys are recorded.
void TDisplayedPositionSearch::SearchWalk(const std::set<uint16_t>& depths) {
  const TChessboard* start = m_Problem.GetStartChessboard();
  const uint16_t last = *depths.rbegin();
  for (const uint16_t depth : depths) {
    if (!MayGoOn()) return;
    m_S.InitSearchAtStartPosition(depth, false, start);
    m_S.m_nMoves = m_S.m_nRootMoves = depth;
    // The prompt setting read in SetUp is raised again for each depth, so it holds for the whole
    // walk and not just its first search.
    if (m_bPrompt) g_bPromptHeuristicsBeforeStart = 1;
    m_S.m_pSearchData->ResetForDisplayedPositionSearch();
    m_S.m_wFlags = m_wSelectionFlags;
    m_S.MarkGlobalRegisterPosition();
    m_S.m_pSearchData->m_nRelaxationStep = 0;
    if (depth == last) m_Problem.m_bAuxFlag1 = 0;

    // Copied after the setup for this depth and before the search, which works on the board
    // itself. Both exits below put the copies back.
    const TChessboard saved = m_S;
    const TSearchState state = m_S.m_pSearchData->CopyConstructState();
    TChessboard::TSolvePositionOptions options;
    // Pass kind 2 is used only at the full depth and only when no special heuristics are on; all
    // shorter depths use kind 1.
    options.nPassKind = depth == last && !m_S.m_SpecialHeuristics ? 2 : 1;
    options.pClock = &EngineThreadClock();
    TMoveList found;
    found.m_bRefuseDuplicates = true;
    try {
      m_S.SolveProblemPosition<0>(depth, &found, options);
    } catch (...) {
      // The restore is repeated here so that an exception leaves the position as it was before the
      // search; the thread procedure then reports it.
      m_S.m_pSearchData->AssignState(state);
      m_S = saved;
      throw;
    }
    m_S.m_pSearchData->AssignState(state);
    m_S = saved;
    if (depth <= 7) m_Problem.m_nProgressDone = 0;
    m_bFound = m_bFound || !found.empty();
    // Must follow the restore, because mate quality and move text are worked out from the searched
    // position.
    RecordKeys(found, depth);
  }
}

// Ends a run whose problem is no longer the current one. The key is played on a copy at the next
// ply, and the problem moves on to that copy only if the move succeeds; otherwise the completion
// message gets a null board.
void TDisplayedPositionSearch::FinishInBackground() {
  SetProblemRunning(false, m_Problem.GetId());
  TChessboard* after = nullptr;
  if (!m_Keys.empty() && m_Problem.m_pCurrentChessboard) {
    TChessboard& copy = m_Problem.m_pCurrentChessboard->CopyToNextPly();
    TMove key = m_Keys[0];
    if (copy.MakeWhiteMove_Ctl(key)) {
      CurrentHost().TrimUndoneMoves(m_Problem.GetId(), m_Keys[0]);
      m_Problem.m_pCurrentChessboard = after = &copy;
    }
  }
  ShowCompletionMessage(m_Problem, std::vector<TMove>(m_Keys.begin(), m_Keys.end()), after);
}

void TDisplayedPositionSearch::PresentResult(uint64_t ms) {
  TEngineHost& host = CurrentHost();
  std::string threats;
  if (!m_Keys.empty() && m_Problem.m_nType == PROBLEM_DIRECTMATE) {
    if (m_S.m_nPass > 2) m_S.m_nPass = 2;
    TChessboard::TThreatMap map;
    if (m_S.CollectThreatsAfterKeyMove(m_Keys[0], map) > 0) GetThreatText(threats, map, true);
  }
  std::string text;
  if (!m_Keys.empty()) {
    text = m_sSolutionText;
    // Empty when the keys came from the registers alone and no depth recorded a text; the line is
    // then built from the whole key list.
    if (text.empty()) {
      std::vector<uint8_t> qualities;
      for (const TMove& key : m_Keys) qualities.push_back(GetMateQualityAfterMove(m_S, key));
      text = GetSolutionsText(std::vector<TMove>(m_Keys.begin(), m_Keys.end()), &qualities, &m_S, false);
    }
  } else {
    text = m_sBeyondText;
  }
  SetStatusText(text + ElapsedTimeText(ms) + threats);
  SetProblemRunning(false, m_Problem.GetId());
  // A stopped run may have skipped depths, so finding no key proves nothing and is not stored.
  // Otherwise both outcomes are kept, from 13 plies up: a 12-ply result is not inserted.
  if (m_Problem.GetSolvingState().m_nState != SOLVING_STOP && m_nPlies >= MIN_PLIES_FOR_DATABASE &&
      m_S.IsDeterminedBySquares())
    m_Problem.m_solvedProblemsRegister.Insert(m_nPlies, m_S.m_Board, !m_Keys.empty(),
                                              m_Keys.empty() ? nullptr : &m_Keys[0], true);
  host.Redraw();
  // Put back before the key is played, since the problem still carries the plies of the searched
  // position.
  m_Problem.m_nPlies = m_nStipulation;
  if (!m_Keys.empty()) {
    PlayKeyMoveOnBoard(m_Problem, m_Keys[0], true);
    return;
  }
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  std::string beyond = m_sBeyondText;
  if (m_S.m_pSearchData && !m_S.m_pSearchData->m_bRunFinalPass) {
    if (!beyond.empty()) beyond += "; ";
    beyond += SelectLangText(
        " UWAGA: Przebieg bez heurystyk jest obecnie wyłączony (p. okno wyboru heurystyk)",
        " NOTE: Pass without heuristics is currently switched off (see heuristics selection dialog box)",
        " ПРИМІТКА. Перехід без евристики наразі вимкнено (див. діалогове вікно вибору евристики) ");
  }
  const std::string none = SelectLangText("Nie znaleziono rozwiązań", "No solution found", "Рішення не знайдено");
  host.MessageBox(SelectLangText("Wynik poszukiwania mata", "Result of analysis", "Результат аналізу"),
                  beyond.empty() ? none : none + " (" + beyond + ")", TMessageButtons::Ok, TMessageAnswer::Ok);
}

// Runs the search from setup to result: register lookup, choice of depths, keys already
// registered, the walk, then the outcome on screen or in the background.
void TDisplayedPositionSearch::Run() {
  TEngineHost& host = CurrentHost();
  const TClock& clock = EngineThreadClock();
  const uint64_t start = clock.NowMs();
  SetUp();
  TRunCallbacks callbacks(m_Problem);
  GetFoundSoFarText(TMove{}, std::string(), m_Problem.GetId(), nullptr);
  const int16_t registerDepth =
      m_Problem.m_tempRegister.FindShortestMateDepth(m_nPlies, m_S.m_Board, m_S.m_SpecialHeuristics, m_S.m_HeurParams);
  m_S.m_nPass = 1;
  m_S.RecalculateFromSquaresInChain(false);

  const TSearchData& data = *m_S.m_pSearchData;
  // Depth 13 is left out when a restored snapshot already yields a register depth, or when the
  // flags, the zugzwang heuristic or the queen versus rook pattern rule it out.
  const bool bThirteen = (!m_Problem.m_bSnapshotRestored || registerDepth <= 0) &&
                         !(m_S.m_wFlags2 & SEARCHED_FLAG_NO_13) && !(m_S.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) &&
                         !(data.m_bQueenRookPatternStored && m_S.MatchesQueenVersusRookPattern());
  const std::set<uint16_t> depths = AuxMateDepths(m_nPlies, registerDepth, bThirteen);

  host.SetIconAnimation(1);
  host.ResetSolvingClock(m_Problem.GetId());
  host.StartSolvingClock(m_Problem.GetId());
  {
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    m_Problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  }
  TMove legal[256];
  m_Problem.m_nProgressTotal = m_S.FilterLegalWhiteMoves(legal, ListWhiteMoves(m_S, legal));
  if (!m_Problem.m_bSnapshotRestored) m_Problem.m_bAuxFlag1 = 1;
  // Keys already registered count as found. Unless all solutions are wanted, a single one makes
  // the walk return before its first search.
  for (const uint16_t depth : depths) {
    if (depth < 2 || !m_S.IsDeterminedBySquares()) continue;
    for (const TMove& key : ListRegisteredMatingMoves(m_S, depth)) m_Keys.Add(key);
  }
  m_bFound = !m_Keys.empty();
  SearchWalk(depths);
  host.SetIconAnimation(0);
  host.StopSolvingClock(m_Problem.GetId());

  const uint64_t elapsed = clock.NowMs() - start;
  const uint64_t excluded = g_nExcludedSolvingTimeMs.load();
  m_Problem.m_bAuxMateSearch = 0;
  m_Problem.m_bAuxFlag1 = 0;
  // The walk leaves both counts at the last depth it searched, so they are set again before the
  // result is presented.
  m_S.m_nRootMoves = m_nOddStipulation;
  m_S.m_nMoves = m_nPlies;
  // Another problem may have become current during the search. The comparison keeps the unsigned
  // difference from wrapping: 5000 ms with 1200 excluded shows 3800, and 1000 with 1200 shows 0.
  if (g_pCurrentProblem.load() == &m_Problem)
    PresentResult(elapsed > excluded ? elapsed - excluded : 0);
  else
    FinishInBackground();
  m_Problem.m_nPlies = m_nStipulation;
}

}  // namespace

// Thread entry: takes over its pending counter, waits for the black-move and animation threads to
// finish, then runs the search.
void EngineThreadProc_AuxMate() {
  g_bIsCurrentProblemRunningOrFinalizing = 1;
  TEngineCounterHold pending(EngineThreadProc_AuxMate_pending, TEngineCounterHold::TStart::TakeOver);
  WaitUntilCountersAreZero({&EngineThreadProc_BlackMoves_pending, &AnimateSolutionMove_pending});
  TProblem& problem = *g_pCurrentProblem.load();
  TChessboard& searched = *g_pAuxMateChessboard.load();
  // Kept outside the try block so that the handler can restore the ply count after SetUp has
  // changed it.
  const uint16_t stipulation = problem.m_nPlies;
  try {
    TDisplayedPositionSearch(problem, searched).Run();
  } catch (...) {
    // An exception skips the normal ending, so the running marks, search flags and ply count are
    // reset here before the error is shown.
    SetProblemRunning(false, problem.GetId());
    g_bIsCurrentProblemRunningOrFinalizing = 0;
    problem.m_bAuxMateSearch = 0;
    problem.m_bAuxFlag1 = 0;
    problem.m_nPlies = stipulation;
    SetStatusText("");
    const std::string text = RunErrorText(std::current_exception());
    if (g_pCurrentProblem.load() == &problem) {
      CurrentHost().Redraw();
      ShowEngineError(text);
    } else {
      ShowThreadError(problem, text);
    }
  }
}
