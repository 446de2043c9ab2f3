// The search log of the level-4 node, row by row through the logging cells
// of level 4 and of the verified level-3 block: the "doubtful" line of an
// empty list names the forced-mate heuristic with the level's parameter text,
// and a node the register settles writes nothing. The node's other steps, which
// both blocks share, are in level_three_verified_node_test.cpp.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/positions.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
// White's lone king: no list at any level.
constexpr const char* BARE_KING = "7k/8/8/8/8/8/8/K7 w - - 0 1";
constexpr uint16_t PLIES = 9;

// The logging rows of the verified level-3 block and level 4.
std::vector<TForcedMateCellEntry> LoggingRows() {
  std::vector<TForcedMateCellEntry> rows = VerifiedLevelThreeAndLevelFourCells();
  std::erase_if(rows, [](const TForcedMateCellEntry& row) { return !row.m_Cell.m_bLog; });
  return rows;
}

// A node two plies below the log's root, in the cell's mode and level, with
// its log file open.
void PrepareLoggedNode(TChessboard& node, const TForcedMateCell& cell) {
  TSearchData& data = *node.m_pSearchData;
  node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  node.m_HeurParams = node.ComputeHeurParams();
  node.m_nRootMoves = uint16_t(node.m_nMoves + 2);
  data.m_chVerifyHeuristics = int8_t(cell.m_nVerify);
  data.m_nFFMLevel = uint8_t(cell.m_nLevel);
  data.m_nDoubtfulReason = 0;
  data.MovesLogger();
}

// The level's parameter text: "#1+" at level 4 and "#1" at level 3, with
// "-WithOtherHeuristics" in the verified mode only.
std::string ParameterText(const TForcedMateCell& cell) {
  std::string text = cell.m_nLevel == 4 ? "#1+" : "#1";
  if (cell.m_nVerify == VERIFY_HEURISTICS_YES) text += "-WithOtherHeuristics";
  return text;
}

TEST(LevelFourNodeLog, AnEmptyListWritesOneDoubtfulLineWithTheLevelsText) {
  int32_t id = 9800;
  for (const TForcedMateCellEntry& row : LoggingRows()) {
    const TForcedMateCell& cell = row.m_Cell;
    TCellProblem problem(BARE_KING, PLIES, 1);
    TChessboard& node = problem.Root();
    TSearchLogCapture log(node, ++id);
    PrepareLoggedNode(node, cell);
    EXPECT_EQ(row(node, UNBOUNDED), RESULT_NO_MATE) << ForcedMateCellName(cell);
    EXPECT_EQ(node.m_pSearchData->m_nDoubtfulReason, int32_t(SH_FINDFORCEDMATE)) << ForcedMateCellName(cell);
    const std::string lines = log.Take();
    EXPECT_EQ(CountLinesWith(lines, "doubtful"), 1) << ForcedMateCellName(cell) << "\n" << lines;
    EXPECT_EQ(CountLinesWith(lines, "\t1 ...doubtful ("), 1) << ForcedMateCellName(cell) << "\n" << lines;
    const std::string text = ParameterText(cell);
    EXPECT_EQ(CountLinesWith(lines, text + ")"), 1) << ForcedMateCellName(cell) << ": " << text << "\n" << lines;
  }
}

// The silent twins leave the reason alone and write nothing, the thread's
// log switched on as it is.
TEST(LevelFourNodeLog, TheSilentTwinsNoteNoReason) {
  int32_t id = 9850;
  for (const TForcedMateCellEntry& logged : LoggingRows()) {
    TForcedMateCell cell = logged.m_Cell;
    cell.m_bLog = 0;
    const TForcedMateCellEntry* silent = FindForcedMateCell(cell);
    ASSERT_NE(silent, nullptr) << ForcedMateCellName(cell);
    TCellProblem problem(BARE_KING, PLIES, 1);
    TChessboard& node = problem.Root();
    TSearchLogCapture log(node, ++id);
    PrepareLoggedNode(node, cell);
    EXPECT_EQ((*silent)(node, UNBOUNDED), RESULT_NO_MATE) << ForcedMateCellName(cell);
    EXPECT_EQ(node.m_pSearchData->m_nDoubtfulReason, 0) << ForcedMateCellName(cell);
    EXPECT_EQ(CountLinesWith(log.Take(), "\t"), 0) << ForcedMateCellName(cell);
  }
}

// A mate the register holds for the node settles it without a line of its
// own; the cells without the probe search the node and write its lines. The
// record's eleven plies are beyond the nine-ply probe, which would read it
// too.
TEST(LevelFourNodeLog, ANodeTheRegisterSettlesWritesNothing) {
  constexpr uint16_t NODE_PLIES = 11;
  int32_t id = 9900;
  for (const TForcedMateCellEntry& row : LoggingRows()) {
    const TForcedMateCell& cell = row.m_Cell;
    TCellProblem problem(BARE_KING, NODE_PLIES, 1);
    TChessboard& node = problem.Root();
    TSearchLogCapture log(node, ++id);
    PrepareLoggedNode(node, cell);
    problem.Problem().m_tempRegister.Insert(NODE_PLIES, node, true);
    EXPECT_EQ(row(node, UNBOUNDED), cell.m_bProbe ? RESULT_MATE : RESULT_NO_MATE) << ForcedMateCellName(cell);
    const std::string lines = log.Take();
    EXPECT_EQ(CountLinesWith(lines, "\t"), cell.m_bProbe ? 0 : 1) << ForcedMateCellName(cell) << "\n" << lines;
  }
}

// The lines of one white move taken from a level's shared list, by the
// quicker-mate form with depth 0, which runs no probe: a checkmate writes
// its move line and right below it, at the same depth, the mate; a move
// that brings back the position of four plies up (Kd8 and back took no
// right the root had) keeps its move line and gets no result line, and the
// node closes with its doubtful line.
TEST(LevelFourNodeLog, TheLinesOfACheckmateAndOfARepetition) {
  struct TCase {
    const char* name;
    const char* fen;
    std::initializer_list<const char*> line;
    const char* move;
    std::vector<std::string> lines;  // their starts
  };
  const TCase cases[] = {
      {"a checkmate", "k7/8/1K6/8/8/8/8/7R w - - 0 1", {}, "h1h8", {"\t\t\t2.Rh1-h8", "\t\t\t2.mate"}},
      {"a repetition", "r3kn1r/3pnp2/8/8/6N1/B7/8/2K5 w - - 0 1", {"g4f6", "e8d8", "f6g4", "d8e8"}, "g4f6",
       {"\t\t\t\t\t\t\t4.Ng4-f6", "\t\t\t\t\t\t3 ...doubtful ("}},
  };
  int32_t id = 9950;
  for (const TForcedMateCellEntry& row : LoggingRows()) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(cell) + ": " + c.name;
      TCellProblem problem(c.fen, 13, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& root = problem.Root();
      TSearchLogCapture log(root, ++id);
      PrepareLoggedNode(root, cell);
      root.m_nRootMoves = 15;
      TChessboard& node = c.line.size() == 0 ? root : PlayLine(root, c.line);
      TSharedMoveList shared;
      shared.m_aMoves[shared.m_nCount++] = MakeMove(c.move);
      node.m_pSearchData->m_nRootListMode = 3;
      node.m_pSearchData->m_pSharedMoveList = &shared;
      row(node, UNBOUNDED);
      const std::string text = log.Take();
      std::vector<std::string> lines;
      for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && !line.starts_with("---")) lines.push_back(line);
      }
      ASSERT_EQ(lines.size(), c.lines.size()) << name << "\n" << text;
      for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(c.lines[i])) << name << "\n" << text;
    }
  }
}

}  // namespace
