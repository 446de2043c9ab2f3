#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Material predicates of the special-heuristics selection and the removal of
// squares from the blocked-figures list.

TEST(SelectionMaterialPredicates, FewWhiteOfficers) {
  struct TCase {
    const char* figures;
    bool few;
  } cases[] = {
      {"Ka1 Qd1 ke8 pa7 pb7", true},       // a lone officer
      {"Ka1 Bc1 Bd1 Pa2 ke8 pe7", true},   // two bishops, pawns on the board
      {"Ka1 Rc1 Nd1 Pa2 ke8", false},      // two officers with a pawn
      {"Ka1 Rc1 Nd1 ke8", true},           // two officers, no pawn
      {"Ka1 Bc1 Nd1 Nd2 ke8", true},       // three minor pieces, no pawn
      {"Ka1 Bc1 Bb1 Nd1 Nd2 ke8", false},  // four
      {"Ka1 Bc1 Bb1 Nd1 Nd2 Pa2 ke8 ra8 rh8 nb8 pa7", true},  // Black's army far from its king
  };
  for (const TCase& c : cases) EXPECT_EQ(MakePosition(c.figures).HasFewWhiteOfficers(), c.few) << c.figures;
}

TEST(SelectionMaterialPredicates, WhitePawnEnding) {
  EXPECT_FALSE(MakePosition("Kc1 Pa2 ka8 pb7").IsWhitePawnEnding()) << "corner with a figure beside";
  EXPECT_TRUE(MakePosition("Kc1 Pa2 kb8 pb7").IsWhitePawnEnding()) << "edge with one beside";
  EXPECT_FALSE(MakePosition("Kc1 Pa2 kb8 pb7 pc7").IsWhitePawnEnding());
  EXPECT_TRUE(MakePosition("Kc1 Pa2 Nd4 ka8").IsWhitePawnEnding());
  EXPECT_FALSE(MakePosition("Kc1 Pa2 Rh1 kb8").IsWhitePawnEnding());
  EXPECT_FALSE(MakePosition("Kc1 Nd4 kb8").IsWhitePawnEnding()) << "no pawn";
}

TEST(SelectionMaterialPredicates, RemovingLastBlockedSquareEndsTheHeuristic) {
  TOwnedChessboard position = FENPosition("4k3/8/1n6/8/8/8/8/R3K2b w - -", 9);
  ASSERT_EQ(position->AddBlackOfficersToDLFUList(), 2);
  TSearchData& data = *position->m_pSearchData;
  position->RemoveSquaresFromBlockedFiguresList(std::pair{TSquare(SquareOf("h1")), NO_SQUARE});
  ASSERT_EQ(data.m_nDLFUSquares, 1);
  EXPECT_EQ(position->m_aDLFUSquares[0], SquareOf("b6"));
  EXPECT_TRUE(position->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  // Without a pair and without the sea-snake heuristic nothing is removed.
  position->RemoveSquaresFromBlockedFiguresList();
  EXPECT_EQ(data.m_nDLFUSquares, 1);
  position->RemoveSquaresFromBlockedFiguresList(std::pair{TSquare(SquareOf("b6")), TSquare(SquareOf("a1"))});
  EXPECT_EQ(data.m_nDLFUSquares, 0);
  EXPECT_FALSE(position->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
}

TEST(SelectionMaterialPredicates, BlackOfficerEnPrise) {
  struct TCase {
    const char* fen;
    bool byCount, plain;
  } cases[] = {
      {"k7/8/8/3n4/8/8/8/3RK3 w - -", true, true},    // attacked, undefended
      {"k7/8/4p3/3n4/8/8/8/3RK3 w - -", false, true},  // one real defender against one attacker
      {"k7/8/8/3n4/8/8/8/4K3 w - -", false, false},    // nothing attacks it
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->IsBlackOfficerEnPrise(true), c.byCount) << c.fen;
    EXPECT_EQ(position->IsBlackOfficerEnPrise(false), c.plain) << c.fen;
  }
}

TEST(SelectionMaterialPredicates, BlackKingWedged) {
  struct TCase {
    const char* fen;
    uint8_t wedged;
  } cases[] = {
      {"8/8/8/2p1p3/2PkP3/3P4/3K4/8 w - -", 1},   // the pawn wedge on the d-file
      {"8/8/8/p1p5/PkP5/1P6/1K6/8 w - -", 1},     // on file b the edge spoils nothing
      {"8/8/3p4/2p1p3/2PkP3/3P4/3K4/8 w - -", 0},  // a pawn of its own above the king
      {"8/8/8/2p1p3/2PkP3/3P4/8/3K4 w - -", 0},    // the white king not behind the front pawn
      {"8/8/8/8/8/8/2K5/kB6 w - -", 1},           // a covered bishop beside both kings, the edge beyond
      {"8/8/8/8/8/8/8/kB1K4 w - -", 0},           // the bishop not beside the white king
  };
  for (const TCase& c : cases) EXPECT_EQ(FENPosition(c.fen, 9)->IsBlackKingWedged(), c.wedged) << c.fen;
}

TEST(SelectionMaterialPredicates, MateWithoutTheAdvancedBlackPawnLeavesThePositionAsItWas) {
  // Without the a2 pawn Ra8 mates.
  TOwnedChessboard position = FENPosition("7k/8/6K1/8/8/8/p7/R7 w - -", 15);
  position->m_SpecialHeuristics = SH_SAVEQUEENROOK;
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE(position->DoesWhiteMateWithoutAdvancedBlackPawn());
  EXPECT_TRUE(HasSameRecord(*position, before));
  // Too few plies left, or the pawn beside its king: no question asked.
  EXPECT_FALSE(FENPosition("7k/8/6K1/8/8/8/p7/R7 w - -", 13)->DoesWhiteMateWithoutAdvancedBlackPawn());
  EXPECT_FALSE(FENPosition("8/8/8/8/8/2K5/p7/k7 w - -", 15)->DoesWhiteMateWithoutAdvancedBlackPawn());
}

TEST(SelectionMaterialPredicates, QuietMateThreatAndDecisiveOfficers) {
  // The bishop holds h7, the kings the rest: any quiet rook move threatens
  // mate on the eighth rank or the h-file.
  EXPECT_TRUE(FENPosition("7k/5K2/8/8/8/8/2B5/R7 w - -", 9)->HasWhiteQuietMateThreat());
  // Without the bishop every quiet move leaves h7 open; Rh1 mates at once.
  TOwnedChessboard rook = FENPosition("7k/5K2/8/8/8/8/8/R7 w - -", 9);
  EXPECT_FALSE(rook->HasWhiteQuietMateThreat());
  EXPECT_EQ(rook->CountWhiteOfficersWithDecisiveMove(2), 1);
  EXPECT_EQ(FENPosition("7k/5K2/8/8/8/8/8/8 w - -", 9)->CountWhiteOfficersWithDecisiveMove(2), 0);
}
