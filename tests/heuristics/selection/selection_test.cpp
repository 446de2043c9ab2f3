#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

// The automatic selection of the special heuristics: the word is rebuilt,
// the few-men and the many-men paths, the run record's override, and the
// same choice every time.

namespace {

// A quiet move under the smallest key marks the map's class.
TQuietMoveMap OneQuietMove() {
  return {{0, {TMove{static_cast<TSquare>(SquareOf("a1")), static_cast<TSquare>(SquareOf("a2")), 0, 0}}}};
}

struct TChoice {
  TSpecialHeuristics word;
  uint32_t params;
  uint16_t flags;
  uint8_t pass;
  bool operator==(const TChoice&) const = default;
};

TChoice Select(TSearchProblem& problem, const TQuietMoveMap& moveMap, TSpecialHeuristics before = 0) {
  TChessboard& root = problem.Root();
  root.m_SpecialHeuristics = before;
  const uint16_t flags = root.SelectSpecialHeuristics(0, moveMap);
  return {root.m_SpecialHeuristics, root.m_HeurParams, flags, root.m_nPass};
}

// Many men: the rook and pawns against a king and pawns.
constexpr const char* MANY_MEN = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -";
// Few men: the rook against the bare king on the edge.
constexpr const char* FEW_MEN = "4k3/8/4K3/8/8/8/8/R7 w - -";

}  // namespace

TEST(SpecialHeuristicsSelection, TheWordIsRebuiltWithThreeMovesToMate) {
  for (const char* fen : {MANY_MEN, FEW_MEN}) {
    TSearchProblem problem(fen, 13);
    const TChoice choice = Select(problem, OneQuietMove(), SH_ZUGZWANGTRIANGLES | SH_SKIPWORSTWHITEMOVES);
    EXPECT_TRUE(choice.word & SH_3MOVESTOMATE) << fen;
    EXPECT_FALSE(choice.word & (SH_ZUGZWANGTRIANGLES | SH_SKIPWORSTWHITEMOVES)) << fen;
    EXPECT_EQ(choice.params, problem.Root().ComputeHeurParams()) << fen;
  }
}

TEST(SpecialHeuristicsSelection, FewMenTakeTheMaterialSelection) {
  TSearchProblem problem(FEW_MEN, 13);
  const TChoice choice = Select(problem, {});
  EXPECT_TRUE(choice.word & SH_KEEPKINGONTHEEDGE) << "the rook holds the king on the edge";
  EXPECT_TRUE(choice.flags & F_BLACK_BARE_KING);
  EXPECT_TRUE(choice.flags & F_QUICK_SEARCH_DEEPER) << "the material selection's own flag";
}

TEST(SpecialHeuristicsSelection, RootFlagsOfTheManyMenPath) {
  struct TCase {
    const char* fen;
    uint16_t flags;  // expected among the flags
    uint16_t absent;
  } cases[] = {
      {"7k/8/8/8/8/8/PPP5/QRBNK3 w - -", F_BLACK_BARE_KING, F_DEEP_POSITION},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", F_DEEP_POSITION, F_BLACK_BARE_KING},
      {"7k/8/8/8/8/8/8/1B2K3 w - -", F_LONE_WHITE_BISHOP, F_DEEP_POSITION},  // few men keep the flag too
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 13);
    const uint16_t flags = Select(problem, OneQuietMove()).flags;
    EXPECT_EQ(flags & c.flags, c.flags) << c.fen;
    EXPECT_EQ(flags & c.absent, 0) << c.fen;
  }
}

TEST(SpecialHeuristicsSelection, QueenRules) {
  // The queen against a rook and minor figures relaxes on their captures.
  TSearchProblem minors("4k3/pp6/1bn5/8/8/8/PP3r2/Q3K3 w - -", 13);
  Select(minors, OneQuietMove());
  EXPECT_EQ(minors.Root().m_pSearchData->m_nRelaxOnCaptures, 3);
  TSearchProblem blackQueen("4k3/pp6/1bn5/8/8/8/PP3r2/Q3K2q w - -", 13);
  Select(blackQueen, OneQuietMove());
  EXPECT_NE(blackQueen.Root().m_pSearchData->m_nRelaxOnCaptures, 3);
  // A lone queen is worth saving.
  TSearchProblem lone("4k3/pppp4/8/8/8/8/PPPP4/3QK3 w - -", 13);
  EXPECT_TRUE(Select(lone, OneQuietMove()).word & SH_SAVEQUEENROOK);
}

TEST(SpecialHeuristicsSelection, AnEmptyMoveMapEndsTheManyMenPathEarly) {
  TSearchProblem empty(MANY_MEN, 13);
  EXPECT_FALSE(Select(empty, {}).flags & F_QUIET_MOVE_MAP_CLASS);
  TSearchProblem quiet(MANY_MEN, 13);
  EXPECT_TRUE(Select(quiet, OneQuietMove()).flags & F_QUIET_MOVE_MAP_CLASS);
}

TEST(SpecialHeuristicsSelection, TheRunRecordWinsOverEveryRule) {
  for (const char* fen : {MANY_MEN, FEW_MEN}) {
    TSearchProblem problem(fen, 13);
    TRunOverrides run;
    run.m_nDriverByte = 1;
    problem.Problem().m_pRunOverrides = &run;
    const TChoice choice = Select(problem, OneQuietMove());
    EXPECT_EQ(choice.word, 0u) << fen;
    EXPECT_EQ(choice.params, 0u) << fen;
    EXPECT_EQ(choice.pass, 2) << fen;
    problem.Problem().m_pRunOverrides = nullptr;
  }
}

TEST(SpecialHeuristicsSelection, TheSameChoiceEveryTimeOnThePublicSet) {
  for (const TPublicProblem& entry : LoadPublicProblems()) {
    const uint16_t plies = uint16_t(2 * entry.m_nMoves - 1);
    if (plies < 6) continue;
    TSearchProblem first(entry.m_sFEN, plies), second(entry.m_sFEN, plies);
    const TChoice choice = Select(first, OneQuietMove());
    EXPECT_EQ(choice, Select(second, OneQuietMove())) << entry.m_sId;
    constexpr TSpecialHeuristics promotionRules = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;
    EXPECT_NE(choice.word & promotionRules, promotionRules) << entry.m_sId << ": one promotion rule at most";
    const TSearchData& a = *first.Root().m_pSearchData;
    const TSearchData& b = *second.Root().m_pSearchData;
    EXPECT_EQ(a.m_bKeepKingStrict, b.m_bKeepKingStrict) << entry.m_sId;
    EXPECT_EQ(a.m_nRelaxOnCaptures, b.m_nRelaxOnCaptures) << entry.m_sId;
    EXPECT_EQ(a.m_nDeferCheckMoves, b.m_nDeferCheckMoves) << entry.m_sId;
    EXPECT_EQ(a.m_nDLFUSquares, b.m_nDLFUSquares) << entry.m_sId;
    EXPECT_EQ(a.m_sqKeyWhiteFigure, b.m_sqKeyWhiteFigure) << entry.m_sId;
    EXPECT_EQ(a.m_nFFMLevel, b.m_nFFMLevel) << entry.m_sId;
    EXPECT_EQ(a.m_nFFMStartLevel, b.m_nFFMStartLevel) << entry.m_sId;
    EXPECT_EQ(a.m_nFFMRelaxCount, b.m_nFFMRelaxCount) << entry.m_sId;
    EXPECT_EQ(a.m_chVerifyHeuristics, b.m_chVerifyHeuristics) << entry.m_sId;
    EXPECT_EQ(a.m_nFFMCustomRelaxCount, b.m_nFFMCustomRelaxCount) << entry.m_sId;
    EXPECT_EQ(a.m_chKingNearCorner, b.m_chKingNearCorner) << entry.m_sId;
  }
}

// The position tests behind the late rules choose by the position: the key
// white rook behind the black bishop on the king's file, the rook sweeping
// the first rank (only with more than 13 plies at the root), the corner of
// bishops against rook-file pawns with its level.
TEST(SpecialHeuristicsSelection, PatternRulesChooseByThePosition) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    TSpecialHeuristics present;
    TSpecialHeuristics absent;
    const char* key;  // the key white figure, or nullptr
    int8_t corner;    // m_chKingNearCorner
  } cases[] = {
      {"4k3/8/4b3/p1p5/P1P5/8/8/K3R3 w - -", 21, SH_KEYWHITEFIGURE, 0, "e1", 0},
      {"8/8/8/2p1p3/2P1P3/1p6/8/R3K2k w - -", 21, SH_SWEEPINGWHITEROOK, SH_KEYWHITEFIGURE, nullptr, 0},
      {"8/8/8/2p1p3/2P1P3/1p6/8/R3K2k w - -", 13, 0, SH_SWEEPINGWHITEROOK, nullptr, 0},
      {"k7/p7/p7/p7/p7/3B4/8/1B1K4 w - -", 15, SH_KEEPKINGNEARCORNER, 0, nullptr, 1},
      {"1k6/p7/p7/p7/p7/3B4/8/1B1K4 w - -", 15, SH_KEEPKINGNEARCORNER, 0, nullptr, 2},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, c.plies, 1);
    const TChoice choice = Select(problem, OneQuietMove());
    EXPECT_EQ(choice.word & c.present, c.present) << c.fen << " " << c.plies;
    EXPECT_EQ(choice.word & c.absent, 0u) << c.fen << " " << c.plies;
    const TSearchData& data = *problem.Root().m_pSearchData;
    if (c.key) {
      EXPECT_EQ(data.m_sqKeyWhiteFigure, SquareOf(c.key)) << c.fen;
    }
    EXPECT_EQ(data.m_chKingNearCorner, c.corner) << c.fen;
  }
}

// The forced-mate advice of a position writes the forced-mate block: a run
// of partially verified heuristics from its level on, with its relaxation
// count.
TEST(SpecialHeuristicsSelection, ForcedMateAdviceWritesTheBlock) {
  for (const TPublicProblem& entry : LoadPublicProblems()) {
    if (entry.m_sId != "mt-0375") continue;
    TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1), 1);
    const TChoice choice = Select(problem, OneQuietMove());
    EXPECT_TRUE(choice.word & SH_FINDFORCEDMATE);
    const TSearchData& data = *problem.Root().m_pSearchData;
    EXPECT_EQ(data.m_chVerifyHeuristics, VERIFY_HEURISTICS_PARTIALLY);
    EXPECT_EQ(data.m_nFFMLevel, 3);
    EXPECT_EQ(data.m_nFFMStartLevel, 3);
    EXPECT_EQ(data.m_nFFMRelaxCount, 3);
    return;
  }
  FAIL() << "mt-0375 is not in the public set";
}

// A mate in one gets no special heuristics: the rules would look at Black's
// moves after a white pass and at White's mates beyond the plies left (the
// count of free black figures runs off the ply stack there).
TEST(SpecialHeuristicsSelection, AMateInOneGetsNoSpecialHeuristics) {
  constexpr const char* WALLED_KING = "rn2kbnr/3ppp2/8/8/8/8/3PPP2/RQ2K2R w - -";
  for (const char* fen : {WALLED_KING, MANY_MEN, FEW_MEN}) {
    TSearchProblem mateInOne(fen, 1);
    const TChoice choice = Select(mateInOne, OneQuietMove(), SH_KEEPKINGONTHEEDGE);
    EXPECT_EQ(choice.word, 0u) << fen;
    EXPECT_EQ(choice.params, mateInOne.Root().ComputeHeurParams()) << fen;
    EXPECT_EQ(choice.flags, 0u) << fen;
    TSearchProblem mateInTwo(fen, 3);
    EXPECT_NE(Select(mateInTwo, OneQuietMove()).word, 0u) << fen << ": from a mate in two on the rules choose";
  }
}
