/*
 * Checks what a run shows of itself: the mode and thread label, the counters zeroed at the start
 * position, and the console line with the moves now under analysis. The text tests call plain
 * formatting functions with fixed inputs. The position tests build boards by hand, and one fixture
 * links them through parent pointers into a line of play, which the formatter and the entry
 * builder then walk. The entries go to a global list that outlives each test, so a test must not
 * count on finding it empty.
 */
#include <gtest/gtest.h>

#include <deque>

#include "board/record/search_data.h"
#include "board/types.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/run_texts.h"

namespace {

void Place(TChessboard& position, std::initializer_list<std::pair<int, TFigureCode>> figures) {
  for (auto [square, code] : figures) position.SetSquare(square, code);
}

// Squares count from a1 = 0 along each rank, so a square is 8 * rank + file, both from 0: e2 is 8
// * 1 + 4 = 12 and h5 is 8 * 4 + 7 = 39.
constexpr int E1 = 4, E2 = 12, E7 = 52, E8 = 60, H5 = 39, A1 = 0, A8 = 56;

}  // namespace

TEST(RunTexts, ModeAndThreads) {
  struct TCase {
    uint8_t mode;
    size_t threads, levels;
    const char* text;
  };
  // Modes 2 and 6 read as all solutions, 1 and 5 as a single one, and 0 gives no mode text. The
  // thread count is padded to two places, and levels show as "^2" only above 1. A count of 127
  // widens the text by one instead of being cut.
  const TCase cases[] = {
      {2, 4, 2, "AllSolutions,  4^2thrd(s)"}, {6, 32, 2, "AllSolutions, 32^2thrd(s)"},
      {1, 8, 1, "SnglSolution,  8thrd(s)"},   {5, 12, 1, "SnglSolution, 12thrd(s)"},
      {1, 32, 1, "SnglSolution, 32thrd(s)"},  {1, 127, 1, "SnglSolution, 127thrd(s)"},
      {0, 3, 1, " 3thrd(s)"},                 {0, 32, 1, "32thrd(s)"},
  };
  for (const TCase& test : cases)
    EXPECT_EQ(FormatRunModeAndThreadsText(test.mode, test.threads, test.levels), test.text) << test.threads;
  // The result lines keep their columns from 1 to 99 threads.
  for (size_t threads = 1; threads <= 99; ++threads) {
    EXPECT_EQ(FormatRunModeAndThreadsText(1, threads, 1).size(), 23u) << threads;
    EXPECT_EQ(FormatRunModeAndThreadsText(2, threads, 2).size(), 25u) << threads;
  }
  char buffer[FORMAT_BUFFER_64];
  // The 64 characters and their terminator need 65 bytes, so the answer is -1 and not a shortened
  // length; a text that fits gives its length, 2 for "42".
  EXPECT_EQ(FormatToBuffer64(buffer, "%s", std::string(64, 'x').c_str()), -1);
  EXPECT_EQ(FormatToBuffer64(buffer, "%d", 42), 2);
}

TEST(RunTexts, ValidSquareContents) {
  for (TFigureCode code : {0x00, 0x41, 0x42, 0x50, 0x8C, 0xA2}) EXPECT_TRUE(IsValidSquareContent(code)) << int(code);
  for (TFigureCode code : {0x01, 0x43, 0x62, 0x51, 0xC1, 0xFF}) EXPECT_FALSE(IsValidSquareContent(code)) << int(code);
}

class StartPosition : public ::testing::Test {
 protected:
  // The counters start at values other than zero, so that a test can tell a start that zeroed them
  // from one refused before it touched them.
  void SetUp() override {
    position.m_pProblem = &problem;
    problem.m_fProgressPercent = 12.5f;
    problem.m_nAnalysedPositions = 7;
  }
  TProblem problem;
  TChessboard position;
};

// With an odd number of plies White is to move, so a black king already in check cannot arise. The
// rook on a8 checks e8 along the empty rank, and the same board is accepted with 4 plies.
TEST_F(StartPosition, MateTaskRefusesABlackKingInCheck) {
  Place(position, {{E1, WHITE_KING}, {E8, BLACK_KING}, {A8, WHITE_ROOK}});
  try {
    position.InitSearchAtStartPosition(3, true, nullptr);
    FAIL();
  } catch (const ChessException& error) {
    EXPECT_STREQ(error.what(), "Black king cannot be checked in the mate task starting position.");
  }
  // The refusal comes before the counters are zeroed, so the 7 of SetUp is still there.
  EXPECT_EQ(problem.m_nAnalysedPositions.load(), 7u);
  position.InitSearchAtStartPosition(4, true, nullptr);  // Black to move may stand in check
}

TEST_F(StartPosition, MateDefenceTaskRefusesAWhiteKingInCheck) {
  Place(position, {{E1, WHITE_KING}, {E8, BLACK_KING}, {A1, BLACK_ROOK}});
  EXPECT_THROW(position.InitSearchAtStartPosition(4, true, nullptr), ChessException);
  EXPECT_FLOAT_EQ(problem.m_fProgressPercent.load(), 12.5f);
}

TEST_F(StartPosition, ZeroesTheCountersAndCountsTheMaterial) {
  // Five figures in all, two white and three black, with one pawn on each side.
  Place(position, {{E1, WHITE_KING}, {E8, BLACK_KING}, {E2, WHITE_PAWN}, {H5, BLACK_QUEEN}, {E7, BLACK_PAWN}});
  position.InitSearchAtStartPosition(5, true, nullptr);
  EXPECT_EQ(position.m_nMoves, 5);
  EXPECT_EQ(position.m_nRootMoves, 5);
  EXPECT_EQ(problem.m_nAnalysedPositions.load(), 0u);
  EXPECT_FLOAT_EQ(problem.m_fProgressPercent.load(), 0.0f);
  const uint8_t expected[10] = {3, 2, 1, 1, 2, 1, 5, 2, 3, 1};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), problem.m_aMaterial));
}

class CurrentLine : public ::testing::Test {
 protected:
  // A line of `count` king moves e1-e2, e8-e7, e2-e1, ... below a root of
  // rootPlies plies.
  TChessboard& Line(int count, uint16_t rootPlies) {
    // A deque keeps references to its elements valid when it grows at the end, so the parent
    // pointers set below stay good; a vector could move the nodes.
    TChessboard& root = nodes.emplace_back();
    Place(root, {{E1, WHITE_KING}, {E8, BLACK_KING}});
    root.m_pProblem = &problem;
    root.m_pSearchData = searchData.get();
    root.m_nMoves = root.m_nRootMoves = rootPlies;
    searchData->m_pRootChessboard = &root;
    for (int i = 0; i < count; ++i) {
      TChessboard& parent = nodes.back();
      TChessboard& child = nodes.emplace_back();
      child = parent;  // the ply copy: the search data shared
      bool white = i % 2 == 0;
      // The moves repeat every four plies: e1-e2, e8-e7, e2-e1, e7-e8. A line of any length is
      // thus made of legal-looking king steps.
      TSquare from = white ? (i % 4 == 0 ? E1 : E2) : (i % 4 == 1 ? E8 : E7);
      TSquare to = white ? (i % 4 == 0 ? E2 : E1) : (i % 4 == 1 ? E7 : E8);
      // The figure is read from the square it leaves, so the target must be filled before that
      // square is emptied.
      child.SetSquare(to, child.m_Board[from]);
      child.SetSquare(from, EMPTY);
      child.m_LastMove = TMove{from, to, 0, 0};
      child.m_pParent = &parent;
      // Each child has one ply less than its parent, so count must not exceed rootPlies or the
      // unsigned value wraps; 41 moves below 41 plies end at exactly 0.
      child.m_nMoves = uint16_t(parent.m_nMoves - 1);
    }
    return nodes.back();
  }

  TProblem problem;
  std::unique_ptr<TSearchData> searchData = std::make_unique<TSearchData>(nullptr);
  std::deque<TChessboard> nodes;  // stable addresses
};

// The move number is the plies left before White's move, here the root's 5, and Black's reply
// carries none.
TEST_F(CurrentLine, ConsoleLineNumbersEveryWhiteMoveByItsPlies) {
  TChessboard& position = Line(2, 5);
  problem.m_nAnalysedPositions = 1234;
  char line[PROGRESS_LINE_SIZE];
  position.FormatConsoleProgressLine(line);
  EXPECT_EQ(std::string(line), "Pass 1, 5. Ke1-e2, Ke8-e7, 0.0% 1234             \r");
  position.m_SpecialHeuristics = 0x84;
  position.FormatConsoleProgressLine(line);
  EXPECT_EQ(std::string(line).substr(0, 13), "Pass 1SH:84h,");
}

// The register's part of the line: all its entries, then those not doubtful
// (a doubtful entry is a no-mate of one heuristic setting's sub-register).
TEST_F(CurrentLine, ConsoleLineCountsTheRegisterWithoutItsDoubtfulEntries) {
  TChessboard& position = Line(2, 5);
  char line[PROGRESS_LINE_SIZE];
  position.FormatConsoleProgressLine(line);
  EXPECT_EQ(std::string(line).find(",TR:"), std::string::npos) << "an empty register is not shown";
  problem.m_tempRegister.Resize(0x4000, false);
  problem.m_tempRegister.Insert(5, position, true);
  problem.m_tempRegister.InsertNoMateIntoSubregister(7, nodes.front().m_Board, 0x84, 1);
  position.FormatConsoleProgressLine(line);
  EXPECT_EQ(std::string(line).substr(0, 15), "Pass 1,TR:2(1),") << line;
}

// The position lies 30 moves deep, so 29 moves stand above its own, yet 24 entries come out. Entry
// 0 is the root's move, with all 40 plies left and depth 1.
TEST_F(CurrentLine, EntriesStartAboveThePositionAndStopAtTheLimit) {
  TChessboard& deep = Line(30, 40);
  deep.BuildCurrentLineEntries();
  ASSERT_EQ(g_vecCurrentLineEntries.size(), 24u);
  EXPECT_EQ(g_vecCurrentLineEntries[0].m_sText, "Ke1-e2");
  EXPECT_EQ(g_vecCurrentLineEntries[0].m_nPliesLeft, 40);
  EXPECT_EQ(g_vecCurrentLineEntries[0].m_nDepth, 1);

  nodes.clear();
  TChessboard& longer = Line(41, 41);
  longer.BuildCurrentLineEntries();
  EXPECT_EQ(g_vecCurrentLineEntries.size(), 40u);  // all but the position's own move
  EXPECT_LE(g_vecCurrentLineEntries.size(), 48u);
}

TEST_F(CurrentLine, RootWithoutParentGivesItsHeuristics) {
  TChessboard& root = Line(0, 5);
  root.m_SpecialHeuristics = 0x200;
  // The leftover entry shows that the list is emptied even when there is no parent to walk to.
  g_vecCurrentLineEntries.push_back({});
  EXPECT_EQ(root.BuildCurrentLineEntries(), 0x200u);
  EXPECT_TRUE(g_vecCurrentLineEntries.empty());
}
