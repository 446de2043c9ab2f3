#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "board/search_data.h"
#include "search/screening/reduced_screening.h"
#include "search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr uint8_t EXACT_PASS = 2;
constexpr uint8_t HEURISTICS_PASS = 1;

std::vector<TMove> Replies(std::initializer_list<const char*> texts) {
  std::vector<TMove> moves;
  for (const char* text : texts) moves.push_back(MakeMove(text));
  return moves;
}

template <int bVerifyHeuristics>
int ScreenReduced(TChessboard& node, TMove* moves, int count, uint8_t* pFlag = nullptr) {
  uint8_t flag = 99;
  const int result = node.ScreenDefencesReduced<0, bVerifyHeuristics>(uint8_t(count), moves, &flag);
  if (pFlag) *pFlag = flag;
  return result;
}

template <int bVerifyHeuristics>
int ScreenReduced(TChessboard& node, std::vector<TMove>& moves, uint8_t* pFlag = nullptr) {
  return ScreenReduced<bVerifyHeuristics>(node, moves.data(), int(moves.size()), pFlag);
}

// The frame: empty and illegal lists, the move maker's verdict, the second
// pass, and the bookkeeping every exit undoes.

TEST(ReducedScreening, EmptyAndIllegalListsGiveZeroWithTheFlagClear) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9);
  std::vector<TMove> none;
  uint8_t flag = 99;
  {
    screening::TReducedScreening<0, 1> empty(*node, 0, none.data(), &flag);
    EXPECT_EQ(empty.Run(), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(empty.Node().bSecondPass);
  }
  std::vector<TMove> illegal = Replies({"e8e7", "e8e6"});
  EXPECT_EQ(ScreenReduced<1>(*node, illegal, &flag), 0);
  EXPECT_EQ(flag, 0);
  for (const TMove& move : illegal) EXPECT_EQ(move.m_Priority, MOVE_DROPPED);
  std::vector<TMove> mixed = Replies({"e8e7", "e8d8", "e8f8"});
  EXPECT_EQ(ScreenReduced<0>(*node, mixed), 2) << "the illegal reply sorted behind and cut";
  EXPECT_EQ(mixed[2].m_Priority, MOVE_DROPPED);
  EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 0);
}

TEST(ReducedScreening, ReplyWhiteCannotWinAfterComesFirstAlone) {
  // Black king d6 against king, bishop and pawn: d6d5 takes the pawn and
  // leaves White a bare bishop.
  TOwnedChessboard node = FENPosition("8/8/3k4/3P4/8/8/8/1B2K3 b - - 0 1", 9);
  std::vector<TMove> moves = Replies({"d6c7", "d6e6", "d6d5", "d6e7"});
  moves[3].m_Priority = 55;
  EXPECT_EQ(ScreenReduced<1>(*node, moves), 1);
  EXPECT_EQ(MoveText(moves[0]), "d6d5");
  EXPECT_EQ(moves[3].m_Priority, 55) << "replies after it are not screened";
  EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 0);
}

TEST(ReducedScreening, OneFarFigureMakingEveryReplyIsScreenedTwice) {
  // The black king on h8 cannot move; only the knight on a1 can.
  TOwnedChessboard node = FENPosition("7k/7p/7P/8/8/8/8/n3K1R1 b - - 0 1", 9);
  TMove moves[64];
  const int count = LegalMoves(*node, false, moves);
  ASSERT_EQ(count, 2);
  uint8_t flag = 0;
  screening::TReducedScreening<0, 0> screening(*node, count, moves, &flag);
  EXPECT_EQ(screening.Run(), 2);
  EXPECT_TRUE(screening.Node().bSecondPass);
}

TEST(ReducedScreening, NarrowsTheWordUnderForcedMateOnlyWithoutVerification) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9);
  node->m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
  node->m_HeurParams = 1234;
  TMove moves[64];
  const int count = LegalMoves(*node, false, moves);
  uint8_t flag = 0;
  {
    screening::TReducedScreening<0, 0> narrowed(*node, count, moves, &flag);
    narrowed.Run();
    EXPECT_EQ(node->m_SpecialHeuristics, SH_FINDFORCEDMATE) << "narrowed while it runs";
  }
  EXPECT_EQ(node->m_SpecialHeuristics, SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE) << "restored on the way out";
  EXPECT_EQ(node->m_HeurParams, 1234u);
  EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 0);
  screening::TReducedScreening<0, 1> verified(*node, count, moves, &flag);
  verified.Run();
  EXPECT_EQ(node->m_SpecialHeuristics, SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE) << "left as it is";
}

// The repetition along the line: the kings shuffle back to a position that
// stood 4 (or, by a triangle, 6) plies earlier with White to move.
TEST(ReducedScreeningRepetition, CutsAtOnceAfterThePassOrSearchesTheTempoFirst) {
  constexpr int KEPT = 100;
  struct Case {
    const char* name;
    uint16_t rootPlies;
    uint8_t passKind;
    bool bSafeMode;
    std::initializer_list<const char*> line;  // up to the screened node
    const char* repeating;                    // the reply back into the position
    int result;
    int8_t repeatingPriority;  // 0: not looked at
  } cases[] = {
      {"quick mode, 4 back", 9, HEURISTICS_PASS, false, {"e1d1", "e8d8", "d1e1"}, "d8e8", RESULT_REPETITION, 0},
      {"exact pass", 9, EXACT_PASS, false, {"e1d1", "e8d8", "d1e1"}, "d8e8", KEPT, 0},
      {"SafeMode, 20 plies, 4 back: after the pass", 23, HEURISTICS_PASS, true, {"e1d1", "e8d8", "d1e1"}, "d8e8",
       RESULT_REPETITION, 0},
      {"SafeMode, 20 plies, 6 back", 25, HEURISTICS_PASS, true, {"e1d1", "e8d8", "d1d2", "d8d7", "d2e1"}, "d7e8",
       KEPT, -128},
      {"SafeMode, 13 plies", 15, HEURISTICS_PASS, true, {"e1d1", "e8d8", "d1d2", "d8d7", "d2e1"}, "d7e8", KEPT, 0},
  };
  for (const Case& c : cases) {
    TSearchProblem problem("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", c.rootPlies, c.passKind);
    problem.Problem().m_bSafeMode = c.bSafeMode;
    TChessboard& node = PlayVariantLine(problem.Root(), c.line);
    TMove moves[64];
    const int count = LegalMoves(node, false, moves);
    // The repeating reply last: a latched repetition still lets the pass end.
    std::stable_partition(moves, moves + count, [&](const TMove& m) { return MoveText(m) != c.repeating; });
    const int result = ScreenReduced<0>(node, moves, count);
    EXPECT_EQ(result, c.result == KEPT ? count : c.result) << c.name;
    const int16_t mark = node.m_pSearchData->m_ashPlyValue[node.m_nMoves];
    if (c.result == RESULT_REPETITION) EXPECT_EQ(mark, c.rootPlies) << c.name << ": raised to the repeated ply";
    if (c.repeatingPriority) {
      EXPECT_EQ(MoveText(moves[0]), c.repeating) << c.name;
      EXPECT_EQ(moves[0].m_Priority, c.repeatingPriority) << c.name;
    }
  }
}

// The pattern verdict runs only in the instance with verified heuristics and
// never in the exact pass: with one ply left after the reply and no mate in
// one it calls the white move doubtful.
TEST(ReducedScreeningVerdict, DoubtfulChildEndsOnlyTheVerifiedInstanceOutsideTheExactPass) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 2);
  ASSERT_EQ(node->m_nMoves, 2);
  TMove moves[64];
  const int count = LegalMoves(*node, false, moves);
  for (const uint8_t pass : {uint8_t(0), HEURISTICS_PASS}) {
    node->m_nPass = pass;
    TMove copy[64];
    std::copy(moves, moves + count, copy);
    EXPECT_EQ(ScreenReduced<1>(*node, copy, count), -PATTERN_DOUBTFUL) << "pass " << int(pass);
    std::copy(moves, moves + count, copy);
    EXPECT_EQ(ScreenReduced<0>(*node, copy, count), count) << "pass " << int(pass);
  }
  node->m_nPass = EXACT_PASS;
  EXPECT_EQ(ScreenReduced<1>(*node, moves, count), count);
  EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 0);
}

// Without SH_FINDFORCEDMATE, in the exact pass and without repetitions the
// two instances differ nowhere.
TEST(ReducedScreeningInstances, GiveTheSameOrderAndScoresInTheExactPass) {
  const char* fens[] = {
      "r3k2r/pp3ppp/8/3q4/8/2N5/PP3PPP/R2QK2R b KQkq - 0 1",
      "8/2p5/1p1k4/1P1p4/3P1K2/8/4N3/8 b - - 0 1",
      "6k1/5ppp/8/8/3Q4/8/1q3PPP/3R2K1 b - - 0 1",
      "4k3/1P6/8/3n4/8/8/5B2/4K2R b K - 0 1",
  };
  for (const char* fen : fens) {
    TOwnedChessboard node = FENPosition(fen, 13);
    node->m_nPass = EXACT_PASS;
    TMove verified[128], plain[128];
    const int count = LegalMoves(*node, false, verified);
    std::copy(verified, verified + count, plain);
    const int kept = ScreenReduced<1>(*node, verified, count);
    EXPECT_EQ(kept, ScreenReduced<0>(*node, plain, count)) << fen;
    EXPECT_EQ(0, std::memcmp(verified, plain, sizeof(TMove) * count)) << fen;
  }
}

}  // namespace
