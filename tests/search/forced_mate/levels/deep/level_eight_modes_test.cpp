// What the verification mode changes in a level-8 node, through every cell
// of the level: only the verified screening lets the replies it dropped on
// the pattern verdict count as moves Black could play.

#include <gtest/gtest.h>

#include <string>

#include "board/record/search_data.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/forced_mate_support.h"
#include "support/positions.h"

namespace {

// A quiet move whose replies the verified screening all drops on the
// pattern verdict (the published reply count is 0) is no stalemate: the
// dropped replies were moves Black could play, and the move counts as mate.
// The other modes screen without the evaluator, keep the replies and prove
// the mate by searching them. The node tries the quiet move alone.
TEST(LevelEightModes, RepliesDroppedOnThePatternVerdictAreNoStalemate) {
  constexpr uint16_t PLIES = 5;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    const TForcedMateCell& cell = row.m_Cell;
    for (const TPatternDroppedReplies& c : PATTERN_DROPPED_REPLIES) {
      const std::string name = std::string(c.fen) + ", " + ForcedMateCellName(cell);
      TCellProblem problem(c.fen, PLIES, 1);
      TChessboard& node = problem.Root();
      TSearchData& data = *node.m_pSearchData;
      data.m_chVerifyHeuristics = int8_t(cell.m_nVerify);
      data.m_bLogMoves = 0;
      TMove quietMove;
      TryQuietMoveAlone(node, PLIES, c, quietMove);
      EXPECT_EQ(row(node, 3), RESULT_MATE) << name;
      if (cell.m_nVerify == VERIFY_HEURISTICS_YES)
        EXPECT_EQ(data.m_aMoveCount[PLIES - 1], 0) << name << ": every reply dropped";
      else
        EXPECT_GT(data.m_aMoveCount[PLIES - 1], 0) << name << ": the replies are searched";
    }
  }
}

}  // namespace
