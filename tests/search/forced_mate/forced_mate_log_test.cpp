#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/temporary/tmpreg_file.h"
#include "search/current_line.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
// Mate in three, the only key the king's step Kd7 with a discovered check.
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* MATE_IN_THREE = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";
constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
// Mate in three whose key is quiet: level 0 never finds it.
constexpr const char* QUIET_KEY = "R7/2P3K1/6P1/8/8/8/8/6k1 w - - 0 1";
// White has no check to give: level 0's list stays empty.
constexpr const char* NO_CHECKS = "7k/8/8/8/8/8/P7/K7 w - - 0 1";
// Mate in six and not in five; a lone knight that never mates.
constexpr const char* MATE_IN_SIX = "8/8/3k4/8/8/3K4/8/Q7 w - - 0 1";
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";

template <int L, int V, int G, int D = 9>
int8_t Row(TChessboard& node, uint16_t moves) {
  return node.FindForcedMate<TForcedMateCell{L, V, G, 1, 0, D}>(moves);
}

// Runs in a folder of its own: the search logs go to the current folder.
class ForcedMateLog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_Folder = std::filesystem::temp_directory_path() /
               (std::string("corvanel-ffm-log-") + info->test_suite_name() + "-" + info->name() + "-" +
                std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
    std::filesystem::current_path(m_Folder);
  }
  void TearDown() override {
    std::filesystem::current_path(m_Previous);
    std::filesystem::remove_all(m_Folder);
  }

  // The lines of one log file of the folder.
  static std::vector<std::string> Lines(int32_t problemId, int16_t workerId) {
    std::ifstream file(SearchLogFileName(problemId, workerId));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path m_Previous, m_Folder;
};

// A search problem with the log on, its root standing in for a node of
// plies left two plies below the log's root.
struct TLoggedNode {
  TLoggedNode(const char* fen, uint16_t plies, int32_t id = 7)
      : m_Problem(fen, plies, 1), m_Node(m_Problem.Root()) {
    m_Node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    m_Node.m_HeurParams = m_Node.ComputeHeurParams();
    m_Node.m_nRootMoves = uint16_t(plies + 2);
    m_Problem.Problem().m_nId = id;
    Data().m_bLogMoves = 1;
  }
  TSearchData& Data() { return *m_Problem.Root().m_pSearchData; }
  std::vector<std::string> Lines() {
    Data().CloseLogFile();
    std::ifstream file(SearchLogFileName(m_Problem.Problem().m_nId, Data().m_shWorkerId));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  // The lines without the file's opening dashes.
  std::vector<std::string> SearchLines() {
    std::vector<std::string> lines = Lines();
    if (!lines.empty() && lines.front().starts_with("---")) lines.erase(lines.begin());
    return lines;
  }

  TSearchProblem m_Problem;
  TChessboard& m_Node;
};

// Near the horizon the node writes one result line with the indentation and
// number of the reply that led to it: "end of FindForcedMate depth" only
// when the forced-mate depth stops short of the plies left.
TEST_F(ForcedMateLog, TheShallowEndingWritesOneResultLine) {
  struct TCase {
    const char* fen;
    uint16_t plies, whiteMoves;
    const char* expected;
  };
  const TCase cases[] = {
      {MATE_IN_TWO, 3, 2, "\t\t1 ...mate"},                          // depth 3, three plies
      {MATE_IN_TWO, 3, 1, "\t\t1 ...end of FindForcedMate depth"},   // depth 1, three plies
      {MATE_IN_TWO, 5, 2, "\t\t1 ...mate"},                          // depth 3, five plies
      {MATE_IN_THREE, 5, 2, "\t\t1 ...end of FindForcedMate depth"}, // depth 3, five plies
      {MATE_IN_ONE, 1, UNBOUNDED, "\t\t1 ...mate"},                  // at the horizon
      {MATE_IN_TWO, 1, UNBOUNDED, "\t\t1 ...no mate"},
      {MATE_IN_THREE, 3, UNBOUNDED, "\t\t1 ...no mate"},
  };
  int32_t id = 30;
  for (const TCase& c : cases) {
    const bool bMate = std::string(c.expected).ends_with("...mate");
    // A result line never opens the file: without a move line first it is lost.
    TLoggedNode unopened(c.fen, c.plies, ++id);
    EXPECT_EQ((Row<3, VERIFY_HEURISTICS_NO, 1>(unopened.m_Node, c.whiteMoves)), bMate ? 1 : 0) << c.expected;
    EXPECT_TRUE(unopened.Lines().empty()) << c.expected;
    TLoggedNode opened(c.fen, c.plies, ++id);
    opened.Data().MovesLogger();
    EXPECT_EQ((Row<0, VERIFY_HEURISTICS_NO, 1>(opened.m_Node, c.whiteMoves)), bMate ? 1 : 0) << c.expected;
    EXPECT_EQ(opened.SearchLines(), std::vector<std::string>{c.expected}) << c.fen << " " << c.plies;
  }
}

// Whatever the register or a probe decides writes nothing; the move loop
// writes a line for every white move followed and every black reply made,
// closes a mating move with "mate" at its own depth, and a node whose moves
// all fail with "doubtful" one level up.
TEST_F(ForcedMateLog, TheMoveLoopWritesMovesRepliesAndResults) {
  {
    // Asked for no bound, the node's nine-ply probe finds the mate in three.
    TLoggedNode probed(MATE_IN_THREE, 5, 8);
    EXPECT_EQ((Row<3, VERIFY_HEURISTICS_NO, 1>(probed.m_Node, UNBOUNDED)), 1);
    EXPECT_TRUE(probed.Lines().empty());
  }
  // Mate in three at the root: three moves asked, so the probe reaches three
  // plies only and the move loop proves the key.
  TLoggedNode search(MATE_IN_THREE, 5, 9);
  TChessboard& root = search.m_Node;
  ASSERT_EQ((Row<0, VERIFY_HEURISTICS_NO, 1>(root, 3)), 1);
  root.m_pSearchData->CloseLogFile();
  std::vector<std::string> lines = Lines(9, 0);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(lines.front().starts_with("---"));
  lines.erase(lines.begin());
  // Every white move is a check at level 0, at three tabs as "2."; the
  // replies at four as "2 ... "; the key's "mate" closes the file.
  for (const std::string& line : lines) {
    const int tabs = LeadingTabs(line);
    ASSERT_TRUE(tabs >= 3) << line;
    if (tabs == 3) {
      EXPECT_TRUE(line.substr(3).starts_with("2.")) << line;
    } else if (tabs == 4) {
      EXPECT_TRUE(line.substr(4).starts_with("2 ...")) << line;
    }
    EXPECT_EQ(line.find("end of FindForcedMate depth"), std::string::npos) << line;
  }
  EXPECT_EQ(lines.back(), "\t\t\t2.mate");
  auto key = std::find_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("\t\t\t2.Kd6-d7 "); });
  ASSERT_NE(key, lines.end());
  EXPECT_EQ(std::count_if(key + 1, lines.end(), [](const std::string& l) { return LeadingTabs(l) == 3; }), 1)
      << "only the mate follows the key at its depth";

  // Without a checking key level 0 fails with every move: the
  // node's "doubtful" line, two tabs and "1 ...", ends the file.
  TLoggedNode failing(QUIET_KEY, 5, 10);
  EXPECT_EQ((Row<0, VERIFY_HEURISTICS_NO, 1>(failing.m_Node, 3)), 0);
  const std::vector<std::string> failed = failing.SearchLines();
  ASSERT_FALSE(failed.empty());
  EXPECT_TRUE(failed.back().starts_with("\t\t1 ...doubtful (")) << failed.back();
  EXPECT_EQ(std::count_if(failed.begin(), failed.end(), [](const std::string& l) { return LeadingTabs(l) == 2; }), 1);
}

// An empty list built at the node names the forced-mate heuristic as the
// reason of its "doubtful" line; the silent twin leaves the reason alone.
TEST_F(ForcedMateLog, AnEmptyListIsDoubtfulByTheForcedMateHeuristic) {
  TLoggedNode logged(NO_CHECKS, 5, 11);
  logged.Data().m_nDoubtfulReason = 0;
  logged.Data().MovesLogger();
  EXPECT_EQ((Row<0, VERIFY_HEURISTICS_NO, 1>(logged.m_Node, UNBOUNDED)), 0);
  EXPECT_EQ(logged.Data().m_nDoubtfulReason, int32_t(SH_FINDFORCEDMATE));
  const std::vector<std::string> lines = logged.SearchLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("\t\t1 ...doubtful (")) << lines[0];
  EXPECT_NE(lines[0].find("FINDFORCEDMATE"), std::string::npos) << lines[0];

  TLoggedNode silent(NO_CHECKS, 5, 12);
  silent.Data().m_nDoubtfulReason = 0;
  EXPECT_EQ((Row<0, VERIFY_HEURISTICS_NO, 0>(silent.m_Node, UNBOUNDED)), 0);
  EXPECT_EQ(silent.Data().m_nDoubtfulReason, 0);
  EXPECT_TRUE(silent.Lines().empty());
}

// Every logging cell of the table answers as its silent twin and stores the
// same records, whatever its mode, probe switch, cap and depth form; the
// thread's level reads the cell's level afterwards.
TEST_F(ForcedMateLog, TheLogChangesNoAnswerAndNoRecord) {
  struct TPosition {
    const char* fen;
    uint16_t plies, whiteMoves;
  };
  const TPosition positions[] = {
      {MATE_IN_THREE, 5, 3},       {MATE_IN_THREE, 5, UNBOUNDED},
      {QUIET_KEY, 5, 3},
      {"k7/2K5/8/8/3B4/8/8/8 w - - 0 1", 5, 3},      // stalemate
      {MATE_IN_TWO, 5, 2},         {KNIGHT_CHECKS, 7, UNBOUNDED},
      {NO_CHECKS, 5, UNBOUNDED},
  };
  int32_t id = 100;
  size_t pairs = 0;
  for (const TForcedMateCellEntry& silent : ForcedMateCells()) {
    if (silent.m_Cell.m_bLog != 0) continue;
    TForcedMateCell loggedCell = silent.m_Cell;
    loggedCell.m_bLog = 1;
    const TForcedMateCellEntry* logged = FindForcedMateCell(loggedCell);
    // The heuristics fallback has no logging form.
    if (IsFallbackForcedMateDepth(silent.m_Cell.m_nDepth)) {
      EXPECT_EQ(logged, nullptr);
      continue;
    }
    ASSERT_NE(logged, nullptr) << ForcedMateCellName(loggedCell);
    ++pairs;
    const uint8_t level = uint8_t(silent.m_Cell.m_nLevel);
    for (const TPosition& p : positions) {
      int8_t results[2];
      std::vector<std::string> records[2];
      for (int bLog = 0; bLog < 2; ++bLog) {
        TCellProblem problem(p.fen, p.plies, 1);
        TChessboard& root = problem.Root();
        TSearchData& data = *root.m_pSearchData;
        problem.Problem().m_nId = ++id;
        problem.Problem().m_shLookForQuickerMateDepth = 3;
        root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
        data.m_chVerifyHeuristics = int8_t(silent.m_Cell.m_nVerify);
        data.m_bHeuristicsFallback = 1;
        data.m_bLogMoves = uint8_t(bLog);
        data.m_nFFMLevel = level;
        root.m_HeurParams = root.ComputeHeurParams();
        root.m_nRootMoves = uint16_t(p.plies + 2);
        results[bLog] = (bLog ? *logged : silent)(root, p.whiteMoves);
        records[bLog] = RegisterRecords(problem.Problem(), p.plies);
        EXPECT_EQ(data.m_nFFMLevel, level) << "a level-3 retry gives the level back";
        data.CloseLogFile();
      }
      const std::string where = std::string(p.fen) + ": " + ForcedMateCellName(silent.m_Cell);
      EXPECT_EQ(results[0], results[1]) << where;
      EXPECT_EQ(records[0], records[1]) << where;
    }
  }
  EXPECT_EQ(pairs, 360u);
}

// A level's workers write the lines of the node's moves into their own
// files; the spawning thread writes nothing for the node, and its own file
// stays open for it. A worker's search data starts with no doubtful reason.
TEST_F(ForcedMateLog, LevelWorkersWriteTheirOwnFiles) {
  for (const char* fen : {MATE_IN_SIX, KNIGHT_CHECKS}) {
    constexpr uint16_t NODE_PLIES = 13;
    TSearchProblem problem(fen, NODE_PLIES + 2, 1);
    TChessboard& root = problem.Root();
    TSearchData& data = *root.m_pSearchData;
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    problem.Problem().m_nMultithreadingLevels = 2;
    problem.Problem().m_nId = 20;
    data.m_nRootWorkers = 4;
    data.m_bLogMoves = 1;
    TChessboard& node = data.m_pPlyStack[NODE_PLIES + 1];
    node = root;
    node.m_nMoves = NODE_PLIES;
    node.m_pParent = &root;
    // A reason the spawning thread's last cut left: no worker inherits it.
    data.m_nDoubtfulReason = int32_t(SH_KEEPKINGONTHEEDGE);
    data.MovesLogger();
    FILE* own = data.m_pLogFile;
    ASSERT_NE(own, nullptr);

    const int8_t expected = std::string(fen) == MATE_IN_SIX ? 1 : 0;
    EXPECT_EQ((Row<3, VERIFY_HEURISTICS_NO, 1>(node, UNBOUNDED)), expected) << fen;
    EXPECT_EQ(data.m_pLogFile, own) << "the spawning thread keeps its file";
    EXPECT_TRUE(data.m_bLogFileOpenedHere);
    data.CloseLogFile();

    std::vector<std::string> mine = Lines(20, 0);
    ASSERT_FALSE(mine.empty());
    mine.erase(mine.begin());
    // Only a worker that found the shared list used up at once writes here.
    for (const std::string& line : mine) EXPECT_NE(line.find("doubtful"), std::string::npos) << line;

    int workerFiles = 0, mates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder)) {
      const std::string name = entry.path().filename().string();
      if (name == std::filesystem::path(SearchLogFileName(20, 0)).filename().string()) continue;
      ++workerFiles;
      std::ifstream file(entry.path());
      std::vector<std::string> lines;
      for (std::string line; std::getline(file, line);) lines.push_back(line);
      ASSERT_GE(lines.size(), 3u) << name;
      EXPECT_TRUE(lines[0].starts_with("---")) << name;
      EXPECT_EQ(lines[1], "NextMultithreadingLevel analysis...") << name;
      EXPECT_TRUE(lines[2].starts_with("\t\t\t2.")) << name << ": " << lines[2];
      for (const std::string& line : lines) {
        EXPECT_EQ(line.find("KEEPKINGONTHEEDGE"), std::string::npos) << name << ": " << line;
        mates += line == "\t\t\t2.mate";
      }
    }
    EXPECT_GE(workerFiles, 1) << fen;
    EXPECT_EQ(mates >= 1, expected == 1) << fen;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder)) std::filesystem::remove(entry.path());
  }
}

TEST(ForcedMateLogClone, AClonedSearchDataStartsWithoutADoubtfulReason) {
  TSearchProblem problem(KNIGHT_CHECKS, 5, 1);
  TSearchData& data = *problem.Root().m_pSearchData;
  data.m_nDoubtfulReason = int32_t(SH_FINDFORCEDMATE);
  const std::unique_ptr<TSearchData> clone(TSearchData::Clone(data, &problem.Root()));
  EXPECT_EQ(clone->m_nDoubtfulReason, 0);
  EXPECT_FALSE(clone->m_bLogFileOpenedHere);
}

}  // namespace
