// Black's refutations reported by the analysis thread into the text of the
// moves found so far: the text's own lock guards it while another thread
// (the window's) reads it, and the reported moves have one writer.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "board/record/search_data.h"
#include "engine/status_texts.h"
#include "problems/problem.h"
#include "search/screening/defence_screening.h"
#include "search/screening/screening_switches.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/positions.h"

namespace {

constexpr int32_t PROBLEM_ID = 7501;
constexpr int ANALYSIS_RUNS = 40;

// After e2-e4 the screening of Black's-defence analysis finds d4-d3 (the
// pattern evaluator sees no mate for White after it) and reports it.
class RefutationsFoundSoFar : public ::testing::Test {
 protected:
  RefutationsFoundSoFar() : m_Search("1k6/8/8/8/3p4/8/4P3/7K w - - 0 1", 7, 1) {
    TProblem& problem = m_Search.Problem();
    problem.m_nId = PROBLEM_ID;
    problem.m_bLookForBestDefences = 1;
    problem.m_bAuxiliaryAnalysis = 1;
    m_Search.Root().m_pSearchData->m_nDefenceAnalysisPlies = m_Search.Root().m_nMoves;
    problem.m_pfnReportDefence = [](TProblem& reporting, const TMove& move, const std::string& text) {
      GetFoundSoFarText(move, text, reporting.GetId(), nullptr);
    };
    m_pSavedCurrent = g_pCurrentProblem.exchange(&problem);
  }
  ~RefutationsFoundSoFar() override {
    g_pCurrentProblem = m_pSavedCurrent;
    GetFoundSoFarText(TMove{}, std::string(), PROBLEM_ID, nullptr);
  }

  TChessboard& Node() { return PlayVariantLine(m_Search.Root(), {"e2e4"}); }

  TSearchProblem m_Search;
  TProblem* m_pSavedCurrent = nullptr;
};

// The analysis screens again and again on its own thread, each time from
// an empty text, while this thread reads the text: every text read is
// whole, and the last one names the refutation once.
TEST_F(RefutationsFoundSoFar, AnotherThreadReadsTheTextWhileTheAnalysisReports) {
  TChessboard& node = Node();
  std::atomic<bool> bDone{false};
  std::thread analysis([&] {
    m_Search.Problem().m_DefenceAnalysisThread = std::this_thread::get_id();
    for (int run = 0; run < ANALYSIS_RUNS; ++run) {
      GetFoundSoFarText(TMove{}, std::string(), PROBLEM_ID, nullptr);
      m_Search.Problem().GetReportedMoves().clear();
      m_Search.Problem().GetMoveFlagContainer().clear();
      TMove moves[MAX_SIDE_MOVES];
      const int count = LegalMoves(node, false, moves);
      uint8_t dropped = 0;
      node.ScreenDefences<0, 1, 1>(uint8_t(count), moves, &dropped);
    }
    bDone = true;
  });
  const std::string heading = "Refutations found so far: ";
  // At least one read, however soon the analysis ends on a busy machine.
  do {
    const std::string text = GetFoundSoFarTextOf(PROBLEM_ID);
    if (!text.empty()) {
      EXPECT_EQ(text.rfind(heading, 0), 0u) << text;
    }
  } while (!bDone);
  analysis.join();
  EXPECT_EQ(GetFoundSoFarTextOf(PROBLEM_ID), heading + "d4-d3");
}

#ifndef NDEBUG
// The reported moves are written without a lock: a report from a thread
// other than the analysis's is a fault, caught in debug builds.
TEST_F(RefutationsFoundSoFar, ReportFromAnotherThreadTripsTheAssertion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TChessboard& node = Node();
  std::thread([&] { m_Search.Problem().m_DefenceAnalysisThread = std::this_thread::get_id(); }).join();
  EXPECT_DEATH(screening::ReportDefence(node, MakeMove("d4d3")), "IsOnDefenceAnalysisThread");
  EXPECT_DEATH(screening::ReportRegisterDefence(node, MakeMove("d4d3")), "IsOnDefenceAnalysisThread");
}
#endif

}  // namespace
