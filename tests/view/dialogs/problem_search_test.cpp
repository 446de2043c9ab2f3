/*
 * Runs problem searches over a small collection in memory and checks what they leave in the global
 * g_SearchResult: the ids, the criteria lines, the similarity flag and the message. The fixture
 * parses FILE_TEXT into m_Problems, and Search hands criteria, collection and control to
 * RunProblemSearch before it reads the global. A table of fake heuristics is plugged in through
 * m_Control where a test needs fixed analysis results. The search logs have relative names, so the
 * fixture works in a folder of its own.
 */
#include "view/dialogs/problem_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/settings.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/text/chessboard_id.h"
#include "engine/status_texts.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "support/positions.h"
#include "support/test_folder.h"
#include "view/dialogs/search_result.h"

namespace {

// Three mates in two, one in three, and the scratch problem that ends the
// regular ones.
constexpr const char* FILE_TEXT =
    "UTF-8\n\n"
    "1 #2\n{\n\tDescription: Loyd, Samuel 1889\n\tFEN: 8/3Q4/5k2/8/8/3PB1P1/8/K2B4\n}\n\n"
    "2 #2\n{\n\tDescription: Brunner, Erich 1927 prize\n\tFEN: 3k1K2/8/8/1B6/8/2Q5/8/8\n}\n\n"
    "3 #3\n{\n\tDescription: a study by Loyd\n\tFEN: 8/8/8/8/8/2K1p3/2Q5/4k3\n}\n\n"
    "5 #2\n{\n\tDescription: near twin\n\tFEN: 8/3Q4/5k2/8/8/3PB3/6P1/K2B4\n}\n\n"
    "2147483647 #2\n{\n\tDescription: scratch Loyd\n\tFEN: 8/3Q4/5k2/8/8/3PB1P1/8/K2B4\n}\n";

class ProblemSearch : public ::testing::Test {
 protected:
  // The folder is changed before anything else, so that files opened by a relative name land in
  // the test's folder. Problem 2 counts as solved, which is why a search for unsolved problems
  // gives 1, 3 and 5.
  void SetUp() override {
    std::filesystem::current_path(MakeTestFolder("problem_search"));
    ReadProblemFileText(FILE_TEXT, m_Problems);
    m_Control.m_fnIsSolved = [](const TProblem& problem) { return problem.m_nId == 2; };
  }
  void TearDown() override { std::filesystem::current_path(m_Previous); }

  // Returns a copy of the ids only. The other fields of g_SearchResult have to be checked before
  // the next call, which overwrites them.
  std::set<int32_t> Search(const TSearchCriteria& criteria) {
    RunProblemSearch(criteria, m_Problems, m_Control);
    return g_SearchResult.m_setIds;
  }

  // Initialised when the fixture is constructed, before SetUp changes the folder, so TearDown can
  // go back to where the run started.
  std::filesystem::path m_Previous = std::filesystem::current_path();
  TProblemCollection m_Problems;
  TSearchControl m_Control;
};

// Answers the heuristics of each problem from a table: a word, and the
// words of its relaxation steps.
class TFakeHeuristics final : public TSearchHeuristics {
 public:
  // Starts the relaxation of this problem again from its first step, so one engine can serve
  // several searches. An id missing from m_mapRoot gets a default entry. With m_pStop set, the
  // running flag falls during the second call, which still returns its result.
  TRootHeuristics Compute(int32_t id, bool) override {
    m_mapStep[id] = 0;
    ++m_nComputed;
    if (m_pStop && m_nComputed == 2) m_pStop->store(false);
    return m_mapRoot[id];
  }
  // Hands out the steps of a problem one by one and a default value once they are used up. For
  // problem 3 below that is SH_SEASNAKE, then SH_KEEPKINGONTHEEDGE, then the default.
  TRootHeuristics Relax(int32_t id) override {
    const auto& steps = m_mapSteps[id];
    const size_t step = m_mapStep[id]++;
    return step < steps.size() ? steps[step] : TRootHeuristics{};
  }
  std::string Text(int32_t, bool, TSpecialHeuristics&) override { return "text"; }
  void Release(int32_t) override {}

  std::map<int32_t, TRootHeuristics> m_mapRoot;
  std::map<int32_t, std::vector<TRootHeuristics>> m_mapSteps;
  std::map<int32_t, size_t> m_mapStep;
  std::atomic<bool>* m_pStop = nullptr;
  int m_nComputed = 0;
};

}  // namespace

TEST_F(ProblemSearch, DefaultCriteriaFindEveryRegularProblem) {
  // The scratch problem 2147483647 is not among the hits, although no criterion excludes it.
  EXPECT_EQ(Search({}), (std::set<int32_t>{1, 2, 3, 5}));
  EXPECT_TRUE(g_SearchResult.m_vCriteriaLines.empty());
  EXPECT_EQ(g_SearchResult.m_Similar, TSearchResult::TSimilar::No);

  TProblemCollection none;
  RunProblemSearch(TSearchCriteria{.m_wsText = "Loyd"}, none, m_Control);
  EXPECT_TRUE(g_SearchResult.m_setIds.empty());
  EXPECT_TRUE(g_SearchResult.m_vCriteriaLines.empty());
}

TEST_F(ProblemSearch, ByTextAndCriteria) {
  struct TCase {
    TSearchCriteria m_Criteria;
    std::set<int32_t> m_setIds;
  };
  TSearchCriteria threeMovers;
  // The upper limit keeps its default, which the criteria line checked at the end prints as #300.
  threeMovers.m_nMovesFrom = 3;
  TSearchCriteria fewMen;
  // Both limits are inclusive: problems 2 and 3 have four men each, while 1 and 5 have seven.
  fewMen.m_aCounts[int(TMenCount::Pieces)] = {3, 4};
  TSearchCriteria withPawns;
  // Problems 1 and 5 have two white pawns each. The only pawn of problem 3 is black and does not
  // count.
  withPawns.m_aCounts[int(TMenCount::WhitePawns)] = {1, 62};
  // Plain text and regular expressions both ignore case unless asked otherwise: "loyd" finds 1 and
  // 3, but nothing once case matters. The FEN filter copes with a leading blank and with fields
  // after the placement.
  const TCase cases[] = {
      {{.m_wsText = "loyd"}, {1, 3}},
      {{.m_wsText = "loyd", .m_bCaseSensitive = true}, {}},
      {{.m_wsText = "Loyd.*18", .m_bRegularExpression = true}, {1}},
      {{.m_wsText = "^a STUDY", .m_bRegularExpression = true}, {3}},
      {{.m_wsText = "8/3Q4/5k2/8/8/3PB1P1/8/K2B4 w - - 0 1"}, {1}},  // a full FEN by its placement
      {{.m_sFenFilter = " 3k1K2/8/8/1B6/8/2Q5/8/8 w - -"}, {2}},
      {{.m_bUnsolvedOnly = true}, {1, 3, 5}},
      {threeMovers, {3}},
      {fewMen, {2, 3}},
      {withPawns, {1, 5}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_Criteria.m_wsText + "|" + c.m_Criteria.m_sFenFilter);
    EXPECT_EQ(Search(c.m_Criteria), c.m_setIds);
    EXPECT_TRUE(g_SearchResult.m_wsMessage.empty());
  }
  // Searched again because the loop left the result of its last case in g_SearchResult.
  Search(threeMovers);
  EXPECT_EQ(g_SearchResult.m_vCriteriaLines,
            std::vector<std::string>{"Search by stipulation (num.of moves) : from #3 to #300"});
}

TEST_F(ProblemSearch, CriteriaLinesInPolishKeepTheEnglishOnlyOnes) {
  const int32_t previous = g_nLanguageId;
  g_nLanguageId = 0;
  TSearchCriteria criteria{.m_nMovesFrom = 2, .m_bUnsolvedOnly = true};
  criteria.m_aCounts[int(TMenCount::Pieces)] = {3, 10};
  Search(criteria);
  // Restored before the first assertion, since a failing ASSERT leaves the test at once and later
  // tests would run in the wrong language.
  g_nLanguageId = previous;
  ASSERT_EQ(g_SearchResult.m_vCriteriaLines.size(), 3u);
  EXPECT_EQ(g_SearchResult.m_vCriteriaLines[0].find("Search"), std::string::npos);
  EXPECT_EQ(g_SearchResult.m_vCriteriaLines[1], "Search for unsolved problems only (solved problems are marked with "
                                                "book(s) sign in the left bottom corner)");
  EXPECT_EQ(g_SearchResult.m_vCriteriaLines[2], "Search by num.of pieces on board: from 3 to 10");
}

TEST_F(ProblemSearch, APlacementWithoutExactHitFindsSimilarOnes) {
  // 7 men, one of them moved: no exact hit, then tolerance 7 / 5 + 1 = 2.
  EXPECT_EQ(Search({.m_wsText = "8/3Q4/5k2/8/8/3PB1P1/7K/3B4"}), (std::set<int32_t>{1, 5}));
  // Problem 1 differs only in its king, a1 instead of h2. Problem 5 also has a pawn on g2 instead
  // of g3, so two men differ, which the tolerance of 2 still admits.
  EXPECT_EQ(g_SearchResult.m_Similar, TSearchResult::TSimilar::Untold);
  // An exact hit runs no second sweep.
  EXPECT_EQ(Search({.m_wsText = "8/3Q4/5k2/8/8/3PB3/6P1/K2B4"}), std::set<int32_t>{5});
  EXPECT_EQ(g_SearchResult.m_Similar, TSearchResult::TSimilar::No);
  // Similar positions never include the same placement.
  EXPECT_EQ(Search(SimilarPositionCriteria("8/3Q4/5k2/8/8/3PB3/6P1/K2B4")), std::set<int32_t>{1});
  EXPECT_EQ(g_SearchResult.m_vCriteriaLines.front(), "Similar positions only");
}

TEST_F(ProblemSearch, APositionIdFindsOnlyItsPosition) {
  std::unique_ptr<TProblem> scratch;
  const TProblem& problem = m_Problems.at(3).Peek(scratch);
  // The id is computed from the start board of problem 3, so it stays right when FILE_TEXT
  // changes.
  const std::string id = TChessboardId(problem.GetStartChessboard()->m_Board).ToAlphanum6();
  EXPECT_EQ(Search({.m_wsText = id}), std::set<int32_t>{3});
}

TEST_F(ProblemSearch, ABadExpressionEndsTheSearchWithItsMessage) {
  // The bracket opens a character set that is never closed. Only the fixed start of the message is
  // compared, not the details after it.
  EXPECT_TRUE(Search({.m_wsText = "Loyd [", .m_bRegularExpression = true}).empty());
  EXPECT_TRUE(g_SearchResult.m_wsMessage.starts_with("Illegal regular expression.\n\nError details:\n"));
  // Without the switch the same text is plain words.
  EXPECT_TRUE(Search({.m_wsText = "Loyd ["}).empty());
  EXPECT_TRUE(g_SearchResult.m_wsMessage.empty());
}

TEST_F(ProblemSearch, ALongDescriptionIsMatchedOnASmallStack) {
  // Gives 100000 times "ab" and a final c, 200001 characters in all. The pattern fits any text
  // with a c in it, and the descriptions of 1, 3 and 5 have none.
  std::string description(200000, 'a');
  for (size_t i = 1; i < description.size(); i += 2) description[i] = 'b';
  description += 'c';
  (*m_Problems.at(2)).m_wsDescription = description;
  std::set<int32_t> ids;
  // The worker gets 8 MiB, about 41 bytes for each character, so a matcher that recurses once per
  // character would run out of stack.
  auto worker = TThread::Start([&] { ids = Search({.m_wsText = "(a|b)*c", .m_bRegularExpression = true}); },
                               size_t(8) << 20);
  // The worker writes ids by reference, so it must have ended before they are read.
  worker->Join();
  EXPECT_EQ(ids, std::set<int32_t>{2});
}

TEST_F(ProblemSearch, RangesAreCheckedStipulationFirst) {
  TSearchCriteria criteria;
  criteria.m_nMovesTo = 301;
  criteria.m_aCounts[int(TMenCount::Pieces)] = {3, 65};
  // Both the moves and the pieces are out of range here, and the message about the moves wins.
  EXPECT_EQ(CheckSearchRanges(criteria), "Improper number of moves\n\nmax = 300");
  criteria.m_nMovesTo = 300;
  EXPECT_EQ(CheckSearchRanges(criteria), "Improper number of pieces on chessboard.");
  criteria.m_aCounts[int(TMenCount::Pieces)] = {3, 64};
  // For black pieces a lower limit of 0 is refused, and so is a lower limit above the upper one,
  // as in 6 to 5 below.
  criteria.m_aCounts[int(TMenCount::BlackPieces)] = {0, 5};
  EXPECT_EQ(CheckSearchRanges(criteria), "Improper number of black pieces on chessboard.");
  criteria.m_aCounts[int(TMenCount::BlackPieces)] = {6, 5};
  EXPECT_EQ(CheckSearchRanges(criteria), "Improper number of black pieces on chessboard.");
  EXPECT_EQ(CheckSearchRanges(TSearchCriteria{}), "");
}

TEST_F(ProblemSearch, TheHeuristicsList) {
  const auto entries = HeuristicsSearchEntries();
  const auto has = [&](const std::string& text, int32_t value) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const THeuristicsEntry& e) { return e.m_sText == text && e.m_nValue == value; });
  };
  EXPECT_TRUE(has("SH_DONTLETKINGMOVE with exceptions", 6));
  EXPECT_TRUE(has("SH_FINDFORCEDMATE partially with other heuristics", 511));
  EXPECT_EQ(HeuristicFromTypedName("SH_SEASNAKE"), SH_SEASNAKE);
  // A typed name must be a bare heuristic name. With a suffix from the list it yields 0.
  EXPECT_EQ(HeuristicFromTypedName("SH_FINDFORCEDMATE with other heuristics"), 0u);
  TSearchCriteria criteria;
  // An entry's value is not always a heuristic: 511 and 6 each stand for a heuristic together with
  // a wanted variant, and applying them sets both fields.
  ApplyHeuristicsEntryValue(511, criteria);
  EXPECT_EQ(criteria.m_nHeuristic, SH_FINDFORCEDMATE);
  EXPECT_EQ(criteria.m_chVerifyHeuristicsWanted, -1);
  ApplyHeuristicsEntryValue(6, criteria);
  EXPECT_EQ(criteria.m_nHeuristic, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(criteria.m_nKingMoveVariantWanted, 2);
}

TEST_F(ProblemSearch, ByHeuristicsWithRelaxationAndStop) {
  TFakeHeuristics engine;
  // Problem 5 has no entry and gets the default. Only problem 2 has a 1 as second member of its
  // root.
  engine.m_mapRoot = {{1, {SH_SEASNAKE, 0}}, {2, {SH_FINDFORCEDMATE, 1}}, {3, {SH_FINDFORCEDMATE, 0}}};
  engine.m_mapSteps[3] = {{SH_SEASNAKE, 1}, {SH_KEEPKINGONTHEEDGE, 0}};
  m_Control.m_pHeuristics = &engine;
  TSearchCriteria criteria{.m_nHeuristic = SH_SEASNAKE};
  EXPECT_EQ(Search(criteria), std::set<int32_t>{1});
  criteria.m_bIncludeRelaxedHeuristics = true;
  // Problem 3 joins through its first relaxation step, as its root is another heuristic.
  EXPECT_EQ(Search(criteria), (std::set<int32_t>{1, 3}));
  EXPECT_EQ(Search({.m_bForcedSafeModeOnly = true}), std::set<int32_t>{2});

  // Stop while the second problem is analysed keeps what was found before.
  std::atomic<bool> running{true};
  engine.m_pStop = &running;
  // The earlier searches have raised the counter past 2, so without the reset it would never equal
  // 2 and the stop would not come.
  engine.m_nComputed = 0;
  m_Control.m_pRunning = &running;
  EXPECT_EQ(Search(TSearchCriteria{.m_nHeuristic = SH_SEASNAKE}), std::set<int32_t>{1});
}

// Neither log of the search is written through a link planted at its name;
// without the links both are written.
TEST_F(ProblemSearch, TheLogsFollowNoPlantedLink) {
  TFakeHeuristics engine;
  engine.m_mapRoot = {{1, {SH_SEASNAKE, 0}}};
  m_Control.m_pHeuristics = &engine;
  const TSearchCriteria criteria{.m_nHeuristic = SH_SEASNAKE};
  const char* logs[] = {"SearchProblems.log", "SearchHeuristics.log"};
  const auto content = [](const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  };
  // The loop variable is a std::string because "victim " + log does not compile with two C
  // strings.
  for (const std::string log : logs) {
    std::ofstream("victim " + log) << "kept\n";
    std::filesystem::create_symlink(std::filesystem::absolute("victim " + log), log);
  }
  EXPECT_EQ(Search(criteria), std::set<int32_t>{1});
  for (const std::string log : logs) {
    EXPECT_EQ(content("victim " + log), "kept\n") << log;
    // Removes the link itself and not the file it points to, so the second search finds both names
    // free.
    std::filesystem::remove(log);
  }
  EXPECT_EQ(Search(criteria), std::set<int32_t>{1});
  // The first log lists the problems found, the second each problem analysed, one id per line.
  EXPECT_EQ(content("SearchProblems.log"), "1\n");
  EXPECT_EQ(content("SearchHeuristics.log"), "1\n2\n3\n5\n");
}

namespace {

// The engine's analysis of a heuristics search builds each problem for real:namespace {

// The engine's analysis of a heuristics search builds each problem for real:
// afterwards a problem that rested rests again, one built before (the shown
// one, one visited before) stays built with its board, and the solutions
// found so far of each analysed problem are gone.
TEST_F(ProblemSearch, TheEnginesHeuristicsSearchPutsProblemsBackToRest) {
  // exchange sets the new value and returns the old one, which is put back after the search.
  const int16_t lichessLevels = g_shLichessLevels.exchange(-1);
  TProblem& shown = *m_Problems.at(2);
  // Problems 2 and 5 are built before the search, while 1 and 3 are left at rest.
  shown.BuildSolvingBoard();
  m_Problems.at(5)->BuildSolvingBoard();
  g_pCurrentProblem = &shown;
  m_Control.m_nShownProblemId = 2;
  // The returned text is dropped. The call is made for the solution it records, which must be gone
  // at the end.
  GetFoundSoFarText(MakeMove("d7d8"), "Qd7-d8", 1, nullptr);

  Search({.m_nHeuristic = SH_KEEPKINGONTHEEDGE, .m_bIncludeRelaxedHeuristics = true});

  // Both globals are put back before the checks, because a failing ASSERT would skip it and leave
  // a pointer into a collection that is about to be destroyed.
  g_pCurrentProblem = nullptr;
  g_shLichessLevels = lichessLevels;
  for (const int32_t id : {1, 3}) EXPECT_FALSE(m_Problems.at(id).IsBuilt()) << id;
  for (const int32_t id : {2, 5}) {
    ASSERT_TRUE(m_Problems.at(id).IsBuilt()) << id;
    EXPECT_TRUE(m_Problems.at(id)->HasSolvingBoard()) << id;
  }
  EXPECT_EQ(GetFoundSoFarTextOf(1), "");
}

}  // namespace
