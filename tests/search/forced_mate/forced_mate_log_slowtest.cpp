// The search log changes nothing: on the public problems of two to four
// moves, below every first move and reply, the logging row of every level,
// depth form and verification mode answers as its silent twin, proves the
// same first moves, and leaves the same temporary register (own table and
// sub-registers, record by record). The logs go to a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/tmpreg_file.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/public_problems.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr int16_t QUICKER_MATE_PLIES = 3;

using TLevelSearch = int8_t (*)(TChessboard&);

template <int L, int V, int G, int D>
int8_t SearchAtLevel(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  data.m_nFFMLevel = L;
  data.m_bHeuristicsFallback = L >= 7;
  position.m_pProblem->m_shLookForQuickerMateDepth = D == 0x7fff ? QUICKER_MATE_PLIES : -1;
  position.m_HeurParams = position.ComputeHeurParams();
  return position.FindForcedMate<L, V, G, 1, 0, D>(UNBOUNDED);
}

struct TLevel {
  const char* name;
  TLevelSearch silent[3], logged[3];  // by mode: NO, YES, PARTIALLY
};

template <int L, int D>
constexpr TLevel LevelOf(const char* name) {
  return {name,
          {SearchAtLevel<L, VERIFY_HEURISTICS_NO, 0, D>, SearchAtLevel<L, VERIFY_HEURISTICS_YES, 0, D>,
           SearchAtLevel<L, VERIFY_HEURISTICS_PARTIALLY, 0, D>},
          {SearchAtLevel<L, VERIFY_HEURISTICS_NO, 1, D>, SearchAtLevel<L, VERIFY_HEURISTICS_YES, 1, D>,
           SearchAtLevel<L, VERIFY_HEURISTICS_PARTIALLY, 1, D>}};
}

const TLevel LEVELS[] = {LevelOf<0, 9>("L0"),          LevelOf<1, 9>("L1"),          LevelOf<2, 9>("L2"),
                         LevelOf<3, 9>("L3"),          LevelOf<4, 9>("L4"),          LevelOf<5, 9>("L5"),
                         LevelOf<6, 9>("L6"),          LevelOf<7, 11>("L7"),         LevelOf<8, 11>("L8"),
                         LevelOf<9, 11>("L9"),         LevelOf<3, 11>("L3_11"),      LevelOf<0, 0x7fff>("L0_Q"),
                         LevelOf<2, 0x7fff>("L2_Q"),   LevelOf<5, 0x7fff>("L5_Q"),   LevelOf<9, 0x7fff>("L9_Q")};

constexpr int8_t MODES[] = {VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_YES, VERIFY_HEURISTICS_PARTIALLY};

// One side of the comparison: the first moves all of whose replies the
// level proves mated, every answer in order, and the register afterwards.
struct TRun {
  std::set<std::string> keys;
  std::vector<int8_t> answers;
  std::vector<std::string> records;
};

TRun SearchAll(const TPublicProblem& entry, int mode, const TLevel& level, bool bLog) {
  const uint16_t plies = uint16_t(2 * entry.m_nMoves - 1);
  TSearchProblem problem(entry.m_sFEN, plies, 1);
  problem.Problem().m_nId = 1;
  TChessboard& root = problem.Root();
  SetRootHeuristics(root, MODES[mode]);
  root.m_pSearchData->m_bLogMoves = bLog;
  const TLevelSearch search = bLog ? level.logged[mode] : level.silent[mode];
  TRun run;
  TMove whiteMoves[MAX_SIDE_MOVES];
  const int whiteCount = LegalMoves(root, true, whiteMoves);
  for (int w = 0; w < whiteCount; ++w) {
    TChessboard& afterWhite = CopyToChildSlot(root);
    if (afterWhite.MakeWhiteMove(whiteMoves[w]) != MM_MADE) continue;
    TMove blackMoves[MAX_SIDE_MOVES];
    const int blackCount = LegalMoves(afterWhite, false, blackMoves);
    bool bAllMated = blackCount > 0 || afterWhite.m_BlackKingChecker != CHECKER_NONE;
    for (int b = 0; b < blackCount; ++b) {
      TChessboard& afterBlack = CopyToChildSlot(afterWhite);
      if (afterBlack.MakeBlackMove(blackMoves[b], true) != MM_MADE) continue;
      const int8_t answer = search(afterBlack);
      run.answers.push_back(answer);
      bAllMated = bAllMated && answer == RESULT_MATE;
    }
    if (bAllMated) run.keys.insert(std::to_string(whiteMoves[w].m_From) + "-" + std::to_string(whiteMoves[w].m_To));
  }
  root.m_pSearchData->CloseLogFile();
  run.records = RegisterRecords(problem.Problem(), plies);
  return run;
}

class ForcedMateLogChangesNothing : public testing::TestWithParam<std::tuple<TPublicProblem, int>> {
 protected:
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    m_Folder = std::filesystem::temp_directory_path() /
               ("corvanel-ffm-log-" + AsTestName(std::get<0>(GetParam()).m_sId) + "-" +
                std::to_string(std::get<1>(GetParam())) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
    std::filesystem::current_path(m_Folder);
  }
  void TearDown() override {
    std::filesystem::current_path(m_Previous);
    std::filesystem::remove_all(m_Folder);
  }
  std::filesystem::path m_Previous, m_Folder;
};

TEST_P(ForcedMateLogChangesNothing, SameAnswersKeysAndRegister) {
  const TPublicProblem& entry = std::get<0>(GetParam());
  const int mode = std::get<1>(GetParam());
  for (const TLevel& level : LEVELS) {
    const TRun silent = SearchAll(entry, mode, level, false);
    const TRun logged = SearchAll(entry, mode, level, true);
    EXPECT_EQ(silent.answers, logged.answers) << entry.m_sId << " " << level.name;
    EXPECT_EQ(silent.keys, logged.keys) << entry.m_sId << " " << level.name;
    EXPECT_EQ(silent.records, logged.records) << entry.m_sId << " " << level.name;
    std::filesystem::remove(m_Folder / "MovesLogger_problem1_thread0.log");
  }
}

std::vector<TPublicProblem> ProblemsInRange() {
  std::vector<TPublicProblem> problems;
  for (TPublicProblem& entry : LoadPublicProblems(4))
    if (entry.m_nMoves >= 2) problems.push_back(std::move(entry));
  return problems;
}

std::string ModeName(int mode) {
  switch (MODES[mode]) {
    case VERIFY_HEURISTICS_YES: return "Verified";
    case VERIFY_HEURISTICS_NO: return "Unverified";
    default: return "PartiallyVerified";
  }
}

INSTANTIATE_TEST_SUITE_P(Public, ForcedMateLogChangesNothing,
                         testing::Combine(testing::ValuesIn(ProblemsInRange()), testing::Range(0, 3)),
                         [](const testing::TestParamInfo<std::tuple<TPublicProblem, int>>& info) {
                           return AsTestName(std::get<0>(info.param).m_sId) + "_" +
                                  ModeName(std::get<1>(info.param));
                         });

}  // namespace
