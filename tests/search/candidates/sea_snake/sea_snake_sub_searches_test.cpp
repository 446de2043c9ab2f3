#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The short searches and reply filters the sea-snake candidates ask: what
// they keep, and that a mate they claim is a mate.

namespace {

bool Contains(const std::vector<std::string>& texts, const char* text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST(SeaSnakeReplyFilters, DropMovesThatLetBlackUndoItsLastMoveOrWinTheQueen) {
  // After Ka1-b1 Ne5-c4, Kb1-a1 lets the knight go back to e5 into the
  // start position; the queen's step to e3 lets the knight take it. Both
  // filters judge alike.
  using TFilter = uint8_t (TChessboard::*)(TMove*);
  for (const TFilter filter :
       {&TChessboard::FilterWhiteMovesByPendulumReplies, &TChessboard::FilterWhiteMovesByBlackReplies}) {
    TOwnedChessboard start = FENPosition("7k/8/8/4n3/8/8/8/K5Q1 w - -", 17);
    TChessboard& node = PlayLine(*start, {"a1b1", "e5c4"});
    TMove moves[256];
    const std::vector<std::string> kept = MoveTexts(moves, (node.*filter)(moves));
    EXPECT_FALSE(Contains(kept, "b1a1"));
    EXPECT_FALSE(Contains(kept, "g1e3"));
    for (const char* move : {"b1c1", "b1a2", "g1g2"}) EXPECT_TRUE(Contains(kept, move)) << move;
    EXPECT_FALSE(Contains(kept, "b1b2"));  // illegal: the knight guards b2
  }
}

TEST(SeaSnakeSubSearches, TheKingTakesTheKeyFigureOnlyLegallyAndWithoutStalemate) {
  struct Case {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"k7/2K5/1n6/8/3p1B1p/7P/8/8 w - -", true, "the pawn d4 still moves"},
      {"k7/2K5/1n6/8/5B1p/7P/8/8 w - -", false, "Kxb6 stalemates"},
      {"k7/p1K5/Pn6/8/3p1B1p/7P/8/8 w - -", false, "the pawn a7 guards b6"},
      {"k7/8/1n1K4/8/3p1B1p/7P/8/8 w - -", false, "the king stands two squares away"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 15);
    EXPECT_EQ(position->IsKingCaptureOfKeyFigureSafe(1, 5), c.expected) << c.why;
  }
}

TEST(SeaSnakeSubSearches, AKingStepOffTheFirstRankCountsOnlyWhenItForcesMate) {
  struct Case {
    const char* fen;
    uint16_t plies;
    bool expected;
    const char* why;
  } cases[] = {
      {"7k/Q7/1Q6/8/8/8/8/4K3 w - -", 3, true, "Ke2 and Qb8 mates"},
      {"7k/Q7/1Q6/8/8/8/r7/4K3 w - -", 3, false, "the rook a2 holds the second rank"},
      {"7k/Q7/1Q6/8/8/8/8/4K3 w - -", 1, false, "no ply left for the mate after the step"},
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, c.plies, 1);
    TChessboard* position = &problem.Root();
    position->m_SpecialHeuristics |= SH_SEASNAKE;
    position->m_HeurParams = position->ComputeHeurParams();
    const uint32_t params = position->m_HeurParams;
    EXPECT_EQ(position->HasWhiteKingMoveOffFirstRank(), c.expected) << c.why;
    EXPECT_TRUE(position->m_SpecialHeuristics & SH_SEASNAKE);
    EXPECT_EQ(position->m_HeurParams, params);
  }
}

TEST(SeaSnakeSubSearches, MateTestsLookNoDeeperThanAskedOrLeft) {
  // Kf6 and Ra1 against Kh8: mate in two (Kg6 and Ra8), none in one.
  const char* mateInTwo = "7k/8/5K2/8/8/8/8/R7 w - -";
  struct Case {
    uint16_t plies;
    int moves;
    bool expected;
  } cases[] = {{13, 2, true}, {13, 7, true}, {13, 1, false}, {1, 7, false}, {13, 0, false}};
  for (const Case& c : cases) {
    TSearchProblem problem(mateInTwo, c.plies, 1);
    EXPECT_EQ(problem.Root().HasMateAfterOfficerReturn(c.moves, NO_SQUARE, NO_SQUARE), c.expected)
        << c.plies << " plies, " << c.moves << " moves";
  }
  TSearchProblem drawn("7k/8/5K2/8/8/8/8/B7 w - -", 13, 1);
  EXPECT_FALSE(drawn.Root().HasMateAfterOfficerReturn(7, NO_SQUARE, NO_SQUARE));

  for (const auto& [plies, expected] : {std::pair<uint16_t, bool>{3, true}, {9, true}, {1, false}}) {
    TSearchProblem problem(mateInTwo, plies, 1);
    EXPECT_EQ(problem.Root().HasWhiteMateAfterReply(), expected) << plies << " plies";
  }
}

TEST(SeaSnakeSubSearches, AMateAfterABlackPromotionRecordsItsMove) {
  TOwnedChessboard start = FENPosition("6k1/8/6K1/8/8/8/p7/1R6 w - -", 9);
  TChessboard& node = PlayLine(*start, {"b1b2", "a2a1q"});
  ASSERT_TRUE(node.FindWhiteMateAfterBlackPromotion());
  EXPECT_EQ(MoveText(node.m_pSearchData->m_LastMatingMove), "b2b8");

  // The new queen checks from a1 and guards b8: no short mate.
  TChessboard& checked = PlayLine(*start, {"g6f6", "a2a1q"});
  EXPECT_FALSE(checked.FindWhiteMateAfterBlackPromotion());
}

TEST(SeaSnakeSubSearches, MateThreatsOfAFigureAreSafeQuietAndListedOnce) {
  // Kg6 and Rd1 against Kh8 and the bishop a8: a rook on the first rank or
  // the d-file threatens mate on the eighth; d5 and h1 lie on the bishop's
  // diagonal, d8 and h1 give check.
  TOwnedChessboard position = FENPosition("b6k/8/6K1/8/8/8/8/3R4 w - -", 15);
  TMove moves[64] = {MakeMove("d1d4")};
  const uint8_t count = position->AppendSafeMateThreatMovesOfFigure(SquareOf("d1"), 1, moves);
  const std::vector<std::string> texts = MoveTexts(moves, count);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "d1d4"), 1);
  for (const char* move : {"d1c1", "d1d2", "d1d7"}) EXPECT_TRUE(Contains(texts, move)) << move;
  for (const char* move : {"d1d5", "d1d8", "d1h1"}) EXPECT_FALSE(Contains(texts, move)) << move;
  // A square without a white figure appends nothing.
  EXPECT_EQ(position->AppendSafeMateThreatMovesOfFigure(SquareOf("h8"), 1, moves), 1);
}
