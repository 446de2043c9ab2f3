/*
 * Builds ready-made strings for the window from a position, a problem or nothing at all, and keeps
 * no state between calls. The settings text is put together line by line from the problem's
 * fields, with two local helpers for the solution count and for the thread product. The verdict
 * text is the exception to plain reading: it runs the evaluator or the white node's cut test on
 * the position it is given, so that position must be ready for searching.
 */
#include "view/info_texts.h"

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/text/chessboard_id.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "search/threads/helping/run_helpers.h"

// One TChessboardId, built from the squares, yields both forms of the identifier, so they describe
// the same position. An empty placement leaves out the FEN line.
std::string PositionIdText(const TFigureCode* squares, const std::string& fenPlacement) {
  const TChessboardId id(squares);
  std::string text = " Id: " + id.ToAlphanum6();
  text += g_nLanguageId == 0 ? "\n Id (jako unikalna nazwa pliku): " : "\n Id (as a unique file name): ";
  text += id.ToUniqueFileStem();
  if (!fenPlacement.empty()) text += "\n FEN code: " + fenPlacement;
  return text;
}

namespace {

// The first matching case decides, so the order of the tests matters: the hybrid phase hides the
// single-solution mode, and that mode hides the stop options. Among the stop options the smallest
// limit wins, so StopOnDual together with StopOn4Sol reads as 2 solutions.
std::string SolutionCountLine(const TProblem& problem) {
  using namespace ProblemOption;
  if (problem.m_nHybridBruteForcePhase != HYBRID_OFF)
    return std::string("* Hybrid brute force - first heuristical search for single solution, then brute force "
                       "search for dual(s)\n") +
           (problem.m_nHybridBruteForcePhase == HYBRID_HEURISTIC_PHASE
                ? "  - now running the first (heuristical) phase of hybrid brute force (no solution found yet)\n"
                : "  - now running the second (brute force) phase of hybrid brute force (at least one solution "
                  "already found)\n");
  if (problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) return "* Search for single solution\n";
  if (problem.m_nOptions & StopOnDual) return "* Search for no more than 2 solutions\n";
  if (problem.m_nOptions & StopOn3Sol) return "* Search for no more than 3 solutions\n";
  if (problem.m_nOptions & StopOn4Sol) return "* Search for no more than 4 solutions\n";
  return "* Search for all solutions\n";
}

// An exponent of zero or less gives 1, so a single level would leave the factor before it
// unchanged. A large result wraps as unsigned arithmetic does.
uint64_t Power(uint64_t base, int exponent) {
  uint64_t result = 1;
  while (exponent-- > 0) result *= base;
  return result;
}

}  // namespace

std::string SolveModesText(const TProblem& problem) {
  std::string text = SolutionCountLine(problem);
  text += problem.m_bSafeMode ? "* Safe mode is on (implicit quick mode heuristics is off)\n"
                              : "* Quick mode implicit heuristics is on, but it does not affect second pass (without "
                                "heuristics), which is/will be run in safe mode\n";
  const int depth = problem.m_shLookForQuickerMateDepth;
  // The depth counts plies and is shown in moves: 5 gives 5 / 2 + 1 = #3, and 7 gives #4. Zero or
  // less stands for the default depth.
  text += depth > 0 ? "* Custom depth of search for short mate: #" + std::to_string(depth / 2 + 1) + "\n"
                    : "* Default depth of search for short mate (typically #7, sometimes #6 or #8)\n";
  // The thread count asked for, and the workers per level the start
  // position was built for.
  const int threads = problem.m_nThreads, perLevel = problem.m_nRootThreads;
  text += "* Threads = " + std::to_string(threads);
  // Fewer threads asked for than the start position has workers: both numbers are shown, as the
  // larger one is in force.
  if (threads < perLevel) text += " (but forced by engine to " + std::to_string(perLevel) + ")";
  text += "\n";
  const int levels = problem.m_nMultithreadingLevels;
  text += "* Multithreading levels = " + std::to_string(levels) + "\n";
  if (levels >= 2) {
    // The first level contributes perLevel, and each deeper level multiplies by the branching.
    // With 4 threads, 4 workers per level and 3 levels that is 4 * 4 * 4 = 64, or 4 * 2 * 2 = 16
    // with two workers on deeper levels.
    const uint64_t branching = problem.m_bTwoWorkersOnDeeperLevels ? 2 : uint64_t(threads);
    text += "* Effective number of main threads = " + std::to_string(perLevel * Power(branching, levels - 1)) + "\n";
  }
  // A run whose threads help one another starts no scheduler.
  const int scheduler = IsHelpingRun(problem, threads) ? 0 : problem.m_nSchedulerLevels;
  if (scheduler > 0) {
    // The scheduler's moves begin right after the multithreaded ones: 2 levels and 3 scheduler
    // levels give moves from 3 to 5.
    text += "* Scheduler is on: moves from " + std::to_string(levels + 1) + " to " + std::to_string(levels + scheduler) +
            " are 'juggled' by scheduler\n";
    text += problem.m_bCustomScheduler ? "* Custom scheduler is on\n" : "* Custom scheduler is off\n";
  } else {
    text += "* Scheduler is off\n";
  }
  text += "* Initial set of heuristics: " + (problem.m_sInitialHeuristics.empty() ? "none" : problem.m_sInitialHeuristics);
  return text;
}

namespace {

// The white node cuts White's moves only in the pass with special
// heuristics: the verdict asks what it would cut there.
bool IsCutAfterWhiteMove(TChessboard& position) {
  // IsWhiteMoveCut reads the position's own pass, so the pass must be 1 before the call, whatever
  // pass the position was left in.
  const TScopedValue pass(position.m_nPass, uint8_t{1});
  return position.IsWhiteMoveCut();
}

}  // namespace

std::string DoubtfulVerdictText(TChessboard& position) {
  // An odd m_nMoves means that White is to move.
  const bool bWhiteToMove = position.m_nMoves % 2 == 1;
  // Just one of the two tests runs, chosen by the side to move; both work on the caller's position
  // and not on a copy.
  const bool bDoubtful = bWhiteToMove ? position.EvaluateMatePatterns<0>(nullptr) > 0 : IsCutAfterWhiteMove(position);
  return position.GetSpecialHeuristicsText(true) + " " + (bDoubtful ? "Doubtful" : "No");
}

std::string ThreadButtonHelpText() {
  // The wordings go in the order Polish, English, Ukrainian; a changed text has to be changed in
  // all three.
  return SelectLangText(
      "Kliknij przycisk z ikoną wątku u dołu, aby zmniejszyć liczbę wątków silnika, lub u góry, aby ją "
      "zwiększyć.\n\nW oknie opcji można zmienić także liczbę poziomów wielowątkowości (domyślnie równolegle "
      "analizowane są tylko różne możliwości pierwszego ruchu, chyba że procesor ma co najmniej 6 rdzeni - wtedy "
      "domyślnie wybierane są dwa poziomy wielowątkowości)",
      "Click the button with the thread icon at its bottom to decrease number of engine threads or at its top in "
      "order to increase number of engine threads.\n\nOpen Options dialog box to be able to change also number of "
      "levels of multithreading (by default only various possibilities of the first move are analyzed in parallel, "
      "unless your processor has at least 6 cores - in such case two levels of multithreading are selected by "
      "default)",
      "Клацніть кнопку зі значком потоку внизу, щоб зменшити кількість потоків рушія, або вгорі, щоб її "
      "збільшити.\n\nУ вікні параметрів можна змінити також кількість рівнів багатопотоковості (типово паралельно "
      "аналізуються лише різні можливості першого ходу, якщо процесор не має щонайменше 6 ядер - тоді типово "
      "вибираються два рівні багатопотоковості)");
}
