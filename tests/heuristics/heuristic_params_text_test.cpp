/*
 * Checks the texts that describe special heuristics: the parameter text built from the search
 * data, the problem and the board, and the fixed name of each heuristic bit. The fixture holds one
 * position and its search data, and the tests change these step by step, so a text often depends
 * on values set earlier in the same test. The name test needs no position and walks over the bits
 * themselves.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "board/text/special_heuristic_names.h"
#include "problems/problem.h"
#include "support/positions.h"

namespace {

// The declaration order matters: m_Data is bound to a record reached through m_Position, so the
// position must be initialised first.
class HeuristicParamsText : public ::testing::Test {
 protected:
  HeuristicParamsText()
      : m_Position(FENPosition("4k3/8/8/8/8/8/8/4K3 w - -", 9)), m_Data(*m_Position->m_pSearchData) {
    // Both flags put a word in front of the text, STRICT or EFF, so they start from a known zero.
    m_Data.m_bKeepKingStrict = 0;
    m_Data.m_bDLFUEff = 0;
  }
  std::string Text(TSpecialHeuristics bit) { return m_Position->GetSpecialHeuristicParamsText(bit); }
  TOwnedChessboard m_Position;
  TSearchData& m_Data;
};

}  // namespace

// Strict mode leaves an empty middle part, hence the two commas. The f after C3 stands only while
// pawns are not included in the captures.
TEST_F(HeuristicParamsText, EdgeHeuristics) {
  m_Data.m_bKeepKingStrict = 1;
  m_Data.m_nRelaxOnCaptures = 3;
  EXPECT_EQ(Text(SH_KEEPKINGONTHEEDGE), "STRICT,,C3f");
  m_Data.m_bKeepKingAllowExceptions = 1;
  m_Data.m_bRelaxOnCapturesInclPawns = 1;
  EXPECT_EQ(Text(SH_KEEPKINGONTHEEDGE), "ALMOST_STRICT,,C3");

  // The exception and pawn flags are still 1 here, but without strict mode and a capture count
  // they leave no trace in the text.
  m_Data.m_bKeepKingStrict = 0;
  m_Data.m_nRelaxOnCaptures = 0;
  m_Data.m_bEdgeInclCorner = 1;
  m_Data.m_nDeferCheckMoves = 2;
  m_Data.m_nDeferCheckUntil = 9;
  EXPECT_EQ(Text(SH_KEEPKINGONTHEEDGE), "incl.corner,D2,M9");
  // This flag takes D2 and M9 out of the edge text, while the extended edge text shows them; the
  // corner part appears in both.
  m_Data.m_bRelaxExtEdgeOnly = 1;
  EXPECT_EQ(Text(SH_KEEPKINGONTHEEDGE), "incl.corner");
  EXPECT_EQ(Text(SH_KEEPKINGWITHINEXTEDGE), "D2,M9,incl.corner");
  m_Data.m_bExtEdgeStrict = 1;
  EXPECT_EQ(Text(SH_KEEPKINGWITHINEXTEDGE), "D2,M9,incl.corner,strict");
}

// The rows run in order on the same data and build on each other: EFF,E7,D5 needs the squares of
// the row before, and F7,,2 keeps the depth 2 set one row earlier. Moving a row can change the
// texts expected after it.
TEST_F(HeuristicParamsText, SquaresLevelsAndFlags) {
  struct Case {
    TSpecialHeuristics bit;
    // The setters capture nothing, as a plain function pointer requires, and so receive the data
    // and the problem as arguments. The sign of the corner value picks the letter: 3 gives 3S, -2
    // gives 2M, and zero goes with M. The key diagonal packs two squares, 0 in the low byte and 63
    // in the high byte, printed low first as A1-H8.
    void (*set)(TSearchData&, TProblem&);
    const char* text;
  } cases[] = {
      {SH_KEEPKINGNEARCORNER, [](TSearchData& d, TProblem&) { d.m_chKingNearCorner = 3; }, "3S"},
      {SH_KEEPKINGNEARCORNER, [](TSearchData& d, TProblem&) { d.m_chKingNearCorner = -2; }, "2M"},
      {SH_KEEPKINGNEARCORNER, [](TSearchData& d, TProblem&) { d.m_chKingNearCorner = 0; }, "0M"},
      {SH_DONTLETFIGUREUNBLOCK,
       [](TSearchData& d, TProblem&) {
         d.m_nDLFUSquares = 2;
         d.m_aDLFUSquares[0] = 52;  // e7
         d.m_aDLFUSquares[1] = 35;  // d5
       },
       "E7,D5"},
      {SH_DONTLETFIGUREUNBLOCK, [](TSearchData& d, TProblem&) { d.m_bDLFUEff = 1; }, "EFF,E7,D5"},
      {SH_DONTLETFIGUREUNBLOCK, [](TSearchData& d, TProblem&) { d.m_nDLFUSquares = 0; }, "EFF"},
      {SH_FINDFORCEDMATE,
       [](TSearchData& d, TProblem&) {
         d.m_nFFMLevel = 6;
         d.m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;
         d.m_bFFMPreliminary = 1;
       },
       "#2+-Preliminary"},
      {SH_FINDFORCEDMATE,
       [](TSearchData& d, TProblem&) {
         d.m_nFFMLevel = 1;
         d.m_bFFMPreliminary = 0;
       },
       ""},
      {SH_KEYDIAGONAL, [](TSearchData&, TProblem& p) { p.m_shKeyDiagonal = 63 << 8 | 0; }, "A1-H8"},
      {SH_KEYLINE, [](TSearchData&, TProblem& p) { p.m_nKeyLineFile = 4; }, "E"},
      {SH_DONTLEAVEMAINDIAGONAL, [](TSearchData& d, TProblem&) { d.m_sqMainDiagonalFigure = NO_SQUARE; }, ""},
      {SH_DONTLOSEANYFIGURES, [](TSearchData& d, TProblem&) { d.m_nDontLoseFiguresScope = 2; },
       "incl.pawnsBeforePromo"},
      {SH_ASSERTBLACKKINGSURROUNDED, [](TSearchData& d, TProblem&) { d.m_bAssertBKSStrict = 1; }, "strict"},
      {SH_KEYWHITEFIGURE, [](TSearchData& d, TProblem&) { d.m_sqKeyWhiteFigure = 28; }, "E4"},
      {SH_AREKINGSNEAR, [](TSearchData&, TProblem&) {}, ""},
      {SH_SEASNAKE,
       [](TSearchData& d, TProblem&) {
         d.m_SeaSnakeRecord.m_nApproachSquare = 53;  // f7
         d.m_SeaSnakeRecord.m_nTurnBackSquare = 46;  // g6
       },
       "F7,G6"},
      {SH_SEASNAKE, [](TSearchData& d, TProblem&) { d.m_nSeaSnakeExtraDepth = 2; }, "F7,G6,2"},
      {SH_SEASNAKE, [](TSearchData& d, TProblem&) { d.m_SeaSnakeRecord.m_nTurnBackSquare = NO_SQUARE; }, "F7,,2"},
  };
  TProblem problem;
  m_Position->m_pProblem = &problem;
  for (const Case& c : cases) {
    c.set(m_Data, problem);
    EXPECT_EQ(Text(c.bit), c.text) << GetSpecialHeuristicName(c.bit);
  }
  // This mode is a member of the board itself, so the table's setters cannot reach it.
  m_Position->m_OneColorPlayMode = 3;
  EXPECT_EQ(Text(SH_ONECOLORPLAYPOSSIBLE), "SeparatedBlackBishop");
  // The problem is local and dies before the fixture's position, which must not keep a pointer to
  // it.
  m_Position->m_pProblem = nullptr;
}

TEST(SpecialHeuristicNames, EveryNamedBitAndNothingElse) {
  EXPECT_EQ(GetSpecialHeuristicName(SH_ZUGZWANG), "SH_ZUGZWANG");
  EXPECT_EQ(GetSpecialHeuristicName(SH_REDUCTIONTOGLOBREGPOS), "SH_REDUCTIONTOGLOBREGPOS");
  EXPECT_EQ(GetSpecialHeuristicName(SH_SAVEQUEENROOK), "SH_SAVEQUEEN/ROOK");
  EXPECT_EQ(GetSpecialHeuristicName(SH_3MOVESTOMATE), "SH_3MOVESTOMATE");
  EXPECT_EQ(GetSpecialHeuristicName(SH_DONTRECEDEBLACKKING), "SH_DONTRECEDEBLACKKING");
  // Besides three single bits without a name, zero and 0x5, which is two bits at once, get the
  // placeholder.
  for (TSpecialHeuristics unnamed : {0x100u, 0x10000000u, 0x20000000u, 0u, 0x5u})
    EXPECT_EQ(GetSpecialHeuristicName(unnamed), "...") << unnamed;
  int named = 0;
  // The loop ends when the shift pushes the top bit out and leaves zero. The 29 named bits and the
  // three unnamed ones above add up to 32.
  for (TSpecialHeuristics bit = 1; bit != 0; bit <<= 1) named += GetSpecialHeuristicName(bit) != "...";
  EXPECT_EQ(named, 29);
}
