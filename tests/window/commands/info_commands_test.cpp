#include "window/commands/info_commands.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/solving/regression.h"
#include "engine/status_texts.h"
#include "problems/problem.h"
#include "view/view_state.h"
#include "window/commands/navigation.h"
#include "window/dialogs/file_dialogs.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/ui_bridge.h"
#include "window/window_fixture.h"

namespace {

class TOpenAnswer final : public TFileChooser {
 public:
  TOpenAnswer() : m_pPrevious(SetCurrentFileChooser(this)) {}
  ~TOpenAnswer() override { SetCurrentFileChooser(m_pPrevious); }
  std::string AskOpenFileName(const std::string& extension) override {
    m_sAskedFor = extension;
    return m_sAnswer;
  }
  std::string AskSaveFileName(const std::string&) override { return ""; }
  std::string m_sAnswer;
  std::string m_sAskedFor;

 private:
  TFileChooser* m_pPrevious;
};

// The window on a file of two problems: a rook ending (1) and a queen
// ending (2).
class InfoCommandTest : public StartedWindowTest {
 protected:
  InfoCommandTest() : StartedWindowTest("info_commands") {}
  void SetUp() override {
    ClearVisitHistory();
    g_mapRedoMoves.clear();
    std::ofstream("problems.cp") << "UTF-8\n"
                                    "1 #3\n{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n"
                                    "2 #2\n{\n    FEN: 7k/8/8/8/8/8/8/QK6\n}\n";
    Open("problems.cp");
  }
  const TFakePrompts::TShown& LastShown() const { return m_Prompts.m_vShown.back(); }

  TOpenAnswer m_Chooser;
};

TEST_F(InfoCommandTest, TheBoxesThatOnlyInform) {
  m_pWindow->OnCommand(Cmd::PositionId);
  ASSERT_FALSE(m_Prompts.m_vShown.empty());
  const std::string id = LastShown().m_sText;
  EXPECT_TRUE(id.starts_with(" Id: ")) << id;
  EXPECT_TRUE(id.ends_with("\n FEN code: 4k3/8/8/8/8/8/8/R3K3")) << id;
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), id);

  // With White to move the evaluator judges, with Black to move the cut
  // after White's move; the position without special heuristics is no
  // doubtful one.
  m_pWindow->OnCommand(Cmd::DoubtfulVerdict);
  EXPECT_EQ(LastShown().m_sCaption, "IsMateDoubtful");
  EXPECT_TRUE(LastShown().m_sText.ends_with(" No")) << LastShown().m_sText;
  TChessboard& next = g_pCurrentChessboard.load()->CopyToNextPly();
  TMove move{};
  move.m_From = MakeSquare(0, 0);
  move.m_To = MakeSquare(0, 6);
  ASSERT_NE(next.MakeWhiteMove_Ctl(move), MM_NOTMADE);
  SetCurrentChessboard(&next, false, true);
  m_pWindow->OnCommand(Cmd::DoubtfulVerdict);
  EXPECT_TRUE(LastShown().m_sText.ends_with(" No")) << LastShown().m_sText;

  m_pWindow->OnCommand(Cmd::ThreadHelp);
  EXPECT_TRUE(LastShown().m_sText.starts_with("Click the button with the thread icon at its bottom"));

  // Nothing runs: no settings of a run to show.
  const size_t shown = m_Prompts.m_vShown.size();
  GetSolveModesText();
  EXPECT_EQ(m_Prompts.m_vShown.size(), shown);
}

TEST_F(InfoCommandTest, TheFenScanReportsTheLinesOfMissingPositions) {
  std::ofstream("games.txt") << "in the file: 7k/8/8/8/8/8/8/QK6 w - - 0 1\n"
                                "new: 8/8/8/8/8/8/8/K6k \n"
                                "no FEN: 8/8/8/8/8/8/8/KK5k\n";
  m_Chooser.m_sAnswer = "games.txt";
  m_Prompts.m_Answers = {TMessageAnswer::No};
  m_pWindow->OnCommand(Cmd::ScanFens);
  EXPECT_EQ(m_Chooser.m_sAskedFor, "*");
  EXPECT_FALSE(std::filesystem::exists("games.txt.FENNotFound.txt"));

  m_Prompts.m_Answers = {TMessageAnswer::Yes};
  m_pWindow->OnCommand(Cmd::ScanFens);
  EXPECT_EQ(LastShown().m_sText,
            "2 FEN code(s) found.\n\n1 of them were not found in the current .cp file opened in program window.\n\n"
            "List of these FEN codes saved to file games.txt.FENNotFound.txt");
  std::stringstream report;
  report << std::ifstream("games.txt.FENNotFound.txt").rdbuf();
  EXPECT_EQ(report.str(), "new: 8/8/8/8/8/8/8/K6k \n");

  std::ofstream("known.txt") << "7k/8/8/8/8/8/8/QK6\n";
  m_Prompts.m_Answers = {TMessageAnswer::Yes};
  ScanTextFileForMissingFens("known.txt");
  EXPECT_EQ(LastShown().m_sText,
            "All FEN codes found in this file are already present in the current .cp file opened in program window.");
  ScanTextFileForMissingFens("missing.txt");
  EXPECT_EQ(LastShown().m_sText, "Error opening file missing.txt");
}

// The report is put in place whole: a link planted at its name is
// replaced, and the file it pointed to keeps its content.
TEST_F(InfoCommandTest, TheFenScanReportFollowsNoPlantedLink) {
  std::ofstream("games.txt") << "new: 8/8/8/8/8/8/8/K6k \n";
  std::ofstream("victim") << "kept\n";
  std::filesystem::create_symlink(std::filesystem::absolute("victim"), "games.txt.FENNotFound.txt");
  m_Prompts.m_Answers = {TMessageAnswer::Yes};
  ScanTextFileForMissingFens("games.txt");
  std::stringstream victim, report;
  victim << std::ifstream("victim").rdbuf();
  EXPECT_EQ(victim.str(), "kept\n");
  EXPECT_EQ(std::filesystem::symlink_status("games.txt.FENNotFound.txt").type(), std::filesystem::file_type::regular);
  report << std::ifstream("games.txt.FENNotFound.txt").rdbuf();
  EXPECT_EQ(report.str(), "new: 8/8/8/8/8/8/8/K6k \n");
}

TEST_F(InfoCommandTest, TheEngineMoveProblemStartsFromTheInitialPosition) {
  m_pWindow->OnCommand(Cmd::NewEngineMoveProblem);
  const TProblem& problem = *CurrentProblem();
  EXPECT_EQ(problem.GetId(), 3);
  EXPECT_EQ(problem.m_nType, PROBLEM_MOVES_ONLY);
  EXPECT_EQ(problem.m_nPlies, MOVES_ONLY_PLIES);
  EXPECT_EQ(g_pCurrentChessboard.load(), problem.GetStartChessboard());
  EXPECT_EQ(g_pCurrentChessboard.load()->GetFEN(true), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, MOVES_ONLY_PLIES);

  // In a file without problems the first id is 1.
  ResetOpenFile();
  NewEngineMoveProblem();
  EXPECT_EQ(CurrentProblem()->GetId(), 1);
}

// The regression thread selects each problem through the host and goes on
// once the window shows its start position.
TEST_F(InfoCommandTest, AnEngineThreadSelectsAProblemAtItsStart) {
  std::thread first([] { CurrentHost().NavigateToProblem(2); });
  EXPECT_TRUE(WaitFor([] { return CurrentProblem()->GetId() == 2; }));
  first.join();
  TProblem& queen = *CurrentProblem();
  EXPECT_EQ(g_pCurrentChessboard.load(), queen.GetStartChessboard());

  // Already shown, with a move played and one stepped back over: back to
  // the start, nothing left to replay.
  g_bPlayMode = true;
  TChessboard& start = *queen.GetStartChessboard();
  TChessboard& next = start.CopyToNextPly();
  TMove move{};
  move.m_From = MakeSquare(0, 0);
  move.m_To = MakeSquare(0, 6);
  ASSERT_NE(next.MakeWhiteMove_Ctl(move), MM_NOTMADE);
  SetCurrentChessboard(&next, false, true);
  g_mapRedoMoves[2].push_back({});
  std::atomic<bool> bDone = false;
  std::thread engine([&bDone] {
    CurrentHost().NavigateToProblem(2);
    bDone = true;
  });
  EXPECT_TRUE(WaitFor([&bDone] { return bDone.load(); }));
  engine.join();
  EXPECT_EQ(g_pCurrentChessboard.load(), &start);
  EXPECT_FALSE(g_mapRedoMoves.contains(2));
}

}  // namespace

namespace {

// The test moves between the problems without asking: the shown problem's
// edits are saved or dropped before it starts, and Cancel starts nothing.
TEST_F(InfoCommandTest, TheRegressionTestAsksForTheEditsFirst) {
  CurrentProblem()->m_wsDescription = "edited";
  m_Prompts.m_Answers = {TMessageAnswer::No, TMessageAnswer::Cancel};
  m_pWindow->OnCommand(Cmd::RegressionTest);
  ASSERT_EQ(m_Prompts.m_vShown.size(), 2u);
  EXPECT_TRUE(LastShown().m_sText.starts_with("There are changes in the current problem."));
  EXPECT_EQ(g_bRegressionTestsPending, 0);
  EXPECT_EQ(CurrentProblem()->m_wsDescription, "edited");
}

}  // namespace

namespace {

// The real test over the open file: the window shows each problem in turn,
// and the test ends with the last one shown at its start.
TEST_F(InfoCommandTest, TheRegressionTestWalksThroughTheWindow) {
  m_Prompts.m_Answers = {TMessageAnswer::No};  // no mirrored positions
  m_pWindow->OnCommand(Cmd::QuickRegressionTest);
  ASSERT_EQ(g_bRegressionTestsPending, 1);
  EXPECT_TRUE(WaitFor([] { return !g_bRegressionTestsPending && !g_bRegressionsTestsProcPending; }));
  EXPECT_EQ(g_VisitHistory.m_vIds, (std::vector<int32_t>{2}));  // 1 was shown already
  EXPECT_EQ(CurrentProblem()->GetId(), 2);
  EXPECT_EQ(g_pCurrentChessboard.load(), CurrentProblem()->GetStartChessboard());
}

// The test ends with its tally on the status line and at the end of its
// log, as the console's ends with it; a mirrored run left out for castling
// is said in the log and counted there.
TEST_F(InfoCommandTest, TheRegressionTestEndsWithItsTally) {
  std::ofstream("tally.cp") << "UTF-8\n"
                               "1 #1\n{\n    FEN: 7k/8/6K1/8/8/8/8/R7\n    Answer: a1-a8\n}\n"
                               "2 #1\n{\n    FEN: 7k/8/6Q1/8/8/8/8/R3K3\n    Answer: a1-a8\n}\n";
  m_pWindow.reset();
  m_pLoader.reset();
  ResetOpenFile();
  Open("tally.cp");
  m_Prompts.m_Answers = {TMessageAnswer::Yes};  // mirrored positions too
  m_pWindow->OnCommand(Cmd::QuickRegressionTest);
  ASSERT_TRUE(WaitFor([] { return !g_bRegressionTestsPending && !g_bRegressionsTestsProcPending; }));
  const std::string tally = "3 passed, 0 failed, 1 mirrored run(s) skipped (castling)";
  EXPECT_EQ(GetStatusPanel().m_sText, "Regression test ended: " + tally);
  std::ifstream file(GetRegressionTestLogFileName());
  std::stringstream log;
  log << file.rdbuf();
  EXPECT_NE(log.str().find("Test #2 M1 skipped (castling possibilities)\n"), std::string::npos) << log.str();
  EXPECT_TRUE(log.str().ends_with(tally + "\n")) << log.str();
}

}  // namespace
