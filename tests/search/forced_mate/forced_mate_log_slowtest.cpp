// The search log changes nothing: on the public problems of two and three
// moves, below every first move and reply, every logging cell of the table
// answers as its silent twin, proves the same first moves, and leaves the
// same temporary register (own table and sub-registers, record by record);
// on those of four moves, whose searches take far longer, the cells of the
// passes' roots without a quicker mate. The logs go to a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/temporary/tmpreg_file.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/public_problems.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr int16_t QUICKER_MATE_PLIES = 3;
// Room for the records of every first move and reply.
constexpr uint32_t REGISTER_SLOTS = 0x1000;

constexpr int8_t MODES[] = {VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_YES, VERIFY_HEURISTICS_PARTIALLY};

// One side of the comparison: the first moves all of whose replies the
// level proves mated, every answer in order, and the register afterwards.
struct TRun {
  std::set<std::string> keys;
  std::vector<int8_t> answers;
  std::vector<std::string> records;
};

// A cell the root of a forced-mate pass runs when no quicker mate is asked:
// with the register probe, without the cap, at its level's own depth form.
bool IsRootCell(const TForcedMateCell& cell) {
  return cell.m_bProbe == 1 && cell.m_bCap == 0 &&
         cell.m_nDepth == ForcedMateRootDepth(uint8_t(cell.m_nLevel), int16_t(-1));
}

// The cell searches below every first move and reply, with its level in
// the thread and the heuristics fallback on from level 7; the quicker-mate
// form is asked for a mate within three plies.
TRun SearchAll(const TPublicProblem& entry, const TForcedMateCellEntry& cell) {
  const uint16_t plies = uint16_t(2 * entry.m_nMoves - 1);
  TCellProblem problem(entry.m_sFEN, plies, 1, REGISTER_SLOTS);
  problem.Problem().m_nId = 1;
  problem.Problem().m_shLookForQuickerMateDepth =
      cell.m_Cell.m_nDepth == FFM_DEPTH_QUICKER_MATE ? QUICKER_MATE_PLIES : int16_t(-1);
  TChessboard& root = problem.Root();
  SetRootHeuristics(root, int8_t(cell.m_Cell.m_nVerify));
  TSearchData& data = *root.m_pSearchData;
  data.m_bLogMoves = uint8_t(cell.m_Cell.m_bLog);
  data.m_nFFMLevel = uint8_t(cell.m_Cell.m_nLevel);
  data.m_bHeuristicsFallback = cell.m_Cell.m_nLevel >= 7;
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
      afterBlack.m_HeurParams = afterBlack.ComputeHeurParams();
      const int8_t answer = cell(afterBlack, UNBOUNDED);
      run.answers.push_back(answer);
      bAllMated = bAllMated && answer == RESULT_MATE;
    }
    if (bAllMated) run.keys.insert(std::to_string(whiteMoves[w].m_From) + "-" + std::to_string(whiteMoves[w].m_To));
  }
  data.CloseLogFile();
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
  const bool bRootCellsOnly = entry.m_nMoves >= 4;
  size_t pairs = 0;
  for (const TForcedMateCellEntry& silent : ForcedMateCells()) {
    if (silent.m_Cell.m_nVerify != MODES[mode] || silent.m_Cell.m_bLog != 0) continue;
    if (bRootCellsOnly && !IsRootCell(silent.m_Cell)) continue;
    TForcedMateCell loggedCell = silent.m_Cell;
    loggedCell.m_bLog = 1;
    const TForcedMateCellEntry* logged = FindForcedMateCell(loggedCell);
    if (!logged) continue;  // the heuristics fallback has no logging form
    ++pairs;
    const TRun silentRun = SearchAll(entry, silent);
    const TRun loggedRun = SearchAll(entry, *logged);
    const std::string where = entry.m_sId + ": " + ForcedMateCellName(silent.m_Cell);
    EXPECT_EQ(silentRun.answers, loggedRun.answers) << where;
    EXPECT_EQ(silentRun.keys, loggedRun.keys) << where;
    EXPECT_EQ(silentRun.records, loggedRun.records) << where;
    std::filesystem::remove(m_Folder / "MovesLogger_problem1_thread0.log");
  }
  EXPECT_EQ(pairs, bRootCellsOnly ? 10u : 120u);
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
