// The edits of a problem's start position from the window (the transforms of
// the Position menu, a FEN pasted, a figure dragged off in the setting mode)
// as the saved file and the status line show them: every stored move saved
// stands on a square that holds its figure, what went is named, and Undo
// gives everything back.

#include <gtest/gtest.h>

#include <QTest>
#include <fstream>
#include <sstream>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/status_texts.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "support/scoped_setting.h"
#include "view/command_table.h"
#include "view/view_state.h"
#include "window/board/board_input.h"
#include "window/board/board_view.h"
#include "window/commands/edit_commands.h"
#include "window/commands/exchange_commands.h"
#include "window/commands/file_commands.h"
#include "window/commands/navigation.h"
#include "window/main_window.h"
#include "window/window_fixture.h"

namespace {

// Sample problem 1 with a variant from each of its keys, Black's defence
// looked for after the second and two sort indications, and a problem with
// an expected order of White's first moves.
const std::string DEFENCES = "LookForBestDefencesAfter(Bd1-h5; f6-e5)";
const std::string FILE_TEXT =
    "UTF-8\n"
    "1 #2 AllSolutions " + DEFENCES + "\n"
    "//!VARIANTS\n//!{Main variant} Bd1-b3 Kf6-e5\n//!{Side} Bd1-h5 Kf6-e5\n//!ENDVARIANTS\n"
    "//@SortIndications: Bh5; 2.Qd7-e7\n"
    "{\n\tDescription: cp-03\n\tFEN: 8/3Q4/5k2/8/8/3PB1P1/8/K2B4\n\tAnswer:  Bd1-b3,  Bd1-h5\n}\n"
    "2 #2\n"
    "{\n\tDescription: order\n\tFEN: 8/3k4/8/8/8/8/8/R3K2R\n\tExpectedSortWhiteMoves:  Ra1-a2,  Rh1-h2\n}\n"
    "4 #2\n"
    "{\n\tDescription: py-ep-1\n\tFEN: 5r2/2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2/5r1R\n\tAnswer:  f2-f4\n}\n"
    "29 #5\n"
    "{\n\tDescription: sy-blum1-339\n\tFEN: 8/8/8/7Q/2k4p/4P3/P6K/2N5\n\tAnswer:  a2-a3\n}\n";

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class StartEditTest : public StartedWindowTest {
 protected:
  StartEditTest() : StartedWindowTest("start_edit") {
    g_dqUndoHistory.clear();
    g_dqRedoHistory.clear();
    g_mapRedoMoves.clear();
  }
  void SetUp() override {
    std::ofstream(m_Folder.Path() / "problems.cp") << FILE_TEXT;
    Open("problems.cp");
    ASSERT_NE(CurrentProblem(), nullptr);
  }
  TProblem& Current() { return *CurrentProblem(); }
  std::string Saved() {
    EXPECT_TRUE(SaveProblemFile());
    return ReadText(m_Folder.Path() / "problems.cp");
  }
  // The first problem's entry as saved.
  std::string SavedFirst() {
    const std::string text = Saved();
    return text.substr(0, text.find("\n2 #2"));
  }
  static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&m_pWindow->Board(), Qt::LeftButton, {}, from);
    OnMouseMove(to.x(), to.y());
    QTest::mouseRelease(&m_pWindow->Board(), Qt::LeftButton, {}, to);
  }
};

struct TTransformCase {
  const char* m_sName;
  uint16_t m_nCommand;
  const char* m_sAnswer;  // the saved answer line; "" for none
  const char* m_sMain;    // the saved main variant; "" for none
  const char* m_sSide;
  const char* m_sDefences;     // the saved Black's-defence line; "" for none
  const char* m_sIndications;  // the saved sort indications; "" for none
  const char* m_sStatus;       // the status line after the transform
  uint16_t m_nCommandBefore = 0;  // a command given first, 0 for none
};

const TTransformCase TRANSFORMS[] = {
    {"ShiftRight", Cmd::ShiftRight, "\tAnswer:  Be1-c3\n", "//!{Main variant} Be1-c3 Kg6-f5\n", "", "",
     "//@SortIndications: 2.Qe7-f7\n",
     "Dropped as no longer fitting the position: answer Bd1-h5; variant \"Side\"; Black's defences after Bd1-h5; "
     "sort indications Bh5"},
    {"ShiftUp", Cmd::ShiftUp, "\tAnswer:  Bd2-b4,  Bd2-h6\n", "//!{Main variant} Bd2-b4 Kf7-e6\n",
     "//!{Side} Bd2-h6 Kf7-e6\n", "LookForBestDefencesAfter(Bd2-h6; f7-e6)", "//@SortIndications: Bh6; 2.Qd8-e8\n",
     "6+1"},
    {"Rotate", Cmd::Rotate90, "\tAnswer:  Ba5-c7,  Ba5-e1\n", "//!{Main variant} Ba5-c7 Kf3-e4\n",
     "//!{Side} Ba5-e1 Kf3-e4\n", "LookForBestDefencesAfter(Ba5-e1; f3-e4)", "//@SortIndications: Be1; 2.Qg5-g4\n",
     "6+1"},
    {"SwapColours", Cmd::SwapColours, "", "", "", "", "",
     "Dropped as no longer fitting the position: answer Bd1-b3, Bd1-h5; variant \"Main variant\"; variant "
     "\"Side\"; Black's defences after Bd1-h5; sort indications Bh5, 2.Qd7-e7"},
    // The problem's own position copied and pasted as mirror: a transform too.
    {"PasteAsMirror", Cmd::PasteMirror, "\tAnswer:  Be1-g3,  Be1-a5\n", "//!{Main variant} Be1-g3 Kc6-d5\n",
     "//!{Side} Be1-a5 Kc6-d5\n", "LookForBestDefencesAfter(Be1-a5; c6-d5)", "//@SortIndications: Ba5; 2.Qe7-d7\n",
     "6+1", Cmd::CopyFullFen},
};

class StartTransformTest : public StartEditTest, public testing::WithParamInterface<TTransformCase> {};

TEST_P(StartTransformTest, MovesTheStoredMovesWithTheFiguresAndUndoGivesThemBack) {
  const TTransformCase& c = GetParam();
  const std::string original = SavedFirst();
  if (c.m_nCommandBefore) m_pWindow->OnCommand(c.m_nCommandBefore);
  SetStatusText("Bd1-b3 #2, Bd1-h5 #2");  // the result of the position before
  m_pWindow->OnCommand(c.m_nCommand);
  EXPECT_EQ(GetStatusText(), c.m_sStatus);
  const std::string saved = SavedFirst();
  for (const auto& [section, expected] :
       {std::pair{"Answer:", c.m_sAnswer}, std::pair{"{Main variant}", c.m_sMain}, std::pair{"{Side}", c.m_sSide},
        std::pair{"LookForBestDefencesAfter", c.m_sDefences}, std::pair{"SortIndications", c.m_sIndications}})
    EXPECT_TRUE(*expected ? Holds(saved, expected) : !Holds(saved, section)) << section << "\n" << saved;
  EXPECT_FALSE(Holds(saved, " E")) << "no move of an empty square: " << saved;
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_EQ(SavedFirst(), original);
  m_pWindow->OnCommand(Cmd::Redo);
  EXPECT_EQ(SavedFirst(), saved);
}

INSTANTIATE_TEST_SUITE_P(Transforms, StartTransformTest, testing::ValuesIn(TRANSFORMS),
                         [](const testing::TestParamInfo<TTransformCase>& info) { return info.param.m_sName; });

// Transforms that would push the white king on a1 off the board, or take a
// pawn onto the first or last rank (problems 4 and 29), are refused with a
// box: nothing changes, and there is nothing to undo.
TEST_F(StartEditTest, ATransformThatWouldMakeAnImpossiblePositionIsRefused) {
  const std::string king = "The position cannot be shifted: a king would leave the board";
  const std::string pawn = "a pawn would reach the first or last rank";
  const struct {
    int32_t m_nProblem;
    uint16_t m_nCommand;
    std::string m_sBox;
  } cases[] = {
      {1, Cmd::ShiftLeft, king},
      {1, Cmd::ShiftDown, king},
      {4, Cmd::ShiftUp, "The position cannot be shifted: " + pawn},
      {4, Cmd::ShiftDown, "The position cannot be shifted: " + pawn},
      {29, Cmd::Rotate90, "The position cannot be rotated: " + pawn},
  };
  const std::string original = Saved();
  for (const auto& c : cases) {
    NavigateToProblem(TNavigation::ById, c.m_nProblem);
    ASSERT_EQ(Current().GetId(), c.m_nProblem);
    m_Prompts.m_vShown.clear();
    m_pWindow->OnCommand(c.m_nCommand);
    EXPECT_TRUE(Shows(c.m_sBox)) << c.m_nProblem << " " << c.m_nCommand;
    EXPECT_EQ(Saved(), original);
  }
  EXPECT_TRUE(g_dqUndoHistory.empty()) << "nothing to undo";
  const TScopedSetting polish(g_nLanguageId, 0);
  m_pWindow->OnCommand(Cmd::Rotate90);
  EXPECT_TRUE(Shows("Nie można obrócić pozycji: pionek znalazłby się na pierwszej lub ostatniej linii"));
  g_nLanguageId = 2;
  m_pWindow->OnCommand(Cmd::Rotate90);
  EXPECT_TRUE(Shows("Позицію неможливо повернути: пішак опинився б на першій або останній горизонталі"));
}

// The status line names the figures a shift pushed off, before the stored
// moves that went. Under the earlier rule a shift that makes an impossible
// position is made, and that position still judges the stored move: f3-f5
// is no pawn's move. Undo gives everything back.
TEST_F(StartEditTest, AShiftNamesTheFiguresItPushesOff) {
  NavigateToProblem(TNavigation::ById, 4);
  ASSERT_EQ(Current().GetId(), 4);
  const std::string original = Saved();
  m_pWindow->OnCommand(Cmd::ShiftRight);
  EXPECT_EQ(GetStatusText(), "Pushed off the board: white Rh1, Bh3, Bh4");
  EXPECT_TRUE(Holds(Saved(), "\tAnswer:  g2-g4\n")) << Saved();
  m_pWindow->OnCommand(Cmd::Undo);
  const TScopedSetting earlierRule(g_bTransformsMayMakeIllegalPositions, 1);
  m_pWindow->OnCommand(Cmd::ShiftUp);
  EXPECT_EQ(GetStatusText(),
            "Pushed off the board: black Rf8. Dropped as no longer fitting the position: answer f2-f4");
  const std::string saved = Saved();
  EXPECT_TRUE(Holds(saved, "FEN: 2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2/5r1R/8\n")) << saved;
  const size_t fourth = saved.find("4 #2");
  EXPECT_FALSE(Holds(saved.substr(fourth, saved.find("29 #5") - fourth), "Answer:")) << saved;
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_EQ(Saved(), original);
}

// A shift and its way back give the squares back, not the key the first
// shift pushed off the board nor the Black's-defence line after it: the
// problem is changed, and a revert of its changes gives both back.
TEST_F(StartEditTest, AKeyAnEditTookCountsAsAChangeAndARevertGivesItBack) {
  m_pWindow->OnCommand(Cmd::ShiftRight);
  m_pWindow->OnCommand(Cmd::ShiftLeft);
  EXPECT_EQ(Current().m_vAnswer.size(), 1u);
  EXPECT_TRUE(IsCurrentProblemChanged());
  RevertCurrentProblemChanges();
  EXPECT_FALSE(IsCurrentProblemChanged());
  EXPECT_TRUE(Holds(SavedFirst(), "\tAnswer:  Bd1-b3,  Bd1-h5\n"));
  EXPECT_TRUE(Holds(SavedFirst(), DEFENCES));
}

TEST_F(StartEditTest, AFenPastedOverTheProblemKeepsOnlyTheMovesThatFit) {
  CopyTextToClipboard("8/3Q4/5k2/8/8/3PB1P1/8/K6B w - - 0 1");  // the bishop on h1
  EXPECT_EQ(PasteClipboardIntoCurrentProblem(false), TPasteResult::Position);
  EXPECT_EQ(GetStatusText(),
            "Dropped as no longer fitting the position: answer Bd1-b3, Bd1-h5; variant \"Main variant\"; variant "
            "\"Side\"; Black's defences after Bd1-h5");
  const std::string saved = SavedFirst();
  EXPECT_FALSE(Holds(saved, "Answer:")) << saved;
  EXPECT_FALSE(Holds(saved, "VARIANTS")) << saved;
  EXPECT_FALSE(Holds(saved, "LookForBestDefencesAfter")) << saved;
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_TRUE(Holds(SavedFirst(), "\tAnswer:  Bd1-b3,  Bd1-h5\n"));
  EXPECT_TRUE(Holds(SavedFirst(), "//!{Side} Bd1-h5 Kf6-e5\n"));
  EXPECT_TRUE(Holds(SavedFirst(), DEFENCES));
}

TEST_F(StartEditTest, AFigureDraggedOffInTheSettingModeTakesItsMoves) {
  if (g_bPlayMode) m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  ASSERT_FALSE(g_bPlayMode);
  Drag(At(MakeSquare(3, 0)), QPoint(500, 300));  // the bishop on d1, off the board
  ASSERT_EQ(Current().GetStartChessboard()->m_Board[MakeSquare(3, 0)], EMPTY);
  EXPECT_TRUE(GetStatusText().starts_with("Dropped as no longer fitting the position: answer Bd1-b3, Bd1-h5"))
      << GetStatusText();
  EXPECT_FALSE(Holds(SavedFirst(), "Answer:"));
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_TRUE(Holds(SavedFirst(), "\tAnswer:  Bd1-b3,  Bd1-h5\n"));
}

// The expected order keeps its moves up to the first that went: Rh1-h2 left
// the board with its rook. Undo gives the order back.
TEST_F(StartEditTest, TheExpectedOrderFollowsAShiftAndComesBackByUndo) {
  NavigateToProblem(TNavigation::ById, 2);
  const auto saved = [this] {
    EXPECT_TRUE(SaveProblemFile());
    const std::string text = ReadText(m_Folder.Path() / "problems.cp");
    return text.substr(text.find("\n2 #2"));
  };
  const std::string original = saved();
  m_pWindow->OnCommand(Cmd::ShiftRight);
  EXPECT_TRUE(Holds(saved(), "\tExpectedSortWhiteMoves:  Rb1-b2\n")) << saved();
  EXPECT_EQ(GetStatusText(),
            "Pushed off the board: white Rh1. Dropped as no longer fitting the position: expected moves Rh1-h2");
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_EQ(saved(), original);
}

}  // namespace
