#include "engine/solving/key_lengths.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "engine/run_state.h"
#include "engine/solving/solve_report.h"
#include "platform/clock.h"
#include "platform/scoped_value.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/threads/pass_driver.h"

namespace {

// What the passes change of the problem while they decide the lengths: the
// run state, the mode, the run's keys, the progress, the pass marks and the
// heuristics snapshot of the keys come back as the run left them.
// Meanwhile every pass decides each key it holds (the mode asks for every
// solution), the run's keys stand as reported (none is announced again, and
// none meets a stop option), and the run's record of its keys is put aside:
// a search of a key that finds the key in it ends at once, as a thread does
// whose first move another proved.
class TProblemRunKeeper {
 public:
  TProblemRunKeeper(TProblem& problem, const std::vector<TMove>& keys)
      : m_Problem(problem),
        m_State(problem.GetSolvingState()),
        m_nSolveMode(problem.m_nSolveMode),
        m_nLevels(problem.m_nMultithreadingLevels),
        m_Keys(problem.m_vKeyMovesFound),
        m_nProgressDone(problem.m_nProgressDone.load()),
        m_nProgressTotal(problem.m_nProgressTotal),
        m_nProgressFactor(problem.m_nProgressFactor),
        m_fProgressPercent(problem.m_fProgressPercent.load()),
        m_bExactPassReached(problem.m_bExactPassReached.load()),
        m_bLastRootMoveTaken(problem.m_bExactPassLastRootMoveTaken.load()),
        m_nFinishedPassWorkers(problem.m_nFinishedPassWorkers.load()),
        m_Snapshot(problem.m_heuristicsSnapshot),
        m_Progress(std::move(problem.m_pfnProgress)),
        m_pFoundKeyMoves(problem.m_pFoundKeyMoves) {
    problem.m_pfnProgress = nullptr;
    problem.m_pFoundKeyMoves = nullptr;
    problem.m_vKeyMovesFound.clear();
    for (const TMove& key : keys) problem.m_vKeyMovesFound.Add(key);
    problem.m_nSolveMode = uint8_t((m_nSolveMode & ~SOLVE_SINGLE_SOLUTION) | SOLVE_ALL_SOLUTIONS);
  }
  ~TProblemRunKeeper() {
    TProblem& problem = m_Problem;
    problem.m_pFoundKeyMoves = m_pFoundKeyMoves;
    problem.m_pfnProgress = std::move(m_Progress);
    problem.m_heuristicsSnapshot = m_Snapshot;
    problem.m_nFinishedPassWorkers = m_nFinishedPassWorkers;
    problem.m_bExactPassLastRootMoveTaken = m_bLastRootMoveTaken;
    problem.m_bExactPassReached = m_bExactPassReached;
    problem.m_fProgressPercent = m_fProgressPercent;
    problem.m_nProgressFactor = m_nProgressFactor;
    problem.m_nProgressTotal = m_nProgressTotal;
    problem.m_nProgressDone = m_nProgressDone;
    problem.m_vKeyMovesFound = m_Keys;
    problem.m_nMultithreadingLevels = m_nLevels;
    problem.m_nSolveMode = m_nSolveMode;
    // A stop given meanwhile stays: the run state goes back only when none was.
    std::lock_guard<TSpinFlag> lock(problem.m_spinSolvingState);
    if (!problem.m_bStopRequested.load()) problem.StoreSolvingStateLocked(m_State.m_nState, m_State.m_shOwner);
  }
  TProblemRunKeeper(const TProblemRunKeeper&) = delete;
  TProblemRunKeeper& operator=(const TProblemRunKeeper&) = delete;

 private:
  TProblem& m_Problem;
  const TSolvingState m_State;
  const uint8_t m_nSolveMode;
  const uint8_t m_nLevels;
  const TMoveList m_Keys;
  const uint64_t m_nProgressDone;
  const uint64_t m_nProgressTotal;
  const uint8_t m_nProgressFactor;
  const float m_fProgressPercent;
  const uint8_t m_bExactPassReached;
  const uint8_t m_bLastRootMoveTaken;
  const uint8_t m_nFinishedPassWorkers;
  const TProblemHeuristicsSnapshot m_Snapshot;
  TProgressCallback m_Progress;
  TFoundKeyMoves* const m_pFoundKeyMoves;
};

// The exact passes over the keys, each in the run's threads. They start on a
// copy of the run's start position with a clone of its search data: the
// start and its ply stack stay as the run left them (the window shows the
// position after the first key).
class TLengthPasses {
 public:
  TLengthPasses(const TChessboard& start, const TKeyLengthsRun& run)
      : m_Root(start, ThreadsOf(*start.m_pProblem), int(GetProcessorCount(/*logical=*/false, /*useCache=*/true))),
        m_Problem(*start.m_pProblem), m_Run(run) {}

  // Per key, whether it mates within the moves; nothing when a stop or the
  // time limit leaves that open.
  std::optional<std::vector<bool>> MatingKeys(const std::vector<TMove>& keys, uint16_t moves) {
    if (!ResumeForPass()) return std::nullopt;
    StartRootOfPass(uint16_t(2 * moves - 1));
    // The pass threads read the list while they run.
    std::vector<TMove> list(keys);
    TMoveList found;
    const TPassThreadSettings settings{.m_nThreads = m_Root.m_nThreads,
                                       .m_pClock = m_Run.m_pClock,
                                       .m_nStartMs = m_Run.m_nLimitStartMs,
                                       .m_pfnSearch = nullptr,
                                       .m_bOwnSearchLogs = g_bLogMoves.load() != 0,
                                       .m_bProgressEverySecond = m_Run.m_bProgressEverySecond};
    RunPassThreads(m_Root, list.data(), uint8_t(list.size()), found, m_Run.m_pbTimedOut, settings);
    if (m_Problem.m_bStopRequested.load()) return std::nullopt;
    std::vector<bool> mates;
    for (const TMove& key : keys) {
      const std::optional<int8_t> state = DecisionOf(key);
      if (!state) return std::nullopt;
      mates.push_back(IsMate(*state));
    }
    return mates;
  }

 private:
  static int ThreadsOf(const TProblem& problem) { return std::clamp<int>(problem.m_nThreads, 1, MAX_PASS_THREADS); }

  // A pass starts while the run goes on: no stop given, the time limit not
  // passed. The threads of the pass before ended the run state as a run's
  // threads do; it goes back to running (a pause meanwhile stays).
  bool ResumeForPass() {
    const bool bPaused = m_Problem.GetSolvingState() == TSolvingState{SOLVING_PAUSE, SOLVING_OWNER_ALL};
    if (!bPaused && IsSolvingTimeLimitPassed(m_Run.m_pClock->NowMs() - m_Run.m_nLimitStartMs)) {
      if (m_Run.m_pbTimedOut) *m_Run.m_pbTimedOut = 1;
      m_Problem.m_bStopRequested = 1;
      m_Problem.StopAllSolving();
      return false;
    }
    std::lock_guard<TSpinFlag> lock(m_Problem.m_spinSolvingState);
    if (m_Problem.m_bStopRequested.load()) return false;
    if (m_Problem.GetSolvingState() == TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL})
      m_Problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
    return true;
  }

  // The copy becomes the root of a mate in plies / 2 + 1 moves, searched by
  // the final pass alone, as a run for every key searches it.
  void StartRootOfPass(uint16_t plies) {
    m_Root.m_nMoves = m_Root.m_nRootMoves = plies;
    m_Root.m_wFlags2 |= F2_PASS_ROOT_MARK;
    TSearchData& data = *m_Root.m_pSearchData;
    data.ResetSearchState(true);
    data.m_pRootChessboard = &m_Root;
    m_Root.EnterFinalPassAtOnce();
    m_Problem.m_bExactPassLastRootMoveTaken = 0;
    // One thread searches alone, as the one-thread driver does.
    if (m_Root.m_nThreads == 1) m_Problem.m_nMultithreadingLevels = 1;
  }

  // The pass's decision of the key; nothing when it left the key open.
  std::optional<int8_t> DecisionOf(const TMove& key) {
    std::lock_guard lock(m_Root.m_csRoot);
    for (size_t i = 0; i < m_Root.m_RootMoves.size(); ++i)
      if (m_Root.m_RootMoves[i].IsSameMove(key))
        return IsDecided(m_Root.m_vecMoveState[i]) ? std::optional<int8_t>(m_Root.m_vecMoveState[i]) : std::nullopt;
    return std::nullopt;
  }

  TMultithreadedRootChessboard m_Root;
  TProblem& m_Problem;
  const TKeyLengthsRun& m_Run;
};

// Of the keys at the indices, those that mate within the moves and those
// that do not; nothing when that stays open.
struct TMateSplit {
  std::vector<size_t> m_vMating;
  std::vector<size_t> m_vNotMating;
};

std::optional<TMateSplit> SplitByMate(TLengthPasses& passes, const std::vector<TMove>& keys,
                                      const std::vector<size_t>& indices, uint16_t moves) {
  std::vector<TMove> searched;
  for (const size_t i : indices) searched.push_back(keys[i]);
  const std::optional<std::vector<bool>> mates = passes.MatingKeys(searched, moves);
  if (!mates) return std::nullopt;
  TMateSplit split;
  for (size_t j = 0; j < indices.size(); ++j) ((*mates)[j] ? split.m_vMating : split.m_vNotMating).push_back(indices[j]);
  return split;
}

// The fewest moves in which each key mates, up to the stipulated ones;
// nothing when that stays open. A mate at once is seen on the board. A key
// that mates within some moves mates within more, and most keys need every
// move: one pass a move short settles those, and only the keys that mate
// sooner are searched again, from two moves up, each pass over the keys
// still open.
std::optional<std::vector<uint16_t>> KeyLengths(TLengthPasses& passes, const TChessboard& root,
                                                const std::vector<TMove>& keys, uint16_t stipulated) {
  std::vector<uint16_t> lengths(keys.size(), stipulated);
  std::vector<size_t> open;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (GetMateQualityAfterMove(root, keys[i]) != 0)
      lengths[i] = 1;
    else
      open.push_back(i);
  }
  if (stipulated <= 2 || open.empty()) return lengths;
  const uint16_t oneShort = uint16_t(stipulated - 1);
  const std::optional<TMateSplit> sooner = SplitByMate(passes, keys, open, oneShort);
  if (!sooner) return std::nullopt;
  open = sooner->m_vMating;
  for (const size_t i : open) lengths[i] = oneShort;
  for (uint16_t moves = 2; moves < oneShort && !open.empty(); ++moves) {
    const std::optional<TMateSplit> split = SplitByMate(passes, keys, open, moves);
    if (!split) return std::nullopt;
    for (const size_t i : split->m_vMating) lengths[i] = moves;
    open = split->m_vNotMating;
  }
  return lengths;
}

}  // namespace

TKeyLengths FindShortKeyLengths(const TChessboard& root, const std::vector<TMove>& keys, const TKeyLengthsRun& run) {
  // Keys are White's first moves: an odd number of plies at the root.
  if (keys.empty() || root.m_nRootMoves % 2 == 0 || root.m_nRootMoves < 3 || !root.m_pProblem) return {};
  // A run the user asked to leave out the final pass proves no length.
  if (!root.m_pSearchData || !root.m_pSearchData->m_bRunFinalPass) return {TKeyLengthsState::LeftOpen, {}};
  const uint16_t stipulated = uint16_t(root.m_nRootMoves / 2 + 1);
  TProblem& problem = *root.m_pProblem;
  // The problem works until the lengths are known: a stop waits for it.
  const TScopedValue working(problem.m_bIdle, uint8_t{0});
  const TProblemRunKeeper keeper(problem, keys);
  TLengthPasses passes(root, run);
  std::optional<std::vector<uint16_t>> lengths = KeyLengths(passes, root, keys, stipulated);
  if (!lengths) return {TKeyLengthsState::LeftOpen, {}};
  for (uint16_t& length : *lengths)
    if (length == stipulated) length = 0;
  return {TKeyLengthsState::Found, std::move(*lengths)};
}
