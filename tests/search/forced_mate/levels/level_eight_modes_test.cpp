// What the verification mode changes in a level-8 node, through every cell
// of the level: only the verified screening lets the replies it dropped on
// the pattern verdict count as moves Black could play.

#include <gtest/gtest.h>

#include <string>

#include "board/record/search_data.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "support/positions.h"

namespace {

// A quiet move whose replies the verified screening all drops on the
// pattern verdict (the published reply count is 0) is no stalemate: the
// dropped replies were moves Black could play, and the move counts as mate.
// The other modes screen without the evaluator, keep the replies and prove
// the mate by searching them. The node tries the quiet move alone.
TEST(LevelEightModes, RepliesDroppedOnThePatternVerdictAreNoStalemate) {
  struct TCase {
    const char* fen;
    const char* quietMove;
  };
  const TCase cases[] = {
      {"8/8/2k5/2B5/8/1QR5/8/1K6 w - - 0 1", "b3f7"},
      {"3n4/4B3/8/8/3K4/4B3/4k3/2Q5 w - - 0 1", "d4e4"},
  };
  constexpr uint16_t PLIES = 5;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    const TForcedMateCell& cell = row.m_Cell;
    for (const TCase& c : cases) {
      const std::string name = std::string(c.fen) + ", " + ForcedMateCellName(cell);
      TCellProblem problem(c.fen, PLIES, 1);
      TChessboard& node = problem.Root();
      TSearchData& data = *node.m_pSearchData;
      node.m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
      data.m_chVerifyHeuristics = int8_t(cell.m_nVerify);
      data.m_bKeepKingStrict = 0;
      data.m_bKeepKingAllowExceptions = 1;
      data.m_bLogMoves = 0;
      node.m_HeurParams = node.ComputeHeurParams();
      TMove list[] = {MakeMove(c.quietMove)};
      data.m_nRootListMode = 1;
      data.m_pRootCandidates = list;
      data.m_nRootCandidates = 1;
      data.m_aMoveCount[PLIES - 1] = 99;
      EXPECT_EQ(row(node, 3), RESULT_MATE) << name;
      if (cell.m_nVerify == VERIFY_HEURISTICS_YES)
        EXPECT_EQ(data.m_aMoveCount[PLIES - 1], 0) << name << ": every reply dropped";
      else
        EXPECT_GT(data.m_aMoveCount[PLIES - 1], 0) << name << ": the replies are searched";
    }
  }
}

}  // namespace
