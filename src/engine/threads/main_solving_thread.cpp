// The main solving thread: the problem shown at its start position solved by
// the solving driver, and its result presented (status text, program log,
// message boxes, the first key move played on the board). Beside it: what
// every engine thread of the window shares (clock, waits, the animation of a
// move, the run's callbacks) and the result texts they write.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "app/host.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "engine/solving/key_lengths.h"
#include "engine/solving/regression.h"
#include "engine/solving/solve_problem.h"
#include "engine/solving/solve_report.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "engine/threads/engine_threads.h"
#include "platform/clock.h"
#include "platform/scoped_value.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "registers/temporary/tmpreg_file.h"
#include "search/current_line.h"

// The shared parts of the engine threads.
namespace {

std::atomic<const TClock*> g_pEngineThreadClock{nullptr};

constexpr uint32_t ANIMATION_PAUSE_MS = 800;
constexpr uint32_t REGRESSION_ANIMATION_PAUSE_MS = 100;
// A counter lowered between a waiter's look and its wait is seen at the
// waiter's next look at the latest.
constexpr uint32_t COUNTER_WAIT_STEP_MS = 15;

TEvent g_evEngineCounterLowered(TEvent::TReset::Manual);

bool AreAllZero(std::initializer_list<const std::atomic<int64_t>*> counters) {
  for (const std::atomic<int64_t>* counter : counters)
    if (counter->load() != 0) return false;
  return true;
}

}  // namespace

void SetEngineThreadClock(const TClock* clock) { g_pEngineThreadClock = clock; }

const TClock& EngineThreadClock() {
  const TClock* clock = g_pEngineThreadClock.load();
  return clock ? *clock : SystemClock();
}

uint32_t AnimationPauseMs() { return g_bRegressionTestsPending ? REGRESSION_ANIMATION_PAUSE_MS : ANIMATION_PAUSE_MS; }

void LowerEngineCounter(std::atomic<int64_t>& counter) {
  counter.fetch_sub(1);
  g_evEngineCounterLowered.Set();
}

void WaitUntilCountersAreZero(std::initializer_list<const std::atomic<int64_t>*> counters) {
  while (!AreAllZero(counters)) {
    g_evEngineCounterLowered.Reset();
    if (AreAllZero(counters)) return;
    g_evEngineCounterLowered.Wait(COUNTER_WAIT_STEP_MS);
  }
}

void ShowOnBoard(TChessboard& position) {
  if (CurrentHost().ShowPosition(position)) return;
  std::lock_guard shownLock(g_csShownChessboard);
  if (TProblem* problem = g_pCurrentProblem.load()) problem->m_pCurrentChessboard = &position;
  g_pCurrentChessboard = &position;
}

void PrepareSolvingRunDisplay(TProblem& problem) {
  TChessboard& root = *problem.PrepareForSolving(0);
  if (g_pCurrentProblem.load() == &problem) ShowOnBoard(root);
  g_bPreparingChessboard = 0;
}

void AnimateSolutionMove(const TMove& move, uint32_t ms, std::atomic<uint8_t>* pbDone) {
  if (g_bWindowClosing) return;
  TEngineHost& host = CurrentHost();
  TEngineCounterHold pending(AnimateSolutionMove_pending, TEngineCounterHold::TStart::Raise);
  const TClock& clock = EngineThreadClock();
  try {
    g_bHighlightMove = 1;
    g_nHighlightedSquare = move.m_From;
    host.Redraw(TRedrawArea::Board);
    clock.Sleep(ms);
    g_nHighlightedSquare = move.m_To;
    // The move is made before its position is shown: the window never
    // reads a board while it changes.
    TChessboard* shown = g_pCurrentChessboard.load();
    TChessboard* next;
    bool bPlayed = true;
    {
      std::lock_guard shownLock(g_csShownChessboard);
      next = &shown->CopyToNextPly();
      TMove played = move;
      if (IsWhite(shown->m_Board[move.m_From]))
        next->MakeWhiteMove_Ctl(played);
      else
        bPlayed = next->MakeBlackMove_Ctl(played, false);
    }
    if (bPlayed) ShowOnBoard(*next);
    if (pbDone) *pbDone = 0;
    if (bPlayed && g_pCurrentProblem.load()) host.TrimUndoneMoves(g_pCurrentProblem.load()->GetId(), move);
    host.Redraw();
    host.RefreshCommands();
    g_bHighlightMove = 0;
    clock.Sleep(ms);
    uint8_t expected = move.m_To;
    g_nHighlightedSquare.compare_exchange_strong(expected, NO_HIGHLIGHT);
    host.Redraw(TRedrawArea::Board);
  } catch (...) {
    g_bHighlightMove = 0;
  }
}

struct TRunCallbacks::TSaved {
  TProgressCallback m_Progress;
  TPrepareRootCallback m_PrepareRoot;
  TCurrentLineHook m_CurrentLine;
};

TRunCallbacks::TRunCallbacks(TProblem& problem)
    : m_Problem(problem),
      m_pSaved(new TSaved{problem.m_pfnProgress, problem.m_pfnPrepareRoot, CurrentLineHook.load()}) {
  problem.m_pfnProgress = GetFoundSoFarText;
  problem.m_pfnPrepareRoot = [](TProblem& prompted, TChessboard& root, uint8_t, const TMove*) {
    return CurrentHost().PromptHeuristics(prompted, root);
  };
  if (TCurrentLineHook hook = CurrentHost().CurrentLineHook()) SetCurrentLineCallback(hook);
}

TRunCallbacks::~TRunCallbacks() {
  m_Problem.m_pfnProgress = m_pSaved->m_Progress;
  m_Problem.m_pfnPrepareRoot = m_pSaved->m_PrepareRoot;
  SetCurrentLineCallback(m_pSaved->m_CurrentLine);
  delete m_pSaved;
}

// The result texts.

void GetThreatText(std::string& text, const TChessboard::TThreatMap& threats, bool bSeparator) {
  for (const auto& [plies, entries] : threats) {
    if (entries.empty()) continue;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (text.empty()) {
        if (bSeparator) text += "; ";
        text += SelectLangText("grozi ", "threat: ", "загроза: ");
      } else if (i > 0) {
        text += ", ";
      }
      text += entries[i].m_Text;
    }
    text += MateLengthText(uint16_t(plies / 2 + 1));
  }
}

TUserText ThreatText(const TChessboard::TThreatMap& threats, bool bSeparator) {
  return InEveryLanguage([&] {
    std::string text;
    GetThreatText(text, threats, bSeparator);
    return text;
  });
}

std::string ElapsedTimeText(uint64_t milliseconds) { return " (" + FormatSolvingTimeText(milliseconds) + ")"; }

std::string UnprovenStoredAnswerText() {
  return SelectLangText(" (niesprawdzone)", " (unproven)", " (неперевірене)");
}

std::string UnfinishedRunText(TRunEnd end, float percent, const std::string& foundMoves) {
  // A run cut short has not come the whole way, however near it came.
  const int done = std::clamp(static_cast<int>(std::floor(percent)), 0, 99);
  const std::string at = std::to_string(done) + " %";
  std::string text;
  switch (end) {
    case TRunEnd::TimeLimit: {
      const std::string seconds = std::to_string(g_nSolvingTimeLimitSeconds.load());
      text = SelectLangText<std::string>("Przekroczony limit czasu: " + seconds + " s, zatrzymano przy " + at,
                                         "Solving time limit hit: " + seconds + " seconds, stopped at " + at,
                                         "Вичерпано ліміт часу: " + seconds + " с, зупинено на " + at);
      break;
    }
    case TRunEnd::Error:
      text = SelectLangText<std::string>("Przerwano z powodu błędu przy " + at, "Stopped by an error at " + at,
                                         "Зупинено через помилку на " + at);
      break;
    default:
      text = SelectLangText<std::string>("Zatrzymano przy " + at, "Stopped at " + at, "Зупинено на " + at);
      break;
  }
  if (foundMoves.empty())
    return text + SelectLangText(": nic nie znaleziono", ": nothing found", ": нічого не знайдено");
  return text + SelectLangText(": znalezione dotychczas ", ": found so far ", ": наразі знайдено ") + foundMoves;
}

int LogModeOf(const TProblem& problem) {
  if (problem.m_bBruteForceRun)
    return problem.m_nHybridBruteForcePhase != HYBRID_OFF ? LOG_MODE_HYBRID_BRUTE_FORCE : LOG_MODE_BRUTE_FORCE;
  return problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS ? LOG_MODE_ALL_SOLUTIONS : LOG_MODE_PLAIN;
}

namespace {

// How a run ended.
struct TRunOutcome {
  bool bStopped = false;
  bool bFound = false;  // some key move was found
};

void WriteResultToProgramLog(const TChessboard& root, const std::string& text, TRunOutcome outcome, int logMode) {
  if (outcome.bStopped && !outcome.bFound) return;
  GetSolveModeLogTags(root, outcome.bStopped ? "Engine stopped: %s" : "Engine has completed: %s", Utf8ToCp1250(text),
                      logMode);
}

std::string StoredRecordDateText(const TSolvedProblemInfo& info) {
  char text[64];
  std::snprintf(text, sizeof text, " (%d-%02d-%02d, %02d:%02d", info.m_nDate / 10000, info.m_nDate / 100 % 100,
                info.m_nDate % 100, info.m_nTime / 10000, info.m_nTime / 100 % 100);
  std::string date = text;
  if (info.m_nBuild != static_cast<int32_t>(PROGRAM_BUILD_NUMBER))
    date += SelectLangText(", wersja: ", ", version: ", ", версія: ") + std::to_string(info.m_nBuild);
  return date + ")";
}

std::string CompletionMovesText(const TProblem& problem, const std::vector<TMove>& moves,
                                const TChessboard* position, const TKeyLengths& lengths) {
  const TChessboard* before = position && position->m_pParent ? position->m_pParent : problem.GetStartChessboard();
  return KeyMovesText(*before, moves, lengths);
}

}  // namespace

void LogEngineResult(const std::vector<TMove>& moves, const TSolvedProblemInfo& info, const TUserText& extra,
                     bool bStopped, const TChessboard& root, int logMode) {
  const TUserText text = InEveryLanguage([&] {
    std::string text = GetSolutionsText(moves, nullptr, nullptr, false);
    if (info.m_nDate) text += StoredRecordDateText(info) + UnprovenStoredAnswerText() + extra.Current();
    return text;
  });
  WriteResultToProgramLog(root, text.Current(), {.bStopped = bStopped, .bFound = !moves.empty()}, logMode);
  SetStatusText(text);
}

void ShowCompletionMessage(const TProblem& problem, const std::vector<TMove>& moves, const TChessboard* position,
                           const TKeyLengths& lengths) {
  const std::string id = std::to_string(problem.GetId());
  const std::string caption = SelectLangText<std::string>("Wątek rozwiązujący problem " + id + " zakończył działanie sukcesem.",
                                                          "Thread solving problem " + id + " has completed successfully.",
                                                          "Потік, який вирішує проблему " + id + " успішно завершено.");
  std::string text;
  if (!moves.empty())
    text = std::to_string(moves.size()) + " solution(s) found of the problem " + id + ". " + problem.m_wsDescription +
           ": " + CompletionMovesText(problem, moves, position, lengths);
  else
    text = SelectLangText<std::string>("Nie znaleziono rozwiązania problemu ", "No solution found of the problem ",
                                       "Не знайдено рішення проблеми ") +
           id + ". " + problem.m_wsDescription;
  const int logMode = problem.m_bBruteForceRun ? LogModeOf(problem) : LOG_MODE_ALL_SOLUTIONS;
  GetSolveModeLogTags(*problem.GetStartChessboard(), "Engine has completed: %s\n", Utf8ToCp1250(text), logMode);
  CurrentHost().Inform(caption, text);
}

void ShowThreadError(const TProblem& problem, const std::string& text) {
  CurrentHost().Inform("Thread solving problem " + std::to_string(problem.GetId()) + " completed with error.",
                       ThreadErrorText(problem, text));
}

void ShowEngineError(const std::string& text) { CurrentHost().Inform("An error occurred", text); }

void ReportAnalysisThreadError(const TProblem& problem, const std::string& text) {
  SetProblemRunning(false, problem.GetId());
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  if (g_bWindowClosing) return;
  SetStatusText("");
  if (g_pCurrentProblem.load() == &problem) {
    CurrentHost().Redraw();
    ShowEngineError(text);
  } else {
    ShowThreadError(problem, text);
  }
}

void PlayKeyMoveOnBoard(TProblem& problem, const TMove& key, bool bWholeSolution) {
  if (g_bWindowClosing) {
    g_bIsCurrentProblemRunningOrFinalizing = 0;
    return;
  }
  TEngineHost& host = CurrentHost();
  const TClock& clock = EngineThreadClock();
  const uint32_t pause = AnimationPauseMs();
  g_bHighlightMove = 1;
  g_nHighlightedSquare = key.m_From;
  host.Redraw(TRedrawArea::Board);
  clock.Sleep(pause);
  g_nHighlightedSquare = key.m_To;
  TChessboard* copy;
  {
    std::lock_guard shownLock(g_csShownChessboard);
    copy = &g_pCurrentChessboard.load()->CopyToNextPly();
    TMove played = key;
    copy->MakeWhiteMove_Ctl(played);
  }
  ShowOnBoard(*copy);
  host.TrimUndoneMoves(problem.GetId(), key);
  g_bHighlightMove = 0;
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  host.Redraw();
  host.RefreshCommands();
  clock.Sleep(pause);
  uint8_t expected = key.m_To;
  g_nHighlightedSquare.compare_exchange_strong(expected, NO_HIGHLIGHT);
  host.Redraw(TRedrawArea::Board);

  if (!bWholeSolution || g_bShowWholeSolution != ANIMATION_RUNNING || g_pCurrentProblem.load() != &problem) return;
  if (g_pCurrentChessboard.load()->m_nMoves > 0) {
    clock.Sleep(WHOLE_SOLUTION_HANDOVER_MS);
    host.StartSolvingLater(false, BRUTE_FORCE_OFF);
  } else {
    g_bShowWholeSolution = ANIMATION_NONE;
    host.Redraw();
  }
}

// The main solving thread.
namespace {

const char* InitialCheckText() {
  return SelectLangText("Wstępna analiza pozycji...", "Initial position type check...", "Початковий аналіз позиції...");
}

const char* MateSearchResultCaption() {
  return SelectLangText("Wynik poszukiwania mata", "Mate search result", "Результат пошуку мат");
}

std::string SeveralSolutionsText(const TProblem& problem, size_t count) {
  const uint32_t options = problem.GetFlags();
  if (options & ProblemOption::StopOnDual)
    return SelectLangText("Poszukiwanie rozwiązań przerwane po wykryciu dualu.",
                          "Search for solutions has been stopped after detection of dual.",
                          "Пошук рішень зупинено після виявлення подвійного/dual.");
  if (options & ProblemOption::StopOn3Sol)
    return SelectLangText("Poszukiwanie rozwiązań przerwane po wykryciu 3 rozwiązań.",
                          "Search for solutions has been stopped after finding 3 solutions",
                          "Пошук рішень зупинено після того, як знайдено 3 рішення");
  if (options & ProblemOption::StopOn4Sol)
    return SelectLangText("Poszukiwanie rozwiązań przerwane po wykryciu 4 rozwiązań.",
                          "Search for solutions has been stopped after finding 4 solutions",
                          "Пошук рішень зупинено після того, як знайдено 4 рішення");
  return SelectLangText<std::string>("Znaleziono więcej niż jedno rozwiązanie: ", "More than one solution found: ",
                                     "Знайдено більше одного рішення: ") +
         std::to_string(count);
}

std::string NoSolutionText(const TProblem& problem, const TChessboard& root) {
  std::string text = SelectLangText<std::string>("Nie znaleziono rozwiązań #", "Not found any solutions for #",
                                                 "Не знайдено жодних рішень для #") +
                     std::to_string(problem.m_nPlies / 2 + 1);
  const std::string header = SelectLangText("\n\nUwaga:\n", "\n\nNote:\n", "\n\nПримітка:\n");
  bool bHeader = false;
  if (root.m_pSearchData && !root.m_pSearchData->m_bRelaxationAllowed) {
    text += header;
    bHeader = true;
    text += SelectLangText(
        "\t* wykonany został tylko jeden przebieg heurystyczny (rozluźnianie heurystyk zostało wyłączone na żądanie "
        "użytkownika)\n",
        "\t* there was only one pass with heuristcs (relaxation of heuristics was switched off by user's request)\n",
        "\t* був лише один прохід з евристичною діяльністю (розслаблення евристики було вимкнено за запитом "
        "користувача) \n");
  }
  if (problem.m_bFinalPassSkipped) {
    if (!bHeader) text += header;
    text += SelectLangText("\t* pominięty został przebieg bez heurystyk (na żądanie użytkownika)\n",
                           "\t* pass without heuristics has been skipped (on user's request)\n",
                           "\t* перехід без евристики пропущено (за запитом користувача)\n");
  }
  return text;
}

bool IsStillCurrent(const TProblem& problem) { return g_pCurrentProblem.load() == &problem; }

void LeaveRunningSets(int32_t problemId) { SetProblemRunning(false, problemId); }

// How the run ended. The user's stop and the time limit (which stops the
// run as the user does) leave its answer unfinished, unless the run looked
// for a first solution only and found one: that answer is whole.
TRunEnd RunEndOf(const TProblem& problem, const std::vector<TMove>& keys) {
  if (!problem.m_bStopRequested.load()) return TRunEnd::Complete;
  const bool bFirstSolution =
      !(problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS) && problem.m_nHybridBruteForcePhase == HYBRID_OFF;
  if (bFirstSolution && !keys.empty()) return TRunEnd::Complete;
  return problem.m_bTimeLimitHit ? TRunEnd::TimeLimit : TRunEnd::Stopped;
}

std::vector<uint8_t> MateQualities(const TChessboard& root, const std::vector<TMove>& keys) {
  std::vector<uint8_t> qualities;
  for (const TMove& key : keys) qualities.push_back(GetMateQualityAfterMove(root, key));
  return qualities;
}

// The moves of an unfinished run with their marks, as the run found them.
TUserText FoundMovesText(const TChessboard& root, const std::vector<TMove>& keys) {
  const std::vector<uint8_t> qualities = MateQualities(root, keys);
  return InEveryLanguage([&] { return GetSolutionsText(keys, &qualities, &root, false); });
}

// An unfinished run is no answer: the program log has its line when it found
// moves, as a stopped run has.
TUserText UnfinishedRunResult(TProblem& problem, const std::vector<TMove>& keys, TRunEnd end, uint64_t ms) {
  const TChessboard& root = *problem.GetStartChessboard();
  const TUserText moves = FoundMovesText(root, keys);
  WriteResultToProgramLog(root, moves.Current() + ElapsedTimeText(ms), {.bStopped = true, .bFound = !keys.empty()},
                          LogModeOf(problem));
  const float percent = problem.m_fProgressPercent.load();
  return InEveryLanguage([&] { return UnfinishedRunText(end, percent, moves.Current()) + ElapsedTimeText(ms); });
}

// The run's result for a problem that is no longer shown: its key move on its
// own board, and a message. An unfinished run plays nothing and says so.
void FinishInBackground(TProblem& problem, const std::vector<TMove>& keys, TRunEnd end, uint64_t ms,
                        const TKeyLengths& lengths) {
  LeaveRunningSets(problem.GetId());
  if (end != TRunEnd::Complete) {
    const std::string id = std::to_string(problem.GetId());
    CurrentHost().Inform(
        SelectLangText<std::string>("Wątek rozwiązujący problem " + id + " został zatrzymany.",
                                    "Thread solving problem " + id + " has been stopped.",
                                    "Потік, який вирішує проблему " + id + ", зупинено."),
        UnfinishedRunResult(problem, keys, end, ms).Current() + "\n\n" + id + ". " + problem.m_wsDescription);
    return;
  }
  TChessboard* after = nullptr;
  if (!keys.empty()) {
    bool bPlayed;
    {
      // The window may show the problem again meanwhile.
      std::lock_guard shownLock(g_csShownChessboard);
      TChessboard& copy = problem.GetStartChessboard()->CopyToNextPly();
      TMove key = keys[0];
      bPlayed = copy.MakeWhiteMove_Ctl(key);
      if (bPlayed) problem.m_pCurrentChessboard = after = &copy;
    }
    if (bPlayed) CurrentHost().TrimUndoneMoves(problem.GetId(), keys[0]);
  }
  ShowCompletionMessage(problem, keys, after, lengths);
}

// The status text of a run's result, also written to the program log: the
// key moves with their mates, the time and the threats after the first key
// move.
void ShowResultText(TProblem& problem, const std::vector<TMove>& keys, const TSolvedProblemInfo& info, uint64_t ms,
                    const TKeyLengths& lengths) {
  TChessboard& root = *problem.GetStartChessboard();
  TUserText threats;
  if (!keys.empty() && problem.m_nType == PROBLEM_DIRECTMATE && !g_bRegressionTestsPending) {
    TChessboard::TThreatMap map;
    if (root.CollectThreatsAfterKeyMove(keys[0], map) > 0) threats = ThreatText(map, true);
  }
  const int logMode = LogModeOf(problem);
  if (g_bUseStoredResults && info.m_nDate) return LogEngineResult(keys, info, threats, false, root, logMode);
  const std::vector<uint8_t> qualities = MateQualities(root, keys);
  const TUserText text = InEveryLanguage([&] {
    return GetSolutionsText(keys, &qualities, &root, true, &lengths.m_vLengths) +
           KeyLengthsMark(lengths, keys.size()) + ElapsedTimeText(ms) + threats.Current();
  });
  WriteResultToProgramLog(root, text.Current(), {.bFound = !keys.empty()}, logMode);
  SetStatusText(text);
}

// A run cut short: said so on the status line (and in a box when the time
// limit ended it, which the user did not ask for), nothing played.
void PresentUnfinishedResult(TProblem& problem, const std::vector<TMove>& keys, TRunEnd end, uint64_t ms) {
  TEngineHost& host = CurrentHost();
  const TUserText text = UnfinishedRunResult(problem, keys, end, ms);
  SetStatusText(text);
  LeaveRunningSets(problem.GetId());
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  g_bShowWholeSolution = ANIMATION_NONE;
  host.Redraw();
  host.RefreshCommands();
  if (end == TRunEnd::TimeLimit && !g_bRegressionTestsPending)
    host.MessageBox(MateSearchResultCaption(), text.Current(), TMessageButtons::Ok, TMessageAnswer::Ok);
}

void PresentResult(TProblem& problem, const std::vector<TMove>& keys, const TSolvedProblemInfo& info, uint64_t ms,
                   uint8_t wholeSolution, TRunEnd end, const TKeyLengths& lengths) {
  TEngineHost& host = CurrentHost();
  if (problem.m_bTimeLimitHit && g_bRegressionTestsPending && g_nSolvingTimeLimitSeconds != NO_SOLVING_TIME_LIMIT)
    AppendToRegressionTestLog("Solving time limit hit: " + std::to_string(g_nSolvingTimeLimitSeconds.load()) +
                              " seconds\n");
  if (end != TRunEnd::Complete) return PresentUnfinishedResult(problem, keys, end, ms);
  ShowResultText(problem, keys, info, ms, lengths);
  LeaveRunningSets(problem.GetId());
  host.Redraw();
  if (!keys.empty()) {
    if (keys.size() >= 2 && !g_bRegressionTestsPending)
      host.MessageBox(MateSearchResultCaption(), SeveralSolutionsText(problem, keys.size()), TMessageButtons::Ok,
                      TMessageAnswer::Ok);
    PlayKeyMoveOnBoard(problem, keys[0], wholeSolution == ANIMATION_RUNNING);
    return;
  }
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  if (!g_bRegressionTestsPending)
    host.MessageBox(MateSearchResultCaption(), NoSolutionText(problem, *problem.GetStartChessboard()),
                    TMessageButtons::Ok, TMessageAnswer::Ok);
}

// The window closes: the run ends without a word.
void EndQuietly(TProblem& problem) {
  LeaveRunningSets(problem.GetId());
  g_bIsCurrentProblemRunningOrFinalizing = 0;
}

// At the run's end g_pSolvingProblem lets go of the problem, which may rest
// or go afterwards, unless a later run took its place.
class TSolvingProblemRelease {
 public:
  explicit TSolvingProblemRelease(TProblem& problem) : m_Problem(problem) {}
  ~TSolvingProblemRelease() {
    TProblem* solved = &m_Problem;
    g_pSolvingProblem.compare_exchange_strong(solved, nullptr);
  }
  TSolvingProblemRelease(const TSolvingProblemRelease&) = delete;
  TSolvingProblemRelease& operator=(const TSolvingProblemRelease&) = delete;

 private:
  TProblem& m_Problem;
};

// An error ends the run: the box tells the error, the status line that the
// run did not finish and what it had found.
void ReportRunError(TProblem& problem, const std::string& text) {
  if (g_bWindowClosing) return EndQuietly(problem);
  if (IsStillCurrent(problem)) {
    const std::vector<TMove> found = GetFoundSoFarMoves(problem.GetId());
    const TUserText moves = FoundMovesText(*problem.GetStartChessboard(), found);
    const float percent = problem.m_fProgressPercent.load();
    SetStatusText(InEveryLanguage([&] { return UnfinishedRunText(TRunEnd::Error, percent, moves.Current()); }));
    SetCurrentProblemRunning(false);
    g_bIsCurrentProblemRunningOrFinalizing = 0;
    g_bShowWholeSolution = ANIMATION_NONE;
    CurrentHost().Redraw();
    ShowEngineError(text);
  } else {
    SetStatusText("");
    SetProblemRunning(false, problem.GetId());
    ShowThreadError(problem, text);
  }
}

}  // namespace

void EngineThreadProc(TProblem& problem) {
  const TSolvingProblemRelease release(problem);
  TEngineHost& host = CurrentHost();
  g_bIsCurrentProblemRunningOrFinalizing = 1;
  TScopedValue running(g_bEngineThreadProcRunning, uint8_t{1});
  const uint8_t wholeSolution = g_bShowWholeSolution;
  g_nExcludedSolvingTimeMs = 0;
  // Nothing of an earlier run counts in this one's progress.
  problem.m_fProgressPercent = 0.0f;
  host.ObserveAllThreads(false);
  host.BeginSolve();
  try {
    TChessboard& root = *problem.PrepareForSolving(0);
    ShowOnBoard(root);
    g_bPreparingChessboard = 0;
    host.ObserveAllThreads(true);
    TRunCallbacks callbacks(problem);
    GetFoundSoFarText(TMove{}, std::string(), problem.GetId(), nullptr);
    problem.m_solvedProblemsRegister.SetRootPosition(root, &problem);
    TSolvedProblemInfo info;

    SetStatusText(InEveryLanguage(InitialCheckText));
    host.SetIconAnimation(ICON_ANIMATION_START);
    host.ResetSolvingClock(problem.GetId());
    host.StartSolvingClock(problem.GetId());
    problem.m_bTimeLimitHit = 0;
    problem.m_nHybridBruteForcePhase = HYBRID_OFF;

    uint64_t ms = 0;
    TKeyLengths lengths;
    TSolveRequest request;
    request.bWithWindow = true;
    request.bStopRequestedForThisRun = true;
    request.pnTimeMs = &ms;
    request.pKeyLengths = &lengths;
    request.bUseStoredResults = g_bUseStoredResults;
    request.pInfo = &info;
    request.pnExcludedMs = &g_nExcludedSolvingTimeMs;
    request.bRegression = g_bRegressionTestsPending;
    request.fnResetClock = [](int32_t id) {
      CurrentHost().ResetSolvingClock(id);
      return g_bRegressionTestsPending != 0;
    };
    request.pClock = &EngineThreadClock();
    std::vector<TMove> keys;
    try {
      const uint32_t bruteForce = ProblemOption::BruteForce | ProblemOption::HybridBruteForce;
      const bool bBruteForceRun = g_bBruteForce != BRUTE_FORCE_OFF || (problem.GetFlags() & bruteForce);
      keys = bBruteForceRun ? problem.SolveCurrentProblem(request) : problem.SolveProblem(request);
    } catch (...) {
      host.StopSolvingClock(problem.GetId());
      host.SetIconAnimation(ICON_ANIMATION_STOP);
      throw;
    }
    host.StopSolvingClock(problem.GetId());
    host.SetIconAnimation(ICON_ANIMATION_STOP);
    if (g_bWindowClosing) return EndQuietly(problem);
    const TRunEnd end = RunEndOf(problem, keys);
    if (!IsStillCurrent(problem)) {
      FinishInBackground(problem, keys, end, ms, lengths);
      return;
    }
    PresentResult(problem, keys, info, ms, wholeSolution, end, lengths);
  } catch (...) {
    ReportRunError(problem, RunErrorText(std::current_exception()));
  }
}
