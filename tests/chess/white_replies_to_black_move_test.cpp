#include <gtest/gtest.h>

#include <algorithm>

#include "board/results.h"
#include "support/positions.h"

// White's replies to a black pawn's promotion, and the promotion tests built
// on them.

namespace {

std::vector<std::pair<std::string, int>> Replies(TChessboard& position, const char* from, const char* to) {
  TMove moves[TChessboard::PAWN_STOP_LIST_SIZE];
  const int a = SquareOf(from), b = SquareOf(to);
  const uint8_t count = position.ListWhiteRepliesStoppingBlackMove(FileOf(a), RankOf(a), FileOf(b), RankOf(b), moves);
  std::vector<std::pair<std::string, int>> replies;
  for (int i = 0; i < count; ++i) replies.emplace_back(MoveText(moves[i]), moves[i].m_Priority);
  return replies;
}

}  // namespace

TEST(WhiteRepliesStoppingBlackMove, TakesBlocksCoversThenChecks) {
  TOwnedChessboard position = FENPosition("k7/8/7R/8/8/3N3K/1p6/8 w - -");
  const auto replies = Replies(*position, "b2", "b1");
  const std::vector<std::pair<std::string, int>> sound{{"d3b2", 0}, {"h6b6", 0}};  // h1: the king h3 is in the way
  std::vector<std::pair<std::string, int>> graded0, graded2;
  for (const auto& reply : replies) (reply.second == 0 ? graded0 : graded2).push_back(reply);
  // Equal grades keep the order of generation: the knight d3 before the rook h6.
  ASSERT_FALSE(graded0.empty());
  EXPECT_EQ(graded0.front().first, "d3b2");
  std::sort(graded0.begin(), graded0.end());
  EXPECT_EQ(graded0, sound);
  std::vector<std::string> checks;
  for (const auto& reply : graded2) checks.push_back(reply.first);
  std::sort(checks.begin(), checks.end());
  EXPECT_EQ(checks, (std::vector<std::string>{"h6a6", "h6h8"}));
  EXPECT_EQ(replies.size(), graded0.size() + graded2.size());
  EXPECT_TRUE(std::is_sorted(replies.begin(), replies.end(), [](auto& x, auto& y) { return x.second < y.second; }));
}

TEST(WhiteRepliesStoppingBlackMove, PinnedFiguresAndChecks) {
  // The bishop e2 would cover b1 from d3, but it is pinned on the e-file.
  TOwnedChessboard pinned = FENPosition("k3r3/8/8/8/8/8/1p2B3/4K3 w - -");
  for (const auto& reply : Replies(*pinned, "b2", "b1")) EXPECT_NE(reply.first, "e2d3");
  // In check the answers are those in check.
  TOwnedChessboard checked = FENPosition("4r1k1/8/8/8/8/3n4/1p6/4K2R w - -");
  TMove inCheck[TChessboard::PAWN_STOP_LIST_SIZE];
  const uint8_t count = checked->ListWhiteMovesAgainstPromotionInCheck(1, 1, 1, 0, inCheck);
  std::vector<std::pair<std::string, int>> expected;
  for (int i = 0; i < count; ++i) expected.emplace_back(MoveText(inCheck[i]), 0);
  EXPECT_EQ(Replies(*checked, "b2", "b1"), expected);
}

TEST(BlackPawnFreeToPromote, PinsCapturesAndTheSideToMove) {
  struct Case {
    const char* fen;
    bool free;
  } cases[] = {
      {"4K3/8/8/8/8/8/kpR5/8 b - -", false},   // pinned along the rank by the rook c2
      {"4K3/8/8/8/8/1k6/1pR5/8 b - -", true},  // the king on the pawn's file: no pin
      {"4K3/8/8/8/8/k2N4/1p6/8 w - -", false}, // the knight d3 takes it
      {"4K3/8/8/8/8/k7/1p6/8 w - -", true},    // nothing of White's near
  };
  for (const auto& c : cases) EXPECT_EQ(FENPosition(c.fen)->HasBlackPawnFreeToPromote(), c.free) << c.fen;
}

TEST(BlackPawnPromotionOnFile, AnsweredOrNot) {
  struct Case {
    const char* fen;
    int file;
    int rank;
    int8_t verdict;
  } cases[] = {
      {"7K/8/8/8/8/8/1p6/k7 w - -", 1, 1, PROMOTION_UNANSWERED},    // White cannot stop b1
      {"7k/8/8/8/8/8/1p5K/7R w - -", 1, 1, PROMOTION_ANSWERED},     // Rb1 blocks and nothing takes it
      // The king a1 guards b1: every rook move onto the first rank can be punished.
      {"7K/8/8/8/8/8/1p6/k6R w - -", 1, 1, PROMOTION_DOUBTFUL},
      {"7k/8/8/8/8/8/1p5K/7R w - -", 2, 1, PROMOTION_ANSWERED},     // no black pawn on c2
      {"7k/8/8/8/8/8/1p5K/7R w - -", 1, 3, PROMOTION_ANSWERED},     // not the second rank
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen)->EvaluateBlackPawnPromotionOnFile(c.file, c.rank), c.verdict) << c.fen;
}

TEST(BlackPinSidestep, NeverWithThirteenPliesOrFewer) {
  // The rook c2 pins the pawn b2 to the king a2: the king could step to b3 or
  // a3 beside b1, but with 13 plies left the question is not asked.
  TOwnedChessboard position = FENPosition("4K3/8/8/8/8/8/kp6/2R5 w - -", 13);
  EXPECT_FALSE(position->CanBlackSidestepPinOfPromotingPawn(MakeMove("c1c2"), SquareOf("b2"), SquareOf("b1")));
  EXPECT_TRUE(position->DoesWhiteMovePinBlackFigure(MakeMove("c1c2"), SquareOf("b2"), SquareOf("b1")));
  EXPECT_FALSE(position->DoesWhiteMovePinBlackFigure(MakeMove("c1d1"), SquareOf("b2"), SquareOf("b1")));
}
