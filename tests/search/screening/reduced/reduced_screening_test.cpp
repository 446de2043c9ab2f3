#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "search/screening/reduced/reduced_screening.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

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

// One reply played on the node's child slot, with the screening's values of
// the node, ready for a single stage.
class TStagedReply {
 public:
  TStagedReply(TChessboard& node, const char* text)
      : m_Node(node),
        m_Entry(MakeMove(text)),
        m_Played(m_Entry),
        m_Child(PlayOnChild(node, m_Played)),
        m_Reply{.child = m_Child, .entry = m_Entry, .move = m_Played} {
    screening::AnalyseReducedNode(node, m_Values);
    screening::AnalyseReducedPass(node, m_Values);
    m_Reply.nMovingFigure = node.m_Board[m_Played.m_From];
    m_Reply.nCapturedKind = m_Played.IsPass() ? 0 : KindOf(node.m_Board[m_Played.m_To]);
  }
  screening::TReducedState State() { return {m_Node, *m_Node.m_pSearchData, m_Values}; }
  screening::TScreenedReply& Reply() { return m_Reply; }
  screening::TReducedNode& Values() { return m_Values; }
  std::pair<int, int> Scores() const { return {m_Reply.nScoreMajor, m_Reply.nScoreMinor}; }

 private:
  static TChessboard& PlayOnChild(TChessboard& node, TMove& move) {
    TChessboard& child = node.CopyToNextPly();
    if (child.MakeBlackMove(move, false) != MM_MADE) throw std::invalid_argument(MoveText(move));
    return child;
  }
  TChessboard& m_Node;
  screening::TReducedNode m_Values;
  TMove m_Entry;
  TMove m_Played;
  TChessboard& m_Child;
  screening::TScreenedReply m_Reply;
};

// (major, minor) after one stage.
using TScores = std::pair<int, int>;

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

// The global rules judge replies only in the exact pass of long problems,
// and only with the setting: one white rook against a king on b4 with room
// on both sides of the pawn's step.
TEST(ReducedScreeningGlobalRules, RefuteOnlyInTheExactPassOfLongProblemsWithTheSetting) {
  struct Case {
    const char* name;
    uint8_t pass;
    uint16_t rootPlies;
    bool bSetting;
    int result;
  } cases[] = {
      {"exact pass of a long problem", EXACT_PASS, 25, true, SCREENING_NO_MATE},
      {"a pass with heuristics", HEURISTICS_PASS, 25, true, 2},
      {"a short problem", EXACT_PASS, 17, true, 2},
      {"the setting off", EXACT_PASS, 25, false, 2},
  };
  const uint8_t saved = g_bUseGlobalRules.load();
  for (const Case& c : cases) {
    g_bUseGlobalRules = c.bSetting;
    TOwnedChessboard node = FENPosition("7K/8/8/p7/1k6/p7/8/7R b - - 0 1", 6);
    node->m_nRootMoves = c.rootPlies;
    node->m_nPass = c.pass;
    std::vector<TMove> replies = Replies({"b4c4", "a3a2"});
    EXPECT_EQ(ScreenReduced<0>(*node, replies), c.result) << c.name;
  }
  g_bUseGlobalRules = saved;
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
    if (c.result == RESULT_REPETITION) {
      EXPECT_EQ(mark, c.rootPlies) << c.name << ": raised to the repeated ply";
    }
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

// The logging form writes one line, for the reply a verdict ends the
// screening on, and ends as the form without the log does; in the exact
// pass it asks no verdict and writes nothing. A rook alone cannot mate in
// one ply (doubtful); after d4-d3 White's lone pawn cannot mate at all.
TEST(ReducedScreeningVerdict, LoggingFormWritesOneLineBeforeTheVerdictsEnd) {
  struct Case {
    const char* fen;
    uint16_t plies;
    std::initializer_list<const char*> line;
    const char* first;
    int result;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 3, {"a1a2"}, "e8d8", -PATTERN_DOUBTFUL},
      {"1k6/8/8/8/3p4/8/4P3/7K w - - 0 1", 7, {"e2e4"}, "d4d3", -PATTERN_NO_MATE},
  };
  int32_t id = 72000;
  for (const Case& c : cases) {
    for (const uint8_t pass : {HEURISTICS_PASS, EXACT_PASS}) {
      TSearchProblem problem(c.fen, c.plies, pass);
      TChessboard& node = PlayVariantLine(problem.Root(), c.line);
      TMove moves[64];
      const int count = LegalMoves(node, false, moves);
      std::stable_partition(moves, moves + count, [&](const TMove& m) { return MoveText(m) == c.first; });
      TMove plain[64];
      std::copy(moves, moves + count, plain);
      TSearchLogCapture log(problem.Root(), ++id);
      uint8_t flag = 99;
      const int result = node.ScreenDefencesReduced<1, 1>(uint8_t(count), moves, &flag);
      const std::string text = log.Take();
      EXPECT_EQ(result, ScreenReduced<1>(node, plain, count)) << c.fen;
      EXPECT_FALSE(log.Exists()) << "the form without the log writes nothing";
      if (pass == EXACT_PASS) {
        EXPECT_GT(result, 0) << c.fen;
        EXPECT_TRUE(text.empty()) << c.fen;
        continue;
      }
      EXPECT_EQ(result, c.result) << c.fen;
      EXPECT_EQ(CountLinesWith(text, " ... "), 1) << text;
      EXPECT_EQ(CountLinesWith(text, std::string(c.first).substr(2)), 1) << text;
    }
  }
}

// The verified forms with and without the log: the evaluator's drop
// removes only that reply and sets the flag; a near repetition ends the
// pass with the repetition and leaves the list in its order.
TEST(ReducedScreeningVerdict, VerifiedFormsDropAndDeferAlike) {
  for (const bool bLogged : {false, true}) {
    const auto screen = [bLogged](TChessboard& node, TMove* moves, int count, uint8_t& flag) {
      return bLogged ? node.ScreenDefencesReduced<1, 1>(uint8_t(count), moves, &flag)
                     : node.ScreenDefencesReduced<0, 1>(uint8_t(count), moves, &flag);
    };
    {
      // Kb6 and Rh1 against the cornered king under the strict edge rule:
      // after a8b8 Rh8 mates.
      TSearchProblem problem("k7/3p4/1K6/8/8/8/8/7R b - - 0 1", 6, HEURISTICS_PASS);
      TChessboard& node = problem.Root();
      TSearchLogCapture log(node, 72100 + bLogged);
      node.m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
      node.m_pSearchData->m_bKeepKingStrict = 1;
      TMove moves[64];
      const int count = LegalMoves(node, false, moves);
      uint8_t flag = 99;
      EXPECT_EQ(screen(node, moves, count, flag), count - 1) << bLogged;
      EXPECT_EQ(flag, 1);
      EXPECT_EQ(MoveText(moves[count - 1]), "a8b8");
      EXPECT_EQ(moves[count - 1].m_Priority, MOVE_DROPPED);
      EXPECT_TRUE(log.Take().empty()) << "a drop writes no line";
    }
    {
      TSearchProblem problem("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 23, HEURISTICS_PASS);
      problem.Problem().m_bSafeMode = true;
      TChessboard& node = PlayVariantLine(problem.Root(), {"e1d1", "e8d8", "d1e1"});
      TMove moves[64];
      const int count = LegalMoves(node, false, moves);
      std::stable_partition(moves, moves + count, [](const TMove& m) { return MoveText(m) != "d8e8"; });
      std::vector<TMove> before(moves, moves + count);
      uint8_t flag = 99;
      EXPECT_EQ(screen(node, moves, count, flag), RESULT_REPETITION) << bLogged;
      for (int i = 0; i < count; ++i) EXPECT_EQ(MoveText(moves[i]), MoveText(before[size_t(i)])) << "unsorted";
      EXPECT_EQ(node.m_pSearchData->m_ashPlyValue[node.m_nMoves], 23);
    }
  }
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

// Under SH_FINDFORCEDMATE the instance without verification judges by that
// heuristic alone: the sweeping rook's bonus for a black pawn's double step
// (7 major points) counts only in the verified instance.
TEST(ReducedScreeningInstances, UnderForcedMateOnlyTheVerifiedInstanceReadsTheOtherHeuristics) {
  TOwnedChessboard node = FENPosition("4k3/6p1/8/8/8/8/8/R3K3 b - - 0 1", 13);
  node->m_nPass = EXACT_PASS;
  node->m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_SWEEPINGWHITEROOK;
  const auto priorityOfDoubleStep = [](TMove* moves, int kept) {
    for (int i = 0; i < kept; ++i)
      if (MoveText(moves[i]) == "g7g5") return int(moves[i].m_Priority);
    return int(MOVE_DROPPED);
  };
  TMove verified[64], plain[64];
  const int count = LegalMoves(*node, false, verified);
  std::copy(verified, verified + count, plain);
  const int verifiedKept = ScreenReduced<1>(*node, verified, count);
  const int plainKept = ScreenReduced<0>(*node, plain, count);
  EXPECT_EQ(priorityOfDoubleStep(verified, verifiedKept) - priorityOfDoubleStep(plain, plainKept), 4 * 7);
  EXPECT_EQ(node->m_SpecialHeuristics, SH_FINDFORCEDMATE | SH_SWEEPINGWHITEROOK);
}

// The stages, each on its own, from its major and minor scores of 0.

TEST(ReducedScreeningStages, CheckingRepliesByPassAndByChecker) {
  struct Case {
    const char* name;
    const char* fen;
    const char* reply;
    bool bSecondPass;
    TScores scores;
  } cases[] = {
      // Far from the horizon a check White cannot win back is tried early;
      // one White wins back by its class, rook 3 - 5.
      {"rook check White cannot win", "4k3/8/8/8/8/8/r6P/4K2R b - - 0 1", "a2a1", false, {0, -6}},
      {"rook check the bishop wins", "4k3/8/8/8/3B4/8/r6P/4K3 b - - 0 1", "a2a1", false, {0, -2}},
      {"the same, second pass", "4k3/8/8/8/3B4/8/r6P/4K3 b - - 0 1", "a2a1", true, {-15, 0}},
      {"knight promotion with check", "4k3/7R/8/8/8/2K5/3p4/8 b - - 0 1", "d2d1n", false, {0, -2}},
      {"a quiet reply", "4k3/8/8/8/3B4/8/r6P/4K3 b - - 0 1", "a2b2", false, {0, 0}},
  };
  for (const Case& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 24);
    TStagedReply staged(*node, c.reply);
    staged.Values().bSecondPass = c.bSecondPass;
    screening::TReducedState state = staged.State();
    screening::ScoreReducedOpening(state, staged.Reply(), 0);
    EXPECT_EQ(staged.Scores(), c.scores) << c.name;
  }
}

TEST(ReducedScreeningStages, PatternStartCarriesIntoBothScores) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/3B4/8/r6P/4K3 b - - 0 1", 24);
  TStagedReply staged(*node, "a2b2");
  screening::TReducedState state = staged.State();
  screening::ScoreReducedOpening(state, staged.Reply(), -2);
  EXPECT_EQ(staged.Scores(), TScores(-2, -2));
  EXPECT_EQ(screening::PriorityOfScores(-2, -2), -10);
}

TEST(ReducedScreeningStages, BackRankRookFreesItsPawn) {
  const char* fen = "4k3/8/8/Q7/8/7K/2p1p3/2r5 b - - 0 1";
  const std::pair<const char*, TScores> cases[] = {{"c1d1", {0, -7}}, {"c1b1", {0, -7}}, {"c1e1", {0, 0}}};
  for (const auto& [reply, scores] : cases) {
    TOwnedChessboard node = FENPosition(fen, 12);
    TStagedReply staged(*node, reply);
    screening::TReducedState state = staged.State();
    screening::ScoreReducedLines(state, staged.Reply());
    EXPECT_EQ(staged.Scores(), scores) << reply;
  }
}

// With Black's material strong, a new pin against the white king is tried
// early: a lone knight that cannot be defended, by the rook its king guards.
TEST(ReducedScreeningStages, NewPinOfAnUndefendedKnight) {
  TOwnedChessboard node = FENPosition("r7/5k1p/8/8/4N3/8/P7/4K3 b - - 0 1", 12);
  TStagedReply pinning(*node, "a8e8");
  ASSERT_TRUE(pinning.Values().bBlackMaterialStrong);
  screening::TReducedState state = pinning.State();
  screening::ScoreReducedLines(state, pinning.Reply());
  EXPECT_EQ(pinning.Scores(), TScores(-5, 0));
  TStagedReply elsewhere(*node, "a8d8");
  screening::TReducedState elsewhereState = elsewhere.State();
  screening::ScoreReducedLines(elsewhereState, elsewhere.Reply());
  EXPECT_EQ(elsewhere.Scores(), TScores(0, 0));
}

TEST(ReducedScreeningStages, CapturesByClassHeavyFigureAndPromotion) {
  struct Case {
    const char* name;
    const char* fen;
    const char* reply;
    TScores scores;
  } cases[] = {
      {"knight with a rook on the board", "4k3/8/1b6/8/3N4/8/8/R5K1 b - - 0 1", "b6d4", {0, -8}},
      {"knight without queens and rooks", "4k3/8/1b6/8/3N4/8/7P/6K1 b - - 0 1", "b6d4", {0, -12}},
      // Black's material strong: 4 x 3 + 2 x 3 + 2 for White's last heavy
      // figure, and no white pawn left to promote at once.
      {"rook, no pawn to promote", "3rk3/8/8/7q/3R4/8/7P/6K1 b - - 0 1", "d8d4", {-3, -20}},
      {"rook, a pawn on b7 promotes", "3rk3/1P6/8/7q/3R4/8/8/6K1 b - - 0 1", "d8d4", {0, -20}},
  };
  for (const Case& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 12);
    TStagedReply staged(*node, c.reply);
    screening::TReducedState state = staged.State();
    screening::ScoreReducedCapture(state, staged.Reply());
    EXPECT_EQ(staged.Scores(), c.scores) << c.name;
  }
}

TEST(ReducedScreeningStages, MovedFigureRules) {
  struct Case {
    const char* name;
    const char* fen;
    uint16_t plies;
    const char* reply;
    TScores scores;
    uint16_t flags = 0;
  } cases[] = {
      {"knight promotion without queens and rooks", "4k3/8/8/8/8/5N1K/1p3B2/8 b - - 0 1", 12, "b2b1n", {0, -14}},
      {"rook promotion the same", "4k3/8/8/8/8/5N1K/1p3B2/8 b - - 0 1", 12, "b2b1r", {0, -14}},
      {"knight promotion beside a white rook", "4k3/8/8/8/8/5N1K/1p3B2/7R b - - 0 1", 12, "b2b1n", {0, -10}},
      // A free run to c1 that neither side contests: 2 + 6, 2 + 3 with a black queen.
      {"pawn race, no black queen", "8/7R/8/8/k7/2p5/8/6K1 b - - 0 1", 6, "c3c2", {0, -8}},
      {"pawn race, a black queen", "q7/7R/8/8/k7/2p5/8/6K1 b - - 0 1", 6, "c3c2", {0, -5}},
      {"rook gaining six squares", "4k3/7R/8/8/8/8/6K1/r1n5 b - - 0 1", 12, "a1a5", {0, -1}},
      {"rook keeping its mobility", "4k3/7R/8/8/8/8/6K1/r1n5 b - - 0 1", 12, "a1b1", {0, 0}},
      // Where the flags expect the mate on the edge, the king leaving it
      // weighs 1 - 12 - 8; staying there costs White's lone rook 2 major points.
      {"king leaving the edge", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 12, "e8e7", {0, -20}, F_QUICK_SEARCH_DEEPER},
      {"king along the edge", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 12, "e8d8", {-2, 0}, F_QUICK_SEARCH_DEEPER},
      {"king leaving the edge, plain flags", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 12, "e8e7", {0, -4}},
  };
  for (const Case& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, c.plies);
    node->m_wFlags = c.flags;
    TStagedReply staged(*node, c.reply);
    screening::TReducedState state = staged.State();
    EXPECT_TRUE(screening::ScoreReducedMovedFigure(state, staged.Reply(), false).GoesOn()) << c.name;
    EXPECT_EQ(staged.Scores(), c.scores) << c.name;
  }
}

TEST(ReducedScreeningStages, WhiteQueenAndLeadPawnRules) {
  struct Case {
    const char* name;
    const char* fen;
    uint16_t flags;
    const char* reply;
    TScores scores;
    const char* leadPawn = nullptr;  // the pass's lead pawn, given
  } cases[] = {
      // A new knight fork of king and queen, White with four officers: 2 for
      // the attack, 3 for the check.
      {"knight fork of king and queen", "3k4/8/8/8/1n6/8/8/Q3KBNR b - - 0 1", 0, "b4c2", {-3, -2}},
      {"the knight elsewhere", "3k4/8/8/8/1n6/8/8/Q3KBNR b - - 0 1", 0, "b4d5", {0, 0}},
      // A rook on the queen's file: taking the figure between opens the line,
      // stepping back along it attacks nothing new.
      {"rook takes the blocker toward the queen", "4r2k/8/8/4N3/8/8/4Q3/K7 b - - 0 1", 0, "e8e5", {0, -2}},
      {"rook steps back along the file", "7k/8/8/4r3/8/8/4Q3/K7 b - - 0 1", 0, "e5e8", {0, 0}},
      // The knight uncovers the rook against a queen boxed in by its own
      // king and pawn: the queen is lost unless White has more.
      {"a line opened onto the boxed-in queen", "r7/1k6/8/8/n7/8/1P6/QK6 b - - 0 1", 0, "a4b6", {-7, 0}},
      {"the same with a white rook", "r7/1k6/8/8/n7/8/1P5R/QK6 b - - 0 1", 0, "a4b6", {0, 0}},
      {"taking White's only pawn, the lead pawn", "8/7R/8/4k3/3P4/8/8/7K b - - 0 1", F_PAWN_MATERIAL_FREE_BLACK_KING,
       "e5d4", {-10, 0}, "d4"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 12);
    node->m_wFlags = c.flags;
    TStagedReply staged(*node, c.reply);
    if (c.leadPawn) staged.Values().LeadWhitePawn.sqPawn = TSquare(SquareOf(c.leadPawn));
    screening::TReducedState state = staged.State();
    screening::ScoreReducedThreats(state, staged.Reply());
    EXPECT_EQ(staged.Scores(), c.scores) << c.name;
  }
}

}  // namespace
