/*
 * Tries the rules that switch a problem to safe mode, then three position tests on their own: a
 * white mate in two, a black bishop shut in by pawns, and a listed figure that cannot leave its
 * square. DecideSafeMode depends on the root's plies, material, heuristics word and bias, returns
 * its decision and stores a positive one in the linked TProblem. The tests therefore prepare the
 * position and the problem before the call.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"

// The safe-mode decision of the special-heuristics selection.

namespace {

class SafeMode : public ::testing::Test {
 protected:
  TOwnedChessboard Root(const char* fen, uint16_t plies = 13) {
    TOwnedChessboard position = FENPosition(fen, plies);
    position->m_pProblem = &m_Problem;
    return position;
  }
  TProblem m_Problem;
};

}  // namespace

TEST_F(SafeMode, RulesInTheirOrder) {
  // The first two rows carry the same heuristic, which shows that the refusal comes before the
  // sweeping-rook rule. In the sea-snake rows the pawn on c4 pushes: with c5 and c6 above it the
  // answer is 0, with c5 alone it is 1.
  struct {
    const char* m_szFen;
    TSpecialHeuristics m_Word;
    int8_t m_chBias;
    uint8_t m_nExpected;
    const char* m_szWhy;
  } const cases[] = {
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", SH_SWEEPINGWHITEROOK, 0, 0, "king and one pawn: refused before anything else"},
      {"4k3/8/8/8/8/8/8/4K2R w - -", SH_SWEEPINGWHITEROOK, 0, 1, "the sweeping rook"},
      {"4k3/8/8/8/8/8/r7/QR2K3 w - -", 0, 0, 1, "a lone black rook against 14"},
      {"7k/8/8/8/8/8/8/K5R1 w - -", 0, 0, 1, "few mobile figures with the bias not negative"},
      {"7k/8/8/8/8/8/8/K5R1 w - -", 0, -1, 0, "the same with a negative bias: no later rule holds"},
      {"4k3/8/2p5/2p5/2p5/8/8/4K3 w - -", SH_SEASNAKE, 0, 0, "sea-snake: two black pawns above a pushing one"},
      {"4k3/8/8/2p5/2p5/8/8/4K3 w - -", SH_SEASNAKE, 0, 1, "sea-snake: one black pawn above it"},
  };
  for (const auto& entry : cases) {
    // The rows share one problem, and a flag left at 1 by an earlier row would make the next
    // decision return 0.
    m_Problem.m_bSafeMode = 0;
    TOwnedChessboard root = Root(entry.m_szFen);
    root->m_SpecialHeuristics = entry.m_Word;
    root->m_pSearchData->m_chSafeModeBias = entry.m_chBias;
    EXPECT_EQ(root->DecideSafeMode(0, nullptr), entry.m_nExpected) << entry.m_szWhy;
    EXPECT_EQ(m_Problem.m_bSafeMode, entry.m_nExpected) << entry.m_szWhy;
  }
}

TEST_F(SafeMode, TwelvePliesOrSetAlreadyWriteNothing) {
  // The same position and heuristic give 1 with 13 plies in the table above, so the 11 plies alone
  // cause the 0.
  TOwnedChessboard root = Root("4k3/8/8/8/8/8/8/4K2R w - -", 11);
  root->m_SpecialHeuristics = SH_SWEEPINGWHITEROOK;
  EXPECT_EQ(root->DecideSafeMode(0, nullptr), 0);
  EXPECT_EQ(m_Problem.m_bSafeMode, 0);
  EXPECT_EQ(root->m_SpecialHeuristics, SH_SWEEPINGWHITEROOK);
  m_Problem.m_bSafeMode = 1;
  EXPECT_EQ(Root("4k3/8/8/8/8/8/8/4K2R w - -")->DecideSafeMode(0, nullptr), 0) << "set before: nothing to decide";
}

// With the rook on g5, for example, the knight on f6 takes g8 and h7 from the king and the rook
// takes g7, so only the pawn can move.
TEST_F(SafeMode, MateInTwoCountsACheckingReplyAsNoEscape) {
  // After a rook move along the g-file Black's only reply f2+ checks.
  EXPECT_TRUE(Root("7k/8/5N2/8/6R1/5p2/8/6K1 w - -")->HasWhiteMateInTwoMoves());
  EXPECT_FALSE(Root("7k/8/8/8/8/8/8/K5R1 w - -")->HasWhiteMateInTwoMoves());
}

TEST_F(SafeMode, BlackBishopConfinedByWhitePawns) {
  // A bishop in the corner has a single neighbour, b2 from a1 and g7 from h8, so what stands there
  // settles each case.
  EXPECT_FALSE(Root("4k3/8/8/8/8/8/1N6/b3K3 w - -")->IsBlackBishopConfinedByWhitePawns(SquareOf("a1"), nullptr))
      << "a white knight next to it";
  EXPECT_TRUE(Root("7b/6P1/5P2/8/8/8/8/k3K3 w - -")->IsBlackBishopConfinedByWhitePawns(SquareOf("h8"), nullptr))
      << "its only neighbour a white pawn another white pawn guards";
  EXPECT_FALSE(Root("7b/8/5P2/8/8/8/8/k3K3 w - -")->IsBlackBishopConfinedByWhitePawns(SquareOf("h8"), nullptr))
      << "g7 free and h8 opens the long diagonal";
}

// One entry of the SH_DONTLETFIGUREUNBLOCK list holds while its figure stays
// boxed in on its listed square (the black king counting as a wall).
TEST_F(SafeMode, ListedFigureHoldsWhileBoxedInOnItsSquare) {
  struct TCase {
    const char* fen;
    const char* listed;  // the listed square
    const char* now;     // where the position's list says the figure stands
    bool holds;
  } cases[] = {
      {"rk6/p7/8/8/8/8/8/7K w - -", "a8", "a8", true},   // the king and the pawn wall it in
      {"r1k5/p7/8/8/8/8/8/7K w - -", "a8", "a8", false},  // b8 is free
      {"rk6/p7/8/8/8/8/8/7K w - -", "a8", "b7", false},   // the figure left its square
      {"1k6/p7/8/8/8/8/8/7K w - -", "a8", "a8", false},   // nothing stands there
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = Root(c.fen);
    TSearchData& data = *position->m_pSearchData;
    data.m_nDLFUSquares = 1;
    data.m_aDLFUSquares[0] = data.m_aDLFUOriginSquares[0] = TSquare(SquareOf(c.listed));
    // The position's own list tells where the figure stands now, apart from the listed square in
    // the search data. The third case keeps the board of the first and changes only this entry to
    // b7, which is enough for false.
    position->m_aDLFUSquares[0] = uint8_t(SquareOf(c.now));
    EXPECT_EQ(position->CheckDontLetFigureUnblockSquare(0, nullptr), c.holds) << c.fen << " " << c.now;
    EXPECT_FALSE(position->CheckDontLetFigureUnblockSquare(1, nullptr)) << "past the list";
  }
}
