// The search log of the level-7 cells, every logging one: the indentation
// and numbers of a node four plies below its root, and the shallow endings
// below a node entered without a forced-mate depth.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_log_support.h"

namespace {

constexpr uint16_t WORKER_MOVES = 0x7fff;
// A lone knight never mates; its checks make a list to walk.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";

// The lines of the search, without the file's opening dashes.
std::vector<std::string> SearchLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("---")) lines.push_back(line);
  return lines;
}

// The node with five plies left, four plies below its root, searched by a
// logging cell in its own mode; its log's lines.
std::vector<std::string> LogOfNode(const TForcedMateCellEntry& entry, const char* fen, uint16_t whiteMoves,
                                   int8_t expected, int32_t problemId) {
  TCellProblem problem(fen, 5, 1);
  TChessboard& node = problem.Root();
  node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  node.m_HeurParams = node.ComputeHeurParams();
  node.m_nRootMoves = 9;
  node.m_pSearchData->m_chVerifyHeuristics = int8_t(entry.m_Cell.m_nVerify);
  node.m_pSearchData->m_nFFMLevel = 7;
  TSearchLogCapture capture(node, problemId);
  EXPECT_EQ(entry(node, whiteMoves), expected) << ForcedMateCellName(entry.m_Cell) << ": " << fen;
  return SearchLines(capture.Take());
}

// At depth 4 the node's white moves carry the number 3 at five tabs, the
// replies "3 ... " at six, and the recursion's lines stand deeper; a node
// whose moves all fail closes with its doubtful line, "2 ..." at four tabs
// (its reason the one recorded last: the verified screening's in mode 1).
// The key of the mate in three closes with its mate line at five tabs.
TEST(LevelSevenLog, ANodeFourPliesBelowItsRootNumbersItsLines) {
  int32_t id = 700;
  for (const TForcedMateCellEntry& entry : ForcedMateCellsOfLevel(7)) {
    if (!entry.m_Cell.m_bLog) continue;
    const std::string name = ForcedMateCellName(entry.m_Cell);
    for (const bool bMate : {true, false}) {
      // Three moves asked: the probe reaches three plies, the loop proves the key.
      const std::vector<std::string> lines =
          LogOfNode(entry, bMate ? twin_nodes::MATE_IN_THREE : KNIGHT_CHECKS, 3, bMate, ++id);
      ASSERT_FALSE(lines.empty()) << name;
      for (const std::string& line : lines) {
        const int tabs = LeadingTabs(line);
        if (tabs == 5) {
          EXPECT_TRUE(line.substr(5).starts_with("3.")) << name << ": " << line;
        } else if (tabs == 6) {
          EXPECT_TRUE(line.substr(6).starts_with("3 ...")) << name << ": " << line;
        }
        EXPECT_GE(tabs, bMate ? 5 : 4) << name << ": " << line;
      }
      if (bMate) {
        EXPECT_EQ(lines.back(), "\t\t\t\t\t3.mate") << name;
      } else {
        EXPECT_TRUE(lines.back().starts_with("\t\t\t\t2 ...doubtful")) << name << ": " << lines.back();
      }
    }
  }
}

// A node entered as a worker's is, without a forced-mate depth, gives every
// node below it a depth beyond its plies left: no shallow ending below it
// says that the depth ran out (the lone knight has no queen to cap).
TEST(LevelSevenLog, ANodeWithoutADepthNeverEndsItsDepth) {
  int32_t id = 800;
  for (const TForcedMateCellEntry& entry : ForcedMateCellsOfLevel(7)) {
    if (!entry.m_Cell.m_bLog) continue;
    const std::vector<std::string> lines = LogOfNode(entry, KNIGHT_CHECKS, WORKER_MOVES, RESULT_NO_MATE, ++id);
    ASSERT_FALSE(lines.empty()) << ForcedMateCellName(entry.m_Cell);
    for (const std::string& line : lines)
      EXPECT_EQ(line.find("end of FindForcedMate depth"), std::string::npos)
          << ForcedMateCellName(entry.m_Cell) << ": " << line;
  }
}

}  // namespace
