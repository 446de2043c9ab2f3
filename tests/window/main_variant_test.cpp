// The main variant of a problem shown on its arrival: at start-up, from a
// file opened, by navigation and by an undo or redo that changed the
// variants. It is replayed from the start position, which stays shown with
// the variant's moves to redo, and never replaces moves left to redo.

#include <gtest/gtest.h>

#include <fstream>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/command_table.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/main_window.h"
#include "window/window_fixture.h"

namespace {

// Problem 1 has a main variant of four plies, problem 2 none.
const std::string WITH_VARIANT =
    "UTF-8\n1 #5\n//!VARIANTS\n//!{Main variant} Ra1-a2 Ke8-d8 Ra2-a3 Kd8-c8\n//!ENDVARIANTS\n"
    "{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n"
    "2 #2\n{\n    FEN: 7k/8/8/8/8/8/8/QK6\n}\n";

class MainVariantTest : public StartedWindowTest {
 protected:
  MainVariantTest() : StartedWindowTest("main_variant") {
    g_dqUndoHistory.clear();
    g_dqRedoHistory.clear();
    g_mapRedoMoves.clear();
  }
  ~MainVariantTest() override { g_bShowMainVariant = 1; }
  void OpenWith(const std::string& text) {
    std::ofstream(m_Folder.Path() / "problems.cp") << text;
    Open("problems.cp");
  }
  TChessboard* Start() { return CurrentProblem()->GetStartChessboard(); }
  TChessboard* Shown() { return g_pCurrentChessboard.load(); }
  size_t ToRedo() { return g_mapRedoMoves[CurrentProblem()->GetId()].size(); }
  // The next move to redo is the variant's first.
  bool RedoesTheVariant() {
    const std::vector<TMoveWithText>& redo = g_mapRedoMoves[CurrentProblem()->GetId()];
    return redo.size() == 4 && redo.back().m_Move.m_From == MakeSquare(0, 0) &&
           redo.back().m_Move.m_To == MakeSquare(0, 1);
  }
};

TEST_F(MainVariantTest, StartUpShowsTheMainVariantWithTheSettingOn) {
  for (const bool bOn : {true, false}) {
    SCOPED_TRACE(bOn);
    g_mapRedoMoves.clear();
    g_bShowMainVariant = bOn;
    OpenWith(WITH_VARIANT);
    EXPECT_EQ(Shown(), Start());
    EXPECT_EQ(RedoesTheVariant(), bOn);
    EXPECT_EQ(ToRedo(), bOn ? 4u : 0u);
    EXPECT_EQ(g_bPlayMode.load(), bOn);  // stepping back to the start leaves play mode on
    EXPECT_TRUE(m_Prompts.m_vShown.empty());
    m_pWindow.reset();
    m_pLoader.reset();
    ResetOpenFile();
  }
}

// Arriving at the start position with nothing to redo shows the variant; a
// problem left with moves to redo keeps them, and comes back where it was.
TEST_F(MainVariantTest, NavigationShowsTheMainVariantUnlessMovesAreLeftToRedo) {
  g_bShowMainVariant = 0;
  OpenWith(WITH_VARIANT);
  ASSERT_EQ(ToRedo(), 0u);
  g_bShowMainVariant = 1;
  m_pWindow->OnCommand(Cmd::NextProblem);
  ASSERT_EQ(CurrentProblem()->GetId(), 2);
  EXPECT_EQ(ToRedo(), 0u);  // no main variant
  m_pWindow->OnCommand(Cmd::PreviousProblem);
  ASSERT_EQ(CurrentProblem()->GetId(), 1);
  EXPECT_EQ(Shown(), Start());
  EXPECT_TRUE(RedoesTheVariant());

  m_pWindow->OnCommand(Cmd::RedoMove);
  TChessboard* afterFirst = Shown();
  m_pWindow->OnCommand(Cmd::NextProblem);
  m_pWindow->OnCommand(Cmd::PreviousProblem);
  EXPECT_EQ(Shown(), afterFirst);
  EXPECT_EQ(ToRedo(), 3u);
  m_pWindow->OnCommand(Cmd::MoveBack);
  EXPECT_TRUE(RedoesTheVariant());
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
}

TEST_F(MainVariantTest, AFileOpenedShowsTheMainVariantOfItsFirstProblem) {
  std::ofstream(m_Folder.Path() / "other.cp") << WITH_VARIANT;
  OpenWith("UTF-8\n5 #2\n{\n    FEN: 7k/8/8/8/8/8/8/QK6\n}\n");
  TFakeFileChooser chooser;
  chooser.m_sAnswer = (m_Folder.Path() / "other.cp").string();
  m_pWindow->OnCommand(Cmd::OpenFile);
  ASSERT_EQ(CurrentProblem()->GetId(), 1);
  EXPECT_EQ(Shown(), Start());
  EXPECT_TRUE(RedoesTheVariant());
}

// Undo and redo that bring the main variant back show it; one that takes it
// away leaves nothing to redo.
TEST_F(MainVariantTest, UndoAndRedoOfTheVariantsShowTheMainVariant) {
  OpenWith(WITH_VARIANT);
  m_Prompts.m_Answers.push_back(TMessageAnswer::Yes);
  ASSERT_TRUE(RemoveVariant(*CurrentProblem(), MainVariantName()));
  m_pWindow->RefreshMenuAndToolbarState();
  m_pWindow->OnCommand(Cmd::Undo);
  ASSERT_NE(CurrentProblem()->FindMainVariant(), nullptr);
  EXPECT_EQ(Shown(), Start());
  EXPECT_TRUE(RedoesTheVariant());
  m_pWindow->RefreshMenuAndToolbarState();
  m_pWindow->OnCommand(Cmd::Redo);
  EXPECT_EQ(CurrentProblem()->FindMainVariant(), nullptr);
  EXPECT_EQ(Shown(), Start());
  EXPECT_EQ(ToRedo(), 0u);
}

}  // namespace
