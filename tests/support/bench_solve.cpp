/*
 * Runs problems through the search at three levels: one pass called directly on a root position,
 * the pass driver, and the whole solving driver with its options. Each run builds a fresh
 * TProblem, gives its root 2 * moves - 1 plies and reads the key count and analysed positions
 * afterwards. The global g_bClearRegisterOnStartSolving is shared: SolveForBenchmark and
 * SolveWholeJobForBenchmark set it and leave it set, while the pass driver run keeps whatever it
 * finds. The rest measures CPU time and collects positions along played lines.
 */
#include "support/bench_solve.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "engine/solving/solve_problem.h"
#include "problems/problem.h"
#include "search/threads/pass_driver.h"
#include "support/legal_moves.h"
#include "support/public_problems.h"

uint64_t SolveForBenchmark(const std::string& fen, int moves, size_t& keys) {
  TProblem problem;
  problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  // A mate in 3 takes 2 * 3 - 1 = 5 plies: three White moves and the two Black replies between
  // them.
  TOwnedChessboard root = TOwnedChessboard::FromFEN(fen, uint16_t(2 * moves - 1));
  root->m_pProblem = &problem;
  // Taken back from the root, because reading the FEN may change the plies to suit its side to
  // move.
  problem.m_nPlies = root->m_nMoves;
  root->InitSearchAtStartPosition(root->m_nMoves, false, nullptr);
  TMoveList found;
  // Duplicates are refused so that the list's size is the number of different keys.
  found.m_bRefuseDuplicates = true;
  g_bClearRegisterOnStartSolving = 1;
  root->SolveProblemPosition<0>(root->m_nMoves, &found, {.bClearRegister = true, .nPassKind = 2});
  keys = found.size();
  return problem.m_nAnalysedPositions;
}

size_t SolveByPassDriver(const std::string& fen, int moves, int threads) {
  return RunPassDriverForBenchmark(fen, moves, {.nThreads = threads}).nKeys;
}

TDriverRunResult RunPassDriverForBenchmark(const std::string& fen, int moves, const TDriverRunSetting& setting) {
  TProblem problem;
  problem.m_nPlies = uint16_t(2 * moves - 1);
  // The problem is set up for at least 2 threads even when one is asked; the multithreaded root
  // fetched next is then given the real count.
  problem.SetThreadCount(std::max(setting.nThreads, 2));
  TMultithreadedRootChessboard& root = *problem.GetMultithreadedRoot();
  root.SetThreadCount(setting.nThreads);
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  root.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven);
  root.m_pProblem = &problem;
  root.m_nMoves = root.m_nRootMoves = problem.m_nPlies;
  problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED;
  problem.m_nMultithreadingLevels = uint8_t(setting.nLevels);
  problem.m_nSchedulerLevels = uint8_t(setting.nSchedulerLevels);
  problem.m_bCustomScheduler = 0;
  TMoveList keys;
  keys.m_bRefuseDuplicates = true;
  RunPassDriver<0, 1>(root, problem.m_nPlies, keys, false, nullptr);
  return {keys.size(), problem.m_nAnalysedPositions.load()};
}

std::unique_ptr<TProblem> MakeFenProblem(const std::string& fen, int moves, uint8_t mode) {
  auto problem = std::make_unique<TProblem>();
  problem->m_nId = 1;
  problem->m_nRequestedThreads = 1;
  problem->m_nRequestedSolveMode = mode;
  // Built for its thread count before the position is read: a later rebuild
  // would be the thing under test.
  problem->SetThreadCount(1);
  problem->SetMoves(moves);
  TChessboard& root = *problem->m_pStartChessboard;
  root.m_nMoves = root.m_nRootMoves = problem->m_nPlies;
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  if (!root.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) throw std::invalid_argument(fen);
  // SetFromFEN may have changed m_nMoves to fit the side to move, so the root count is copied
  // again; the register gets the root only after that.
  root.m_nRootMoves = root.m_nMoves;
  problem->m_solvedProblemsRegister.SetRootPosition(root, problem.get());
  return problem;
}

namespace {

// Standard output sent to /dev/null for the scope's life: the console run's
// result lines would break up the benchmark's table.
class TSilencedStdout {
 public:
  TSilencedStdout() : m_nSaved(::dup(STDOUT_FILENO)) {
    // Text still in the buffer belongs to the real output and must leave before the descriptor is
    // switched.
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::close(null);
    }
  }
  ~TSilencedStdout() {
    // Flushed while the descriptor still leads to /dev/null; otherwise buffered result lines would
    // appear after the restore.
    std::fflush(stdout);
    if (m_nSaved < 0) return;
    ::dup2(m_nSaved, STDOUT_FILENO);
    ::close(m_nSaved);
  }
  TSilencedStdout(const TSilencedStdout&) = delete;
  TSilencedStdout& operator=(const TSilencedStdout&) = delete;

 private:
  int m_nSaved;
};

}  // namespace

TDriverRunResult SolveWholeJobForBenchmark(const std::string& fen, int moves, const TJobSetting& setting) {
  g_bClearRegisterOnStartSolving = setting.bClearRegisterOnStart ? 1 : 0;
  const std::unique_ptr<TProblem> problem =
      MakeFenProblem(fen, moves, setting.bEveryKey ? SOLVE_ALL_SOLUTIONS : SOLVE_SINGLE_SOLUTION);
  // Thread and level counts must fit an int8_t, so at most 127.
  problem->m_nThreadsOption = int8_t(setting.nThreads);
  problem->m_nLevelsOption = int8_t(setting.nLevels);
  if (setting.bEveryKey) problem->m_nOptions |= ProblemOption::AllSolutions;
  TSolveRequest request;
  std::vector<TMove> keys;
  {
    // The inner block ends the silence before the result is returned.
    const TSilencedStdout silenced;
    keys = problem->SolveProblem(request);
  }
  return {keys.size(), problem->m_nAnalysedPositions.load()};
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Seconds plus microseconds: 2 s and 500000 us give 2.5.
  const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

namespace {

// Follows a single line from the start, collecting White's nodes until the plies run out, no legal
// move is left or a move is refused. The pointers lead into the start's own ply stack.
void CollectWhiteNodesOfLine(TChessboard& start, TLineNodeOptions options, std::vector<TChessboard*>& nodes) {
  TChessboard* position = &start;
  for (unsigned ply = 0; position->m_nMoves > 0; ++ply) {
    const bool white = position->m_nMoves & 1;
    if (white && (ply > 0 || options.bWithStart) && position->m_nMoves >= options.nMinPliesLeft)
      nodes.push_back(position);
    TMove moves[MAX_SIDE_MOVES];
    const uint8_t count = LegalMoves(*position, white, moves);
    if (!count) return;
    // A fixed rule instead of chance keeps the nodes the same from run to run: at ply 3 with 20
    // moves, 21 % 20 picks move 1. White's first checking move overrides it.
    int choice = int(ply * 7 % count);
    if (white)
      for (int i = 0; i < count; ++i)
        if (position->DoesWhiteMoveGiveCheck(moves[i])) {
          choice = i;
          break;
        }
    // The move is made on a copy in the next ply slot, so the nodes already collected stay
    // unchanged.
    TChessboard& child = position->CopyToNextPly();
    const bool made =
        white ? child.MakeWhiteMove_Ctl(moves[choice]) == MM_MADE : child.MakeBlackMove_Ctl(moves[choice], false);
    if (!made) return;
    position = &child;
  }
}

}  // namespace

std::vector<TChessboard*> WhiteNodesOfPublicLines(std::vector<TOwnedChessboard>& starts, TLineNodeOptions options) {
  // Clearing destroys the former starts, so node pointers from an earlier call with this vector
  // must not be used any more.
  starts.clear();
  for (const TPublicProblem& entry : LoadPublicProblems())
    starts.push_back(TOwnedChessboard::FromFEN(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1)));
  std::vector<TChessboard*> nodes;
  // All starts are in place before the first pointer is taken, so growth of the vector cannot
  // disturb the nodes.
  for (TOwnedChessboard& start : starts) CollectWhiteNodesOfLine(*start, options, nodes);
  return nodes;
}
