// The heuristics the level-1 node's probe runs under, by the cell's mode,
// seen from inside the probe: its nine-ply search reports the current line
// at its root, a copy of the node under the probe's word. The node stands
// at eleven plies below a root of thirteen, where every depth form probes
// nine plies, under the forced-mate heuristic, the edge rule in its strict
// form and the surround assertion, with the forced-mate cycle run twice;
// the lone knight has no mate, so the node goes on to its list.

#include <gtest/gtest.h>

#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"

namespace {

struct TProbeState {
  bool m_bSeen = false;
  TSpecialHeuristics m_Word = 0;
  uint32_t m_nParams = 0;
  uint8_t m_bStrict = 0;
};

// The first report from a root of nine plies: the probe's.
class TProbeWatch {
 public:
  TProbeWatch() {
    s_Seen = {};
    SetCurrentLineCallback(Report);
  }
  ~TProbeWatch() { SetCurrentLineCallback(nullptr); }
  TProbeWatch(const TProbeWatch&) = delete;
  TProbeWatch& operator=(const TProbeWatch&) = delete;
  static const TProbeState& Seen() { return s_Seen; }

 private:
  static void Report(TChessboard* position, const char*, const TChessboard*) {
    if (position == nullptr || position->m_nMoves != 9 || s_Seen.m_bSeen) return;
    s_Seen = {true, position->m_SpecialHeuristics, position->m_HeurParams, position->m_pSearchData->m_bKeepKingStrict};
  }
  static inline TProbeState s_Seen;
};

// The mode without verification probes with no heuristic at all and keeps
// the strict flag; the partial mode takes the strict flag away for the
// probe; the verified mode keeps it. Both drop the forced-mate heuristic,
// and the surround assertion since the cycle runs twice. Word, parameters
// and the strict flag are the node's again afterwards.
TEST(LevelOneProbe, TheProbeRunsUnderTheHeuristicsOfTheCellsMode) {
  constexpr TSpecialHeuristics WORD = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    const std::string name = ForcedMateCellName(row.m_Cell);
    TCellProblem problem("8/8/8/4k3/8/8/8/K3N3 w - - 0 1", 13, 1);
    TChessboard& node = problem.Root();
    TSearchData& data = *node.m_pSearchData;
    node.m_nMoves = 11;
    data.m_bLogMoves = 0;
    data.m_nFFMLevel = 1;
    data.m_chVerifyHeuristics = int8_t(row.m_Cell.m_nVerify);
    data.m_bFFMCycleTwice = 1;
    const bool bNone = row.m_Cell.m_nVerify == VERIFY_HEURISTICS_NO;
    const TSpecialHeuristics probeWord = bNone ? 0 : TSpecialHeuristics(SH_KEEPKINGONTHEEDGE);
    const uint8_t probeStrict = row.m_Cell.m_nVerify == VERIFY_HEURISTICS_PARTIALLY ? 0 : 1;
    node.m_SpecialHeuristics = probeWord;
    data.m_bKeepKingStrict = probeStrict;
    const uint32_t probeParams = bNone ? 0 : node.ComputeHeurParams();
    node.m_SpecialHeuristics = WORD;
    data.m_bKeepKingStrict = 1;
    node.m_HeurParams = node.ComputeHeurParams();
    const uint32_t params = node.m_HeurParams;

    TProbeWatch watch;
    EXPECT_EQ(row(node, 0x7fff), RESULT_NO_MATE) << name;
    const TProbeState& seen = TProbeWatch::Seen();
    ASSERT_TRUE(seen.m_bSeen) << name;
    EXPECT_EQ(seen.m_Word, probeWord) << name;
    EXPECT_EQ(seen.m_nParams, probeParams) << name;
    EXPECT_EQ(seen.m_bStrict, probeStrict) << name;
    EXPECT_EQ(node.m_SpecialHeuristics, WORD) << name;
    EXPECT_EQ(node.m_HeurParams, params) << name;
    EXPECT_EQ(data.m_bKeepKingStrict, 1) << name;
  }
}

}  // namespace
