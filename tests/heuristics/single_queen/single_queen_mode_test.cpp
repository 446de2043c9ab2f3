// The single-queen mate mode at the root: its keys are real mates, it keeps
// the runs exact, and its entries leave alone what they must not search.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/solve_support.h"
#include "search/threads/pass_problem_support.h"
#include "support/positions.h"

namespace {

constexpr int8_t TARGET_MODE = 0;  // the position's own target squares
constexpr int8_t CORNER_MODE = 1;  // the search chooses them itself

// Qb8 mates along the back rank, and only Qb8 mates in three.
constexpr const char* BACK_RANK = "7k/5ppp/8/8/8/8/8/1Q4K1 w - -";
// The king h8 shut in by its frozen pawn h7; many queen moves mate.
constexpr const char* FROZEN_PAWN = "7k/7p/5K1P/8/8/8/8/1Q6 w - -";
// Ra8 mates at once, the queen only in two moves.
constexpr const char* ROOK_MATES = "6k1/8/6K1/8/8/8/1P6/RQ6 w - -";

// The mode as the selection leaves it.
void EnterSingleQueenMode(TChessboard& root, int8_t chooseTargets) {
  TSearchData& data = *root.m_pSearchData;
  const uint32_t packed = chooseTargets == TARGET_MODE ? root.PackSquaresWithUnattackedNeighbourhood() : 255;
  for (int i = 0; i < 4; ++i) data.m_aSingleQueenMateSquares[i] = TSquare((packed >> (8 * i)) & 0xFF);
  data.m_nSingleQueenTargetIndex = 0;
  data.m_chSingleQueenChooseTargets = chooseTargets;
  root.m_SpecialHeuristics |= SH_SINGLEQUEENMATE;
  root.m_HeurParams = root.ComputeHeurParams();
}

std::set<std::string> Texts(const std::vector<TMove>& moves) {
  std::set<std::string> texts;
  for (const TMove& move : moves) texts.insert(MoveText(move));
  return texts;
}

std::set<std::string> ExactKeys(const char* fen, uint16_t plies) {
  TSearchProblem exact(fen, plies);
  return SolveKeys(exact, true);
}

struct TModeRun {
  bool bSettled;
  std::set<std::string> keys;
  TSpecialHeuristics word;
};

TModeRun SettleByMode(const char* fen, uint16_t plies, int8_t chooseTargets) {
  TSearchProblem problem(fen, plies);
  problem.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  TChessboard& root = problem.Root();
  EnterSingleQueenMode(root, chooseTargets);
  root.m_SpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
  // A first move left over from another root is no key of this one.
  root.m_pSearchData->m_vecFoundMoves = {MakeMove("g1h2")};
  TMoveList keys;
  const bool bSettled = root.SettleBySingleQueenMateSteps(&keys);
  return {bSettled, Texts(keys), root.m_SpecialHeuristics};
}

bool IsSubset(const std::set<std::string>& part, const std::set<std::string>& whole) {
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

}  // namespace

TEST(SingleQueenMode, KeysAreMatesOfTheExactSearch) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    int8_t chooseTargets;
  } cases[] = {
      {BACK_RANK, 5, TARGET_MODE},   {BACK_RANK, 5, CORNER_MODE},   {FROZEN_PAWN, 5, TARGET_MODE},
      {FROZEN_PAWN, 7, CORNER_MODE}, {ROOK_MATES, 3, TARGET_MODE},  {ROOK_MATES, 7, CORNER_MODE},
      {"k7/p7/P1K5/8/8/8/8/7Q w - -", 5, CORNER_MODE},
  };
  for (const TCase& c : cases) {
    const TModeRun run = SettleByMode(c.fen, c.plies, c.chooseTargets);
    const std::set<std::string> exact = ExactKeys(c.fen, c.plies);
    ASSERT_TRUE(run.bSettled) << c.fen << " in " << c.plies;
    EXPECT_TRUE(IsSubset(run.keys, exact)) << c.fen << " in " << c.plies << ", mode " << int(c.chooseTargets);
    EXPECT_EQ(run.word, SH_SINGLEQUEENMATE) << "the word stays at the heuristic alone";
  }
  EXPECT_EQ(SettleByMode(BACK_RANK, 5, TARGET_MODE).keys, (std::set<std::string>{"b1b8"}));
  EXPECT_EQ(ExactKeys(BACK_RANK, 5), (std::set<std::string>{"b1b8"}));
  // With a white queen only its moves are tried: the rook's mate is no key here.
  const TModeRun queenOnly = SettleByMode(ROOK_MATES, 3, TARGET_MODE);
  EXPECT_FALSE(queenOnly.keys.empty());
  EXPECT_FALSE(queenOnly.keys.contains("a1a8"));
  EXPECT_TRUE(ExactKeys(ROOK_MATES, 3).contains("a1a8"));
}

// Every solution asked: the mode's keys do not end the run, so the passes
// still find the keys the mode cannot (king moves, the rook's mate). The
// passes do not search the mode's keys again: each key is reported once.
TEST(SingleQueenMode, RunsForEverySolutionStayExact) {
  for (const char* fen : {FROZEN_PAWN, ROOK_MATES}) {
    const std::set<std::string> exact = ExactKeys(fen, 5);
    TSearchProblem oneThread(fen, 5);
    EnterSingleQueenMode(oneThread.Root(), TARGET_MODE);
    EXPECT_EQ(SolveKeys(oneThread, false), exact) << fen;
    for (int threads : {1, 3}) {
      TPassProblem problem(fen, 5, threads);
      EnterSingleQueenMode(problem.Root(), TARGET_MODE);
      std::map<std::string, int> reports;
      std::mutex reportsLock;
      problem.Problem().m_pfnProgress = [&](const TMove& move, const std::string& text, int32_t, const std::string*) {
        std::lock_guard lock(reportsLock);
        if (!text.empty()) ++reports[MoveText(move)];
      };
      EXPECT_EQ(problem.SolveAllKeys(), exact) << fen << " with " << threads << " threads";
      std::map<std::string, int> once;
      for (const std::string& key : exact) once[key] = 1;
      EXPECT_EQ(reports, once) << fen << " with " << threads << " threads";
    }
  }
}

TEST(SingleQueenMode, EntriesThatSearchNothing) {
  // A position of the precalculated data never enters the mode.
  TSearchProblem stored(BACK_RANK, 5);
  EnterSingleQueenMode(stored.Root(), TARGET_MODE);
  stored.Root().m_wFlags |= F_GLOBAL_REGISTER_PROBE;
  const uint32_t params = stored.Root().m_HeurParams;
  TMoveList keys;
  EXPECT_FALSE(stored.Root().SettleBySingleQueenMateSteps(&keys));
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(stored.Root().m_SpecialHeuristics, SH_SINGLEQUEENMATE);
  EXPECT_EQ(stored.Root().m_HeurParams, params);

  // No target square in target mode: nothing searched, the heuristic dropped.
  TSearchProblem noTarget(BACK_RANK, 5);
  TChessboard& root = noTarget.Root();
  EnterSingleQueenMode(root, TARGET_MODE);
  std::fill(std::begin(root.m_pSearchData->m_aSingleQueenMateSquares),
            std::end(root.m_pSearchData->m_aSingleQueenMateSquares), NO_SQUARE);
  root.m_SpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
  root.m_pSearchData->m_aMoveCount[5] = 77;
  EXPECT_FALSE(root.SettleBySingleQueenMateSteps(&keys));
  EXPECT_EQ(root.m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(root.m_pSearchData->m_aMoveCount[5], 77) << "no move was generated";

  // The last ply's mate in one names no first move: no key proved.
  TSearchProblem lastPly("7k/8/6K1/8/8/8/8/1Q6 w - -", 1);
  EnterSingleQueenMode(lastPly.Root(), TARGET_MODE);
  lastPly.Root().m_SpecialHeuristics = SH_SINGLEQUEENMATE;
  EXPECT_NE(lastPly.Root().RunSingleQueenMateStep(), RESULT_MATE);
}

TEST(SingleQueenMode, OneSolutionStopsAtTheFirstKeyAndKnownKeysStayOnce) {
  TSearchProblem single(ROOK_MATES, 7);
  single.Problem().m_nSolveMode = SOLVE_SINGLE_SOLUTION;
  EnterSingleQueenMode(single.Root(), TARGET_MODE);
  TMoveList keys;
  ASSERT_TRUE(single.Root().SettleBySingleQueenMateSteps(&keys));
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_TRUE(single.Problem().m_vKeyMovesFound.empty()) << "a run for one solution reports nothing";

  TSearchProblem every(FROZEN_PAWN, 5);
  every.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  EnterSingleQueenMode(every.Root(), TARGET_MODE);
  TMoveList known;
  known.push_back(MakeMove("b1b8"));
  ASSERT_TRUE(every.Root().SettleBySingleQueenMateSteps(&known));
  EXPECT_EQ(std::count_if(known.begin(), known.end(), [](const TMove& m) { return MoveText(m) == "b1b8"; }), 1);
  EXPECT_EQ(Texts(known), (std::set<std::string>{"b1b8"}));
  EXPECT_TRUE(Texts(every.Problem().m_vKeyMovesFound).empty()) << "the known key was reported before";
}

// Pass thread i takes the first moves i, i + n, ... of the list: for one
// target square (each orders the list anew) the shares of two threads are
// disjoint and together give the one thread's keys.
TEST(SingleQueenMode, PassThreadsShareTheFirstMoves) {
  auto keysOfWorker = [](int worker, int workers) {
    TSearchProblem problem(ROOK_MATES, 7);
    problem.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
    TChessboard& root = problem.Root();
    EnterSingleQueenMode(root, TARGET_MODE);
    root.m_pSearchData->m_aSingleQueenMateSquares[1] = NO_SQUARE;
    root.m_SpecialHeuristics = SH_SINGLEQUEENMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    root.m_pSearchData->m_shWorkerId = int16_t(worker);
    root.m_pSearchData->m_nRootWorkers = uint8_t(workers);
    root.RunSingleQueenMateStep();
    return Texts(root.m_pSearchData->m_vecFoundMoves);
  };
  const std::set<std::string> all = keysOfWorker(0, 1), first = keysOfWorker(0, 2), second = keysOfWorker(1, 2);
  ASSERT_GE(all.size(), 2u);
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(second.empty());
  std::set<std::string> both = first;
  both.insert(second.begin(), second.end());
  EXPECT_EQ(both, all);
  EXPECT_EQ(both.size(), first.size() + second.size());
  EXPECT_TRUE(IsSubset(all, ExactKeys(ROOK_MATES, 7)));
}
