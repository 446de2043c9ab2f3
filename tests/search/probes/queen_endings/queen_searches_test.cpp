#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// The single-queen block as the switch leaves it: mode 1 (corner mode, which
// turns to the target squares once Black's pawns are frozen) or mode 0 with
// the position's own target squares.
void SetQueenMateMode(TChessboard& position, int8_t mode) {
  TSearchData& data = *position.m_pSearchData;
  const uint32_t packed = mode == 0 ? position.PackSquaresWithUnattackedNeighbourhood() : 255;
  for (int i = 0; i < 4; ++i) data.m_aSingleQueenMateSquares[i] = TSquare((packed >> (8 * i)) & 0xFF);
  data.m_nSingleQueenTargetIndex = 0;
  data.m_chSingleQueenChooseTargets = mode;
  position.m_SpecialHeuristics |= SH_SINGLEQUEENMATE;
}

// The exact search without special heuristics: Black to move after the key,
// every reply mated within the plies left.
bool IsKeyByExactSearch(TChessboard& root, const TMove& key) {
  TPlayed played = Play(root, MoveText(key).c_str());
  if (played.m_nResult != MM_MADE) return false;
  TSearchProblem after(played.m_pChild->GetFEN(true), uint16_t(root.m_nMoves - 1));
  return after.Root().FindMateBlackNode<NODE_KIND_SOLVING, 0>() == RESULT_MATE;
}

}  // namespace

TEST(QueenRookSearch, LastMoveAndImmediateWins) {
  // Two black rooks: false even though Qg7 mates.
  TSearchProblem twoRooks("7k/8/5K2/8/8/8/r7/r5Q1 w - -", 1);
  EXPECT_TRUE(twoRooks.Root().HasWhiteMateInOne());
  EXPECT_FALSE(twoRooks.Root().CanWhiteWinBlackRookKeepingQueen(1));
  // One rook that the queen takes safely, and none at all.
  TSearchProblem oneRook("7k/8/8/8/8/8/8/r5QK w - -", 1);
  EXPECT_TRUE(oneRook.Root().CanWhiteWinBlackRookKeepingQueen(1));
  TSearchProblem noRook("7k/8/8/8/8/8/8/4K1Q1 w - -", 1);
  noRook.Root().m_pSearchData->m_RookWinMove = MakeMove("a1a2");
  EXPECT_TRUE(noRook.Root().FindWhiteWinOfBlackRookKeepingQueen(1));
  EXPECT_EQ(MoveText(noRook.Root().m_pSearchData->m_RookWinMove), "a1a2") << "nothing recorded at n = 1";
  // bxa8=Q takes the rook and leaves White two queens: won, though the king
  // takes back; White's queen h1 has no move at all.
  TSearchProblem promotion("rk6/1P6/8/8/8/8/6PP/6KQ w - -", 5);
  ASSERT_TRUE(promotion.Root().FindWhiteWinOfBlackRookKeepingQueen(2));
  EXPECT_EQ(MoveText(promotion.Root().m_pSearchData->m_RookWinMove).substr(0, 4), "b7a8");
  TMove found{};
  EXPECT_EQ(promotion.Root().FindBlackRookWinByDeepening(found, 0), 0) << "limit 0 searches nothing";
  EXPECT_EQ(promotion.Root().FindBlackRookWinByDeepening(found, 3), 2) << "at once the king would take back";
  EXPECT_EQ(MoveText(found).substr(0, 4), "b7a8");
}

TEST(QueenRookSearch, WinAndAStop) {
  // Qxa8+ along the long diagonal.
  TSearchProblem win("r3k3/8/8/8/8/8/8/4K2Q w - -", 5);
  EXPECT_TRUE(win.Root().FindWhiteWinOfBlackRookKeepingQueen(2));
  TSearchProblem stopped("r3k3/8/8/8/8/8/8/4K2Q w - -", 5);
  stopped.Problem().StopAllSolving();
  EXPECT_FALSE(stopped.Root().FindWhiteWinOfBlackRookKeepingQueen(2));
  EXPECT_FALSE(stopped.Root().CanWhiteWinBlackRookKeepingQueen(1)) << "even the last move answers false";
}

TEST(QueenRookSearch, BlackRepliesAfterEveryReply) {
  // Stalemate is no win, mate is.
  TSearchProblem stalemate("k7/2Q5/1K6/8/8/8/8/8 b - -", 4);
  EXPECT_FALSE(stalemate.Root().CanWhiteWinBlackRookAfterEveryBlackReply(2));
  TSearchProblem mated("k7/1Q6/1K6/8/8/8/8/8 b - -", 4);
  EXPECT_TRUE(mated.Root().CanWhiteWinBlackRookAfterEveryBlackReply(2));
}

TEST(BlackReplies, ScoringAndStrongReplies) {
  // Rxb1 takes White's only queen: strong, the scoring gives up at once.
  TSearchProblem takesQueen("4k3/8/8/8/8/8/8/rQ2K3 b - -", 4);
  TMove replies[SIDE_MOVE_LIST_SIZE];
  uint8_t count = GenerateBlackReplyList(takesQueen.Root(), replies);
  EXPECT_EQ(takesQueen.Root().ScoreAndSortBlackReplies(count, replies), 255);
  // A king step from the edge toward the centre scores 8 per step of distance.
  TSearchProblem king("4k3/8/8/8/8/8/8/Q3K3 b - -", 4);
  count = GenerateBlackReplyList(king.Root(), replies);
  const uint8_t legal = king.Root().ScoreAndSortBlackReplies(count, replies);
  ASSERT_GT(legal, 0);
  EXPECT_EQ(replies[0].m_Priority, -8) << "a king step off the edge first";
  EXPECT_EQ(replies[legal - 1].m_Priority, 0) << "along the edge last";
  // Kings four files apart and Black's rook out of reach: strong; three apart not.
  TSearchProblem far("8/8/8/8/r7/8/8/k3K2Q w - -", 3);
  EXPECT_TRUE(far.Root().IsStrongBlackReply());
  TSearchProblem near("8/8/8/8/r7/8/8/1k2K2Q w - -", 3);
  EXPECT_FALSE(near.Root().IsStrongBlackReply());
}

TEST(BlackReplies, RepetitionWithinTheSearch) {
  TSearchProblem problem("4k3/8/8/8/8/8/8/Q3K3 w - -", 9);
  TChessboard& again = PlayVariantLine(problem.Root(), {"a1a2", "e8d8", "a2a1", "d8e8"});
  EXPECT_TRUE(again.IsStrongBlackReply()) << "the start position repeats four plies later";
  TSearchProblem pawn("4k3/8/8/8/8/8/7P/Q3K3 w - -", 9);
  TChessboard& pushed = PlayVariantLine(pawn.Root(), {"h2h3", "e8d8", "a1a2", "d8e8"});
  EXPECT_FALSE(pushed.IsStrongBlackReply()) << "a pawn move within the four plies";
}

TEST(SingleQueenMate, WhiteNodeEdges) {
  // One ply left: the mate in one, both counters raised by one.
  TSearchProblem mateInOne("7k/8/6K1/8/8/8/8/1Q6 w - -", 1);
  SetQueenMateMode(mateInOne.Root(), 0);
  const uint64_t run = mateInOne.Problem().m_nAnalysedPositionsRun, all = mateInOne.Problem().m_nAnalysedPositions;
  EXPECT_EQ(mateInOne.Root().SearchQueenMateWhiteToMove(), 1);
  EXPECT_EQ(mateInOne.Problem().m_nAnalysedPositionsRun, run + 1);
  EXPECT_EQ(mateInOne.Problem().m_nAnalysedPositions, all + 1);
  // Neither queen nor pawn: undecided before any move.
  TSearchProblem bare("7k/8/6K1/8/8/8/8/R7 w - -", 5);
  SetQueenMateMode(bare.Root(), 0);
  bare.Root().m_pSearchData->m_aMoveCount[5] = 77;
  EXPECT_EQ(bare.Root().SearchQueenMateWhiteToMove(), -1);
  EXPECT_EQ(bare.Root().m_pSearchData->m_aMoveCount[5], 77) << "no move was generated";
}

TEST(SingleQueenMate, BlackNodeEscapes) {
  // A legal knight move with four plies left ends the node for Black.
  TSearchProblem knight("n6k/8/6K1/8/8/8/8/1Q6 b - -", 4);
  SetQueenMateMode(knight.Root(), 0);
  EXPECT_EQ(knight.Root().SearchQueenMateBlackToMove(), 0);
  // The king steps back to the square of four plies earlier.
  TSearchProblem problem("7k/8/8/8/8/5K2/8/1Q6 b - -", 10);
  TChessboard& line = PlayVariantLine(problem.Root(), {"h8g8", "b1c1", "g8h8", "c1b1"});
  SetQueenMateMode(line, 0);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(line, moves);
  EXPECT_EQ(line.FilterBlackMovesForQueenMate(count, moves, NO_SQUARE), -1);
}

TEST(SingleQueenMate, CornerModeScores) {
  // The rook d2 guards near a1 and h1, the king a8 near a8: the corner is h8.
  // Qc7 leaves the king no free square (-128, first), Qe6 leaves it a7 (8
  // from h8), Qb7 stands beside it unguarded (126), Kd1 is illegal (127).
  TSearchProblem problem("k7/4Q3/8/8/8/8/3r4/4K3 w - -", 5);
  SetQueenMateMode(problem.Root(), 1);
  TMove moves[] = {MakeMove("e7b7"), MakeMove("e1d1"), MakeMove("e7c7"), MakeMove("e7e6")};
  EXPECT_FALSE(problem.Root().OrderWhiteMovesForQueenMate(4, moves, NO_SQUARE));
  EXPECT_EQ(MoveTexts(moves, 4), (std::vector<std::string>{"e7c7", "e7e6", "e7b7", "e1d1"}));
  EXPECT_EQ(moves[0].m_Priority, -128);
  EXPECT_EQ(moves[1].m_Priority, 8);
  EXPECT_EQ(moves[2].m_Priority, 126);
  EXPECT_EQ(moves[3].m_Priority, 127);
}

TEST(SingleQueenMate, MatesAgreeWithTheExactSearch) {
  struct Case {
    const char* fen;
    uint16_t plies;
    int8_t mode;
  } cases[] = {
      {"7k/8/6K1/8/8/8/8/1Q6 w - -", 3, 0},
      {"7k/8/6K1/8/8/8/8/1Q6 w - -", 3, 1},
      {"7k/8/5K2/8/8/8/8/1Q6 w - -", 3, 0},
      {"7k/8/5K2/8/8/8/8/1Q6 w - -", 5, 1},
      {"k7/8/1K6/8/8/8/8/6Q1 w - -", 3, 1},
      {"k7/8/2K5/8/8/8/8/6Q1 w - -", 5, 0},
      {"4k3/8/4K3/8/8/8/8/Q7 w - -", 3, 0},
      {"4k3/8/4K3/8/8/8/8/Q7 w - -", 5, 1},
      {"8/8/8/8/8/1k6/8/K3Q3 w - -", 5, 0},
      {"8/8/8/8/8/1k6/8/K3Q3 w - -", 5, 1},
      {"7k/5K2/8/8/8/8/8/1Q6 w - -", 3, 1},
      {"7k/5K2/8/8/8/8/8/1Q6 w - -", 5, 0},
      {"2k5/8/2K5/8/8/8/8/7Q w - -", 3, 0},
      {"3k4/8/3K4/8/8/8/8/Q7 w - -", 3, 1},
      {"k7/p7/P1K5/8/8/8/8/7Q w - -", 5, 1},
      {"k7/p7/P1K5/8/8/8/8/7Q w - -", 5, 0},
      {"7k/7p/5K1P/8/8/8/8/1Q6 w - -", 5, 1},
      {"7k/8/5K2/8/8/p7/P7/1Q6 w - -", 5, 1},
      {"8/k7/8/1K6/8/8/p7/7Q w - -", 5, 1},
      {"7k/8/6K1/8/8/8/7p/1Q6 w - -", 3, 1},
      {"6k1/8/6K1/8/8/8/8/Q7 w - -", 3, 0},
      {"6k1/8/6K1/8/8/8/8/Q7 w - -", 5, 1},
      // Qc7 stalemates: never a key.
      {"k7/8/1K6/8/8/8/8/2Q5 w - -", 3, 0},
      {"k7/8/1K6/8/8/8/8/2Q5 w - -", 3, 1},
  };
  int mates = 0;
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, c.plies);
    ASSERT_EQ(problem.Root().m_BlackKingChecker, CHECKER_NONE) << c.fen;
    problem.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
    TChessboard& root = problem.Root();
    SetQueenMateMode(root, c.mode);
    const int8_t result = root.SearchQueenMateWhiteToMove();
    TSearchProblem exact(c.fen, c.plies);
    const int8_t truth = exact.Root().FindMate<NODE_KIND_SOLVING, 0, 0>(true);
    if (result == RESULT_MATE) {
      ++mates;
      EXPECT_EQ(truth, RESULT_MATE) << c.fen << " in " << c.plies << " plies, mode " << int(c.mode);
      for (const TMove& key : root.m_pSearchData->m_vecFoundMoves)
        EXPECT_TRUE(IsKeyByExactSearch(root, key)) << c.fen << ": " << MoveText(key);
    }
  }
  EXPECT_GE(mates, 10) << "the table should exercise the mates";
}

TEST(SingleQueenMate, NoMateAfterAStalemate) {
  // Qb6 and Qc7 stalemate the king a8; the black node does not call them mate.
  TSearchProblem problem("k7/2Q5/1K6/8/8/8/8/8 b - -", 2);
  SetQueenMateMode(problem.Root(), 0);
  EXPECT_EQ(problem.Root().SearchQueenMateBlackToMove(), 0);
}
