// The search log of the level-1 node, through its 24 logging cells: the
// shallow ending's verdict, the "doubtful" line of an empty own list with
// the forced-mate heuristic as its reason, the move loop's lines with the
// "mate" that closes a mating move, and nothing for a candidate the move
// maker refuses; a move that repeats the line leaves its own line only.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/positions.h"

namespace {

using namespace twin_nodes;

constexpr uint16_t UNBOUNDED = 0x7fff;
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// The white king's step to b2 is illegal; the knight never mates.
constexpr const char* KING_BESIDE_KING = "8/8/8/8/8/2k5/8/K3N3 w - - 0 1";

// A node of the logging cell searched under the forced-mate heuristic in
// the cell's mode with its log open, two plies below the log's root: its
// lines without the file's opening dashes.
class TLoggedSearch {
 public:
  TLoggedSearch(const char* fen, uint16_t plies, const TForcedMateCellEntry& row, int32_t id)
      : m_Problem(fen, plies, 1), m_Row(row), m_Log(m_Problem.Root(), id) {
    TChessboard& root = m_Problem.Root();
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    root.m_nRootMoves = uint16_t(plies + 2);
    TSearchData& data = *root.m_pSearchData;
    data.m_chVerifyHeuristics = int8_t(row.m_Cell.m_nVerify);
    data.m_nFFMLevel = 1;
    m_Problem.Problem().m_shLookForQuickerMateDepth = 0;  // no probe in the quicker-mate form
  }
  TChessboard& Root() { return m_Problem.Root(); }
  TSearchData& Data() { return *Root().m_pSearchData; }
  int8_t Search(TChessboard& node, uint16_t whiteMoves) { return m_Row(node, whiteMoves); }
  std::vector<std::string> Lines() {
    std::istringstream text(m_Log.Take());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
      if (!line.starts_with("---")) lines.push_back(line);
    return lines;
  }

 private:
  TSearchProblem m_Problem;
  const TForcedMateCellEntry& m_Row;
  TSearchLogCapture m_Log;
};

// Near the horizon one result line: "end of FindForcedMate depth" when the
// forced-mate depth stops short of the plies left, else "no mate" or
// "mate". An empty list built at the node is "doubtful", by the forced-mate
// heuristic with its parameter text: nothing for level 1, and
// "-WithOtherHeuristics" in the verified mode. The log is opened
// beforehand: a result line alone opens no file.
TEST(LevelOneLog, ResultLinesOfTheShallowEndingAndTheEmptyList) {
  struct TCase {
    const char* fen;
    uint16_t plies, whiteMoves;
    const char* expected;
  };
  const TCase cases[] = {
      {MATE_IN_TWO, 3, 1, "\t\t1 ...end of FindForcedMate depth"},
      {MATE_IN_THREE, 5, 2, "\t\t1 ...end of FindForcedMate depth"},
      {MATE_IN_THREE, 3, UNBOUNDED, "\t\t1 ...no mate"},
      {MATE_IN_TWO, 3, UNBOUNDED, "\t\t1 ...mate"},
      {NO_CHECKS, 5, UNBOUNDED, "\t\t1 ...doubtful (SH_FINDFORCEDMATE"},
  };
  int32_t id = 600;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (!row.m_Cell.m_bLog) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ", " + c.fen + " at " + std::to_string(c.plies);
      TLoggedSearch search(c.fen, c.plies, row, ++id);
      search.Data().m_nDoubtfulReason = 0;
      search.Data().MovesLogger();
      std::string expected = c.expected;
      const bool bMate = expected.ends_with("...mate");
      if (expected.ends_with("FINDFORCEDMATE"))
        expected += row.m_Cell.m_nVerify == VERIFY_HEURISTICS_YES ? "(-WithOtherHeuristics))" : ")";
      EXPECT_EQ(search.Search(search.Root(), c.whiteMoves), bMate ? RESULT_MATE : RESULT_NO_MATE) << name;
      EXPECT_EQ(search.Lines(), std::vector<std::string>{expected}) << name;
    }
  }
}

// Three moves asked for the mate in three: the probe reaches three plies
// only and the move loop proves the key Kd7, whose line is followed by its
// replies' lines one tab deeper and then by the "mate" at its own depth,
// which ends the file. The quicker-mate form probes nothing at all.
TEST(LevelOneLog, AMatingMoveIsClosedByItsMateLine) {
  int32_t id = 700;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (!row.m_Cell.m_bLog) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    TLoggedSearch search(MATE_IN_THREE, 5, row, ++id);
    EXPECT_EQ(search.Search(search.Root(), 3), RESULT_MATE) << name;
    const std::vector<std::string> lines = search.Lines();
    ASSERT_FALSE(lines.empty()) << name;
    EXPECT_EQ(lines.back(), "\t\t\t2.mate") << name;
    const auto key =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("\t\t\t2.Kd6-d7 "); });
    ASSERT_NE(key, lines.end()) << name;
    EXPECT_EQ(std::count_if(key + 1, lines.end(), [](const std::string& l) { return LeadingTabs(l) == 3; }), 1) << name;
  }
}

// From a level's shared list: the king's illegal step leaves no line, the
// knight's move that brings back the position four plies up leaves its own
// line and no reply after it, and the node, whose moves all failed, ends
// with its "doubtful" line.
TEST(LevelOneLog, ARefusedMoveLeavesNoLineAndARepeatingMoveOnlyItsOwn) {
  int32_t id = 800;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (!row.m_Cell.m_bLog) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    TLoggedSearch search(KING_BESIDE_KING, 9, row, ++id);
    TChessboard& node = PlayLine(search.Root(), {"e1f3", "c3c4", "f3e1", "c4c3"});
    TSharedListHandOver shared(node, {"a1b2", "e1f3"});
    EXPECT_EQ(search.Search(node, UNBOUNDED), RESULT_NO_MATE) << name;
    const std::vector<std::string> lines = search.Lines();
    ASSERT_EQ(lines.size(), 2u) << name;
    EXPECT_NE(lines[0].find("Ne1-f3"), std::string::npos) << name << ": " << lines[0];
    EXPECT_NE(lines[1].find("doubtful"), std::string::npos) << name << ": " << lines[1];
    EXPECT_EQ(LeadingTabs(lines[1]), LeadingTabs(lines[0]) - 1) << name;
  }
}

}  // namespace
