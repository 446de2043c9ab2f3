/*
 * Sets up small endings from FEN strings, lets the material rules choose for them, and checks the
 * heuristics word, the returned flags and the values left in the search data. Choose hands back
 * the first two, while the search data stays with the position, so a test reads it only after that
 * call. Each test builds its own positions, so no choice carries over.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The special heuristics chosen from the material.

namespace {

struct TMaterialChoice {
  TSpecialHeuristics word;
  uint16_t flags;
};

// The start word goes in first, so a test can pass bits and see which ones the rules clear.
TMaterialChoice Choose(TChessboard& position, TSpecialHeuristics start = 0) {
  position.m_SpecialHeuristics = start;
  const uint16_t flags = position.SelectSpecialHeuristicsByMaterial(true, false, nullptr);
  return {position.m_SpecialHeuristics, flags};
}

}  // namespace

TEST(MaterialSelection, RookAgainstKnightWithAFlight) {
  TOwnedChessboard position = FENPosition("8/8/8/3k4/8/2n5/8/R3K3 w - -", 9);
  const TMaterialChoice choice = Choose(*position);
  EXPECT_TRUE(choice.word & SH_CAPTUREKNIGHT);
  EXPECT_EQ(position->m_pSearchData->m_nRelaxOnCaptures, 1);
  EXPECT_EQ(position->m_pSearchData->m_nDeferCheckMoves, 3);
  // Against a bishop: the rook relaxes on captures and defers one check.
  TOwnedChessboard bishop = FENPosition("8/8/8/3k4/8/2b5/8/R3K3 w - -", 9);
  // Choose runs inside this expectation and fills the search data that the next line reads, so the
  // two cannot be swapped.
  EXPECT_FALSE(Choose(*bishop).word & SH_CAPTUREKNIGHT);
  EXPECT_EQ(bishop->m_pSearchData->m_nDeferCheckMoves, 1);
}

TEST(MaterialSelection, BareBlackKingAndShortProblems) {
  // The edge king against a rook: held on the edge only with 11 plies or more.
  for (const uint16_t plies : {9, 13}) {
    TOwnedChessboard position = FENPosition("4k3/8/4K3/8/8/8/8/R7 w - -", plies);
    const TMaterialChoice choice = Choose(*position);
    EXPECT_TRUE(choice.flags & F_BLACK_BARE_KING);
    EXPECT_TRUE(choice.flags & F_SELECTION_BIT_4) << "rook against a king off the centre";
    // The limit lies between the two runs: 9 plies must leave the bit clear and 13 must set it.
    EXPECT_EQ(bool(choice.word & SH_KEEPKINGONTHEEDGE), plies >= 11) << plies;
  }
}

TEST(MaterialSelection, BothPromotionBitsKeepOnlyTheFigureRule) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/p7/R3K3 w - -", 9);
  const TMaterialChoice choice = Choose(*position, SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE);
  EXPECT_FALSE(choice.word & SH_DONTLETPROMOTEDQUEENMOVE);
  EXPECT_TRUE(choice.word & SH_DONTLETPROMOTEDFIGUREMOVE);
}

TEST(MaterialSelection, TwoKnightsKeepBlackOfficersBlocked) {
  TOwnedChessboard position = FENPosition("4k3/1b6/8/2r5/8/8/8/1N2KN2 w - -", 15);
  const TMaterialChoice choice = Choose(*position, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
  EXPECT_FALSE(choice.word & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE));
  EXPECT_TRUE(choice.word & SH_DONTLETFIGUREUNBLOCK);
  // The two entries are the bishop on b7 and the rook on c5; the lookups below leave their order
  // open.
  EXPECT_EQ(position->m_pSearchData->m_nDLFUSquares, 2);
  EXPECT_NE(position->IndexInBlockedFigureList(SquareOf("b7")), NO_SQUARE);
  EXPECT_NE(position->IndexInBlockedFigureList(SquareOf("c5")), NO_SQUARE);
}
