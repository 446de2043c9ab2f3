#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "search/current_line.h"
#include "search/reference_solver_support.h"
#include "search/root/solve_position.h"
#include "search/solve_support.h"
#include "search/threads/worker_ids.h"
#include "support/positions.h"
#include "support/public_problems.h"
#include "support/scoped_setting.h"

namespace {

// The public problems of at most three moves, by both routes: the final
// pass alone on an emptied register, and the quick pass, the pass of the
// special heuristics and the final pass; the reference agrees.
TEST(SolveProblemPosition, FindsExactlyTheKeysOfShortPublicProblemsByBothRoutes) {
  for (const TPublicProblem& entry : LoadPublicProblems(3)) {
    const uint16_t plies = uint16_t(2 * entry.m_nMoves - 1);
    TSearchProblem finalPass(entry.m_sFEN, plies), allPasses(entry.m_sFEN, plies);
    EXPECT_EQ(SolveKeys(finalPass, true), AsSet(entry.m_Keys)) << entry.m_sId;
    EXPECT_EQ(SolveKeys(allPasses, false), AsSet(entry.m_Keys)) << entry.m_sId;
    TSearchProblem reference(entry.m_sFEN, plies);
    EXPECT_EQ(AsSet(ReferenceKeys(reference.Root())), AsSet(entry.m_Keys)) << entry.m_sId;
  }
}

// The driver with the search log finds the same keys as the one without.
TEST(SolveProblemPosition, WithTheSearchLogFindsTheSameKeys) {
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvanel-solve-log-test";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  for (const TPublicProblem& entry : LoadPublicProblems(2)) {
    TSearchProblem search(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
    EXPECT_EQ(SolveKeys(search, true, true), AsSet(entry.m_Keys)) << entry.m_sId;
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

TEST(SolveProblemPosition, AgreesWithTheReferenceOnRandomMatesInTwo) {
  int compared = 0, withKeys = 0;
  for (uint32_t seed = 1000; compared < 120; ++seed) {
    const std::string fen = RandomMiniatureFEN(seed);
    auto reference = TryMakeSearchProblem(fen, 3);
    if (!reference) continue;
    ++compared;
    const std::set<std::string> keys = AsSet(ReferenceKeys(reference->Root()));
    withKeys += !keys.empty();
    auto finalPass = TryMakeSearchProblem(fen, 3), allPasses = TryMakeSearchProblem(fen, 3);
    EXPECT_EQ(SolveKeys(*finalPass, true), keys) << fen;
    EXPECT_EQ(SolveKeys(*allPasses, false), keys) << fen;
  }
  EXPECT_GT(withKeys, 4);
}

TEST(SolveProblemPosition, LeavesTheThreadCountersAndTheRootAsItFoundThem) {
  TSearchProblem problem("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 3);
  const int64_t running = g_nMainThreadsRunning, runningExclLevels = g_nMainThreadsRunningExclMTLThreads;
  problem.Root().m_pSearchData->m_nRelaxationStep = 3;
  EXPECT_EQ(SolveKeys(problem, false), (std::set<std::string>{"f8g7"}));
  EXPECT_EQ(g_nMainThreadsRunning, running);
  EXPECT_EQ(g_nMainThreadsRunningExclMTLThreads, runningExclLevels);
  EXPECT_EQ(problem.Root().m_pSearchData->m_nRelaxationStep, 3);
  EXPECT_EQ(problem.Root().m_nPass, 2);
  EXPECT_EQ(problem.Root().m_nMoves, 3);
}

// A three-mover with eight keys.
constexpr const char* EIGHT_KEYS = "k7/1pRN1p2/p3r2p/Q2N2p1/3PPP2/8/5P1P/R5K1 w - - 0 1";

int8_t Solve(TSearchProblem& search, TMoveList& keys, const TChessboard::TSolvePositionOptions& options = {}) {
  keys.m_bRefuseDuplicates = true;
  TChessboard& root = search.Root();
  return root.SolveProblemPosition<0>(root.m_nRootMoves, &keys, options);
}

std::set<std::string> KeyTexts(const TMoveList& keys) {
  std::set<std::string> texts;
  for (const TMove& key : keys) texts.insert(MoveText(key));
  return texts;
}

// The pass kind of the root each time the driver shows a first move done.
std::vector<uint8_t> g_RootPasses;
void NoteRootPass(TChessboard* position, const char*, const TChessboard*) {
  if (position) g_RootPasses.push_back(position->m_nPass);
}

// The pass a run starts with. A run for every key starts with the final
// pass, so no first move is judged twice; so does a run for the first key of
// a problem shorter than FirstKeyEarlyPassesFromMoves, and it ends at its
// first key. The early passes (EarlyPassesForEveryKey, a long enough problem)
// start with the quick pass only on a register that holds an earlier run's
// results (or by KnownResultsOnEmptyRegister), else with the pass of the
// special heuristics; a search for the final pass without a quick pass (as
// the keys' lengths are measured) starts with it on any register. The keys
// are the same every way.
TEST(SolveProblemPosition, ThePassOrderFollowsTheModeTheLengthAndTheRegister) {
  enum class TRegister : uint8_t { Fresh, FreshWithOldRule, OfAnEarlierRun };
  struct TCase {
    uint8_t nMode;
    uint8_t bEarlyPassesForEveryKey;
    uint8_t nFirstKeyEarlyPassesFrom;  // moves
    TRegister nRegister;
    uint8_t nFirstPass;
    bool bFinalPassWithoutQuickPass = false;
  };
  constexpr uint8_t ALL = SOLVE_ALL_SOLUTIONS, FIRST = SOLVE_SINGLE_SOLUTION;
  constexpr TRegister FRESH = TRegister::Fresh, OLD_RULE = TRegister::FreshWithOldRule,
                      EARLIER = TRegister::OfAnEarlierRun;
  std::set<std::string> everyKey;
  for (const TCase& test : {TCase{ALL, 0, 7, FRESH, 2}, TCase{ALL, 0, 7, EARLIER, 2}, TCase{ALL, 1, 7, FRESH, 1},
                            TCase{ALL, 1, 7, OLD_RULE, 0}, TCase{ALL, 1, 7, EARLIER, 0}, TCase{ALL, 1, 7, EARLIER, 2, true},
                            TCase{FIRST, 0, 7, FRESH, 2},
                            TCase{FIRST, 0, 4, FRESH, 2}, TCase{FIRST, 0, 3, FRESH, 1},
                            TCase{FIRST, 0, 3, EARLIER, 0}, TCase{FIRST, 0, 1, FRESH, 1}}) {
    const TScopedSetting early(g_bEarlyPassesForEveryKey, test.bEarlyPassesForEveryKey);
    const TScopedSetting firstKey(g_nFirstKeyEarlyPassesFromMoves, test.nFirstKeyEarlyPassesFrom);
    const TScopedSetting known(g_bKnownResultsOnEmptyRegister, test.nRegister == OLD_RULE ? 1 : 0);
    TSearchProblem search(EIGHT_KEYS, 5);
    // Special heuristics of their own, so that their pass is not the final one.
    TChessboard& root = search.Root();
    root.m_SpecialHeuristics = SH_ONECOLORPLAYPOSSIBLE | SH_KEEPKINGNEARCORNER;
    root.m_HeurParams = root.ComputeHeurParams();
    TMoveList keys;
    if (test.nRegister == EARLIER) {
      search.Problem().m_nSolveMode = ALL;
      Solve(search, keys);
      ASSERT_GT(search.Problem().m_tempRegister.GetCount(), 0u);
      keys.clear();
    }
    search.Problem().m_nSolveMode = test.nMode;
    g_RootPasses.clear();
    const TCurrentLineHook saved = CurrentLineHook.exchange(&NoteRootPass);
    TChessboard::TSolvePositionOptions options;
    if (test.bFinalPassWithoutQuickPass) options = {.nPassKind = EXACT_PASS, .bNoKnownResultsPass = true};
    const int8_t result = Solve(search, keys, options);
    CurrentLineHook = saved;
    const std::string label = std::to_string(test.nMode) + "/" + std::to_string(test.bEarlyPassesForEveryKey) + "/" +
                              std::to_string(test.nFirstKeyEarlyPassesFrom) + "/" +
                              std::to_string(int(test.nRegister)) + (test.bFinalPassWithoutQuickPass ? "/final pass" : "");
    // A key that ends the run is its last move and shows no line.
    EXPECT_EQ(g_RootPasses.empty() ? root.m_nPass : g_RootPasses.front(), test.nFirstPass) << label;
    if (test.nFirstPass == 2) {
      EXPECT_TRUE(std::ranges::all_of(g_RootPasses, [](uint8_t pass) { return pass == 2; })) << label;
    }
    if (test.nMode == FIRST) {
      EXPECT_EQ(result, DRIVER_KEY_FOUND) << label;
      ASSERT_EQ(keys.size(), 1u) << label;
      if (!everyKey.empty()) {
        EXPECT_TRUE(everyKey.contains(MoveText(keys[0]))) << label;
      }
      continue;
    }
    EXPECT_EQ(result, DRIVER_DONE) << label;
    if (test.nFirstPass == 2) {
      EXPECT_EQ(search.Problem().m_nProgressTotal, 1u) << "the final pass is the whole progress";
    }
    if (everyKey.empty()) everyKey = KeyTexts(keys);
    EXPECT_EQ(KeyTexts(keys), everyKey) << label;
  }
  EXPECT_EQ(everyKey.size(), 8u);
}

// The temporary register serves a mate in three: a second run on the kept
// register finds what the first stored and searches less. The setting
// TempRegisterAboveNinePliesOnly keeps it out of searches that short.
TEST(SolveProblemPosition, AShortSearchStoresAndFindsItsResultsInTheTempRegister) {
  for (const uint8_t bLongOnly : {uint8_t(0), uint8_t(1)}) {
    const TScopedSetting gate(g_bTempRegisterAboveNinePliesOnly, bLongOnly);
    TSearchProblem search(EIGHT_KEYS, 5);
    TProblem& problem = search.Problem();
    const uint64_t start = problem.m_nAnalysedPositions;
    const std::set<std::string> first = SolveKeys(search, false);
    const uint64_t firstRun = problem.m_nAnalysedPositions - start;
    const uint32_t stored = problem.m_tempRegister.GetCount();
    const std::set<std::string> second = SolveKeys(search, false);
    const uint64_t secondRun = problem.m_nAnalysedPositions - start - firstRun;
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(second, first) << int(bLongOnly);
    if (bLongOnly) {
      EXPECT_EQ(stored, 0u);
      EXPECT_EQ(secondRun, firstRun);
    } else {
      EXPECT_GT(stored, 0u);
      EXPECT_LT(secondRun, firstRun);
    }
  }
}

// The aux mate search shows the progress of the depth it searches, short
// depths without a root preparation included: done and shown share start
// again, and the whole is the passes of that depth.
TEST(SolveProblemPosition, TheAuxMateSearchShowsTheProgressOfTheDepthSearched) {
  for (const uint16_t plies : {uint16_t(1), uint16_t(3), uint16_t(5)}) {
    TSearchProblem search(EIGHT_KEYS, plies);
    TProblem& problem = search.Problem();
    problem.m_bAuxMateSearch = 1;
    problem.m_nProgressFactor = 40;
    problem.m_nProgressTotal = 99;
    problem.m_nProgressDone = 500;
    problem.m_fProgressPercent = 12.5f;
    TMoveList keys;
    Solve(search, keys, {.nPassKind = 2});
    const auto [steps, newSettings] = search.Root().CountPossibleRelaxationSteps(false);
    EXPECT_EQ(problem.m_nProgressTotal, uint64_t(steps - newSettings + 1 + (search.Root().m_SpecialHeuristics != 0)))
        << plies;
    EXPECT_LT(problem.m_nProgressDone.load(), 500u) << plies << ": counted from 0 at this depth";
    const float share = 100.0f * float(problem.m_nProgressDone.load()) / (40.0f * float(problem.m_nProgressTotal));
    EXPECT_LE(problem.m_fProgressPercent.load(), share + 0.01f) << plies << ": the share of this depth alone";
  }
}

TEST(SolveProblemPosition, StopsWhereTheModeAndTheStopOptionsSay) {
  TSearchProblem firstKey(EIGHT_KEYS, 5);
  firstKey.Problem().m_nSolveMode = SOLVE_SINGLE_SOLUTION;
  TMoveList keys;
  EXPECT_EQ(Solve(firstKey, keys), DRIVER_KEY_FOUND);
  EXPECT_EQ(keys.size(), 1u);

  TSearchProblem threeKeys(EIGHT_KEYS, 5);
  threeKeys.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  threeKeys.Problem().m_nOptions = ProblemOption::StopOn3Sol;
  std::vector<TMove> reported;
  threeKeys.Problem().m_pfnProgress = [&](const TMove& move, const std::string&, int32_t, const std::string*) {
    reported.push_back(move);
  };
  keys.clear();
  EXPECT_EQ(Solve(threeKeys, keys), DRIVER_KEY_FOUND);
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_EQ(reported.size(), 3u);

  TSearchProblem prepareOnly(EIGHT_KEYS, 5);
  keys.clear();
  EXPECT_EQ(Solve(prepareOnly, keys, {.bPrepareOnly = true}), DRIVER_PREPARED_ONLY);
  EXPECT_TRUE(keys.empty());
}

TEST(SolveProblemPosition, QuickRefusalOfALongMainRunWithManyKeysKnown) {
  TSearchProblem problem(EIGHT_KEYS, 13);
  problem.Root().m_wFlags |= F_DEEP_POSITION;
  TMoveList keys;
  for (const char* key : {"a5a6", "a5b4", "a5b5", "a5c5"}) keys.Add(MakeMove(key));
  EXPECT_EQ(Solve(problem, keys, {.bMainRun = true}), DRIVER_QUICK_REFUSAL);
}

TEST(SolveProblemPosition, AStopEndsThePassesAndAPauseWaits) {
  TSearchProblem stopped(EIGHT_KEYS, 5);
  stopped.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  stopped.Problem().StopAllSolving();
  TMoveList keys;
  EXPECT_EQ(Solve(stopped, keys), DRIVER_DONE);  // the driver starts the run, so only a later stop counts
  EXPECT_EQ(keys.size(), 8u);

  TSearchProblem paused(EIGHT_KEYS, 5);
  paused.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  std::atomic<bool> bReleased{false};
  std::thread releaser;
  paused.Problem().m_pfnProgress = [&](const TMove&, const std::string&, int32_t, const std::string*) {
    if (releaser.joinable()) return;
    // The first key pauses the run; another thread resumes it.
    paused.Problem().SetSolvingState(SOLVING_PAUSE, SOLVING_OWNER_ALL);
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      bReleased = true;
      paused.Problem().SetSolvingState(SOLVING_RUN, SOLVING_OWNER_ALL);
    });
  };
  keys.clear();
  EXPECT_EQ(Solve(paused, keys), DRIVER_DONE);
  releaser.join();
  EXPECT_TRUE(bReleased);
  EXPECT_EQ(keys.size(), 8u);
}

TEST(SolveProblemPosition, ARedirectReordersTheFirstMoves) {
  TSearchProblem problem(EIGHT_KEYS, 5);
  TProblem& owner = problem.Problem();
  TChessboard& root = problem.Root();
  TChessboard::TRootMoves moves;
  const char* texts[] = {"a5a6", "a5b4", "a5b5", "a5c5"};
  for (int i = 0; i < 4; ++i) {
    moves.m_aMoves[i] = MakeMove(texts[i]);
    moves.m_aResults[i] = int8_t(-1 - i);
  }
  moves.m_nCount = 4;
  auto redirect = [&](uint8_t kind, int8_t step, const char* target) {
    owner.m_nRedirectParam = kind;
    owner.m_nRedirectAction = step;
    owner.m_RedirectMove = MakeMove(target);
    owner.SetSolvingState(SOLVING_REDIRECT, SOLVING_OWNER_ALL);
  };

  redirect(2, 1, "a1a1");  // the interrupted move goes last, the loop goes on at its place
  int index = 2;
  EXPECT_EQ(root.ControlRootMoveLoop(moves, index), TChessboard::TRootControl::Search);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(MoveText(moves.m_aMoves[1]), "a5b5");
  EXPECT_EQ(MoveText(moves.m_aMoves[3]), "a5b4");
  EXPECT_EQ(moves.m_aResults[3], -2);  // the result byte moves with its move
  EXPECT_EQ(owner.GetSolvingState().m_nState, SOLVING_RUN);

  redirect(1, 0, "a5b4");  // swap with the next, then go to the named move
  index = 1;
  root.ControlRootMoveLoop(moves, index);
  EXPECT_EQ(MoveText(moves.m_aMoves[0]), "a5b5");
  EXPECT_EQ(MoveText(moves.m_aMoves[1]), "a5a6");
  EXPECT_EQ(index, 3);

  redirect(0, 5, "a1a1");  // no reordering; skip ahead, at most to the last move
  index = 1;
  root.ControlRootMoveLoop(moves, index);
  EXPECT_EQ(index, 3);
}

}  // namespace
