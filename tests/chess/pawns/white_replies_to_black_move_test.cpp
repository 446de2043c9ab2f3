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
      // The king a2 guards b1, and the pawn e2 keeps the rook from pinning b2
      // on the second rank: every rook move that stops the pawn can be punished.
      {"7K/8/8/8/8/8/kp2P3/7R w - -", 1, 1, PROMOTION_DOUBTFUL},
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

TEST(WhiteMovesGuardingPromotionSquare, FiguresButTheKing) {
  struct Case {
    const char* fen;
    const char* target;
    std::vector<std::string> moves;
  } cases[] = {
      {"4k3/1P6/8/8/8/8/8/4K3 w - -", "b1", {"b7b8q", "b7b8r"}},  // queen first; the king never
      {"4k3/8/8/1R6/8/8/8/4K3 w - -", "b1", {}},                  // the rook guards b1 already
      {"6k1/8/8/8/8/8/4B3/4K3 w - -", "b1", {"e2d3"}},
      {"4r1k1/8/8/8/8/8/4B3/4K3 w - -", "b1", {}},                // pinned on the e-file
      {"4r1k1/8/8/8/8/8/5B2/4K3 w - -", "c1", {"f2e3"}},          // in check: the block that also guards
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    TMove moves[TChessboard::PAWN_STOP_LIST_SIZE];
    const uint8_t count = position->ListWhiteMovesGuardingSquare(SquareOf(c.target), moves);
    EXPECT_EQ(MoveTexts(moves, count), c.moves) << c.fen;
  }
  EXPECT_TRUE(FENPosition("6k1/8/8/8/8/8/4B3/4K3 w - -")->CanWhiteGuardSquareSafelyInOneMove(SquareOf("b1")));
  EXPECT_FALSE(FENPosition("3r2k1/8/8/8/8/8/4B3/4K3 w - -")->CanWhiteGuardSquareSafelyInOneMove(SquareOf("b1")))
      << "the rook d8 takes on d3";
}

TEST(WhitePawnPromotionBesideBlackKing, QuietPreparationsOnly) {
  struct Case {
    const char* fen;
    bool result;
  } cases[] = {
      {"8/1P6/8/3k4/8/8/8/4K3 w - -", true},     // the king is off the seventh rank
      {"2r5/1Pk5/8/8/8/8/8/4K3 w - -", true},    // the rook c8 alone guards b8: White can neither take it nor cover b8
      {"1r1r4/1Pk5/8/8/8/8/8/4K3 w - -", true},  // two black guards of b8 pass the pawn over
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->TestWhitePawnPromotionBesideBlackKing(), c.result) << c.fen;
    EXPECT_EQ(position->m_Board[SquareOf("b7")], WHITE_PAWN) << "the pawn is put back";
  }
}

TEST(WhitePromotionTactics, CapturesThatForceThePromotionOrMate) {
  // Rxe8 mates on the back rank; without the pawns the king escapes and
  // White has no pawn to promote.
  EXPECT_TRUE(FENPosition("4n2k/6pp/8/8/8/8/8/K3R3 w - -")->CanWhiteForcePromotionOrMateViaSquare(SquareOf("e8")));
  EXPECT_FALSE(FENPosition("4n2k/8/8/8/8/8/8/K3R3 w - -")->CanWhiteForcePromotionOrMateViaSquare(SquareOf("e8")));
  // The rook g8 alone guards c8; Bxd7 leaves d8 with that one guard.
  EXPECT_TRUE(FENPosition("6rk/2Pn4/8/1B6/8/8/8/K7 w - -")->CanWhiteCaptureBesideAgainstSinglePromotionGuard(SquareOf("c7")));
  // The single guard stands on the seventh rank.
  EXPECT_FALSE(FENPosition("7k/2Pb4/8/8/8/8/8/K7 w - -")->CanWhiteCaptureBesideAgainstSinglePromotionGuard(SquareOf("c7")));
}

TEST(WhitePromotionTactics, WinningCheckBesideThePawns) {
  // The black king off the seventh rank: no question.
  EXPECT_FALSE(FENPosition("8/1P6/3k4/8/8/8/8/K6R w - -")->HasWhiteWinningCheckWithBlackKingBesidePawns());
  // Kc7 between the pawns b7 and d7: Rc1+ is safe and Black cannot stop two promotions.
  EXPECT_TRUE(FENPosition("8/1PkP4/8/8/8/8/8/K6R w - -")->HasWhiteWinningCheckWithBlackKingBesidePawns());
  // The only checks are promotions on b8 that the king takes.
  EXPECT_FALSE(FENPosition("8/1Pk5/8/8/8/8/8/K7 w - -")->HasWhiteWinningCheckWithBlackKingBesidePawns());
}
