#include "engine/solving/key_lengths.h"

#include <mutex>
#include <optional>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "engine/solving/solve_report.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"

namespace {

// What the driver changes of the problem while it decides a length: the
// run state, the mode, the run's keys, the progress and the pass marks come
// back as the run left them; meanwhile no key is announced, and the run's
// record of its keys is put aside: a search of a key that finds the key in
// it ends at once, as a thread does whose first move another proved.
class TProblemRunKeeper {
 public:
  explicit TProblemRunKeeper(TProblem& problem)
      : m_Problem(problem),
        m_State(problem.GetSolvingState()),
        m_nSolveMode(problem.m_nSolveMode),
        m_Keys(problem.m_vKeyMovesFound),
        m_nProgressDone(problem.m_nProgressDone.load()),
        m_nProgressTotal(problem.m_nProgressTotal),
        m_nProgressFactor(problem.m_nProgressFactor),
        m_fProgressPercent(problem.m_fProgressPercent.load()),
        m_bExactPassReached(problem.m_bExactPassReached.load()),
        m_nFinishedPassWorkers(problem.m_nFinishedPassWorkers.load()),
        m_Progress(std::move(problem.m_pfnProgress)),
        m_pFoundKeyMoves(problem.m_pFoundKeyMoves) {
    problem.m_pfnProgress = nullptr;
    problem.m_pFoundKeyMoves = nullptr;
    // One key decides a length: the driver ends with it.
    problem.m_nSolveMode = uint8_t((m_nSolveMode & ~SOLVE_ALL_SOLUTIONS) | SOLVE_SINGLE_SOLUTION);
  }
  ~TProblemRunKeeper() {
    TProblem& problem = m_Problem;
    problem.m_pFoundKeyMoves = m_pFoundKeyMoves;
    problem.m_pfnProgress = std::move(m_Progress);
    problem.m_nFinishedPassWorkers = m_nFinishedPassWorkers;
    problem.m_bExactPassReached = m_bExactPassReached;
    problem.m_fProgressPercent = m_fProgressPercent;
    problem.m_nProgressFactor = m_nProgressFactor;
    problem.m_nProgressTotal = m_nProgressTotal;
    problem.m_nProgressDone = m_nProgressDone;
    problem.m_vKeyMovesFound = m_Keys;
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
  const TMoveList m_Keys;
  const uint64_t m_nProgressDone;
  const uint64_t m_nProgressTotal;
  const uint8_t m_nProgressFactor;
  const float m_fProgressPercent;
  const uint8_t m_bExactPassReached;
  const uint8_t m_nFinishedPassWorkers;
  TProgressCallback m_Progress;
  TFoundKeyMoves* const m_pFoundKeyMoves;
};

// Whether the key mates within the moves, decided on the copy of the root by
// the final pass (the reset search state runs it);
// nothing when a stop leaves the decision open.
std::optional<bool> MatesWithin(TChessboard& root, const TMove& key, uint16_t moves) {
  TProblem& problem = *root.m_pProblem;
  if (problem.m_bStopRequested.load()) return std::nullopt;
  const uint16_t plies = uint16_t(2 * moves - 1);
  root.m_nMoves = plies;
  root.m_SpecialHeuristics = 0;
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_pSearchData->ResetSearchState(true);
  TMoveList found;
  found.m_bRefuseDuplicates = true;
  TChessboard::TSolvePositionOptions options;
  options.nPassKind = EXACT_PASS;
  // The register holds what the run proved, from which the final pass
  // mostly answers at once (0.1 ms a key on the public set); a quick pass
  // first, with its shallow mate tests of every reply, took 10-80 ms.
  options.bNoKnownResultsPass = true;
  options.pOnlyFirstMove = &key;
  root.SolveProblemPosition<0>(plies, &found, options);
  if (problem.m_bStopRequested.load()) return std::nullopt;
  return !found.empty();
}

// The fewest moves in which the key mates, up to the root's; nothing when
// that stays open. A key that mates within some moves mates within more, and
// most keys need every move: one search a move short settles those, and only
// a key that mates sooner is searched again from two moves up.
std::optional<uint16_t> KeyLength(TChessboard& root, const TMove& key, uint16_t stipulated) {
  if (GetMateQualityAfterMove(root, key) != 0) return 1;
  if (stipulated <= 2) return stipulated;
  const uint16_t oneShort = uint16_t(stipulated - 1);
  const std::optional<bool> matesOneShort = MatesWithin(root, key, oneShort);
  if (!matesOneShort) return std::nullopt;
  if (!*matesOneShort) return stipulated;
  for (uint16_t moves = 2; moves < oneShort; ++moves) {
    const std::optional<bool> mates = MatesWithin(root, key, moves);
    if (!mates) return std::nullopt;
    if (*mates) return moves;
  }
  return oneShort;
}

}  // namespace

std::vector<uint16_t> FindShortKeyLengths(const TChessboard& root, const std::vector<TMove>& keys) {
  // Keys are White's first moves: an odd number of plies at the root.
  if (keys.empty() || root.m_nRootMoves % 2 == 0 || root.m_nRootMoves < 3 || !root.m_pProblem) return {};
  // A run the user asked to leave out the final pass proves no length.
  if (!root.m_pSearchData || !root.m_pSearchData->m_bRunFinalPass) return {};
  const uint16_t stipulated = uint16_t(root.m_nRootMoves / 2 + 1);
  TProblem& problem = *root.m_pProblem;
  // The problem works until the lengths are known: a stop waits for it.
  const TScopedValue working(problem.m_bIdle, uint8_t{0});
  const TProblemRunKeeper keeper(problem);
  // A copy with search data of its own: the root and its ply stack stay as
  // the run left them (the window shows the position after the first key).
  TOwnedChessboard copy(root, *root.m_pSearchData);
  std::vector<uint16_t> lengths;
  for (const TMove& key : keys) {
    const std::optional<uint16_t> length = KeyLength(*copy, key, stipulated);
    if (!length) return {};
    lengths.push_back(*length < stipulated ? *length : 0);
  }
  return lengths;
}
