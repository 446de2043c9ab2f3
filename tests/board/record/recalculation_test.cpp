/*
 * Covers what recalculation derives from the bare squares: kings, counts, figure lists and
 * checkers, along with the positions it refuses. Figures are placed first and the derived members
 * follow only when a recalculation runs, so tests that edit a square call it again. The later
 * tests cover the white pass made in a child slot and the numeric codes that describe a position's
 * material.
 */
#include <gtest/gtest.h>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "support/positions.h"

namespace {

// The message of the throwing recalculation, "" when it succeeds; checks that
// the non-throwing variant agrees.
std::string RecalculationError(const std::string& figures) {
  TChessboard tried;
  PlaceFigures(tried, figures);
  bool accepted = tried.TryRecalculateFromSquares(true);
  // A second board is filled afresh, so nothing the first attempt left behind can influence the
  // throwing variant.
  TChessboard board;
  PlaceFigures(board, figures);
  try {
    board.RecalculateFromSquares(true);
  } catch (const ChessException& error) {
    EXPECT_FALSE(accepted) << figures;
    return error.Message();
  }
  EXPECT_TRUE(accepted) << figures;
  return "";
}

}  // namespace

// Where several rules are broken, the message shows which is checked first: "Ph8" has no kings
// either, yet the pawn is reported. With rooks on a8 and a1 each king is attacked along its rank,
// which no side to move can explain.
TEST(Recalculation, RejectsImpossiblePositionsInMessageOrder) {
  struct Case {
    const char* figures;
    const char* message;
  } cases[] = {
      {"Ph8", "Pawns cannot occupy 1st nor 8th line of the chessboard."},
      {"Ke1 ke8 pa1", "Pawns cannot occupy 1st nor 8th line of the chessboard."},
      {"Ke1", "Illegal number of kings."},
      {"Ke1 Kh1 ke8", "Illegal number of kings."},
      {"Ke4 ke5", "Both kings attacked."},
      {"Ke1 Ra8 ke8 ra1", "Both kings attacked."},
      {"Ke1 ke8 re7", ""},  // the side not to move may stand in check
      {"Ke1 Re2 ke8 re7", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RecalculationError(c.figures), c.message) << c.figures;
}

TEST(Recalculation, DerivesKingsCountsListsAndEdgeDistance) {
  TChessboard board = MakePosition("Kg1 Qd1 Rb3 Nf6 Pa2 kd7 rd2 ph7 pc6");
  EXPECT_EQ(board.m_WhiteKing.Square(), SquareOf("g1"));
  EXPECT_EQ(board.m_BlackKing.Square(), SquareOf("d7"));
  EXPECT_EQ(board.m_aFigureCounts[FC_WHITE_QUEENS], 1);
  EXPECT_EQ(board.m_aFigureCounts[FC_WHITE_ROOKS], 1);
  EXPECT_EQ(board.m_aFigureCounts[FC_BLACK_ROOKS], 1);
  EXPECT_EQ(board.m_aFigureCounts[FC_BLACK_PAWNS], 2);
  EXPECT_EQ(board.m_aFigureCounts[FC_WHITE_PAWNS], 1);
  EXPECT_EQ(board.m_WhiteQueen, SquareOf("d1"));
  EXPECT_EQ(board.m_aWhiteRooks[0], SquareOf("b3"));
  EXPECT_EQ(board.m_aWhiteKnights[0], SquareOf("f6"));
  // The d7 king is one rank from the upper edge, nearer than either side edge.
  EXPECT_EQ(board.BlackKingEdgeDistance(), 1);
  EXPECT_EQ(board.m_WhiteKingChecker, CHECKER_NONE);
  EXPECT_EQ(board.m_BlackKingChecker, SquareOf("f6"));  // the queen's file is blocked on d2
}

TEST(Recalculation, CheckerCodesCountKingsAndDoubleChecks) {
  // Knight and bishop both hit d7, so a code stands in place of a checker's square.
  EXPECT_EQ(MakePosition("Kg1 Nf6 Bb5 kd7").m_BlackKingChecker, CHECKER_DOUBLE);
  EXPECT_EQ(MakePosition("Kd6 kd8").m_BlackKingChecker, CHECKER_NONE);
  // Black pawns capture down the board, so b2 attacks a1.
  EXPECT_EQ(MakePosition("Ka1 kh8 pb2").m_WhiteKingChecker, SquareOf("b2"));
}

TEST(Recalculation, WhiteFigureListsHoldOnlyWhatTheyCan) {
  TChessboard sameColour = MakePosition("Ka1 Bf1 Bc4 kh8");
  // Two bishops on light squares do not fit the lists, while f1 and e3, on different colours, do.
  // The counts stay right even when the lists are marked invalid.
  EXPECT_EQ(sameColour.m_bFigureListsValid, 0);
  EXPECT_EQ(sameColour.m_aFigureCounts[FC_WHITE_BISHOPS], 2);

  TChessboard bothColours = MakePosition("Ka1 Bf1 Be3 kh8");
  EXPECT_EQ(bothColours.m_bFigureListsValid, 1);
  EXPECT_EQ(bothColours.m_aWhiteBishops[0], SquareOf("f1"));
  EXPECT_EQ(bothColours.m_aWhiteBishops[1], SquareOf("e3"));

  TChessboard knights = MakePosition("Ka1 Nc3 Nd4 Ne5 kh8");
  EXPECT_EQ(knights.m_bFigureListsValid, 0);
  EXPECT_EQ(knights.m_aFigureCounts[FC_WHITE_KNIGHTS], 3);
  knights.SetSquare(SquareOf("d4"), EMPTY);
  // Clearing the square is not enough: the lists become valid again only through this call, which
  // finds two knights left and puts e5 in the second slot.
  knights.RecalculateFromSquares(false);
  EXPECT_EQ(knights.m_bFigureListsValid, 1);
  EXPECT_EQ(knights.m_aWhiteKnights[1], SquareOf("e5"));

  // There is a single field for the white queen, so a second queen invalidates the lists.
  EXPECT_EQ(MakePosition("Ka1 Qd1 Qd2 kh8").m_bFigureListsValid, 0);
}

TEST(Recalculation, HeuristicsAreResetOnlyWhenAsked) {
  TChessboard board = MakePosition("Ke1 ke8");
  board.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  board.m_wFlags = 0x0420;
  board.m_HeurParams = 77;
  board.RecalculateFromSquares(false);
  EXPECT_EQ(board.m_SpecialHeuristics, SH_FINDFORCEDMATE);
  EXPECT_EQ(board.m_wFlags, 0x0420);
  board.RecalculateFromSquares(true);
  EXPECT_EQ(board.m_SpecialHeuristics, 0u);
  EXPECT_EQ(board.m_wFlags, 0);
  // The parameters survive even the requested reset, which clears only the special heuristics and
  // the flags.
  EXPECT_EQ(board.m_HeurParams, 77u);
}

TEST(Recalculation, ChainVariantsKeepCaptureCountersBelowARoot) {
  TChessboard root = MakePosition("Ke1 ke8");
  TChessboard child = root;
  child.m_nWhiteFiguresCaptured = 2;
  child.m_nBlackFiguresCaptured = 1;
  // The parent pointer is what marks the board as lying below a root, so the chain variant keeps
  // its counters.
  child.m_pParent = &root;
  EXPECT_TRUE(child.TryRecalculateFromSquaresInChain(false));
  EXPECT_EQ(child.m_nWhiteFiguresCaptured, 2);
  EXPECT_EQ(child.m_nBlackFiguresCaptured, 1);
  // The plain variant ignores the parent and zeroes them.
  child.RecalculateFromSquares(false);
  EXPECT_EQ(child.m_nWhiteFiguresCaptured, 0);

  root.m_nBlackFiguresCaptured = 3;
  // Without a parent the chain variant clears the counters as well.
  root.RecalculateFromSquaresInChain(false);
  EXPECT_EQ(root.m_nBlackFiguresCaptured, 0);
}

TEST(WhitePassInPlace, PlaysTheNullMoveOfTheWhiteKing) {
  TOwnedChessboard owner = MakeOwnedPosition("Kc3 Rh7 ka8");
  owner->m_nMoves = 5;
  TChessboard& child = owner->m_pSearchData->m_pPlyStack[owner->m_nMoves];
  // The copy overwrites the whole slot, so parent and priority can only be set after it.
  child = *owner;
  child.m_pParent = owner.get();
  child.m_LastMove.m_Priority = 9;
  // Index 4 is the ply the pass arrives at, 5 - 1, since the count runs down; the pass must clear
  // the stale entry there.
  owner->m_pSearchData->m_awFFMCutDepth[4] = 33;
  EXPECT_TRUE(child.MakeWhitePassInPlace());
  EXPECT_EQ(child.m_LastMove.m_From, SquareOf("c3"));
  EXPECT_TRUE(child.m_LastMove.IsPass());
  // The pass rewrites the squares of the last move but must leave its priority alone.
  EXPECT_EQ(child.m_LastMove.m_Priority, 9);
  EXPECT_EQ(child.m_nMoves, 4);
  EXPECT_EQ(owner->m_pSearchData->m_awFFMCutDepth[4], 0);
  EXPECT_EQ(child.m_BlackKingChecker, owner->m_BlackKingChecker);
}

TEST(PositionTypeCode, OneDigitPerFigureWhiteFirst) {
  // Each figure is a base-16 digit and the sum is doubled: rook 2 and black pawn 10 give 2 * 16 +
  // 10 = 42, hence 84.
  EXPECT_EQ(MakePosition("Ka1 Rb2 kh8 ph7").GetPositionTypeCode(), (2u * 16 + 10) * 2);
  EXPECT_EQ(MakePosition("Ka1 Qb2 Rc2 kh8 ph7").GetPositionTypeCode(), ((1u * 16 + 2) * 16 + 10) * 2);
  EXPECT_EQ(MakePosition("Ka1 kh8").GetPositionTypeCode(), 0u);
  // Six figures besides the kings give 0, the same as bare kings, so 0 alone does not tell the two
  // apart.
  EXPECT_EQ(MakePosition("Ka1 Qb2 Rc2 Rd2 Ne2 Pf2 kh8 ph7").GetPositionTypeCode(), 0u);
}

TEST(PositionTypeCode, PromotionPawnCode) {
  TChessboard board;
  // The figures are only placed, because recalculation would refuse a pawn on the last rank.
  PlaceFigures(board, "Pa8 Kc1 ke3 nh6");
  // The white pawn on a8 takes digit 11 and the knight 9: (176 + 9) * 2 = 370. A black pawn on its
  // promotion square takes 12.
  EXPECT_EQ(GetPromotionPawnPositionTypeCode(board), (11u * 16 + 9) * 2);
  TChessboard black;
  PlaceFigures(black, "Kc1 Rb3 ke3 pa1");
  EXPECT_EQ(GetPromotionPawnPositionTypeCode(black), (2u * 16 + 12) * 2);

  // A pawn on its own side's impossible rank is reported even when b8 holds a valid promotion
  // pawn.
  struct Case {
    const char* figures;
    const char* message;
  } cases[] = {
      {"Pa1 Pb8 Kc1 ke3", "White pawn cannot be located on first line"},
      {"pa8 Pb8 Kc1 ke3", "Black pawn cannot be located on 8th line"},
      {"Kc1 ke3", "Improper number of pawns on promotion square"},
      {"Pb8 Pc8 Kc1 ke3", "Improper number of pawns on promotion square"},
      {"Pb8 Kc1", "Improper number of kings"},
  };
  for (const Case& c : cases) {
    TChessboard position;
    PlaceFigures(position, c.figures);
    try {
      GetPromotionPawnPositionTypeCode(position);
      ADD_FAILURE() << c.figures;
    } catch (const ChessException& error) {
      EXPECT_EQ(error.Message(), c.message) << c.figures;
    }
  }
}
