// The screening as the searches that verify the special heuristics run it,
// with and without the report of Black's defences: the node values, the
// register probe, the repetition and check tests, the tail and the quick
// mate searches of the kept replies, on their own edge cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/temporary/temporary_register.h"
#include "search/screening/defence_screening.h"
#include "search/screening/screening_switches.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

struct TScreened {
  int result;
  uint8_t flag;
  std::vector<TMove> moves;
};

template <int bReportDefences>
TScreened Screen(TChessboard& node, std::vector<TMove> moves) {
  TScreened screened{0, 99, std::move(moves)};
  screened.result = node.ScreenDefences<0, 1, bReportDefences>(uint8_t(screened.moves.size()), screened.moves.data(),
                                                                &screened.flag);
  return screened;
}

template <int bReportDefences>
TScreened ScreenAll(TChessboard& node) {
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, false, moves);
  return Screen<bReportDefences>(node, std::vector<TMove>(moves, moves + count));
}

std::vector<TMove> Replies(std::initializer_list<const char*> texts) {
  std::vector<TMove> moves;
  for (const char* text : texts) moves.push_back(MakeMove(text));
  return moves;
}

// The node values of one screening by the verifying member.
template <int bReportDefences = 0>
screening::TScreenedNode NodeValues(TChessboard& node) {
  TMove moves[MAX_SIDE_MOVES];
  screening::TDefenceScreening<0, 1, bReportDefences> screening(node, LegalMoves(node, false, moves), moves);
  screening.Run();
  return screening.Node();
}

// Values the entry leaves undefined near the horizon are 0: the king's
// flights only from 8 plies on, its distance to the centre only from 14
// plies on and under SH_KEEPKINGWITHINEXTEDGE. The promoting pawn is not
// looked for with 7 plies left.
TEST(VerifiedScreeningNodeValues, ValuesLeftOutNearTheHorizonAreZero) {
  struct TCase {
    uint16_t plies;
    TSpecialHeuristics word;
    bool bFlights;
    bool bCentreDistance;
    bool bPromotingPawn;
  } cases[] = {
      {7, SH_KEEPKINGWITHINEXTEDGE, false, false, false},
      {13, SH_KEEPKINGWITHINEXTEDGE, true, false, true},
      {15, 0, true, false, true},
      {15, SH_KEEPKINGWITHINEXTEDGE, true, true, true},
  };
  for (const TCase& c : cases) {
    // The king on b6 has five flights; the pawn on d2 runs to d1 unhindered.
    TOwnedChessboard node = FENPosition("R7/8/1k6/8/8/8/3p4/K7 b - - 0 1", c.plies);
    node->m_nMoves = c.plies;
    node->m_SpecialHeuristics = c.word;
    node->m_HeurParams = node->ComputeHeurParams();
    for (const bool bReporting : {false, true}) {
      const screening::TScreenedNode v = bReporting ? NodeValues<1>(*node) : NodeValues<0>(*node);
      const std::string where = std::to_string(c.plies) + " plies, word " + std::to_string(c.word);
      EXPECT_EQ(v.nBlackKingFlights, c.bFlights ? 5 : 0) << where;
      EXPECT_EQ(v.nBlackKingCentreDistance != 0, c.bCentreDistance) << where;
      EXPECT_EQ(v.sqBlackPromotingPawn, c.bPromotingPawn ? SquareOf("d2") : NO_SQUARE) << where;
    }
  }
}

// The edge weight of a black king on the edge: a corner counts more, and
// the position's flags set the scale.
TEST(VerifiedScreeningNodeValues, EdgeWeightOfTheKingOnTheEdge) {
  struct TCase {
    const char* fen;
    uint16_t flags;
    int8_t weight;
  } cases[] = {
      {"7k/8/8/8/8/8/R7/K7 b - - 0 1", F_PAWN_MATERIAL_FREE_BLACK_KING, 3},
      {"8/8/8/8/8/8/R7/K3k3 b - - 0 1", F_QUICK_SEARCH_DEEPER, 12},
      {"8/8/8/8/8/8/R7/K3k3 b - - 0 1", 0, 4},
      {"7k/8/8/8/8/8/R7/K7 b - - 0 1", 0, 8},
      {"8/8/8/3k4/8/8/R7/K7 b - - 0 1", F_QUICK_SEARCH_DEEPER, -2},  // three squares in: 1 - 3
  };
  for (const TCase& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 15);
    node->m_wFlags = c.flags;
    EXPECT_EQ(NodeValues(*node).nBlackKingEdgeWeight, c.weight) << c.fen;
  }
}

// The attacked black officers are listed for the threat rules beyond 19
// plies, or beyond 33 when a heuristic holds the black king: the knight on
// d5 stands in the rook's file.
TEST(VerifiedScreeningNodeValues, AttackedOfficersAreListedFromTwentyPlies) {
  struct TCase {
    uint16_t plies;
    TSpecialHeuristics word;
    bool bListed;
  } cases[] = {{19, 0, false}, {20, 0, true}, {20, SH_KEEPKINGONTHEEDGE, false}, {34, SH_KEEPKINGONTHEEDGE, true}};
  for (const TCase& c : cases) {
    TOwnedChessboard node = FENPosition("k7/8/8/3n4/8/8/8/K2R4 b - - 0 1", c.plies);
    node->m_nMoves = c.plies;
    node->m_nRootMoves = uint16_t(c.plies + 1);
    node->m_SpecialHeuristics = c.word;
    node->m_HeurParams = node->ComputeHeurParams();
    EXPECT_EQ(NodeValues(*node).nAttackedBlackOfficers != 0, c.bListed) << c.plies << " " << c.word;
  }
}

// The reply the move maker refuses gets the drop mark, the others stay;
// no reply at all leaves nothing to do.
TEST(VerifiedScreening, RefusedReplyIsDroppedAndTheOthersStay) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 15);
  for (const bool bReporting : {false, true}) {
    const std::vector<TMove> replies = Replies({"e8d8", "e8e7", "e8f8"});
    const TScreened screened = bReporting ? Screen<1>(*node, replies) : Screen<0>(*node, replies);
    EXPECT_EQ(screened.result, 2);
    EXPECT_EQ(MoveText(screened.moves[2]), "e8e7");
    EXPECT_EQ(screened.moves[2].m_Priority, MOVE_DROPPED);
    EXPECT_NE(screened.moves[0].m_Priority, MOVE_DROPPED);
    EXPECT_NE(screened.moves[1].m_Priority, MOVE_DROPPED);
    const TScreened none = bReporting ? Screen<1>(*node, {}) : Screen<0>(*node, {});
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.flag, 0);
  }
}

// The reply back into the position four plies up cuts the white move in a
// pass under heuristics and raises the node's ply bound to the repeated
// ply; the exact pass does not look for repetitions.
TEST(VerifiedScreening, RepetitionCutsOutsideTheExactPass) {
  for (const uint8_t pass : {uint8_t(1), uint8_t(2)}) {
    TSearchProblem problem("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 17, pass);
    TChessboard& node = PlayVariantLine(problem.Root(), {"e1d1", "e8d8", "d1e1"});
    const TScreened screened = ScreenAll<0>(node);
    if (pass == 1) {
      EXPECT_EQ(screened.result, RESULT_REPETITION);
      EXPECT_GE(node.m_pSearchData->m_ashPlyValue[node.m_nMoves], node.m_nMoves - 1 + 4);
    } else {
      EXPECT_GT(screened.result, 0);
    }
  }
}

// Ra1 mates the white king: below and above the depth where the check is
// searched for Black's mates, and in either pass, the white move is refuted.
TEST(VerifiedScreening, ReplyThatMatesWhiteRefutesAtEveryDepth) {
  for (const uint16_t plies : {uint16_t(15), uint16_t(17), uint16_t(31)}) {
    for (const uint8_t pass : {uint8_t(1), uint8_t(2)}) {
      TSearchProblem problem("r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", plies, pass);
      EXPECT_EQ(ScreenAll<0>(problem.Root()).result, SCREENING_NO_MATE) << plies << " pass " << int(pass);
    }
  }
}

// The register probe: a reply position recorded as no mate refutes, except
// where the register is not asked: a problem of 9 plies or fewer, an open
// en-passant capture, or castling rights the board does not tell.
TEST(VerifiedScreening, RegisterIsAskedOnlyWherePositionsAreKnownByTheirSquares) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies;
    uint16_t rootPlies;  // 0: as the problem's
    std::initializer_list<const char*> line;
    const char* recorded;
    bool bAsked;
  } cases[] = {
      {"asked", "4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15, 0, {}, "e8f8", true},
      {"9 plies at the root", "4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15, 9, {}, "e8f8", false},
      {"en passant open", "4k3/R2p4/8/4P3/8/8/8/4K3 b - - 0 1", 15, 0, {}, "d7d5", false},
      {"rights kept", "4k3/8/8/8/8/8/8/1N2K2R w K - 0 1", 19, 0, {"b1c3", "e8d8", "c3b1"}, "d8c7", true},
      {"rook back on h1", "4k3/8/8/8/8/8/8/1N2K2R w K - 0 1", 19, 0, {"h1h2", "e8d8", "h2h1"}, "d8c7", false},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, c.plies, 2);
    TChessboard& root = problem.Root();
    if (c.rootPlies) root.m_nRootMoves = c.rootPlies;
    TChessboard& node = c.line.size() ? PlayVariantLine(root, c.line) : root;
    TChessboard& recorded = *Play(node, c.recorded).m_pChild;
    problem.Problem().m_tempRegister.Insert(recorded.m_nMoves, recorded, false);
    const TScreened screened = ScreenAll<0>(node);
    if (c.bAsked) {
      EXPECT_EQ(screened.result, SCREENING_NO_MATE) << c.name;
    } else {
      EXPECT_GT(screened.result, 0) << c.name;
    }
  }
}

// Kb6 and Rh1 against the cornered king: a8b8 is mated (the evaluator drops
// it), a8a7 is illegal. Every reply gone, some by the evaluator: 0 with the
// flag; no legal reply at all: 0 without it.
TEST(VerifiedScreening, EveryReplyDroppedGivesZeroAndTellsWhy) {
  struct TCase {
    std::initializer_list<const char*> replies;
    uint8_t flag;
  } cases[] = {{{"a8a7", "a8b8"}, 1}, {{"a8a7", "a8b7"}, 0}};
  for (const TCase& c : cases) {
    for (const bool bReporting : {false, true}) {
      TOwnedChessboard node = FENPosition("k7/3p4/1K6/8/8/8/8/7R b - - 0 1", 6);
      node->m_nPass = 1;
      node->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
      node->m_pSearchData->m_bKeepKingStrict = 1;
      const std::vector<TMove> replies = Replies(c.replies);
      const TScreened screened = bReporting ? Screen<1>(*node, replies) : Screen<0>(*node, replies);
      EXPECT_EQ(screened.result, 0) << bReporting;
      EXPECT_EQ(screened.flag, c.flag) << bReporting;
      for (const TMove& move : screened.moves) EXPECT_EQ(move.m_Priority, MOVE_DROPPED);
      EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 0);
    }
  }
}

// Neither verifying member narrows the special-heuristics word: it stays
// whole while the screening runs and after it.
TEST(VerifiedScreening, WordStaysWholeThroughout) {
  constexpr TSpecialHeuristics WORD = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE | SH_AREKINGSNEAR;
  TOwnedChessboard node = FENPosition("k7/3p4/1K6/8/8/8/8/7R b - - 0 1", 16);
  node->m_nPass = 1;
  node->m_SpecialHeuristics = WORD;
  node->m_HeurParams = node->ComputeHeurParams();
  const uint32_t params = node->m_HeurParams;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(*node, false, moves);
  {
    screening::TDefenceScreening<0, 1, 1> reporting(*node, count, moves);
    EXPECT_EQ(node->m_SpecialHeuristics, WORD);
    reporting.Run();
    EXPECT_EQ(node->m_SpecialHeuristics, WORD);
  }
  ScreenAll<0>(*node);
  EXPECT_EQ(node->m_SpecialHeuristics, WORD);
  EXPECT_EQ(node->m_HeurParams, params);
}

// Every kept reply moves the black bishop: away from its king the node is
// screened again, beside it (and unattacked) not.
TEST(VerifiedScreening, OneFarFigureMakingEveryReplyIsScreenedAgain) {
  struct TCase {
    const char* fen;
    bool bAgain;
  } cases[] = {
      {"k7/8/K7/8/8/8/2Q5/7b b - - 0 1", true},
      {"k7/1b6/8/8/8/8/8/K1Q5 b - - 0 1", false},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 9);
    TMove moves[MAX_SIDE_MOVES];
    int count = LegalMoves(*node, false, moves);
    const auto notBishop = [&](const TMove& m) { return node->m_Board[m.m_From] != BLACK_BISHOP; };
    count = int(std::remove_if(moves, moves + count, notBishop) - moves);
    ASSERT_GT(count, 1) << c.fen;
    screening::TDefenceScreening<0, 1, 0> screening(*node, count, moves);
    screening.Run();
    EXPECT_EQ(screening.Loop().bRestarted, c.bAgain) << c.fen;
  }
}

// The quick mate searches after the cut: nothing is verified without a
// special heuristic or in the exact pass; with one kept reply the first
// series, which leaves out the first, searches nothing.
TEST(VerifiedScreening, QuickMateSearchesOfTheKeptReplies) {
  constexpr uint16_t UNTOUCHED = 77;
  struct TCase {
    uint8_t pass;
    TSpecialHeuristics word;
    std::initializer_list<const char*> replies;
    bool bSeriesRuns;
  } cases[] = {
      {1, 0, {"e8f8", "e8d8"}, false},
      {2, SH_AREKINGSNEAR, {"e8f8", "e8d8"}, false},
      {1, SH_AREKINGSNEAR, {"e8f8"}, true},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem("4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15, c.pass);
    TChessboard& node = problem.Root();
    node.m_nRootMoves = 17;
    node.m_SpecialHeuristics = c.word;
    node.m_HeurParams = node.ComputeHeurParams();
    node.m_pSearchData->m_nQuickMateDepth = UNTOUCHED;
    const TScreened screened = Screen<0>(node, Replies(c.replies));
    EXPECT_EQ(screened.result, int(c.replies.size())) << int(c.pass) << " " << c.word;
    // The first series starts from 0; with one reply it leaves it there.
    EXPECT_EQ(node.m_pSearchData->m_nQuickMateDepth, c.bSeriesRuns ? 0 : UNTOUCHED) << int(c.pass) << " " << c.word;
  }
}

// e2-e1=Q checks the king walled in by its pawns (Ng1 only blocks): from
// 13 plies on, in a pass under heuristics, the verifying screening tries a
// quick mate after it (the quick search notes where it started); nearer the
// horizon it does not.
TEST(VerifiedScreening, CheckingPromotionIsSearchedQuicklyFromThirteenPlies) {
  for (const uint16_t plies : {uint16_t(12), uint16_t(14)}) {
    TSearchProblem problem("k7/7R/8/8/8/7N/4p1PP/7K b - - 0 1", plies, 1);
    TChessboard& node = problem.Root();
    node.m_nMoves = plies;
    node.m_pSearchData->m_pQuickDeepeningStart = nullptr;
    Screen<0>(node, Replies({"e2e1q"}));
    EXPECT_EQ(node.m_pSearchData->m_pQuickDeepeningStart != nullptr, plies >= 13) << plies;
  }
}

// After the cut, a quiet kept reply gets its deepening only on a hot line:
// here Black's last move ran the d-pawn to its third rank, where it still
// threatens; one step less far the king's quiet step is left alone (the
// quick search notes where it started).
TEST(VerifiedScreening, PawnRunMakesTheLineHotForTheDeepening) {
  struct TCase {
    const char* fen;
    std::initializer_list<const char*> line;
    bool bDeepened;
  } cases[] = {
      {"7k/8/1Q6/8/3p4/8/8/7K w - - 0 1", {"h1g1", "d4d3", "g1h1"}, true},
      {"7k/8/1Q6/3p4/8/8/8/7K w - - 0 1", {"h1g1", "d5d4", "g1h1"}, false},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 19, 1);
    problem.Root().m_SpecialHeuristics = SH_AREKINGSNEAR;
    problem.Root().m_HeurParams = problem.Root().ComputeHeurParams();
    TChessboard& node = PlayVariantLine(problem.Root(), c.line);
    node.m_pSearchData->m_pQuickDeepeningStart = nullptr;
    const TScreened screened = Screen<0>(node, Replies({"h8g8"}));
    EXPECT_EQ(screened.result, 1) << c.fen;
    EXPECT_EQ(node.m_pSearchData->m_pQuickDeepeningStart != nullptr, c.bDeepened) << c.fen;
  }
}

// The reports a problem receives: the texts handed to its callback.
std::vector<std::string>& CollectTexts(TProblem& problem, std::vector<std::string>& texts) {
  problem.m_pfnReportDefence = [&texts](TProblem&, const TMove&, const std::string& text) { texts.push_back(text); };
  return texts;
}

// Qd1xd4 mates the king on h4 (Nf1 holds g3). Without special
// heuristics the reporting member records it with a clear mark, hands its
// text to the callback and screens on; the silent member is refuted.
TEST(ReportingScreening, MatingCaptureIsRecordedTextedAndScreenedOn) {
  TSearchProblem problem("k7/8/8/6PP/3N3K/7R/8/3q1n2 b - - 0 1", 15, 2);
  TChessboard& node = problem.Root();
  std::vector<std::string> texts;
  CollectTexts(problem.Problem(), texts);
  EXPECT_EQ(ScreenAll<0>(node).result, SCREENING_NO_MATE);
  EXPECT_TRUE(texts.empty());
  const TScreened reported = ScreenAll<1>(node);
  EXPECT_GT(reported.result, 0);
  EXPECT_EQ(texts, std::vector<std::string>{"Qd1:d4"});
  const std::vector<TMove>& listed = problem.Problem().GetReportedMoves();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(MoveText(listed[0]), "d1d4");
  const std::vector<bool>& marks = problem.Problem().GetMoveFlagContainer();
  EXPECT_TRUE(marks.empty() || !marks[0]) << "a found defence, not a best try";
}

// A king's move two files long is named as the castling it is.
TEST(ReportingScreening, LongCastlingIsTextedAsSuch) {
  TSearchProblem problem("r3k3/8/8/8/8/8/8/R3K3 b q - 0 1", 16, 2);
  std::vector<std::string> texts;
  CollectTexts(problem.Problem(), texts);
  screening::ReportDefence(problem.Root(), MakeMove("e8c8"));
  EXPECT_EQ(texts, std::vector<std::string>{"0-0-0"});
}

// The pawn race of the exact pass refutes a3-a2 by the global rules: the
// reporting member names the reply before it ends the screening.
TEST(ReportingScreening, GlobalRuleRefutationIsReportedBeforeTheEnd) {
  TSearchProblem problem("7K/8/8/p7/1k6/p7/8/7R b - - 0 1", 6, 2);
  TChessboard& node = problem.Root();
  node.m_nRootMoves = 25;
  std::vector<std::string> texts;
  CollectTexts(problem.Problem(), texts);
  EXPECT_EQ(Screen<0>(node, Replies({"a3a2", "b4c4"})).result, SCREENING_NO_MATE);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(Screen<1>(node, Replies({"a3a2", "b4c4"})).result, SCREENING_NO_MATE);
  EXPECT_EQ(texts, std::vector<std::string>{"a3-a2"});
  const std::vector<TMove>& listed = problem.Problem().GetReportedMoves();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(MoveText(listed[0]), "a3a2");
}

}  // namespace
