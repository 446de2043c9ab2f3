/*
 * Checks the short mate, promotion, pawn-zone and quiet-threat probes of the board on small fixed
 * positions. Several tests set a refused case beside an accepted one that differs by one figure,
 * one argument or the twin method, so that the answer can be traced to that difference. Squares
 * passed as two numbers are file and rank counted from 0: (3, 4) is d5. The last test depends on
 * order, since the probe must succeed before its move is read from the search data.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// Mate tests of the sea-snake candidate stages.

TEST(MateOrSafeQueenPromotion, APromotedQueenBesideTheKingCountsOnlyWhenDefended) {
  struct Case {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"8/6Pk/8/8/8/8/8/K7 w - -", false, "g8=Q+ Kxg8, and every other move lets the king take g7"},
      {"8/4N1Pk/8/8/8/8/8/K7 w - -", true, "the knight e7 guards g8"},
  };
  for (const auto& c : cases)
    for (uint16_t plies : {1, 3, 5}) {
      // The template argument counts White's moves, not plies: 1, 3 and 5 plies go with 1, 2 and
      // 3. The answer must not change with the depth.
      TOwnedChessboard position = FENPosition(c.fen, plies);
      const bool found = plies == 1 ? position->HasMateOrSafeQueenPromotion<1>()
                         : plies == 3 ? position->HasMateOrSafeQueenPromotion<2>()
                                      : position->HasMateOrSafeQueenPromotion<3>();
      EXPECT_EQ(found, c.expected) << c.why << " at " << plies << " plies";
    }
}

TEST(MateOrSafeQueenPromotion, AQueenAttackedByAPinnedRookIsSafe) {
  // b7xc8=Q (b8 is blocked): the rook c4 covers c8 unless the rook a4 pins it to the king g4.
  TOwnedChessboard attacked = FENPosition("1bn5/1P6/8/8/2r3k1/8/8/7K w - -", 1);
  EXPECT_FALSE(attacked->HasMateOrSafeQueenPromotion<1>());
  // Only the rook a4 is added. Taking on c8 would now open the fourth rank to the king g4, so the
  // same capture becomes illegal.
  TOwnedChessboard pinned = FENPosition("1bn5/1P6/8/8/R1r3k1/8/8/7K w - -", 1);
  EXPECT_TRUE(pinned->HasMateOrSafeQueenPromotion<1>());
}

TEST(PawnZoneBelowSquare, RankZeroLooksOnlyAtTheWhiteKing) {
  TOwnedChessboard near = FENPosition("7k/8/8/8/8/8/8/4K3 w - -", 9);
  EXPECT_FALSE(near->IsZoneBelowSquareClear2(3, 0));
  TOwnedChessboard far = FENPosition("7k/8/8/8/8/3K4/2P5/8 w - -", 9);
  EXPECT_TRUE(far->IsZoneBelowSquareClear2(3, 0)) << "the king d3 is two steps away; the pawn c2 does not count";
}

TEST(PawnZoneBelowSquare, TheTwinIgnoresPinnedBlackBlockers) {
  // The knight d3 is pinned by the bishop e2 to the king a6.
  TOwnedChessboard position = FENPosition("8/8/k7/8/8/3n4/4B3/7K w - -", 9);
  // Asked about d5, with the knight two ranks below it on the same file. Leaving d3 would open the
  // diagonal e2-a6, and only the second method takes that into account.
  EXPECT_FALSE(position->IsZoneBelowSquareClear(3, 4));
  EXPECT_TRUE(position->IsZoneBelowSquareClear2(3, 4));
}

TEST(SeaSnakeStageMates, QuietThreatsThatLeaveTheRookEnPriseAreNotAppended) {
  // The knight f2 covers d1, h3 and h1's neighbours; Rh7 threatens Rh8 mate.
  TSearchProblem problem("k7/8/K7/8/8/8/5n2/7R w - - 0 1", 7);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  // The second argument is the number of moves already in the list and the result is the new
  // total. Starting from 0 fills the list; the later call passes count and must get it back
  // unchanged.
  const uint8_t count = problem.Root().AppendQuietThreatMovesOfWhiteFigure(SquareOf("h1"), 0, moves);
  const std::vector<std::string> texts = MoveTexts(moves, count);
  auto listed = [&](const char* text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
  EXPECT_TRUE(listed("h1h7"));
  EXPECT_FALSE(listed("h1h3")) << "the knight takes it";
  EXPECT_FALSE(listed("h1d1")) << "the knight takes it";
  EXPECT_FALSE(listed("h1h8")) << "a check is no quiet move";
  EXPECT_EQ(problem.Root().AppendQuietThreatMovesOfWhiteFigure(SquareOf("h1"), count, moves), count)
      << "listed moves are not repeated";
}

TEST(SeaSnakeStageMates, BlackControlOfTheFileAboveAPawn) {
  // A black figure right above the square counts only by what attacks it.
  TOwnedChessboard standing = FENPosition("7k/8/8/3n4/8/8/8/K7 w - -", 9);
  // (3, 3) is d4, so the knight stands on d5, directly above. Nothing black attacks d5 here, and
  // the knight's own presence is not enough.
  EXPECT_FALSE(standing->CanBlackControlFileAboveRank(3, 3, NO_SQUARE));
  TOwnedChessboard guarding = FENPosition("7k/2n5/8/8/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(guarding->CanBlackControlFileAboveRank(3, 3, NO_SQUARE)) << "the knight c7 attacks d5";
  EXPECT_FALSE(guarding->CanBlackControlFileAboveRank(3, 3, SquareOf("c7"))) << "unless it is the allowed one";
}

TEST(SeaSnakeStageMates, TheSevenPlyMateWritesItsMove) {
  TSearchProblem problem("k7/8/2K5/8/8/8/8/7R w - - 0 1", 7);
  ASSERT_TRUE(problem.Root().FindMatingMoveWithinSevenPlies());
  TChessboard& root = problem.Root();
  TChessboard& child = PlyCopy(root);
  // The probe returns only a bool and leaves its move here. The test then proves that the move can
  // be played, not that it mates.
  TMove key = root.m_pSearchData->m_KeyMove;
  ASSERT_EQ(child.MakeWhiteMove(key), MM_MADE) << MoveText(key);
}
