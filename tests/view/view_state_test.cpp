/*
 * Tests how the view's globals follow the shown problem. ShowProblem makes a problem current and
 * takes a snapshot, IsCurrentProblemChanged compares the problem with it, and
 * RevertCurrentProblemChanges restores it or, for a new problem, takes the problem out of the
 * file. A test therefore has to show a problem before it edits it. Separate tests cover the
 * largest problem id and the palette's columns.
 */
#include "view/view_state.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/problem.h"

namespace {

// The open file with problems of the given ids, online queries off; emptied
// at the end.
class ViewStateTest : public testing::Test {
 protected:
  void SetUp() override {
    m_nSavedLevels = g_shLichessLevels;
    g_shLichessLevels = -1;
  }
  void TearDown() override {
    g_pCurrentChessboard = nullptr;
    g_pCurrentProblem = nullptr;
    g_itCurrentProblem = TProblemCollection::iterator{};
    g_ProblemFile.Close();
    // Cleared as well, or a problem of the next test could count as new.
    g_bNewProblem = false;
    g_shLichessLevels = m_nSavedLevels;
  }
  void AddProblem(int32_t id) {
    auto problem = std::make_unique<TProblem>();
    problem->m_nId = id;
    // White's king on e1 and rook on a1 against the king on e8, so the sort indications used below
    // name pieces that stand on the board.
    TFigureCode squares[64] = {};
    squares[MakeSquare(4, 0)] = WHITE_KING;
    squares[MakeSquare(4, 7)] = BLACK_KING;
    squares[MakeSquare(0, 0)] = WHITE_ROOK;
    problem->GetStartChessboard()->SetSquares(squares);
    g_ProblemFile.m_mapProblems.emplace(id, TProblemEntry(std::move(problem)));
  }
  int16_t m_nSavedLevels = 0;
};

}  // namespace

TEST_F(ViewStateTest, LargestIdSkipsTheScratchProblem) {
  EXPECT_EQ(GetLargestProblemId(), -1);
  AddProblem(SCRATCH_PROBLEM_ID);
  // A file with nothing but the scratch problem gives -1, just as an empty one does.
  EXPECT_EQ(GetLargestProblemId(), -1);
  AddProblem(4);
  AddProblem(9);
  EXPECT_EQ(GetLargestProblemId(), 9);
}

TEST_F(ViewStateTest, ShowingAProblemSnapshotsItAndEditsCountAsChanges) {
  AddProblem(3);
  ShowProblem(g_ProblemFile.m_mapProblems.begin());
  TProblem* problem = CurrentProblem();
  ASSERT_NE(problem, nullptr);
  EXPECT_EQ(g_pCurrentChessboard.load(), problem->GetStartChessboard());
  EXPECT_EQ(g_pCurrentProblem.load(), problem);
  EXPECT_FALSE(IsCurrentProblemChanged());

  problem->m_wsDescription = "edited";
  problem->m_setTags.insert("tag");
  EXPECT_TRUE(IsCurrentProblemChanged());
  // False means that the problem is still in the file; true is returned when reverting removed it.
  EXPECT_FALSE(RevertCurrentProblemChanges());
  EXPECT_FALSE(IsCurrentProblemChanged());
  EXPECT_EQ(problem->m_wsDescription, "");

  // The snapshot still serves after a revert, and a different number of moves is enough to differ
  // from it.
  problem->SetMoves(5);
  EXPECT_TRUE(IsCurrentProblemChanged());
}

TEST_F(ViewStateTest, ANewProblemCountsAsChangedAndRevertingRemovesIt) {
  AddProblem(2);
  AddProblem(5);
  ShowProblem(g_ProblemFile.m_mapProblems.find(5));
  // Nothing has been edited: being marked as new is what makes the problem count as changed.
  ResetCurrentProblemView(true);
  EXPECT_TRUE(IsCurrentProblemChanged());
  EXPECT_TRUE(RevertCurrentProblemChanges());
  EXPECT_FALSE(g_ProblemFile.m_mapProblems.contains(5));
  ASSERT_NE(CurrentProblem(), nullptr);
  EXPECT_EQ(CurrentProblem()->GetId(), 2);

  // Problem 2 is the last one, so removing it leaves neither a current problem nor a board.
  ResetCurrentProblemView(true);
  EXPECT_TRUE(RevertCurrentProblemChanges());
  EXPECT_EQ(CurrentProblem(), nullptr);
  EXPECT_EQ(g_pCurrentChessboard.load(), nullptr);
}

TEST(ViewState, PaletteColumnsAndFigures) {
  // The colours are mixed because the column depends on the kind of figure alone; an empty square
  // gives 255.
  const std::pair<TFigureCode, uint8_t> columns[] = {
      {EMPTY, 255}, {WHITE_KING, 0}, {BLACK_QUEEN, 1}, {WHITE_ROOK, 2}, {BLACK_BISHOP, 3}, {WHITE_KNIGHT, 4}, {BLACK_PAWN, 5}};
  for (const auto& [figure, column] : columns) EXPECT_EQ(PieceToColumn(figure), column) << int(figure);
  EXPECT_THROW(PieceToColumn(WHITE | 3), std::string);

  // Columns 5 and 6 both stand for a pawn, so a column turned into a figure and back need not be
  // the same.
  const uint8_t kinds[] = {KING, QUEEN, ROOK, BISHOP, KNIGHT, PAWN, PAWN};
  for (uint8_t column = 0; column < 7; ++column) EXPECT_EQ(ColumnToPiece(column), kinds[column]) << int(column);
  // Caught by hand because the text of the exception is tested, not just its type.
  try {
    ColumnToPiece(7);
    ADD_FAILURE() << "column 7 has no figure";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "Cannot convert column to piece.");
  }
}

// A change of the sort indications alone is a change of the problem, down to
// one mark of one indication; the same indications read again are none, and
// reverting brings the shown ones back.
TEST_F(ViewStateTest, TheSortIndicationsAreComparedWithTheSnapshot) {
  AddProblem(3);
  struct TCase {
    const char* shown;
    const char* edited;
    bool changed;
  };
  const TCase cases[] = {
      {"", "Ra1-a8", true},
      {"Ra1-a8", "", true},
      {"Ra1-a8", "Ra1-a8", false},
      {"Ra1-a8", "Ra1-a7", true},
      {"Ra1-a8", "~Ra1-a8", true},
      {"Ra1-a8", "Ra1:a8", true},
      {"Ra1-a8", "2. Ra1-a8", true},
      {"Ra1-a8, Ke1-e2", "Ra1-a8", true},
  };
  // All cases share one problem. Each pass parses its own starting text and shows the problem
  // again, which replaces the snapshot left by the pass before.
  for (const TCase& test : cases) {
    SCOPED_TRACE(std::string(test.shown) + " -> " + test.edited);
    TProblem& problem = *g_ProblemFile.m_mapProblems.begin()->second;
    problem.m_sortIndications.Parse(test.shown);
    ShowProblem(g_ProblemFile.m_mapProblems.begin());
    ASSERT_FALSE(IsCurrentProblemChanged());
    problem.m_sortIndications.Parse(test.edited);
    EXPECT_EQ(IsCurrentProblemChanged(), test.changed);
    RevertCurrentProblemChanges();
    EXPECT_FALSE(IsCurrentProblemChanged());
    // Compared with a freshly parsed copy and not with the raw text, so the test does not depend
    // on how ToText writes an indication.
    TSortIndications expected;
    expected.Parse(test.shown);
    EXPECT_EQ(problem.m_sortIndications.ToText(), expected.ToText());
  }
}
