#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "board/record/search_data.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "search/solve_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

// A search problem with Black's-defence analysis switched on, its counters
// read as differences from a start.
class TAnalysisProblem {
 public:
  TAnalysisProblem(const std::string& fen, uint16_t plies, uint8_t passKind = 2) : m_Search(fen, plies, passKind) {
    Problem().m_bLookForBestDefences = 1;
    Root().m_pSearchData->m_nDefenceAnalysisPlies = Root().m_nMoves;
  }
  TChessboard& Root() { return m_Search.Root(); }
  TProblem& Problem() { return m_Search.Problem(); }
  uint64_t Nodes() const { return m_Search.Problem().m_nAnalysedPositions; }
  uint64_t Analysed() const { return m_Search.Problem().m_nAnalysedPositionsRun; }

 private:
  mutable TSearchProblem m_Search;
};

int8_t AnalysisWhiteNode(TChessboard& position) { return position.FindMate<NODE_KIND_DEFENCE_PROOF, 0, 1>(true); }
int8_t AnalysisBlackNode(TChessboard& position) { return position.FindMateBlackNode<NODE_KIND_DEFENCE_PROOF, 0>(); }
int8_t ReportingBlackNode(TChessboard& position) { return position.FindMateBlackNode<NODE_KIND_DEFENCE_REPORT, 0>(); }

constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";  // Kf8-g7, not the first move tried

TEST(ProofSizeCount, ANodeWithOnePlyLeftCountsItselfInBothCounters) {
  TAnalysisProblem problem("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1);
  EXPECT_EQ(AnalysisWhiteNode(problem.Root()), RESULT_MATE);
  EXPECT_EQ(problem.Nodes(), 1u);
  EXPECT_EQ(problem.Analysed(), 1u);
}

// The analysis's node without registers answers one ply by the mate-in-one
// test of figure moves, and finds the mate in two through its kind-2 black
// node, in the final pass and in a pass with special heuristics alike.
TEST(AnalysisNodeWithoutRegisters, AnswersOnePlyByTheMateInOneAndSearchesDeeper) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    uint8_t passKind;
    int8_t result;
  };
  const TCase cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 1, 2, RESULT_MATE},
      {MATE_IN_TWO, 1, 2, RESULT_NO_MATE},
      {MATE_IN_TWO, 3, 2, RESULT_MATE},
      {MATE_IN_TWO, 3, 1, RESULT_MATE},
  };
  for (const TCase& c : cases) {
    TAnalysisProblem problem(c.fen, c.plies, c.passKind);
    EXPECT_EQ((problem.Root().FindMate<NODE_KIND_DEFENCE_PROOF, 0, 0>(false)), c.result) << c.fen << " " << c.plies;
    EXPECT_EQ(problem.Root().m_nMoves, c.plies);
    // The reporting kind's node, entered only by its queen-pin quick test.
    TAnalysisProblem reporting(c.fen, c.plies, c.passKind);
    EXPECT_EQ((reporting.Root().FindMate<NODE_KIND_DEFENCE_REPORT, 0, 0>(true)), c.result) << c.fen << " " << c.plies;
  }
}

// With a preset root list the node tries only its moves, once: the list
// without the key finds no mate, the key alone does.
TEST(AnalysisNodeWithoutRegisters, TriesOnlyThePresetRootList) {
  for (const auto& [move, result] : {std::pair{"c3c1", RESULT_NO_MATE}, std::pair{"f8g7", RESULT_MATE}}) {
    TAnalysisProblem problem(MATE_IN_TWO, 3);
    TSearchData& data = *problem.Root().m_pSearchData;
    TMove list[] = {MakeMove(move)};
    data.m_pRootCandidates = list;
    data.m_nRootCandidates = 1;
    data.m_nRootListMode = 1;
    EXPECT_EQ((problem.Root().FindMate<NODE_KIND_DEFENCE_PROOF, 0, 0>(false)), result) << move;
    EXPECT_EQ(data.m_nRootListMode, 0) << move;
  }
}

// The node that mates keeps in the analysed-position counter exactly what
// the mating move's subtree cost (not itself, not the moves before it); the
// node counter keeps everything.
TEST(ProofSizeCount, AMatingNodeKeepsOnlyTheCountOfTheMatingMove) {
  TAnalysisProblem node(MATE_IN_TWO, 3);
  EXPECT_EQ(AnalysisWhiteNode(node.Root()), RESULT_MATE);

  TAnalysisProblem mating(MATE_IN_TWO, 3);
  TChessboard& child = mating.Root().CopyToNextPly();
  TMove key = MakeMove("f8g7");
  ASSERT_EQ(child.MakeWhiteMove(key), MM_MADE);
  EXPECT_EQ(AnalysisBlackNode(child), RESULT_MATE);

  EXPECT_GT(mating.Analysed(), 0u);
  EXPECT_EQ(node.Analysed(), mating.Analysed());
  EXPECT_GT(node.Nodes(), node.Analysed() + 1) << "the moves tried before the key and the node itself";
}

// A register hit counts only with the proof size recorded for it: the
// counts of mates and no-mates are recorded under the key 0, 0, so in a
// pass with special heuristics the hit is refused and the position searched.
TEST(ProofSizeCount, RegisterHitsNeedTheirRecordedCount) {
  constexpr uint64_t RECORDED = 1000;
  for (const TSpecialHeuristics word : {TSpecialHeuristics(0), TSpecialHeuristics(SH_KEEPKINGONTHEEDGE)}) {
    TAnalysisProblem problem(MATE_IN_TWO, 3, word ? 1 : 2);
    TChessboard& root = problem.Root();
    root.m_nRootMoves = 11;  // deep enough for the register
    root.StoreInTempRegister(3, true);
    problem.Problem().RecordAnalysedCountForPosition(3, root, 0, 0, RECORDED);
    root.m_SpecialHeuristics = word;
    root.m_HeurParams = root.ComputeHeurParams();
    EXPECT_EQ(AnalysisWhiteNode(root), RESULT_MATE) << word;
    if (word == 0) {
      EXPECT_EQ(problem.Nodes(), RECORDED);
      EXPECT_EQ(problem.Analysed(), RECORDED);
    } else {
      EXPECT_LT(problem.Nodes(), RECORDED) << "searched, not taken from the register";
    }
  }
}

struct TBlackNodeCase {
  const char* m_sName;
  const char* m_sFEN;
  uint16_t m_nPlies;
  int8_t m_nExpected;
};

// The steps before any reply, for both kinds of the analysis.
TEST(DefenceAnalysisBlackNode, EndsBeforeAnyReplyAsTheSolvingNodeDoes) {
  const TBlackNodeCase cases[] = {
      {"checkmate at the horizon", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 0, RESULT_MATE},
      {"no check at the horizon", "k7/8/8/8/8/8/8/K6R b - - 0 1", 0, RESULT_NO_MATE},
      {"checkmate with plies left", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 2, RESULT_MATE},
      {"stalemate with plies left", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 2, RESULT_NO_MATE},
      {"a lone white rook the king takes", "k7/1R6/8/8/8/8/8/7K b - - 0 1", 4, RESULT_NO_MATE},
  };
  for (const TBlackNodeCase& c : cases) {
    TAnalysisProblem below(c.m_sFEN, c.m_nPlies);
    EXPECT_EQ(AnalysisBlackNode(below.Root()), c.m_nExpected) << c.m_sName;
    EXPECT_EQ(below.Nodes(), 0u) << c.m_sName;
    TAnalysisProblem root(c.m_sFEN, c.m_nPlies);
    root.Root().m_pSearchData->m_nDefenceAnalysisPlies = 99;  // kind 1 below the analysed position
    EXPECT_EQ(ReportingBlackNode(root.Root()), c.m_nExpected) << c.m_sName;
  }
}

// At the analysed position kind 1 names each refutation, even where the
// solving node would stop at the first sign that one exists; a second run
// skips what the first one reported.
TEST(DefenceAnalysisBlackNode, NamesTheRefutationsAndSkipsThemTheNextTime) {
  TAnalysisProblem problem("k7/1R6/8/8/8/8/8/7K b - - 0 1", 4);
  std::set<std::string> announced;
  problem.Problem().m_pfnProgress = [&](const TMove& move, const std::string& text, int32_t, const std::string*) {
    announced.insert(MoveText(move) + " " + text);
  };
  EXPECT_EQ(ReportingBlackNode(problem.Root()), RESULT_NO_MATE);
  EXPECT_EQ(announced, std::set<std::string>{"a8b7 Ka8:b7"}) << "the king's only reply, taking the rook";
  const size_t listed = problem.Problem().m_vDefences.size();
  EXPECT_EQ(listed, announced.size());

  announced.clear();
  const uint64_t nodes = problem.Nodes();
  EXPECT_EQ(ReportingBlackNode(problem.Root()), RESULT_NO_MATE);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(problem.Problem().m_vDefences.size(), listed);
  EXPECT_EQ(problem.Nodes(), nodes) << "the refutation is not searched again";
}

// Every reply mated: 1, and the reply that cost White most is flagged.
TEST(DefenceAnalysisBlackNode, FlagsABestDefenceWhenEveryReplyIsMated) {
  TAnalysisProblem problem(MATE_IN_TWO, 3);
  TChessboard& child = problem.Root().CopyToNextPly();
  TMove key = MakeMove("f8g7");
  ASSERT_EQ(child.MakeWhiteMove(key), MM_MADE);
  child.m_pSearchData->m_nDefenceAnalysisPlies = child.m_nMoves;
  EXPECT_EQ(ReportingBlackNode(child), RESULT_MATE);
  ASSERT_EQ(problem.Problem().m_vDefences.size(), 1u);
  EXPECT_TRUE(problem.Problem().m_vbDefenceMarks[0]);
}

TEST(DefenceAnalysisBlackNode, EntryRestoresTheWordParametersAndStrictness) {
  TAnalysisProblem problem("8/8/8/8/8/1k6/8/1K5R b - - 0 1", 4, 1);
  TChessboard& root = problem.Root();
  TSearchData& data = *root.m_pSearchData;
  root.m_SpecialHeuristics = SH_AREKINGSNEAR;
  root.m_HeurParams = root.ComputeHeurParams();
  const uint32_t params = root.m_HeurParams;
  data.m_bKeepKingStrict = 0;
  root.FindMateBlackNodeEntry<NODE_KIND_DEFENCE_PROOF, 0>();
  EXPECT_EQ(root.m_SpecialHeuristics, TSpecialHeuristics(SH_AREKINGSNEAR));
  EXPECT_EQ(root.m_HeurParams, params);
  EXPECT_EQ(data.m_bKeepKingStrict, 0);
  EXPECT_EQ(data.m_nEdgeEntryNesting, 0);
}

// The probe of the analysis: without the quicker-mate switch every depth up
// to two plies short of the horizon.
template <int nBlackNodeKind>
void ExpectQuickerMateProbeUpToTwoPliesShortOfTheHorizon() {
  const std::pair<uint16_t, bool> cases[] = {{5, true}, {3, false}};  // the mate takes 3 plies
  for (const auto& [plies, bFound] : cases) {
    TAnalysisProblem problem(MATE_IN_TWO, plies);
    problem.Problem().m_bQuickerMateSearch = 0;
    TChessboard before;
    before = problem.Root();
    EXPECT_EQ(problem.Root().LookForQuickerMateInBlackNode<nBlackNodeKind>(), bFound) << plies;
    EXPECT_TRUE(AreSameRecords(before, problem.Root())) << plies;
  }
  // With the switch the problem's quicker-mate depth bounds it.
  TAnalysisProblem bounded(MATE_IN_TWO, 9);
  bounded.Problem().m_shLookForQuickerMateDepth = 1;
  EXPECT_FALSE(bounded.Root().LookForQuickerMateInBlackNode<nBlackNodeKind>());
  bounded.Problem().m_shLookForQuickerMateDepth = 3;
  EXPECT_TRUE(bounded.Root().LookForQuickerMateInBlackNode<nBlackNodeKind>());
}

// The analysis's probes of a fixed bound: the bound with the quicker-mate
// switch, every ply but the last two without it.
TEST(AnalysisDeepeningProbe, IsBoundedByTheSwitch) {
  constexpr const char* MATE_IN_THREE = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";
  for (const bool bSwitch : {true, false}) {
    TAnalysisProblem problem(MATE_IN_THREE, 7);
    problem.Problem().m_bQuickerMateSearch = bSwitch;
    EXPECT_EQ((problem.Root().FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 3>()), !bSwitch) << bSwitch;
    EXPECT_TRUE((problem.Root().FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 17>())) << bSwitch;
    EXPECT_EQ(problem.Root().m_nMoves, 7);
  }
}

TEST(QuickerMateProbeKind2, SearchesUpToTwoPliesShortOfTheHorizon) {
  ExpectQuickerMateProbeUpToTwoPliesShortOfTheHorizon<NODE_KIND_DEFENCE_PROOF>();
  ExpectQuickerMateProbeUpToTwoPliesShortOfTheHorizon<NODE_KIND_DEFENCE_REPORT>();
  TAnalysisProblem inside(MATE_IN_TWO, 9);
  inside.Root().m_pSearchData->m_nQuickDeepeningNesting = 1;  // inside the quick mate search before screening
  EXPECT_FALSE(inside.Root().LookForQuickerMateInBlackNode<NODE_KIND_DEFENCE_PROOF>());
}

// The probe's own nodes count in neither counter, and what another thread
// adds meanwhile stays.
TEST(QuickerMateProbeKind2, LeavesTheCountersAsOtherThreadsLeaveThem) {
  TAnalysisProblem problem(MATE_IN_TWO, 9);
  TProblem& owner = problem.Problem();
  owner.m_nAnalysedPositions = 1234;
  owner.m_nAnalysedPositionsRun = 99;
  std::atomic<bool> bProbing{true};
  uint64_t added = 0;
  std::thread other([&] {
    while (bProbing.load() || added < 100) {
      owner.m_nAnalysedPositions.fetch_add(1);
      owner.m_nAnalysedPositionsRun.fetch_add(1);
      ++added;
    }
  });
  const bool bFound = problem.Root().LookForQuickerMateInBlackNode<NODE_KIND_DEFENCE_PROOF>();
  bProbing = false;
  other.join();
  EXPECT_TRUE(bFound);
  EXPECT_EQ(owner.m_nAnalysedPositions.load(), 1234u + added);
  EXPECT_EQ(owner.m_nAnalysedPositionsRun.load(), 99u + added);
}

// The nodes of the analysis with the search log: on the roots of the public
// problems of two moves, the logging white nodes of kinds 1 and 2 give
// the verdict of the analysis's white node and write a search log; after
// the first key the logging black nodes and their entries give the verdicts
// of the ones without the log.
TEST(DefenceAnalysisLoggingNodes, GiveTheVerdictsOfTheNodesWithoutTheLog) {
  int32_t id = 74000;
  int problems = 0;
  for (const TPublicProblem& entry : LoadPublicProblems(2)) {
    if (entry.m_nMoves < 2) continue;  // a mate in one writes no line
    ++problems;
    const uint16_t plies = uint16_t(2 * entry.m_nMoves - 1);
    const auto withLog = [&](auto search) {
      TAnalysisProblem problem(entry.m_sFEN, plies);
      TSearchLogCapture log(problem.Root(), ++id);
      const int8_t result = search(problem.Root());
      EXPECT_FALSE(log.Take().empty()) << entry.m_sId;
      return result;
    };
    const auto withoutLog = [&](auto search) {
      TAnalysisProblem problem(entry.m_sFEN, plies);
      problem.Root().m_pSearchData->m_bLogMoves = 0;
      return search(problem.Root());
    };
    const int8_t verdict = withoutLog([](TChessboard& root) { return AnalysisWhiteNode(root); });
    EXPECT_EQ(verdict, entry.m_Keys.empty() ? RESULT_NO_MATE : RESULT_MATE) << entry.m_sId;
    EXPECT_EQ(withLog([](TChessboard& root) { return root.FindMate<NODE_KIND_DEFENCE_PROOF, 1, 1>(true); }), verdict)
        << entry.m_sId;
    EXPECT_EQ(withLog([](TChessboard& root) { return root.FindMate<NODE_KIND_DEFENCE_REPORT, 1, 1>(true); }), verdict)
        << entry.m_sId;
    EXPECT_EQ(withoutLog([](TChessboard& root) { return root.FindMate<NODE_KIND_DEFENCE_REPORT, 0, 1>(true); }), verdict)
        << entry.m_sId;
    if (entry.m_Keys.empty()) continue;
    const auto afterKey = [&](auto search) {
      return [&entry, search](TChessboard& root) {
        TChessboard& node = PlayVariantLine(root, {entry.m_Keys[0].c_str()});
        return search(node);
      };
    };
    const std::pair<int8_t (*)(TChessboard&), int8_t (*)(TChessboard&)> blackNodes[] = {
        {[](TChessboard& n) { return n.FindMateBlackNode<NODE_KIND_DEFENCE_PROOF, 0>(); },
         [](TChessboard& n) { return n.FindMateBlackNode<NODE_KIND_DEFENCE_PROOF, 1>(); }},
        {[](TChessboard& n) { return n.FindMateBlackNodeEntry<NODE_KIND_DEFENCE_PROOF, 0>(); },
         [](TChessboard& n) { return n.FindMateBlackNodeEntry<NODE_KIND_DEFENCE_PROOF, 1>(); }},
        {[](TChessboard& n) { return n.FindMateBlackNode<NODE_KIND_DEFENCE_REPORT, 0>(); },
         [](TChessboard& n) { return n.FindMateBlackNode<NODE_KIND_DEFENCE_REPORT, 1>(); }},
        {[](TChessboard& n) { return n.FindMateBlackNodeEntry<NODE_KIND_DEFENCE_REPORT, 0>(); },
         [](TChessboard& n) { return n.FindMateBlackNodeEntry<NODE_KIND_DEFENCE_REPORT, 1>(); }},
    };
    for (const auto& [plain, logging] : blackNodes)
      EXPECT_EQ(withLog(afterKey(logging)), withoutLog(afterKey(plain))) << entry.m_sId << " " << entry.m_Keys[0];
  }
  EXPECT_GT(problems, 3);
}

}  // namespace
