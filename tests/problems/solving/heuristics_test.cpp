/*
 * Tests how the special heuristics of a position are named, kept and applied. They are bits in one
 * word on the board, with extra settings in its search data and in the problem. The text tests
 * turn that state into a display string, the snapshot tests store it in a problem and restore it
 * to a copy, and the remaining ones merge a problem's own heuristics into a position or look the
 * word up along the parent chain. A snapshot has to be taken before it can be restored, and it is
 * applied in full only to the position it was taken from.
 */
#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "board/text/special_heuristic_names.h"
#include "heuristics/heuristics_text.h"
#include "problems/problem.h"
#include "problems/problem_support.h"
#include "problems/solving/heuristics_snapshot.h"

namespace {

// A name belongs to exactly one bit. Bits without a name, an empty word and a combination such as
// 0x5, which is 0x1 and 0x4 together, all give the dots.
TEST(SpecialHeuristicNames, NamedBitsOnly) {
  EXPECT_EQ(GetSpecialHeuristicName(0x1), "SH_AREKINGSNEAR");
  EXPECT_EQ(GetSpecialHeuristicName(0x4000), "SH_SAVEQUEEN/ROOK");
  EXPECT_EQ(GetSpecialHeuristicName(0x40000000), "SH_REDUCTIONTOGLOBREGPOS");
  EXPECT_EQ(GetSpecialHeuristicName(0x80000000), "SH_ZUGZWANG");
  for (TSpecialHeuristics unnamed : {0x0u, 0x100u, 0x10000000u, 0x20000000u, 0x5u})
    EXPECT_EQ(GetSpecialHeuristicName(unnamed), "...") << unnamed;
}

// 0x80000041 splits into 0x1, 0x40 and 0x80000000. The set is of unsigned values, so the top bit
// sorts last rather than as a negative number.
TEST(SpecialHeuristicBits, LowestFirst) {
  EXPECT_EQ(CollectSpecialHeuristicBits(0x80000041), (std::set<uint32_t>{0x1, 0x40, 0x80000000}));
  EXPECT_TRUE(CollectSpecialHeuristicBits(0).empty());
}

// The fixture sets the state in which QuickMode is shown when asked for: the first pass, and the
// dynamic DLFU flag on so that its note stays away. Each test then changes one condition.
class HeuristicsText : public ::testing::Test {
 protected:
  void SetUp() override {
    position = problem.GetStartChessboard();
    SetPosition(*position, "4k3/8/8/8/8/8/8/R3K2R w - - 0 1");
    position->m_pSearchData->m_bDLFUDynamic = 1;
    position->m_nPass = 1;
  }
  TProblem problem;
  TChessboard* position;
};

TEST_F(HeuristicsText, QuickModeAloneHasNoSeparator) {
  EXPECT_EQ(position->GetSpecialHeuristicsText(true), " QuickMode");
  EXPECT_EQ(position->GetSpecialHeuristicsText(false), "");
}

// Each name is followed by a comma and a blank, and the QuickMode text begins with a blank of its
// own, hence the two blanks before it. Without QuickMode the last separator is dropped.
TEST_F(HeuristicsText, NamesInBitOrderThenQuickModeThenTheDLFUNote) {
  position->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_AREKINGSNEAR;
  // The edge heuristic's strict form (the reset value) is shown by its own name.
  EXPECT_EQ(position->GetSpecialHeuristicsText(true), "SH_AREKINGSNEAR, SH_DONTLETKINGMOVE,  QuickMode");
  position->m_pSearchData->m_bDLFUDynamic = 0;
  EXPECT_EQ(position->GetSpecialHeuristicsText(false),
            "SH_AREKINGSNEAR, SH_DONTLETKINGMOVE (CannotApplyDLFUDynamically)");
}

TEST_F(HeuristicsText, NoQuickModeInTheExactPassInSafeModeOrOnAStrictEdgeWithOneOfficer) {
  position->m_nPass = 2;
  EXPECT_EQ(position->GetSpecialHeuristicsText(true), "");
  position->m_nPass = 1;
  problem.m_bSafeMode = 1;
  EXPECT_EQ(position->GetSpecialHeuristicsText(true), "");
  problem.m_bSafeMode = 0;

  position->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  position->m_pSearchData->m_bKeepKingStrict = 1;
  position->m_pSearchData->m_bKeepKingAllowExceptions = 1;
  EXPECT_EQ(position->GetSpecialHeuristicsText(true), "SH_DONTLETKINGMOVE(excptns),  QuickMode") << "two rooks";
  // With one rook left instead of two the strict edge suppresses QuickMode. The two flags in the
  // search data are not set again, and the text shows that they outlast the new position.
  SetPosition(*position, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  position->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  EXPECT_EQ(position->GetSpecialHeuristicsText(true), "SH_DONTLETKINGMOVE(excptns)");
}

class HeuristicsSnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    problem.SetThreadCount(1);
    start = problem.GetStartChessboard();
    SetPosition(*start, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    start->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK;
    start->m_HeurParams = 77;
    TSearchData& searchData = *start->m_pSearchData;
    searchData.m_bKeepKingStrict = 1;
    searchData.m_nFFMLevel = 5;
    searchData.m_nDLFUSquares = 1;
    searchData.m_aDLFUSquares[0] = static_cast<TSquare>(Sq("e8"));
    // The count is 1, so this entry is leftover data that must not reach the snapshot.
    searchData.m_aDLFUSquares[1] = static_cast<TSquare>(Sq("a8"));  // beyond the count
    problem.m_nKeyLineFile = 3;
    problem.m_shLookForQuickerMateDepth = 9;
  }
  TProblem problem;
  TChessboard* start;
};

TEST_F(HeuristicsSnapshot, RunStoresAndTheMateSearchDoesNotReplaceIt) {
  problem.UpdateHeuristicsSnapshot(*start);
  // This is a reference into the problem, so the checks at the end of the test see the later
  // update through it.
  const TProblemHeuristicsSnapshot& kept = problem.m_heuristicsSnapshot;
  EXPECT_EQ(kept.m_nStrength, SNAPSHOT_OF_RUN);
  EXPECT_EQ(kept.m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK);
  EXPECT_EQ(kept.m_HeurParams, 77u);
  EXPECT_EQ(kept.m_nFFMLevel, 5);
  EXPECT_EQ(kept.m_aDLFUSquares[0], Sq("e8"));
  EXPECT_EQ(kept.m_aDLFUSquares[1], NO_SQUARE) << "entries beyond the count are cleared";
  EXPECT_EQ(kept.m_nKeyLineFile, 3);

  // The working copy of a mate search stores the weaker kind.
  TProblem copy(problem);
  // The copy already carries the run's snapshot, so the weaker kind meets a stronger one for the
  // same position and must leave it alone, even though the copy's heuristics are now 0.
  copy.m_bAuxMateSearch = 1;
  copy.GetStartChessboard()->m_SpecialHeuristics = 0;
  copy.UpdateHeuristicsSnapshot(*copy.GetStartChessboard());
  EXPECT_EQ(copy.m_heuristicsSnapshot.m_nStrength, SNAPSHOT_OF_RUN);
  EXPECT_EQ(copy.m_heuristicsSnapshot.m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK);

  // A later run on another start position replaces it.
  start->SetSquare(Sq("a1"), EMPTY);
  start->m_SpecialHeuristics = 0;
  problem.UpdateHeuristicsSnapshot(*start);
  EXPECT_EQ(kept.m_SpecialHeuristics, 0u);
}

// The copy is given different values first, so that each check proves a value was brought back:
// FFM level 2 returns to 5, safe mode 1 to 0 and the key line file -1 to 3. The DLFU squares taken
// from the search data arrive in the board's own list.
TEST_F(HeuristicsSnapshot, RestoreAppliesTheSettingsToTheSamePositionOnly) {
  problem.UpdateHeuristicsSnapshot(*start);
  TProblem copy(problem);
  TChessboard& position = *copy.GetStartChessboard();
  position.m_SpecialHeuristics = 0;
  position.m_pSearchData->m_nFFMLevel = 2;
  copy.m_bSafeMode = 1;
  copy.m_nKeyLineFile = -1;
  ASSERT_TRUE(copy.RestoreHeuristicsSnapshot(position));
  EXPECT_EQ(position.m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK);
  EXPECT_EQ(position.m_HeurParams, 77u);
  EXPECT_EQ(position.m_pSearchData->m_nFFMLevel, 5);
  EXPECT_EQ(position.m_aDLFUSquares[0], Sq("e8"));
  EXPECT_EQ(position.m_aDLFUSquares[1], NO_SQUARE);
  EXPECT_EQ(copy.m_bSafeMode, 0);
  EXPECT_EQ(copy.m_shLookForQuickerMateDepth, 9);
  EXPECT_EQ(copy.m_nKeyLineFile, 3);

  // Edited since: only safe mode and the quicker-mate depth are taken over.
  position.SetSquare(Sq("a1"), EMPTY);
  position.m_SpecialHeuristics = 0;
  copy.m_shLookForQuickerMateDepth = -1;
  // A false result does not mean that nothing changed: the depth goes from -1 back to 9 while the
  // position keeps its heuristics word of 0.
  EXPECT_FALSE(copy.RestoreHeuristicsSnapshot(position));
  EXPECT_EQ(position.m_SpecialHeuristics, 0u);
  EXPECT_EQ(copy.m_shLookForQuickerMateDepth, 9);

  TProblem fresh;
  EXPECT_FALSE(fresh.RestoreHeuristicsSnapshot(*fresh.GetStartChessboard()));
}

class ProblemSpecialHeuristics : public ::testing::Test {
 protected:
  void SetUp() override {
    problem.SetThreadCount(1);
    position = problem.GetStartChessboard();
    SetPosition(*position, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    position->m_nPass = 1;
  }
  TProblem problem;
  TChessboard* position;
};

// The edge heuristics exclude one another, so setting one clears the others, including the
// surrounded-king bit already on the board. The unrelated forced-mate bit stays.
TEST_F(ProblemSpecialHeuristics, ExclusiveEdgeHeuristicsApplyInBitOrder) {
  position->m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE;
  problem.m_mapProblemSpecialHeuristics = {{int(SH_KEEPKINGWITHINEXTEDGE), ""}, {int(SH_KEEPKINGONTHEEDGE), ""}};
  problem.ApplyProblemSpecialHeuristics(*position);
  EXPECT_EQ(position->m_SpecialHeuristics, SH_KEEPKINGWITHINEXTEDGE | SH_FINDFORCEDMATE)
      << "the higher bit comes last and clears the lower";
}

TEST_F(ProblemSpecialHeuristics, OffClearsItsBitInAnyCase) {
  position->m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEYSQUARE;
  problem.m_mapProblemSpecialHeuristics = {{int(SH_FINDFORCEDMATE), "oFf"}};
  problem.ApplyProblemSpecialHeuristics(*position);
  EXPECT_EQ(position->m_SpecialHeuristics, SH_KEYSQUARE);
}

// Blanks and commas both separate squares, so the text gives three entries, with NO_SQUARE after
// the last. Applying it again in a mirrored run rebuilds the list instead of extending it: e4
// becomes d4 and f5 becomes c5 in the same places.
TEST_F(ProblemSpecialHeuristics, BlockedFigureSquaresGoToTheListMirroredInAMirroredRun) {
  problem.m_mapProblemSpecialHeuristics = {{int(SH_DONTLETFIGUREUNBLOCK), "e4 f5,a7"}};
  problem.ApplyProblemSpecialHeuristics(*position);
  EXPECT_TRUE(position->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  EXPECT_EQ(position->m_pSearchData->m_nDLFUSquares, 3);
  EXPECT_EQ(position->m_aDLFUSquares[0], Sq("e4"));
  EXPECT_EQ(position->m_aDLFUSquares[2], Sq("a7"));
  EXPECT_EQ(position->m_aDLFUSquares[3], NO_SQUARE);

  problem.m_bMirroredRun = 1;
  problem.ApplyProblemSpecialHeuristics(*position);
  EXPECT_EQ(position->m_aDLFUSquares[0], Sq("d4"));
  EXPECT_EQ(position->m_aDLFUSquares[1], Sq("c5"));
}

// One bad name rejects the list with a thrown std::string that quotes all of it, including the
// valid e4.
TEST_F(ProblemSpecialHeuristics, BadSquareListIsReported) {
  problem.m_mapProblemSpecialHeuristics = {{int(SH_DONTLETFIGUREUNBLOCK), "e4 z9"}};
  try {
    problem.ApplyProblemSpecialHeuristics(*position);
    FAIL();
  } catch (const std::string& message) {
    EXPECT_EQ(message, "Error in ParseSetOfSquares: e4 z9");
  }
}

TEST(MainLineSpecialHeuristics, PassesOverPositionsOfADeepeningProbe) {
  TOwnedChessboard root;
  TChessboard child, grandchild;
  TSearchData probeData(&grandchild);
  probeData.m_nProbeNesting = 1;
  root->m_SpecialHeuristics = SH_KEYSQUARE;
  child = *root;
  // The parent links are set after each board assignment, so they hold whatever the assignment
  // does to them.
  child.m_pParent = root.get();
  grandchild = child;
  grandchild.m_pParent = &child;
  grandchild.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  EXPECT_EQ(grandchild.GetMainLineSpecialHeuristics(), SH_FINDFORCEDMATE);
  // Only now does the grandchild count as part of a probe. Its own word is then passed over and
  // the lookup goes on to the grandparent, which is the root.
  grandchild.m_pSearchData = &probeData;
  EXPECT_EQ(grandchild.GetMainLineSpecialHeuristics(), SH_KEYSQUARE);
  // Without a grandparent the word of the last position reached is taken.
  child.m_pSearchData = &probeData;
  // The child has the root as its parent but nothing above that, so the lookup ends at the child
  // and returns its word, not the root's SH_KEYSQUARE.
  child.m_SpecialHeuristics = SH_ZUGZWANG;
  EXPECT_EQ(child.GetMainLineSpecialHeuristics(), SH_ZUGZWANG);
}

}  // namespace
