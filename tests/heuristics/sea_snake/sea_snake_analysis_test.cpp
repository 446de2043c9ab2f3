/*
 * Puts the single questions of the sea-snake analysis to small positions: pawns around the black
 * king, squares for the white king, guards, boxed-in figures, running pawns and good moves. The
 * last test asks the gate IsSeaSnakeCandidate, and its rows name such findings as grounds for
 * refusal. Most queries return their answer, while the collecting one writes to the search data,
 * where the test reads it. Several are asked about Black with White to move.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The small tests of the sea-snake analysis.

namespace {

TSquare Sq(const char* name) { return static_cast<TSquare>(SquareOf(name)); }

}  // namespace

TEST(SeaSnakeTests, BlackKingBetweenTwoAdvancedWhitePawns) {
  // The pawns have to stand on the files next to the king: e8 goes with d6 and f6, d8 with c6 and
  // e6. A king on the h file has no file on its far side and so cannot qualify.
  struct Case {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"4k3/8/3P1P2/8/8/8/8/K7 w - -", true, "pawns on d6 and f6, d7 to f8 free"},
      {"4k3/8/3P1P2/8/8/8/8/K6N w - -", false, "White has a knight"},
      {"3k4/8/2P1P3/8/8/8/8/K7 w - -", true, "the king on d8"},
      {"7k/8/6P1/8/8/8/8/K7 w - -", false, "the king on the h file"},
      {"4k3/r7/3P1P2/8/8/8/8/K7 w - -", false, "the black rook guards d7"},
      {"4k3/3p4/3P1P2/8/8/8/8/K7 w - -", false, "d7 is not empty"},
      {"8/8/3PkP2/8/8/8/8/K7 w - -", false, "the king is off the eighth rank"},
  };
  for (const Case& c : cases) EXPECT_EQ(FENPosition(c.fen)->IsBlackKingBetweenTwoAdvancedWhitePawns(), c.expected) << c.why;
}

TEST(SeaSnakeTests, WhiteKingTriangleSquare) {
  // The king on d4 is four files and four ranks from h8 and gets no square. On e5, as in the
  // checks below, it is three away and the scan finds one.
  EXPECT_EQ(FENPosition("7k/8/8/8/3K4/8/8/8 w - -")->FindWhiteKingTriangleSquare(), NO_SQUARE)
      << "the kings four squares apart";
  // Scanning file by file from a1: a1 with a2, b1 and b2 free is the first.
  EXPECT_EQ(FENPosition("7k/8/8/4K3/8/8/8/8 w - -")->FindWhiteKingTriangleSquare(), Sq("a1"));
  // The black rook on b7 guards the b file: a1 has only a2 free beside it,
  // and a2 to a8 lose their b-file neighbours too; c1 (b1 guarded, but c2,
  // d1 and d2 free) is the first triangle, and the rook can come to guard it.
  EXPECT_EQ(FENPosition("7k/1r6/8/4K3/8/8/8/8 w - -")->FindWhiteKingTriangleSquare(), Sq("c1"));
}

TEST(SeaSnakeTests, BlackGuardOfASquare) {
  TOwnedChessboard rook = FENPosition("7k/8/8/8/8/7r/8/4K3 w - -");
  // From h3 the rook does not attack e4 yet; a guard that takes one black move first counts as
  // well, even with White to move.
  EXPECT_TRUE(rook->CanBlackGuardSquare(FileOf(Sq("e4")), RankOf(Sq("e4")))) << "the rook to h4 or e3";
  EXPECT_TRUE(rook->CanBlackGuardSquare(FileOf(Sq("h3")), RankOf(Sq("h3")))) << "the rook leaves its own square";
  EXPECT_FALSE(FENPosition("7k/8/8/8/8/8/p7/4K3 w - -")->CanBlackGuardSquare(FileOf(Sq("a2")), RankOf(Sq("a2"))))
      << "a pawn never guards its own square";
}

TEST(SeaSnakeTests, StalemateAndMateWithoutAFigure) {
  // Ka8 against Kb6 and Qc7: only the bishop on h1 can move.
  EXPECT_TRUE(FENPosition("k7/2Q5/1K6/8/8/8/8/7b b - -")->IsBlackStalematedWithoutFigure(SquareOf("h1")));
  // Qc7 and Kb6 take a7, b7 and b8 from the king, so the answer hangs on what else Black can move,
  // and the side to move must not alter it.
  EXPECT_TRUE(FENPosition("k7/2Q5/1K6/8/8/8/8/7b w - -")->IsBlackStalematedWithoutFigure(SquareOf("h1")))
      << "with White to move, after a white pass";
  EXPECT_FALSE(FENPosition("k7/2Q5/1K6/3p4/8/8/8/7b b - -")->IsBlackStalematedWithoutFigure(SquareOf("h1")))
      << "the pawn on d5 can still move";

  struct Case {
    const char* fen;
    const char* square;
    uint16_t plies;
    // Three answers: 1 for a mate, 0 for none, and -1 where the figure cannot be lifted because
    // its own king would stand in check, as with the bishop f8 between Ra8 and Kg8.
    int8_t expected;
    const char* why;
  } cases[] = {
      {"3r2k1/5ppp/8/8/8/8/8/3R2K1 w - -", "d8", 3, 1, "the back-rank guard lifted: Rd8 mates"},
      {"3r2k1/5ppp/8/8/8/8/8/3R2K1 w - -", "d8", 1, 1, "one ply: the mate in one"},
      {"3r2k1/5ppp/8/8/8/8/8/3R2K1 w - -", "d8", 9, 1, "more plies: tested on a copy with three"},
      {"3r2k1/5ppp/8/8/8/8/8/3R2K1 w - -", "h7", 3, 0, "a pawn gone changes nothing"},
      {"R4bk1/5ppp/8/8/8/8/8/6K1 w - -", "f8", 3, -1, "the bishop is pinned to its king"},
      {"6rk/8/8/8/6n1/8/8/6K1 w - -", "g4", 3, 0, "the knight shields the white king"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    TChessboard before;
    before = *position;  // the plain copy: no search data of its own to leak
    EXPECT_EQ(position->IsMateWithinThreePliesWithoutFigure(SquareOf(c.square)), c.expected) << c.why;
    // The question is asked as if the figure were gone, so it has to be back on its square
    // afterwards.
    EXPECT_TRUE(std::equal(before.m_Board.begin(), before.m_Board.end(), position->m_Board.begin())) << c.why;
    EXPECT_EQ(position->m_SpecialHeuristics, before.m_SpecialHeuristics);
  }
}

TEST(SeaSnakeTests, PawnsBesideEntombedBishopAndFreeSteps) {
  TOwnedChessboard position = FENPosition("b6k/1p6/2p5/8/3b4/2p1p3/8/K7 w - -");
  // The bishop a8 has b7 as its one neighbouring diagonal square, and its own pawn stands there.
  // The bishop d4 still has c5 and e5, so the pawns next to it are passed over.
  position->CollectPawnsBesideEntombedBlackBishop();
  const TSquareSet& pawns = position->m_pSearchData->m_PawnsBesideEntombedBishop;
  ASSERT_EQ(pawns.m_nCount, 1) << "b7 beside the walled a8 bishop; c3 and e3 beside the free d4 bishop do not count";
  EXPECT_EQ(pawns.m_aSquares[0], Sq("b7"));

  struct Case {
    const char* fen;
    const char* square;
    // A square with a white figure counts as free: the knight a8 is refused while b6 and c7 are
    // black, and accepted once the pawn on b6 is white.
    bool expected;
  } steps[] = {
      {"n6k/2p5/1p6/8/8/8/8/K7 w - -", "a8", false},  // b6 and c7 black
      {"n6k/2p5/1P6/8/8/8/8/K7 w - -", "a8", true},   // b6 white
      {"b6k/1p6/8/8/8/8/8/K7 w - -", "a8", false},
      {"r6k/pp6/8/8/8/8/8/K7 w - -", "a8", true},  // b8 free
      {"rn5k/p7/8/8/8/8/8/K7 w - -", "a8", false},
      {"qn5k/pp6/8/8/8/8/8/K7 w - -", "a8", false},
      {"qn5k/p7/8/8/8/8/8/K7 w - -", "a8", true},  // b7 free on a diagonal
  };
  for (const Case& c : steps)
    EXPECT_EQ(FENPosition(c.fen)->CanBlackFigureStepToFreeSquare(SquareOf(c.square)), c.expected) << c.fen;
}

TEST(SeaSnakeTests, RunningBlackPawn) {
  struct Case {
    const char* fen;
    const char* pawn;
    bool expected;
    const char* why;
  } cases[] = {
      {"7k/8/8/8/8/p7/8/7K w - -", "a3", true, "nothing stops it"},
      {"7k/8/8/8/8/p7/8/1R5K w - -", "a3", false, "the rook guards a1"},
      {"7k/8/8/8/8/p7/8/1K6 w - -", "a3", false, "the white king reaches a2"},
      {"7k/8/8/8/8/p7/8/N6K w - -", "a3", false, "a figure on a1"},
      {"7k/8/8/8/8/p7/1P6/7K w - -", "a3", false, "a white pawn beside a2"},
      {"7k/8/8/8/8/p7/8/2K5 w - -", "a3", true, "the white king two files away"},
      {"7k/8/8/8/8/p7/1r6/2K5 w - -", "a3", true, "the black rook keeps the white king off b1 and a2"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->IsBlackPawnRunning(SquareOf(c.pawn)), c.expected) << c.why;
    // The boards hold a single black pawn, so the question about any running pawn must agree with
    // the one about this pawn.
    EXPECT_EQ(position->HasBlackRunningPawn(), c.expected) << c.why;
  }
}

TEST(SeaSnakeTests, GoodBlackMovesAndTheKingWalk) {
  // The knight's b6 loses it to the queen, c7 is good.
  TOwnedChessboard knight = FENPosition("n6k/8/8/8/8/8/8/1Q5K w - -");
  EXPECT_EQ(knight->CountGoodMovesOfBlackFigure(SquareOf("a8")), 1);
  // The answer is 1 although the black king has moves too, so the king is not counted as an
  // officer.
  EXPECT_EQ(knight->CountBlackOfficersWithGoodMoves(), 1);
  EXPECT_TRUE(knight->HasGoodBlackFigureMove());
  EXPECT_EQ(FENPosition("r6k/8/8/8/8/8/8/1Q5K w - -")->CountGoodMovesOfBlackFigure(SquareOf("a8"), 1), 1)
      << "the count stops at the limit";

  EXPECT_FALSE(FENPosition("7k/8/8/8/8/8/8/K7 w - -")->IsWhiteKingWalkBlocked()) << "Black has nothing to move";
  EXPECT_TRUE(FENPosition("r6k/8/8/8/8/8/8/7K w - -")->IsWhiteKingWalkBlocked())
      << "no king move takes the free rook's moves away";
}

TEST(SeaSnakeTests, CandidateGateRefuses) {
  struct Case {
    const char* fen;
    // Rows meant to fail for another reason have 21 plies, above the minimum of 15, so that the
    // ply test does not hide the condition they are there for.
    uint16_t plies;
    const char* why;
  } cases[] = {
      {"n6k/8/8/8/8/8/8/1Q5K w - -", 13, "fewer than 15 plies"},
      {"r6k/8/8/8/8/8/8/R6K w - -", 21, "only rooks beside the kings"},
      {"n6k/8/8/1Q6/8/7p/8/4K3 w - -", 21, "a running black pawn"},
      {"7k/6pp/8/8/8/8/8/1Q5K w - -", 21, "no mobile black officer"},
      {"r6k/8/8/8/8/8/8/1Q5K w - -", 21, "the one mobile rook has many good moves"},
  };
  // A plain false does not tell which condition refused; a changed position has to be checked by
  // hand against its stated reason.
  for (const Case& c : cases) EXPECT_FALSE(FENPosition(c.fen, c.plies)->IsSeaSnakeCandidate()) << c.why;
}
