#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "board/record/search_data.h"
#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/forced_mate/probe_heuristics.h"
#include "search/screening/defence_screening.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The heuristics-verification modes of the forced-mate search: the word its
// probes run under, the scope that puts the node back, the block a pass
// runs, and the partial verification inside the screening.

namespace {

using forced_mate::ChooseProbeHeuristics;
using forced_mate::TProbeHeuristics;
using forced_mate::TProbeHeuristicsScope;

constexpr TSpecialHeuristics FFM = SH_FINDFORCEDMATE, EDGE = SH_KEEPKINGONTHEEDGE,
                             SURROUND = SH_ASSERTBLACKKINGSURROUNDED, ZUGZWANG = SH_ZUGZWANGTRIANGLES;

// White's officers: a queen and a bishop besides pawns; a queen and a knight.
constexpr const char* QUEEN_BISHOP = "7k/8/8/8/8/8/PP6/KQB5 w - - 0 1";
constexpr const char* QUEEN_KNIGHT = "7k/8/8/8/8/8/PP6/KQN5 w - - 0 1";
// A rook, two knights and a bishop: the kings seven squares apart, two.
constexpr const char* MINORS_FAR = "k7/8/8/8/8/8/8/K3BRNN w - - 0 1";
constexpr const char* MINORS_NEAR = "8/8/8/8/8/k7/8/K3BRNN w - - 0 1";
constexpr const char* TWO_ROOKS = "k7/8/8/8/8/8/8/K3RRNN w - - 0 1";
constexpr const char* THREE_OFFICERS = "k7/8/8/8/8/8/8/K4RNN w - - 0 1";
// A queen and a rook; a rook, two bishops and a knight with the kings three
// squares apart, two.
constexpr const char* QUEEN_ROOK = "7k/8/8/8/8/8/PP6/KQR5 w - - 0 1";
constexpr const char* BISHOPS_THREE_APART = "8/8/8/8/3k4/8/8/K2BBRN1 w - - 0 1";
constexpr const char* BISHOPS_TWO_APART = "8/8/8/8/8/k7/8/K2BBRN1 w - - 0 1";
// A queen and a bishop with a third officer; two queens; a queen beside
// four minor officers with the kings far apart.
constexpr const char* QUEEN_BISHOP_KNIGHT = "7k/8/8/8/8/8/PP6/KQBN4 w - - 0 1";
constexpr const char* TWO_QUEENS = "7k/8/8/8/8/8/PP6/KQQ5 w - - 0 1";
constexpr const char* QUEEN_AND_MINORS_FAR = "k7/8/8/8/8/8/8/K2QBRNN w - - 0 1";
// The same officers, the kings two files and two ranks apart.
constexpr const char* BISHOPS_TWO_FILES_APART = "8/8/8/8/8/2k5/8/K3RBBN w - - 0 1";

TProbeHeuristics Choose(int8_t mode, TChessboard& node) {
  switch (mode) {
    case VERIFY_HEURISTICS_YES: return ChooseProbeHeuristics<VERIFY_HEURISTICS_YES>(node);
    case VERIFY_HEURISTICS_NO: return ChooseProbeHeuristics<VERIFY_HEURISTICS_NO>(node);
    default: return ChooseProbeHeuristics<VERIFY_HEURISTICS_PARTIALLY>(node);
  }
}

int8_t LevelThreeRow(int8_t mode, TChessboard& node, uint16_t moves) {
  switch (mode) {
    case VERIFY_HEURISTICS_YES:
      return node.FindForcedMate<TForcedMateCell{3, VERIFY_HEURISTICS_YES, 0, 1, 0, 9}>(moves);
    case VERIFY_HEURISTICS_NO:
      return node.FindForcedMate<TForcedMateCell{3, VERIFY_HEURISTICS_NO, 0, 1, 0, 9}>(moves);
    default:
      return node.FindForcedMate<TForcedMateCell{3, VERIFY_HEURISTICS_PARTIALLY, 0, 1, 0, 9}>(moves);
  }
}

TEST(ForcedMateProbeHeuristics, WordAndStrictKingByMode) {
  struct TCase {
    int8_t mode;
    const char* fen;
    TSpecialHeuristics word;
    uint8_t bStrict, bCycleTwice;
    TSpecialHeuristics expected;
    bool bRelease;
  };
  constexpr int8_t PART = VERIFY_HEURISTICS_PARTIALLY, YES = VERIFY_HEURISTICS_YES, NO = VERIFY_HEURISTICS_NO;
  const TCase cases[] = {
      // The strict edge rule is taken away; against a queen and a bishop the
      // surround assertion stands in for the edge.
      {PART, QUEEN_BISHOP, FFM | EDGE | ZUGZWANG, 1, 0, SURROUND | ZUGZWANG, true},
      {PART, QUEEN_KNIGHT, FFM | EDGE, 1, 0, EDGE, true},
      // The plain edge rule against four officers, no queen, one rook, the
      // kings three squares apart or more.
      {PART, MINORS_FAR, FFM | EDGE, 0, 0, SURROUND, false},
      {PART, MINORS_NEAR, FFM | EDGE, 0, 0, EDGE, false},
      {PART, TWO_ROOKS, FFM | EDGE, 0, 0, EDGE, false},
      {PART, THREE_OFFICERS, FFM | EDGE, 0, 0, EDGE, false},
      {PART, QUEEN_BISHOP, FFM | EDGE, 0, 0, EDGE, false},  // the strict test only while strict
      {PART, MINORS_FAR, FFM | EDGE, 1, 0, EDGE, true},     // and the plain one only while plain
      // Without the edge rule the modes YES and PARTIALLY probe alike.
      {PART, QUEEN_BISHOP, FFM | SURROUND | ZUGZWANG, 1, 0, SURROUND | ZUGZWANG, false},
      {YES, QUEEN_BISHOP, FFM | SURROUND | ZUGZWANG, 1, 0, SURROUND | ZUGZWANG, false},
      // YES keeps the edge rule as it is; a cycle run twice drops the surround assertion.
      {YES, QUEEN_BISHOP, FFM | EDGE | SURROUND, 1, 0, EDGE | SURROUND, false},
      {YES, QUEEN_BISHOP, FFM | EDGE | SURROUND, 1, 1, EDGE, false},
      {NO, QUEEN_BISHOP, FFM | EDGE | SURROUND, 1, 1, 0, false},
      // NO probes with no heuristic at all and keeps the strict flag.
      {NO, QUEEN_BISHOP, FFM | EDGE | ZUGZWANG, 1, 0, 0, false},
      {NO, BISHOPS_THREE_APART, FFM | EDGE, 0, 0, 0, false},
      // A queen and a rook: the strict flag goes for the probes, the edge rule stays.
      {PART, QUEEN_ROOK, FFM | EDGE, 1, 0, EDGE, true},
      {PART, QUEEN_ROOK, FFM | EDGE | ZUGZWANG, 0, 0, EDGE | ZUGZWANG, false},
      // Two bishops count as two of the four officers; three squares apart is far enough.
      {PART, BISHOPS_THREE_APART, FFM | EDGE, 0, 0, SURROUND, false},
      {PART, BISHOPS_TWO_APART, FFM | EDGE, 0, 0, EDGE, false},
      {PART, BISHOPS_TWO_FILES_APART, FFM | EDGE, 0, 0, EDGE, false},
      // The forced-mate heuristic alone leaves the probes no heuristic, in every mode.
      {PART, QUEEN_BISHOP, FFM, 1, 0, 0, false},
      {YES, QUEEN_BISHOP, FFM, 1, 0, 0, false},
      // YES never trades the edge rule nor takes the strict flag, whatever the officers.
      {YES, QUEEN_BISHOP, FFM | EDGE, 1, 0, EDGE, false},
      {YES, MINORS_FAR, FFM | EDGE, 0, 0, EDGE, false},
      // A cycle run twice: the surround assertion goes unless the edge rule
      // gives way to it.
      {PART, QUEEN_BISHOP, FFM | SURROUND, 0, 1, 0, false},
      {PART, QUEEN_BISHOP, FFM | SURROUND | ZUGZWANG, 1, 1, ZUGZWANG, false},
      {PART, QUEEN_BISHOP, FFM | EDGE | SURROUND, 1, 1, SURROUND, true},
      {PART, BISHOPS_THREE_APART, FFM | EDGE | SURROUND, 0, 1, SURROUND, false},
      // Strict: the swap wants exactly a queen and a bishop.
      {PART, QUEEN_BISHOP_KNIGHT, FFM | EDGE, 1, 0, EDGE, true},
      {PART, TWO_QUEENS, FFM | EDGE, 1, 0, EDGE, true},
      // Plain: never against a queen, however many minors.
      {PART, QUEEN_AND_MINORS_FAR, FFM | EDGE, 0, 0, EDGE, false},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 9, 1);
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics = c.word;
    node.m_pSearchData->m_bKeepKingStrict = c.bStrict;
    node.m_pSearchData->m_bFFMCycleTwice = c.bCycleTwice;
    const TProbeHeuristics probe = Choose(c.mode, node);
    EXPECT_EQ(probe.word, c.expected) << int(c.mode) << " " << c.fen << " " << c.word;
    EXPECT_EQ(probe.bReleaseStrictKing, c.bRelease) << int(c.mode) << " " << c.fen << " " << c.word;
  }
}

TEST(ForcedMateProbeHeuristics, ScopeSetsTheProbeStateAndRestoresItOnEveryExit) {
  TSearchProblem problem(QUEEN_BISHOP, 9, 1);
  TChessboard& node = problem.Root();
  TSearchData& data = *node.m_pSearchData;
  node.m_SpecialHeuristics = FFM | EDGE;
  data.m_bKeepKingStrict = 1;
  node.m_HeurParams = node.ComputeHeurParams();
  const uint32_t params = node.m_HeurParams;
  {
    const TProbeHeuristicsScope<VERIFY_HEURISTICS_PARTIALLY> scope(node);
    EXPECT_EQ(node.m_SpecialHeuristics, SURROUND);
    EXPECT_EQ(data.m_bKeepKingStrict, 0);
    EXPECT_EQ(node.m_HeurParams, node.ComputeHeurParams()) << "derived with the flag already clear";
  }
  EXPECT_EQ(node.m_SpecialHeuristics, FFM | EDGE);
  EXPECT_EQ(node.m_HeurParams, params);
  EXPECT_EQ(data.m_bKeepKingStrict, 1);
  EXPECT_THROW(
      {
        const TProbeHeuristicsScope<VERIFY_HEURISTICS_PARTIALLY> scope(node);
        throw std::runtime_error("probe failed");
      },
      std::runtime_error);
  EXPECT_EQ(node.m_SpecialHeuristics, FFM | EDGE);
  EXPECT_EQ(node.m_HeurParams, params);
  EXPECT_EQ(data.m_bKeepKingStrict, 1);
  {
    const TProbeHeuristicsScope<VERIFY_HEURISTICS_NO> scope(node);
    EXPECT_EQ(node.m_SpecialHeuristics, 0u);
    EXPECT_EQ(node.m_HeurParams, 0u);
    EXPECT_EQ(data.m_bKeepKingStrict, 1) << "mode NO leaves the flag alone";
  }
}

TEST(ForcedMateBlock, PreliminaryPassOrCycleTwiceRunVerifiedHeuristics) {
  struct TCase {
    int8_t byte;
    uint8_t bPreliminary, bCycleTwice;
    int8_t block;
  };
  const TCase cases[] = {
      {VERIFY_HEURISTICS_YES, 0, 0, VERIFY_HEURISTICS_YES},
      {VERIFY_HEURISTICS_PARTIALLY, 0, 0, VERIFY_HEURISTICS_PARTIALLY},
      {VERIFY_HEURISTICS_PARTIALLY, 1, 0, VERIFY_HEURISTICS_YES},
      {VERIFY_HEURISTICS_PARTIALLY, 0, 1, VERIFY_HEURISTICS_YES},
      {VERIFY_HEURISTICS_NO, 0, 0, VERIFY_HEURISTICS_NO},
      {VERIFY_HEURISTICS_NO, 1, 0, VERIFY_HEURISTICS_YES},
      {5, 0, 0, VERIFY_HEURISTICS_PARTIALLY},  // any other non-zero byte
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(QUEEN_BISHOP, 9, 1);
    TSearchData& data = *problem.Root().m_pSearchData;
    data.m_chVerifyHeuristics = c.byte;
    data.m_bFFMPreliminary = c.bPreliminary;
    data.m_bFFMCycleTwice = c.bCycleTwice;
    EXPECT_EQ(ForcedMateBlockOf(data), c.block) << int(c.byte) << " " << int(c.bPreliminary) << int(c.bCycleTwice);
    EXPECT_EQ(data.m_chVerifyHeuristics, c.byte) << "the byte keeps its value";
  }
}

// A level worker runs the row of its record, mode included: under the
// strict edge rule only the verified screening, in the tree, makes the
// king's steps of this mate in three doubtful.
TEST(ForcedMateBlock, AWorkerRunsTheRowOfItsMode) {
  const std::pair<int8_t, int8_t> cases[] = {
      {VERIFY_HEURISTICS_YES, RESULT_NO_MATE},
      {VERIFY_HEURISTICS_PARTIALLY, RESULT_MATE},
      {VERIFY_HEURISTICS_NO, RESULT_MATE},
  };
  for (const auto& [mode, expected] : cases) {
    TSearchProblem problem("8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1", 5, 1);
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics = FFM | EDGE;
    node.m_pSearchData->m_bKeepKingStrict = 1;
    node.m_HeurParams = node.ComputeHeurParams();
    TLevelWorker worker;
    worker.m_pPlySlot = &node;
    worker.FFMLevel = 3;
    worker.VerifyHeuristics = mode;
    worker.m_shLookForQuickerMateDepth = 9;
    EXPECT_EQ(RouteForcedMateWorker(worker), expected) << int(mode);
  }
}

// A quiet move whose replies the verified screening all drops on the pattern
// verdict (the published reply count is 0) is no stalemate: the dropped
// replies were moves Black could play, and the move counts as mate. The
// other modes screen without the evaluator and search the replies.
TEST(ForcedMateBlock, RepliesDroppedOnThePatternVerdictAreNoStalemate) {
  constexpr uint16_t PLIES = 5;
  for (const TPatternDroppedReplies& c : PATTERN_DROPPED_REPLIES) {
    for (const int8_t mode : {VERIFY_HEURISTICS_YES, VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_PARTIALLY}) {
      TSearchProblem problem(c.fen, PLIES, 1);
      TChessboard& node = problem.Root();
      TSearchData& data = *node.m_pSearchData;
      TMove quietMove;
      TryQuietMoveAlone(node, PLIES, c, quietMove);
      EXPECT_EQ(LevelThreeRow(mode, node, 3), RESULT_MATE) << c.fen << " " << int(mode);
      const uint8_t left = data.m_aMoveCount[PLIES - 1];
      if (mode == VERIFY_HEURISTICS_YES)
        EXPECT_EQ(left, 0) << c.fen << ": every reply dropped";
      else
        EXPECT_GT(left, 0) << c.fen << " " << int(mode) << ": the replies are searched";
    }
  }
}

// Black to move, the black king wide open in the centre before and after
// a7a6, and White's king and knight far from any mate within three plies.
constexpr const char* OPEN_KING = "8/p7/8/4k3/8/8/8/K6N b - - 0 1";

int ScreenPawnMove(int8_t mode, TSpecialHeuristics word) {
  TOwnedChessboard node = FENPosition(OPEN_KING, 9);
  node->m_nPass = 1;
  node->m_SpecialHeuristics = word;
  node->m_pSearchData->m_chVerifyHeuristics = mode;
  node->m_HeurParams = node->ComputeHeurParams();
  std::vector<TMove> moves{MakeMove("a7a6"), MakeMove("e5e4")};
  uint8_t dropped = 0;
  return node->ScreenDefences<0, 0, 0>(uint8_t(moves.size()), moves.data(), &dropped);
}

TEST(ForcedMatePartialVerification, AFreeBlackKingWithoutQuickMateMakesTheWhiteMoveDoubtful) {
  EXPECT_EQ(ScreenPawnMove(VERIFY_HEURISTICS_PARTIALLY, FFM | SURROUND), RESULT_DOUBTFUL);
  EXPECT_EQ(ScreenPawnMove(VERIFY_HEURISTICS_NO, FFM | SURROUND), 2) << "screened like any other reply";
  EXPECT_EQ(ScreenPawnMove(VERIFY_HEURISTICS_PARTIALLY, FFM), 2) << "only under the surround assertion";
}

}  // namespace
