/*
 * Checks how searches for white material gain judge small positions with promotions, captures,
 * mates and stalemates. Search tests build a TSearchProblem from a FEN and query its root with a
 * depth in plies and, except for the conversion and recovery searches, a target gain. Where a list
 * is passed, the returned count says how many entries to read. The last test instead asks static
 * questions about single black figures on boards from MakePosition, and checks that asking leaves
 * the board as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr const char* PROMOTION = "8/P7/8/8/8/8/8/K6k w - - 0 1";
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* ONLY_STALEMATE = "k7/2K5/8/8/3B4/8/8/8 w - - 0 1";  // Bd4-b6 stalemates
constexpr const char* ROOK_ONLY = "8/8/8/8/8/8/R7/K6k w - - 0 1";

// Trading a pawn of 1 for a queen of 9 gains 8, so a target of 8 is met exactly and 9 is out of
// reach. The confined search credits the same move with two less: 6 passes and 7 fails.
TEST(MaterialGainSearches, AQueenPromotionGainsEightPlainAndSixConfined) {
  TSearchProblem problem(PROMOTION, 9);
  TChessboard& position = problem.Root();
  TMove found[SIDE_MOVE_LIST_SIZE];
  ASSERT_EQ(position.CountMaterialWinningWhiteMoves(1, 8, 0, found), 1);
  EXPECT_EQ(MoveText(found[0]), "a7a8q");
  EXPECT_EQ(position.CountMaterialWinningWhiteMoves(1, 9, 0), 0);
  EXPECT_TRUE(position.CanWhiteWinMaterialAndBlackOfficers(1, 8, 0));
  EXPECT_TRUE(position.CanWhiteWinMaterialKingConfined(1, 6, 0, 0));
  EXPECT_FALSE(position.CanWhiteWinMaterialKingConfined(1, 7, 0, 0));
  // Black has nothing to capture, so the promotion itself must count as the gaining move here.
  EXPECT_TRUE(position.CanWhiteWinMaterialByCapture(1, 6, 0, 0));
}

TEST(MaterialGainSearches, WithoutBlackRepliesOnlyAMateSucceeds) {
  TSearchProblem mate(MATE_IN_ONE, 9), stalemate(ONLY_STALEMATE, 9);
  TMove found[SIDE_MOVE_LIST_SIZE];
  // Against a bare king no capture can reach the target of 1, so the single listed move is there
  // only because it mates.
  ASSERT_EQ(mate.Root().CountMaterialWinningWhiteMoves(3, 1, 0, found), 1);
  EXPECT_EQ(MoveText(found[0]), "h1h8");
  EXPECT_TRUE(mate.Root().CanWhiteWinMaterialKingConfined(3, 1, 0, 0));
  EXPECT_EQ(stalemate.Root().CountMaterialWinningWhiteMoves(3, 1, 0), 0);
  EXPECT_FALSE(stalemate.Root().CanWhiteWinMaterialAndBlackOfficers(3, 1, 0));
  EXPECT_FALSE(stalemate.Root().CanWhiteWinMaterialByCapture(3, 1, 0, 0));
}

TEST(MaterialGainSearches, TheCaptureSearchNeedsAMoveGainingTwo) {
  // The balance already reaches the target: any move keeps it, but none captures.
  TSearchProblem problem(ROOK_ONLY, 9);
  EXPECT_TRUE(problem.Root().CanWhiteWinMaterialKingConfined(1, 5, 5, 0));
  EXPECT_FALSE(problem.Root().CanWhiteWinMaterialByCapture(1, 5, 5, 0));
}

// Black has no legal move in either position, so a loop over replies alone would pass both; the
// check on the king has to decide.
TEST(MaterialGainSearches, RecoveryAfterEveryReplyCountsAMateButNoStalemate) {
  TSearchProblem mated("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 8), stalemated("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 8);
  EXPECT_TRUE(mated.Root().DoesWhiteRecoverMaterialAfterEveryBlackReply(3, 0));
  EXPECT_FALSE(stalemated.Root().DoesWhiteRecoverMaterialAfterEveryBlackReply(3, 0));
}

}  // namespace

namespace {

std::vector<std::string> ConvertingMoves(const char* fen, uint16_t depth) {
  TSearchProblem problem(fen, 9);
  TMove found[SIDE_MOVE_LIST_SIZE];
  // Only the first count entries of found are read afterwards.
  const uint8_t count = problem.Root().CanWhiteConvertMaterialLead(depth, found, 0);
  std::vector<std::string> texts = MoveTexts(found, count);
  // Sorted so that the expectations do not depend on the order in which the search finds moves.
  std::sort(texts.begin(), texts.end());
  return texts;
}

}  // namespace

TEST(MaterialGainSearches, ConversionOfALeadByTakingTheLastOfficer) {
  // Both captures of the lone rook keep a lead of five; Qxg6 stalemates,
  // which the conversion search counts as kept.
  EXPECT_EQ(ConvertingMoves("7k/5K2/6r1/8/8/8/6Q1/8 w - - 0 1", 3), (std::vector<std::string>{"f7g6", "g2g6"}));
  EXPECT_TRUE(ConvertingMoves("7k/5K2/6r1/8/8/8/6Q1/8 w - - 0 1", 1).empty());  // no move at one ply
  // A pawn with a legal promotion: nothing at the top, success below it.
  EXPECT_TRUE(ConvertingMoves(PROMOTION, 3).empty());
  // Without a list the same search answers as it does below the top, where a possible promotion is
  // already a success.
  TSearchProblem promotion(PROMOTION, 9);
  EXPECT_EQ(promotion.Root().CanWhiteConvertMaterialLead(3, nullptr, 0), 1);
}

TEST(MaterialGainSearches, BlackFiguresAgainstTheSeventhRankPawns) {
  struct Case {
    const char* figures;
    const char* square;
    bool attacks, guards;
  } cases[] = {
      {"Ka1 Pb7 bc8 kh8", "c8", true, false},
      {"Ka1 Pb7 Ra8 bc8 kh8", "c8", false, false},  // pinned along the eighth rank
      {"Ka1 Pg7 kh7", "h7", true, false},
      {"Ka1 Pg7 Bf6 kh7", "h7", false, false},      // the pawn is defended
      {"Ka1 Pb7 nd6 kh8", "d6", true, false},
      {"Ka1 Pb7 nd6 kd8 Rd1", "d6", false, false},  // the knight is pinned
      {"Ka1 Pb7 ne5 kh8", "e5", false, true},       // Nc6 or Nd7 guards b8
      {"Ka1 Pb7 nh1 kh8", "h1", false, false},
      {"Ka1 Pb7 ne5 re8 kh7", "e5", false, false},  // b8 is guarded already
      {"Ka1 Pb7 pc6 kh8", "c6", false, false},      // a pawn is never asked about
  };
  for (const Case& c : cases) {
    TChessboard position = MakePosition(c.figures);
    // Copied before either query, so that a figure moved for a trial and not put back would show
    // up in the comparison below.
    const TChessboard before = PlainCopyOf(position);
    EXPECT_EQ(position.DoesBlackFigureAttackWhitePawnOnSeventh(SquareOf(c.square)), c.attacks) << c.figures;
    // For the knight on e5 the answer comes from a move ahead: c6 and d7 both bear on b8, while
    // from h1 it reaches only f2 and g3, which do not.
    EXPECT_EQ(position.CanBlackFigureGuardWhitePromotionSquare(SquareOf(c.square)), c.guards) << c.figures;
    EXPECT_TRUE(HasSameRecord(before, position)) << c.figures;
  }
}
