/*
 * Checks how keywords and the tables of known positions change a root position, its search data
 * and its problem. The fixture ties each root to one TProblem and installs a recording host, so an
 * error shown as a message box can be compared as text. Tests either start from the placement with
 * ApplyPredefinedAdditionalHeuristics or hand keywords straight to ApplyPredefinedKeywords. The
 * last test needs no fixture and asks the tables themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/host.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "problems/variants/known_positions.h"
#include "support/positions.h"

// The predefined settings of known problems and the known-position tables.

namespace {

// Acts as the current host for its lifetime and puts the previous one back at the end, so nested
// recorders must end in the reverse order of their creation.
class TMessageRecorder : public TEngineHost {
 public:
  TMessageRecorder() : m_pPrevious(SetCurrentHost(this)) {}
  ~TMessageRecorder() override { SetCurrentHost(m_pPrevious); }
  // Returning the answer passed in lets the caller go on as if that button had been chosen.
  TMessageAnswer MessageBox(const std::string&, const std::string& text, TMessageButtons,
                            TMessageAnswer answer) override {
    m_Texts.push_back(text);
    return answer;
  }
  std::vector<std::string> m_Texts;

 private:
  TEngineHost* m_pPrevious;
};

class PredefinedSettings : public ::testing::Test {
 protected:
  TOwnedChessboard Root(const char* fen) {
    TOwnedChessboard position = FENPosition(fen, 13);
    // The position gets a plain pointer to the fixture's problem; the roots are locals of a test
    // body and so end before it.
    position->m_pProblem = &m_Problem;
    return position;
  }
  TProblem m_Problem;
  TMessageRecorder m_Host;
};

constexpr const char* kFirstRow = "8/4p2k/3pB2p/3p1K1p/2pB3P/2P5/8/7n w - -";

}  // namespace

TEST_F(PredefinedSettings, AnUnknownPlacementChangesNothing) {
  TOwnedChessboard root = Root("4k3/8/8/8/8/8/8/4K2R w - -");
  root->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  const int16_t depth = m_Problem.m_shLookForQuickerMateDepth;
  root->ApplyPredefinedAdditionalHeuristics();
  EXPECT_EQ(root->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(m_Problem.m_shLookForQuickerMateDepth, depth);
  EXPECT_EQ(root->m_pSearchData->m_nDLFUSquares, 0);
}

TEST_F(PredefinedSettings, TheBlockedSquaresOfTheFirstRowPutPawnsFirst) {
  TOwnedChessboard root = Root(kFirstRow);
  root->ApplyPredefinedAdditionalHeuristics();
  EXPECT_TRUE(root->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  const TSearchData& data = *root->m_pSearchData;
  // The entries below are worth reading only if three were written. On the board d5 and e7 hold
  // black pawns and h1 the knight, which comes last.
  ASSERT_EQ(data.m_nDLFUSquares, 3);
  EXPECT_EQ(data.m_aDLFUSquares[0], SquareOf("d5"));
  EXPECT_EQ(data.m_aDLFUSquares[1], SquareOf("e7"));
  EXPECT_EQ(data.m_aDLFUSquares[2], SquareOf("h1"));
  EXPECT_TRUE(m_Host.m_Texts.empty());
}

TEST_F(PredefinedSettings, KeywordsOneByOne) {
  struct {
    std::set<std::string> m_Keywords;
    TSpecialHeuristics m_Before, m_After;
    const char* m_szWhy;
  } const cases[] = {
      {{"!DLFU"}, SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE, SH_KEEPKINGONTHEEDGE, "!DLFU clears the bit"},
      {{"AssertBKS(strict)"}, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE, SH_ASSERTBLACKKINGSURROUNDED, "AssertBKS"},
      {{"assertbks"}, SH_KEEPKINGONTHEEDGE, SH_KEEPKINGONTHEEDGE, "the prefix is case-sensitive"},
      {{"ExtEdge"}, SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED, SH_KEEPKINGWITHINEXTEDGE, "ExtEdge"},
      {{"DontLetKingMove"}, SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED, SH_KEEPKINGONTHEEDGE, "king"},
      {{"DontLetPromotedQueenMove NO"}, SH_DONTLETPROMOTEDQUEENMOVE, 0, "NO clears 0x800"},
      {{"DontLetPromotedQueenMove"}, 0, SH_DONTLETPROMOTEDQUEENMOVE, "alone it sets 0x800"},
  };
  for (const auto& entry : cases) {
    TOwnedChessboard root = Root("4k3/8/8/8/8/8/8/4K2R w - -");
    root->m_SpecialHeuristics = entry.m_Before;
    root->ApplyPredefinedKeywords(entry.m_Keywords);
    // The whole word is compared, so a case also proves which bits go: with AssertBKS both edge
    // bits leave as the surrounded bit comes in.
    EXPECT_EQ(root->m_SpecialHeuristics, entry.m_After) << entry.m_szWhy;
  }
  // One root now takes several calls in a row, because the strict flag must be 1 before a plain
  // AssertBKS can be seen to reset it to 0.
  TOwnedChessboard root = Root("4k3/8/8/8/8/8/8/4K2R w - -");
  root->ApplyPredefinedKeywords({"ASSERTBKS(STRICT)"});
  EXPECT_EQ(root->m_SpecialHeuristics, 0u) << "ASSERTBKS does not begin with AssertBKS";
  root->ApplyPredefinedKeywords({"AssertBKS(STRICT)"});
  EXPECT_EQ(root->m_pSearchData->m_bAssertBKSStrict, 1) << "the strict test ignores case";
  root->ApplyPredefinedKeywords({"AssertBKS"});
  EXPECT_EQ(root->m_pSearchData->m_bAssertBKSStrict, 0);
  root->ApplyPredefinedKeywords({"DontLetKingMove"});
  EXPECT_EQ(root->m_pSearchData->m_bKeepKingStrict, 1);
  root->ApplyPredefinedKeywords({"safemode"});
  EXPECT_EQ(m_Problem.m_bSafeMode, 1);
}

TEST_F(PredefinedSettings, QuickerMateDepthAndForcedMate) {
  // With # the number n counts moves and becomes 2n - 1 plies, so #4 gives 7 and #0 gives -1.
  // Without # a 6 stays 6, yet 0 gives -1 as well.
  const std::pair<const char*, int16_t> depths[] = {
      {"LFQMDepth(#4)", 7}, {"LFQMDepth(#3)", 5}, {"LFQMDepth(#5)", 9}, {"LFQMDepth(0)", -1},
      {"LFQMDepth(#0)", -1}, {"LFQMDepth(6)", 6},
  };
  for (const auto& [keyword, plies] : depths) {
    TOwnedChessboard root = Root("4k3/8/8/8/8/8/8/4K2R w - -");
    // No keyword in the table yields 99, so a depth left unwritten cannot pass for a result.
    m_Problem.m_shLookForQuickerMateDepth = 99;
    root->ApplyPredefinedKeywords({keyword});
    EXPECT_EQ(m_Problem.m_shLookForQuickerMateDepth, plies) << keyword;
  }
  m_Problem.m_shLookForQuickerMateDepth = 99;
  TOwnedChessboard root = Root("4k3/8/8/8/8/8/8/4K2R w - -");
  root->ApplyPredefinedKeywords({"LFQMDepth(#4"});
  EXPECT_EQ(m_Problem.m_shLookForQuickerMateDepth, 99) << "without ) nothing happens";

  TSearchData& data = *root->m_pSearchData;
  data.m_chVerifyHeuristics = VERIFY_HEURISTICS_YES;
  root->ApplyPredefinedKeywords({"FFM(#5)"});
  EXPECT_TRUE(root->m_SpecialHeuristics & SH_FINDFORCEDMATE);
  EXPECT_EQ(data.m_nFFMLevel, 9);
  EXPECT_EQ(data.m_nFFMStartLevel, 9);
  EXPECT_EQ(data.m_chVerifyHeuristics, VERIFY_HEURISTICS_PARTIALLY);
  // The start level is still 9 from the call before; it follows the level down to 3 although the
  // length 7 is not accepted.
  data.m_nFFMLevel = 3;
  root->ApplyPredefinedKeywords({"FFM(7)"});
  EXPECT_EQ(data.m_nFFMLevel, 3) << "an unknown length keeps the level";
  EXPECT_EQ(data.m_nFFMStartLevel, 3);
}

TEST_F(PredefinedSettings, BadSquareListsAreShownAndStopTheRest) {
  TOwnedChessboard root = Root("4k3/8/8/8/8/8/8/4K2R w - -");
  // A sorted set puts DLFU before LFQMDepth, so the bad list is met first. In h9 the 9 stands at
  // index 1, counted from 0.
  root->ApplyPredefinedKeywords({"DLFU(h9)", "LFQMDepth(#4)"});
  ASSERT_EQ(m_Host.m_Texts.size(), 1u);
  EXPECT_EQ(m_Host.m_Texts[0],
            "Error occurred in ApplyPredefinedAdditionalHeuristics() : Invalid square description at index 1: h9");
  EXPECT_NE(m_Problem.m_shLookForQuickerMateDepth, 7) << "the keywords after the error are not applied";

  root->ApplyPredefinedKeywords({"DLFU(k1)"});
  ASSERT_EQ(m_Host.m_Texts.size(), 2u);
  EXPECT_EQ(m_Host.m_Texts[1], "Error occurred in ApplyPredefinedAdditionalHeuristics() : Invalid square");
}

TEST(KnownPositions, OnlyPlacementsOfTheTablesAreKnown) {
  EXPECT_TRUE(IsKnownPosition("6Q1/8/8/5r2/2p5/4K3/7p/7k"));
  EXPECT_TRUE(IsKnownPosition("8/3p1p1p/3p1p2/3p1B2/8/6pN/5pP1/3K1kbn"));
  EXPECT_TRUE(IsKnownPosition("8/p5p1/4K2p/2p2Pb1/P1NkN1p1/1P1B4/p1P3P1/8")) << "a predefined-settings key only";
  EXPECT_FALSE(IsKnownPosition("8/8/8/8/8/5NpB/5pPb/3K1k1n")) << "an inner position of the moves table";
  // This is the placement of the first check with more fields after it, so a caller must cut the
  // FEN at its first space.
  EXPECT_FALSE(IsKnownPosition("6Q1/8/8/5r2/2p5/4K3/7p/7k w - - 0 1")) << "a full FEN is never a key";
  EXPECT_EQ(g_mapKnownPositionSolutions.size(), 76u);
  EXPECT_EQ(g_mapPredefinedAdditionalHeuristics.size(), 19u);
  EXPECT_EQ(g_mapKnownPositionMoves.begin()->second.size(), 34u);
}
