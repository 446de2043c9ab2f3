// The screening's instances: the search log changes no result, the searches
// that verify the heuristics drop replies on the pattern evaluator's word,
// and the reporting form collects Black's refuting defences.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/temporary/temporary_register.h"
#include "search/screening/defence_screening.h"
#include "search/screening/reduced/reduced_screening.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

struct TScreened {
  int result;
  uint8_t flag;
  std::vector<TMove> moves;
};

template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
TScreened Screen(TChessboard& node, const TMove* moves, int count) {
  TScreened screened{0, 99, std::vector<TMove>(moves, moves + count)};
  screened.result = node.ScreenDefences<bLogMoves, bVerifyHeuristics, bReportDefences>(
      uint8_t(count), screened.moves.data(), &screened.flag);
  return screened;
}

template <int bLogMoves>
TScreened ScreenReduced(TChessboard& node, const TMove* moves, int count) {
  TScreened screened{0, 99, std::vector<TMove>(moves, moves + count)};
  screened.result = node.ScreenDefencesReduced<bLogMoves, 1>(uint8_t(count), screened.moves.data(), &screened.flag);
  return screened;
}

bool AreSame(const TScreened& a, const TScreened& b) {
  return a.result == b.result && a.flag == b.flag && a.moves.size() == b.moves.size() &&
         (a.moves.empty() || std::memcmp(a.moves.data(), b.moves.data(), a.moves.size() * sizeof(TMove)) == 0);
}

// The black nodes one white move below the position (every stride-th of
// White's moves) and, while White has moves to spare, the black nodes one
// full move below those, by sparser strides.
template <class Visit>
void VisitBlackNodes(TChessboard& position, int whiteMoves, int stride, const Visit& visit) {
  TMove white[MAX_SIDE_MOVES];
  const int whiteCount = LegalMoves(position, true, white);
  for (int i = 0; i < whiteCount; i += stride) {
    TChessboard& node = position.CopyToNextPly();
    TMove move = white[i];
    if (node.MakeWhiteMove(move) != MM_MADE || node.m_nMoves < 4) continue;
    TMove replies[MAX_SIDE_MOVES];
    const int count = LegalMoves(node, false, replies);
    if (count < 2) continue;
    visit(node, replies, count);
    if (whiteMoves <= 1) continue;
    for (int j = 0; j < count; j += stride + 1) {
      TChessboard& next = node.CopyToNextPly();
      TMove reply = replies[j];
      if (next.MakeBlackMove(reply, false) == MM_MADE) VisitBlackNodes(next, whiteMoves - 1, stride + 4, visit);
    }
  }
}

// The black nodes of the public problems of up to six moves, one and two
// white moves below the start, far enough from the horizon for the whole
// chain, screened with and without the log, in a pass under special
// heuristics and in the exact pass.
TEST(ScreeningSwitches, SearchLogChangesNoResult) {
  int nodes = 0, deepNodes = 0;
  int32_t logId = 70500;  // the log's lines go to a file of the problem's own
  for (const TPublicProblem& problem : LoadPublicProblems(6)) {
    const uint16_t plies = uint16_t(2 * problem.m_nMoves - 1);
    TSearchProblem search(problem.m_sFEN, plies);
    TChessboard& root = search.Root();
    const TSearchLogCapture log(root, ++logId);
    VisitBlackNodes(root, 2, 3, [&](TChessboard& node, const TMove* replies, int count) {
      std::string where = problem.m_sId;
      for (const TChessboard* p = &node; p != &root; p = p->m_pParent) where += " " + MoveText(p->m_LastMove);
      deepNodes += node.m_nMoves < plies - 1;
      for (const uint8_t pass : {uint8_t(1), uint8_t(2)}) {
        node.m_nPass = pass;
        ++nodes;
        EXPECT_TRUE(AreSame(Screen<0, 0, 0>(node, replies, count), Screen<1, 0, 0>(node, replies, count))) << where;
        EXPECT_TRUE(AreSame(Screen<0, 1, 0>(node, replies, count), Screen<1, 1, 0>(node, replies, count)))
            << where << " verified";
      }
    });
  }
  EXPECT_GT(nodes, 100);
  EXPECT_GT(deepNodes, 1000);

  // The log member's own lines, on fixtures, beside the silent member: with
  // the thread's log off it writes nothing; the evaluator's verdict 2 on
  // d4-d3 writes the reply's line once; a global rule's refutation (the
  // pawn race of the exact pass) writes none; the mating check Ra1 writes
  // its line before the end.
  struct TLogCase {
    const char* name;
    const char* fen;
    uint16_t plies;
    uint8_t pass;
    std::initializer_list<const char*> line;
    uint16_t rootPlies;  // 0: as the problem's
    bool bLogOn;
    const char* logged;  // the reply's text in the log; nullptr: no line
    int result;
  } logCases[] = {
      {"verdict 2", "1k6/8/8/8/3p4/8/4P3/7K w - - 0 1", 7, 1, {"e2e4"}, 0, true, "1 ... d4-d3", SCREENING_NO_MATE},
      {"log off", "1k6/8/8/8/3p4/8/4P3/7K w - - 0 1", 7, 1, {"e2e4"}, 0, false, nullptr, SCREENING_NO_MATE},
      {"global rule", "7K/8/8/p7/1k6/p7/8/7R b - - 0 1", 6, 2, {}, 25, true, nullptr, SCREENING_NO_MATE},
      {"no answer to the check", "r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", 15, 2, {}, 0, true, "Ra8-a1",
       SCREENING_NO_MATE},
  };
  logId = 71800;
  for (const TLogCase& c : logCases) {
    TSearchProblem problem(c.fen, c.plies, c.pass);
    if (c.rootPlies) problem.Root().m_nRootMoves = c.rootPlies;
    TChessboard& node = c.line.size() ? PlayVariantLine(problem.Root(), c.line) : problem.Root();
    TSearchLogCapture log(problem.Root(), ++logId);
    if (!c.bLogOn) node.m_pSearchData->m_bLogMoves = 0;
    TMove moves[MAX_SIDE_MOVES];
    const int count = LegalMoves(node, false, moves);
    // The reply the case is about first, where the screening meets it.
    std::stable_partition(moves, moves + count, [](const TMove& m) { return MoveText(m) == "d4d3"; });
    const TScreened silent = Screen<0, 1, 0>(node, moves, count);
    const TScreened logging = Screen<1, 1, 0>(node, moves, count);
    EXPECT_TRUE(AreSame(silent, logging)) << c.name;
    EXPECT_EQ(logging.result, c.result) << c.name;
    const std::string text = log.Take();
    if (c.logged) {
      EXPECT_EQ(CountLinesWith(text, c.logged), 1) << c.name << "\n" << text;
    } else if (!c.bLogOn || c.rootPlies) {
      EXPECT_TRUE(text.empty()) << c.name << "\n" << text;
    }
  }
}

// Kb6 and Rh1 against the cornered king under the strict edge rule: after
// a8b8 Rh8 mates, so the evaluator drops the reply; the pawn's replies are
// screened as usual.
TEST(ScreeningSwitches, VerifiedHeuristicsDropARepliesOnTheEvaluatorsWord) {
  TOwnedChessboard node = FENPosition("k7/3p4/1K6/8/8/8/8/7R b - - 0 1", 6);
  node->m_nPass = 1;
  node->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
  node->m_pSearchData->m_bKeepKingStrict = 1;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(*node, false, moves);
  ASSERT_EQ(count, 3);
  const TScreened verified = Screen<0, 1, 0>(*node, moves, count);
  EXPECT_EQ(verified.flag, 1);
  EXPECT_EQ(verified.result, count - 1);
  EXPECT_EQ(MoveText(verified.moves[count - 1]), "a8b8");
  EXPECT_EQ(verified.moves[count - 1].m_Priority, MOVE_DROPPED);
  EXPECT_EQ(node->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE);

  const TScreened plain = Screen<0, 0, 0>(*node, moves, count);
  EXPECT_EQ(plain.flag, 0) << "only the verifying searches drop by the evaluator";
  EXPECT_EQ(plain.result, count);
}

TEST(ScreeningSwitches, VerifiedHeuristicsKeepTheWholeWordDuringTheScreening) {
  TOwnedChessboard node = FENPosition("k7/3p4/1K6/8/8/8/8/7R b - - 0 1", 6);
  node->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(*node, false, moves);
  const screening::TDefenceScreening<0, 1, 0> verified(*node, count, moves);
  EXPECT_EQ(node->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE);
}

// The reports a problem receives: the moves marked in its list and the
// texts handed to its callback.
struct TReports {
  std::vector<std::string> texts;
  std::vector<TMove> moves;
};

void CollectReports(TProblem& problem, TReports& reports) {
  problem.m_pfnReportDefence = [&reports](TProblem&, const TMove& defence, const std::string& text) {
    reports.moves.push_back(defence);
    reports.texts.push_back(text);
  };
}

// Ra1 mates the white king: the plain form refutes the white move; the
// reporting form reports the mate, without special heuristics or in the
// exact pass, and screens every reply.
TEST(ScreeningSwitches, ReportingFormCollectsTheMateAndScreensOn) {
  struct Case {
    TSpecialHeuristics word;
    uint8_t pass;
    bool bReported;
  } cases[] = {{0, 1, true}, {SH_KEEPKINGONTHEEDGE, 2, true}, {SH_KEEPKINGONTHEEDGE, 1, false}};
  for (const Case& c : cases) {
    TSearchProblem problem("r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", 15, c.pass);
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics = c.word;
    TReports reports;
    CollectReports(problem.Problem(), reports);
    TMove moves[MAX_SIDE_MOVES];
    const int count = LegalMoves(node, false, moves);
    if (c.word == 0) {
      EXPECT_EQ((Screen<0, 1, 0>(node, moves, count).result), SCREENING_NO_MATE);
    }
    const TScreened reported = Screen<0, 1, 1>(node, moves, count);
    EXPECT_GT(reported.result, 0) << c.word;
    const std::vector<TMove>& marked = problem.Problem().GetReportedMoves();
    const bool bMarked = !marked.empty() && MoveText(marked[0]) == "a8a1";
    EXPECT_EQ(bMarked, c.bReported) << c.word;
    EXPECT_EQ(reports.texts.size(), c.bReported ? 1u : 0u) << c.word;
    if (c.bReported && !reports.texts.empty()) {
      EXPECT_NE(reports.texts[0].find("a1"), std::string::npos);
    }
  }
}

// A reply the register knows as no mate still refutes the white move in the
// reporting form, and goes to the front of the reported moves first.
TEST(ScreeningSwitches, ReportingFormPutsTheRegisterRefutationFirst) {
  TSearchProblem problem("4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15);
  TChessboard& node = problem.Root();
  node.m_nRootMoves = node.m_nMoves;
  TChessboard& recorded = *Play(node, "e8f8").m_pChild;
  problem.Problem().m_tempRegister.Insert(recorded.m_nMoves, recorded, false);
  problem.Problem().SetBlackMoveFlag(MakeMove("e8d8"), false);
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, false, moves);
  EXPECT_EQ((Screen<0, 1, 1>(node, moves, count).result), SCREENING_NO_MATE);
  const std::vector<TMove>& reported = problem.Problem().GetReportedMoves();
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(MoveText(reported[0]), "e8f8");
}

// The reply back into a position of the line cuts the white move; the
// reporting form reports it first.
TEST(ScreeningSwitches, ReportingFormReportsTheRepetitionCut) {
  TSearchProblem problem("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 9, 1);
  TChessboard& node = PlayVariantLine(problem.Root(), {"e1d1", "e8d8", "d1e1"});
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, false, moves);
  EXPECT_EQ((Screen<0, 1, 1>(node, moves, count).result), RESULT_REPETITION);
  // The replies before it the evaluator answers "no mate" (a rook cannot
  // mate in three from there) are reported as well.
  const std::vector<TMove>& reported = problem.Problem().GetReportedMoves();
  EXPECT_TRUE(IsMoveAmong(reported.data(), int(reported.size()), MakeMove("d8e8")));
}

// The screening's log and report switches together. Each test names its
// problem with an id of its own, which names its search log file.
constexpr int32_t LOG_ID_BASE = 71000;

// What one screening of a reporting form leaves with the problem.
struct TReportedScreening {
  TScreened screened;
  std::vector<TMove> listed;
  std::vector<std::string> texts;
  std::string log;
};

bool AreSame(const TReportedScreening& a, const TReportedScreening& b) {
  return AreSame(a.screened, b.screened) && a.texts == b.texts && a.listed.size() == b.listed.size() &&
         (a.listed.empty() || std::memcmp(a.listed.data(), b.listed.data(), a.listed.size() * sizeof(TMove)) == 0);
}

// Screens the node of a search problem with a reporting form: the problem's
// reports start empty, the thread's log is on.
template <int bLogMoves>
TReportedScreening ScreenReporting(TSearchProblem& problem, TChessboard& node, int32_t id) {
  TSearchLogCapture log(problem.Root(), id);
  TReports reports;
  CollectReports(problem.Problem(), reports);
  problem.Problem().GetReportedMoves().clear();
  problem.Problem().GetMoveFlagContainer().clear();
  // Both forms start from the same bytes: the generators leave a reply's
  // priority unwritten, and a reply after which White cannot win goes back
  // to the caller with it.
  TMove moves[MAX_SIDE_MOVES]{};
  const int count = LegalMoves(node, false, moves);
  TReportedScreening run{Screen<bLogMoves, 1, 1>(node, moves, count), problem.Problem().GetReportedMoves(),
                         reports.texts, log.Take()};
  problem.Problem().m_pfnReportDefence = nullptr;
  return run;
}

// The black nodes one white move below the public problems of up to four
// moves, searched by two problems side by side, the one by the forms
// without the log, the other by the forms with it: lists, priorities,
// codes and reports agree, and the register fills alike in both. (The
// reports themselves are shown on the fixtures below.)
TEST(ScreeningSwitches, LogChangesNothingInTheReportingAndTheReducedForms) {
  struct TPass {
    uint8_t pass;
    TSpecialHeuristics word;
  };
  const TPass passes[] = {{1, 0}, {1, SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE}, {2, 0}};
  int nodes = 0, logged = 0;
  int32_t id = LOG_ID_BASE;
  for (const TPublicProblem& entry : LoadPublicProblems(4)) {
    const uint16_t plies = uint16_t(2 * entry.m_nMoves - 1);
    TSearchProblem plain(entry.m_sFEN, plies), logging(entry.m_sFEN, plies);
    TMove first[MAX_SIDE_MOVES];
    const int firstCount = LegalMoves(plain.Root(), true, first);
    for (int i = 0; i < firstCount; i += 4) {
      TChessboard* nodes2[2] = {&plain.Root().CopyToNextPly(), &logging.Root().CopyToNextPly()};
      bool bMade = true;
      for (TChessboard* node : nodes2) {
        TMove move = first[i];
        bMade = bMade && node->MakeWhiteMove(move) == MM_MADE && node->m_nMoves >= 4;
      }
      if (!bMade) continue;
      for (const TPass& pass : passes) {
        for (TChessboard* node : nodes2) {
          node->m_nPass = pass.pass;
          node->m_SpecialHeuristics = pass.word;
          node->m_HeurParams = node->ComputeHeurParams();
        }
        ++nodes;
        const std::string where = entry.m_sId + " " + MoveText(first[i]) + " pass " + std::to_string(pass.pass);
        const TReportedScreening without = ScreenReporting<0>(plain, *nodes2[0], ++id);
        const TReportedScreening with = ScreenReporting<1>(logging, *nodes2[1], ++id);
        EXPECT_TRUE(AreSame(without, with)) << where;
        EXPECT_TRUE(without.log.empty()) << where;
        logged += !with.log.empty();

        TMove replies[MAX_SIDE_MOVES];
        const int count = LegalMoves(*nodes2[0], false, replies);
        TSearchLogCapture log(logging.Root(), ++id);
        EXPECT_TRUE(AreSame(ScreenReduced<0>(*nodes2[0], replies, count), ScreenReduced<1>(*nodes2[1], replies, count)))
            << where << " reduced";
      }
    }
  }
  EXPECT_GT(nodes, 100);
  EXPECT_GT(logged, 0);
}

// With the thread's log off the logging forms write nothing, even where
// they would log: Ra1 mates the white king.
TEST(ScreeningSwitches, LoggingFormsWriteNothingWithTheLogOff) {
  TSearchProblem problem("r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", 17, 1);
  TChessboard& node = problem.Root();
  TSearchLogCapture log(node, LOG_ID_BASE + 900);
  node.m_pSearchData->m_bLogMoves = 0;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, false, moves);
  EXPECT_GT((Screen<1, 1, 1>(node, moves, count).result), 0);
  EXPECT_EQ((Screen<1, 1, 0>(node, moves, count).result), SCREENING_NO_MATE);
  ScreenReduced<1>(node, moves, count);
  EXPECT_FALSE(log.Exists());
}

// Ra1 mates the white king. Far from the horizon the check is searched
// again for Black's mates: nothing but the mate answers it, so the reply is
// recorded and logged a second time; it is listed and called back once.
// Both reporting forms record alike, and the reply stays in the list.
TEST(ScreeningSwitches, MatingCheckIsRecordedOnceAndLoggedAtEachPoint) {
  struct TCase {
    uint16_t plies;
    int logLines;
  } cases[] = {{15, 1}, {17, 2}};
  for (const TCase& c : cases) {
    TSearchProblem problem("r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", c.plies, 2);
    TChessboard& node = problem.Root();
    const TReportedScreening logged = ScreenReporting<1>(problem, node, LOG_ID_BASE + 910 + c.plies);
    EXPECT_EQ(CountLinesWith(logged.log, "Ra8-a1"), c.logLines) << c.plies;
    ASSERT_EQ(logged.listed.size(), 1u) << c.plies;
    EXPECT_EQ(MoveText(logged.listed[0]), "a8a1");
    EXPECT_EQ(logged.texts, std::vector<std::string>{"Ra8-a1"}) << c.plies;
    EXPECT_GT(logged.screened.result, 0);
    const auto kept = std::find_if(logged.screened.moves.begin(), logged.screened.moves.end(),
                                   [](const TMove& m) { return MoveText(m) == "a8a1"; });
    ASSERT_NE(kept, logged.screened.moves.end());
    EXPECT_NE(kept->m_Priority, MOVE_DROPPED) << "scored by the later stages";
    EXPECT_TRUE(AreSame(logged, ScreenReporting<0>(problem, node, LOG_ID_BASE + 920 + c.plies))) << c.plies;
  }
}

// In a pass under special heuristics no reply is recorded, but the lines
// are written: the mating check's, and the evaluator's verdict on it.
TEST(ScreeningSwitches, PassUnderHeuristicsRecordsNothingButLogs) {
  TSearchProblem problem("r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", 17, 1);
  TChessboard& node = problem.Root();
  node.m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  node.m_HeurParams = node.ComputeHeurParams();
  const TReportedScreening logged = ScreenReporting<1>(problem, node, LOG_ID_BASE + 930);
  EXPECT_TRUE(logged.listed.empty());
  EXPECT_TRUE(logged.texts.empty());
  EXPECT_GE(CountLinesWith(logged.log, "Ra8-a1"), 2);
}

// The register's refutation goes to the front of the reported moves even in
// a pass under special heuristics; a reply already listed stays where it is.
TEST(ScreeningSwitches, RegisterRefutationIsListedAtTheFrontInEveryPass) {
  struct TCase {
    std::vector<const char*> listed;
    std::vector<const char*> after;
  } cases[] = {{{}, {"e8f8"}}, {{"e8d8"}, {"e8f8", "e8d8"}}, {{"e8d8", "e8f8"}, {"e8d8", "e8f8"}}};
  for (const TCase& c : cases) {
    for (const bool bLogged : {false, true}) {
      TSearchProblem problem("4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15, 1);
      TChessboard& node = problem.Root();
      node.m_nRootMoves = node.m_nMoves;
      node.m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
      node.m_HeurParams = node.ComputeHeurParams();
      TChessboard& recorded = *Play(node, "e8f8").m_pChild;
      problem.Problem().m_tempRegister.Insert(recorded.m_nMoves, recorded, false);
      for (const char* text : c.listed) problem.Problem().SetBlackMoveFlag(MakeMove(text), false);
      TSearchLogCapture log(node, LOG_ID_BASE + 940);
      TMove moves[MAX_SIDE_MOVES];
      const int count = LegalMoves(node, false, moves);
      const int result = bLogged ? Screen<1, 1, 1>(node, moves, count).result : Screen<0, 1, 1>(node, moves, count).result;
      EXPECT_EQ(result, SCREENING_NO_MATE);
      std::vector<std::string> after;
      for (const TMove& move : problem.Problem().GetReportedMoves()) after.push_back(MoveText(move));
      EXPECT_EQ(after, std::vector<std::string>(c.after.begin(), c.after.end())) << c.listed.size() << " " << bLogged;
    }
  }
}

// After e2-e4 d4-d3 the pattern evaluator sees no mate for White: the
// verifying form with the log ends there after the line; the reporting form
// with the log reports the reply, logs the same line and screens on.
TEST(ScreeningSwitches, EvaluatorVerdictIsLoggedWithAndWithoutTheReport) {
  TSearchProblem problem("1k6/8/8/8/3p4/8/4P3/7K w - - 0 1", 7, 1);
  TChessboard& node = PlayVariantLine(problem.Root(), {"e2e4"});
  const TReportedScreening reporting = ScreenReporting<1>(problem, node, LOG_ID_BASE + 960);
  EXPECT_NE(std::find(reporting.texts.begin(), reporting.texts.end(), "d4-d3"), reporting.texts.end());
  EXPECT_EQ(CountLinesWith(reporting.log, "1 ... d4-d3"), 1) << reporting.log;

  TSearchLogCapture log(problem.Root(), LOG_ID_BASE + 961);
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, false, moves);
  std::stable_partition(moves, moves + count, [](const TMove& m) { return MoveText(m) == "d4d3"; });
  EXPECT_LT((Screen<1, 1, 0>(node, moves, count).result), 0);
  EXPECT_EQ(log.Take(), reporting.log);
}

// e2-e4 is answered by d4xe3 en passant, which opens the fourth rank to the
// rook: mate. The callback's text shows "-", the log line ":".
TEST(ScreeningSwitches, EnPassantReplyIsTextedAsAStepAndLoggedAsACapture) {
  TSearchProblem problem("2k5/8/8/6PP/r2p3K/7P/4P3/5n2 w - - 0 1", 15, 2);
  TChessboard& node = PlayVariantLine(problem.Root(), {"e2e4"});
  const TReportedScreening logged = ScreenReporting<1>(problem, node, LOG_ID_BASE + 950);
  EXPECT_EQ(logged.texts, std::vector<std::string>{"d4-e3"});
  EXPECT_EQ(CountLinesWith(logged.log, "1 ... d4:e3"), 1) << logged.log;
}

// The frame as both reporting forms run it, row by row: they agree, and
// give the frame's values.
TEST(ScreeningSwitches, ReportingFormsRunTheFrameAlike) {
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies;
    std::vector<const char*> replies;
    int result;
    std::vector<const char*> first;  // the leading replies afterwards
  } cases[] = {
      {"no replies", "4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9, {}, 0, {}},
      {"only illegal replies", "4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9, {"e8e7", "e8e6"}, 0, {}},
      // d6d5 leaves White a bare bishop: it is searched alone.
      {"the move maker's refutation", "8/8/3k4/3P4/8/8/8/1B2K3 b - - 0 1", 9, {"d6c7", "d6e6", "d6d5", "d6e7"}, 1,
       {"d6d5"}},
  };
  for (const TCase& c : cases) {
    std::vector<TMove> replies;
    for (const char* text : c.replies) replies.push_back(MakeMove(text));
    if (!replies.empty()) replies.back().m_Priority = 55;
    TSearchProblem problem(c.fen, c.plies, 2);
    TChessboard& node = problem.Root();
    const TScreened with = Screen<1, 1, 1>(node, replies.data(), int(replies.size()));
    const TScreened without = Screen<0, 1, 1>(node, replies.data(), int(replies.size()));
    EXPECT_TRUE(AreSame(with, without)) << c.name;
    EXPECT_EQ(with.result, c.result) << c.name;
    EXPECT_EQ(with.flag, 0) << c.name;
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(MoveText(with.moves[i]), c.first[i]) << c.name;
    if (c.result == 0) {
      for (const TMove& move : with.moves) EXPECT_EQ(move.m_Priority, MOVE_DROPPED) << c.name;
    } else if (c.result == 1) {
      EXPECT_EQ(with.moves.back().m_Priority, 55) << c.name << ": the replies after it are not screened";
    }
    EXPECT_EQ(node.m_pSearchData->m_nScreenNesting, 0) << c.name;
  }
}

// Every kept reply moves the black rook on h1, far from its walled-in king:
// both forms screen the node a second time.
TEST(ScreeningSwitches, ReportingFormsScreenAgainForOneFarFigure) {
  TSearchProblem problem("k7/8/K7/4B3/8/8/2Q5/7r b - - 0 1", 9, 2);
  TChessboard& node = problem.Root();
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, false, moves);
  screening::TDefenceScreening<1, 1, 1> logging(node, count, moves);
  EXPECT_EQ(logging.Run(), count);
  EXPECT_TRUE(logging.Loop().bRestarted);
  screening::TDefenceScreening<0, 1, 1> plain(node, count, moves);
  EXPECT_EQ(plain.Run(), count);
  EXPECT_TRUE(plain.Loop().bRestarted);
}

// The quick mate passes after the cut run only in a pass under special
// heuristics: without a word, or in the exact pass, the search data's
// quick-mate depth is never touched.
TEST(ScreeningSwitches, QuickMatePassesRunOnlyUnderSpecialHeuristics) {
  constexpr uint16_t UNTOUCHED = 77;
  struct TCase {
    uint8_t pass;
    TSpecialHeuristics word;
    bool bRuns;
  } cases[] = {{1, 0, false}, {2, SH_AREKINGSNEAR, false}, {1, SH_AREKINGSNEAR, true}};
  for (const TCase& c : cases) {
    for (const bool bLogged : {false, true}) {
      TSearchProblem problem("4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15, c.pass);
      TChessboard& node = problem.Root();
      node.m_nRootMoves = 17;
      node.m_SpecialHeuristics = c.word;
      node.m_HeurParams = node.ComputeHeurParams();
      node.m_pSearchData->m_nQuickMateDepth = UNTOUCHED;
      TSearchLogCapture log(node, LOG_ID_BASE + 970);
      TMove moves[MAX_SIDE_MOVES];
      const int count = LegalMoves(node, false, moves);
      const int result = bLogged ? Screen<1, 1, 1>(node, moves, count).result : Screen<0, 1, 1>(node, moves, count).result;
      EXPECT_GT(result, 0);
      EXPECT_EQ(node.m_pSearchData->m_nQuickMateDepth != UNTOUCHED, c.bRuns) << int(c.pass) << " " << c.word;
    }
  }
}

// The repetition along the line: without SafeMode the reply is reported
// and ends the screening at once; under SafeMode, four plies back with 14
// plies left, the reply is reported and the screening ends with the
// repetition after the loop; either way the node's bound is raised to the
// repeated ply. Six plies back with 20 plies left the reply is searched
// first and not reported.
TEST(ScreeningSwitches, ReportingFormsReportTheNearRepetition) {
  struct TCase {
    const char* name;
    uint16_t rootPlies;
    std::initializer_list<const char*> line;
    const char* repeating;
    bool bSafeMode;
    bool bDeferred;
  } cases[] = {
      {"4 back, quick mode", 17, {"e1d1", "e8d8", "d1e1"}, "d8e8", false, true},
      {"4 back", 17, {"e1d1", "e8d8", "d1e1"}, "d8e8", true, true},
      {"6 back", 25, {"e1d1", "e8d8", "d1d2", "d8d7", "d2e1"}, "d7e8", true, false},
  };
  for (const TCase& c : cases) {
    for (const bool bLogged : {false, true}) {
      TSearchProblem problem("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", c.rootPlies, 1);
      problem.Problem().m_bSafeMode = c.bSafeMode;
      TChessboard& node = PlayVariantLine(problem.Root(), c.line);
      TReports reports;
      CollectReports(problem.Problem(), reports);
      TSearchLogCapture log(problem.Root(), LOG_ID_BASE + 980);
      TMove moves[MAX_SIDE_MOVES];
      const int count = LegalMoves(node, false, moves);
      const TScreened screened = bLogged ? Screen<1, 1, 1>(node, moves, count) : Screen<0, 1, 1>(node, moves, count);
      const bool bReported = IsMoveAmong(reports.moves.data(), int(reports.moves.size()), MakeMove(c.repeating));
      EXPECT_EQ(bReported, c.bDeferred) << c.name;
      if (c.bDeferred) {
        EXPECT_EQ(screened.result, RESULT_REPETITION) << c.name;
        EXPECT_EQ(node.m_pSearchData->m_ashPlyValue[node.m_nMoves], c.rootPlies) << c.name;
      } else {
        EXPECT_GT(screened.result, 0) << c.name;
        EXPECT_EQ(MoveText(screened.moves[0]), c.repeating) << c.name;
        EXPECT_EQ(screened.moves[0].m_Priority, screening::PRIORITY_LOWEST) << c.name;
      }
      problem.Problem().m_pfnReportDefence = nullptr;
    }
  }
}

// Black in check with two flights, after either reply with one: far from
// the horizon every reply after which Black survives White's checks moves
// five points forward, in every form alike.
TEST(ScreeningSwitches, EveryFormMovesCheckSurvivorsForward) {
  const auto priorities = [](uint16_t plies, auto screen) {
    TOwnedChessboard node = FENPosition("k7/8/4B3/1P1N4/8/8/8/R6K b - - 0 1", plies);
    node->m_pSearchData->m_bLogMoves = 0;  // a problem without an id names no log of its own
    node->m_nPass = 2;
    node->m_nRootMoves = 19;
    TMove moves[MAX_SIDE_MOVES];
    const int count = LegalMoves(*node, false, moves);
    const TScreened screened = screen(*node, moves, count);
    std::vector<std::pair<std::string, int>> result;
    for (int i = 0; i < screened.result; ++i)
      result.emplace_back(MoveText(screened.moves[size_t(i)]), screened.moves[size_t(i)].m_Priority);
    return result;
  };
  const auto plain = [](TChessboard& n, TMove* m, int c) { return Screen<0, 0, 0>(n, m, c); };
  const auto reporting = [](TChessboard& n, TMove* m, int c) { return Screen<0, 1, 1>(n, m, c); };
  const auto logging = [](TChessboard& n, TMove* m, int c) { return Screen<1, 1, 1>(n, m, c); };
  // 16 plies are too near the horizon for the survival test.
  const std::vector<std::pair<std::string, int>> near = {{"a8b7", -8}, {"a8b8", -4}};
  const std::vector<std::pair<std::string, int>> far = {{"a8b7", -8 - 5}, {"a8b8", -4 - 5}};
  EXPECT_EQ(priorities(16, plain), near);
  EXPECT_EQ(priorities(18, plain), far);
  EXPECT_EQ(priorities(18, reporting), far);
  EXPECT_EQ(priorities(18, logging), far);
}

}  // namespace
