/*
 * Drives the register and Precalculate commands through a started window, with the message boxes
 * and file choosers faked and the real save dialog closed by a timer. A typical test opens a small
 * problem file, puts three positions into the current problem's register, runs a command, then
 * checks the last message, the register count, the status text or the files on disk. The closing
 * of a dialog has to be arranged before the command that opens it. The running state, the pin and
 * the register belong to the current problem, so opening or selecting another one changes what the
 * helpers look at. A last test, without a window, checks how thread counts are limited by the
 * cores.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/settings.h"
#include "board/chessboard.h"
#include "codecs/file_seal.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "support/scoped_setting.h"
#include "view/command_table.h"
#include "view/view_state.h"
#include "window/commands/file_commands.h"
#include "window/commands/navigation.h"
#include "window/commands/precalc_commands.h"
#include "window/commands/register_commands.h"
#include "window/dialogs/small_dialogs.h"
#include "window/window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode and through stream buffer iterators, so neither line ends nor blanks are
// altered. A file that cannot be opened gives an empty string, which makes a comparison fail
// instead of throwing.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A register file whose one record holds a figure code of no kind.
// Sealed as the program seals what it saves: the loader's own checks refuse it.
std::string InvalidRegisterFile() {
  // The 12 bytes in front and the one record of 68 make 80 bytes. The seal is computed over
  // exactly these and appended behind them, so every byte must be set before FileSealOf is called.
  std::string bytes(12 + 68, '\0');
  bytes.replace(0, 4, 4, char(0xFF));
  bytes[12] = 5;                    // MovesMate
  bytes[12 + 4 + 30] = char(0x85);  // a black figure of no kind
  const TFileSeal seal = FileSealOf(bytes.data(), bytes.size());
  return bytes + std::string(seal.begin(), seal.end());
}

// The answer to the next modal dialog: its kind, and how many messages had
// been shown before it came.
struct TDialogSeen {
  // Stays false also when no modal dialog was open as the timer fired.
  bool m_bSaveRegisterDialog = false;
  size_t m_nMessagesBefore = 0;
};

class RegisterCommandTest : public StartedWindowTest {
 protected:
  RegisterCommandTest() : StartedWindowTest("registers") {}
  // The language is a global that outlives the fixture, so it is put back to 1 whatever a test
  // left in it.
  ~RegisterCommandTest() override { g_nLanguageId = 1; }
  void Open(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the window reads it.
    std::ofstream(m_Folder.Path() / "problems.cp") << text;
    StartedWindowTest::Open("problems.cp");
  }
  // Looked up anew on each call: after a navigation, Current() and Register() mean the newly
  // selected problem.
  TProblem& Current() { return *CurrentProblem(); }
  TAggregatedTemporaryChessboardRegister& Register() { return Current().m_tempRegister; }
  // Three results of positions of the current problem's type.
  void FillRegister() {
    TFigureCode board[64];
    const TChessboard& start = *Current().GetStartChessboard();
    std::copy(std::begin(start.m_Board), std::end(start.m_Board), board);
    Register().Resize(0x100, true);
    for (int square : {0, 1, 2}) {
      // Clearing the first eight squares removes the rook of the round before, so the rounds give
      // three different boards, with the rook on square 0, 1 and 2.
      std::fill(board, board + 8, EMPTY);
      board[square] = WHITE_ROOK;
      Register().InsertLoadedRecords(5, board, true);
    }
    ASSERT_EQ(Register().GetCount(), 3u);
  }
  // Closes the next modal dialog, accepting it or not.
  std::shared_ptr<TDialogSeen> AnswerNextDialog(bool bAccept) {
    // Shared with the timer's lambda, which runs after this function has returned; the caller
    // reads the fields once the command is over.
    auto seen = std::make_shared<TDialogSeen>();
    // Call this before the command: the command blocks while its dialog is open, and the zero
    // timer fires inside that dialog's event loop. The timer fires once, so each further dialog
    // needs a new call.
    QTimer::singleShot(0, [this, seen, bAccept] {
      QWidget* modal = QApplication::activeModalWidget();
      seen->m_bSaveRegisterDialog = qobject_cast<SaveTmpRegDialog*>(modal) != nullptr;
      seen->m_nMessagesBefore = m_Prompts.m_vShown.size();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) bAccept ? dialog->accept() : dialog->reject();
    });
    return seen;
  }
  // Needs at least one message shown, since back() of an empty vector is undefined.
  const std::string& LastMessage() const { return m_Prompts.m_vShown.back().m_sText; }

  // The same answer serves saving and opening, so a test can save to a file and load it back
  // without setting it twice.
  TFakeFileChooser m_Chooser;
};

// Two kings and a rook: three pieces, within the 3 to 6 that the generation accepts.
const std::string ROOK_MATE = "UTF-8\n1 #3\n{\n    FEN: 7k/8/6K1/8/8/8/8/R7\n}\n";

TEST_F(RegisterCommandTest, ASavedRegisterComesBackThroughTheMenus) {
  Open(ROOK_MATE);
  FillRegister();
  const fs::path file = DefaultTmpRegPath(Current());
  EXPECT_EQ(file.parent_path(), GetTmpRegisterFolder());
  EXPECT_EQ(file.extension(), ".tmpReg");
  AnswerNextDialog(true);
  m_pWindow->OnCommand(Cmd::SaveRegister);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(LastMessage(), "File created: " + file.string());

  // Emptied first, so the three positions counted next can only come from the file.
  Register().Clear(0);
  m_pWindow->OnCommand(Cmd::LoadRegister);
  EXPECT_EQ(Register().GetCount(), 3u);
  // rfind with position 0 tests for a prefix; the message may go on after the total.
  EXPECT_EQ(LastMessage().rfind("File has been read: " + file.string() + "\n\nTotal number of positions: 3", 0), 0u);

  // A file of another name, chosen.
  m_Chooser.m_sAnswer = (m_Folder.Path() / "chosen.tmpReg").string();
  AnswerNextDialog(true);
  m_pWindow->OnCommand(Cmd::SaveRegisterAs);
  Register().Clear(0);
  m_pWindow->OnCommand(Cmd::LoadRegisterFrom);
  EXPECT_EQ(Register().GetCount(), 3u);
  // Saving to and loading from a chosen file does not pin it to the problem.
  EXPECT_TRUE(Current().m_wsTmpRegFile.empty());

  // A damaged file: reported, nothing lost, the status line no longer busy.
  m_Chooser.m_sAnswer = (m_Folder.Path() / "damaged.tmpReg").string();
  std::ofstream(m_Chooser.m_sAnswer, std::ios::binary) << InvalidRegisterFile();
  m_pWindow->OnCommand(Cmd::LoadRegisterFrom);
  EXPECT_EQ(LastMessage().rfind("Error reading file " + m_Chooser.m_sAnswer + "\n\n", 0), 0u);
  // The three positions loaded before are still there: a refused file does not empty the register.
  EXPECT_EQ(Register().GetCount(), 3u);
  EXPECT_EQ(GetStatusText(), "");
}

TEST_F(RegisterCommandTest, AnExistingFileIsReplacedOnlyAfterAsking) {
  Open(ROOK_MATE);
  const fs::path file = DefaultTmpRegPath(Current());
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "kept";
  FillRegister();
  AnswerNextDialog(true);
  m_pWindow->OnCommand(Cmd::SaveRegister);  // the question answered Cancel
  EXPECT_EQ(LastMessage(), "The file already exists. Do you want to overwrite it?");
  EXPECT_EQ(ReadBytes(file), "kept");
  m_Prompts.m_Answers = {TMessageAnswer::Ok};
  // The first timer is spent, so the second dialog needs its own.
  AnswerNextDialog(true);
  m_pWindow->OnCommand(Cmd::SaveRegister);
  EXPECT_EQ(LastMessage(), "File created: " + file.string());
}

TEST_F(RegisterCommandTest, WhileTheAnalysisRunsASaveIsToldFirstAndALoadRefused) {
  Open(ROOK_MATE);
  FillRegister();
  SetCurrentProblemRunning(true);
  const auto seen = AnswerNextDialog(false);
  SaveRegisterFromMenu(m_pWindow.get(), TRegisterSave::DefaultFile);
  EXPECT_TRUE(seen->m_bSaveRegisterDialog);
  // Fatal on purpose, as the next check indexes the first message.
  ASSERT_EQ(seen->m_nMessagesBefore, 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sText,
            "Analysis pending. Stop it or pause it before trying to save temporary data");
  EXPECT_FALSE(fs::exists(DefaultTmpRegPath(Current())));  // the dialog was cancelled

  // Paused, the save asks nothing first.
  Current().StoreSolvingStateLocked(SOLVING_PAUSE, SOLVING_OWNER_ALL);
  m_Prompts.m_vShown.clear();
  const auto paused = AnswerNextDialog(false);
  SaveRegisterFromMenu(m_pWindow.get(), TRegisterSave::DefaultFile);
  EXPECT_EQ(paused->m_nMessagesBefore, 0u);
  // Back to running, so that the load below is refused for a running analysis and not tried on a
  // paused one.
  Current().StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);

  m_Chooser.m_sAnswer = "never asked.tmpReg";
  Register().Clear(0);
  LoadRegisterFromMenu(true);
  EXPECT_EQ(LastMessage(), "Analysis is pending.");
  // The register was cleared just before, so a count of 0 shows that nothing was loaded.
  EXPECT_EQ(Register().GetCount(), 0u);
  SetCurrentProblemRunning(false);
}

TEST_F(RegisterCommandTest, OnlyAFileOfTheRegisterFolderIsPinned) {
  Open(ROOK_MATE);
  FillRegister();
  // The value comes back below as m_nTmpRegFileMoves, 16.
  g_nTmpRegSaveSizeMB = 16;
  m_Chooser.m_sAnswer = (m_Folder.Path() / "elsewhere.tmpReg").string();
  AnswerNextDialog(true);
  m_pWindow->OnCommand(Cmd::SaveAndPinRegister);
  // The file is written all the same; only the pin is refused, and the message says why.
  EXPECT_TRUE(fs::exists(m_Chooser.m_sAnswer));
  EXPECT_TRUE(Current().m_wsTmpRegFile.empty());
  EXPECT_NE(LastMessage().find("only a file in folder " + GetTmpRegisterFolder().string()), std::string::npos);

  fs::create_directories(GetTmpRegisterFolder());
  m_Chooser.m_sAnswer = (GetTmpRegisterFolder() / "pinned.tmpReg").string();
  AnswerNextDialog(true);
  m_pWindow->OnCommand(Cmd::SaveAndPinRegister);
  // The pin holds the bare file name, without the register folder.
  EXPECT_EQ(Current().m_wsTmpRegFile, "pinned.tmpReg");
  EXPECT_EQ(Current().m_nTmpRegFileMoves, 16u);
  EXPECT_FALSE(m_pWindow->Action(Cmd::SaveAndPinRegister)->isEnabled());
  EXPECT_TRUE(m_pWindow->Action(Cmd::UnpinRegister)->isEnabled());
}

TEST_F(RegisterCommandTest, APinnedRegisterComesWithItsProblemAndABadOneIsReported) {
  fs::create_directories(GetTmpRegisterFolder());
  std::ofstream(GetTmpRegisterFolder() / "bad.tmpReg", std::ios::binary) << InvalidRegisterFile();
  Open(ROOK_MATE);
  FillRegister();
  // The good file is made from the register of the problem opened first; pinned.cp then names it
  // for problem 1 and the bad one for problem 2.
  ASSERT_EQ(Current().m_tempRegister.SaveToFile((GetTmpRegisterFolder() / "good.tmpReg").string(), 5, 16, {.bQuiet = true}),
            1);
  std::ofstream(m_Folder.Path() / "pinned.cp")
      << "UTF-8\n1 #3\n//@tmpreg=16,good.tmpReg\n{\n    FEN: 7k/8/6K1/8/8/8/8/R7\n}\n"
         "2 #3\n//@tmpreg=16,bad.tmpReg\n{\n    FEN: 7k/8/6K1/8/8/8/8/1R6\n}\n";
  // Messages from the preparation would spoil the check that the good pin loads without any.
  m_Prompts.m_vShown.clear();
  OpenProblemFile((m_Folder.Path() / "pinned.cp").string(), false);
  EXPECT_EQ(Register().GetCount(), 3u);  // loaded quietly
  EXPECT_TRUE(m_Prompts.m_vShown.empty());

  NavigateToProblem(TNavigation::Next);
  ASSERT_EQ(Current().GetId(), 2);
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(LastMessage(), "Error reading file " + (GetTmpRegisterFolder() / "bad.tmpReg").string() +
                               "\n\nError - the data file holds an invalid position.");
  EXPECT_EQ(Register().GetCount(), 0u);
  EXPECT_EQ(Current().m_wsTmpRegFile, "bad.tmpReg");  // the pin stays for the user to mend
  // The failed load leaves the file byte for byte as it was.
  EXPECT_EQ(ReadBytes(GetTmpRegisterFolder() / "bad.tmpReg"), InvalidRegisterFile());
}

TEST_F(RegisterCommandTest, TheStatusReportEndsWithTheAllocatorWhenAsked) {
  Open(ROOK_MATE);
  FillRegister();
  m_pWindow->OnCommand(Cmd::RegisterStatus);
  EXPECT_NE(LastMessage().find("3"), std::string::npos);
  EXPECT_EQ(LastMessage().find("Custom allocator statistics:"), std::string::npos);
  // Switched on for one command only, so that the global does not change the reports of later
  // tests.
  g_bExtendedTempRegDetails = 1;
  m_pWindow->OnCommand(Cmd::RegisterStatus);
  g_bExtendedTempRegDetails = 0;
  EXPECT_NE(LastMessage().find("--------------------------------------------- \ng_nMainThreadsRunning = 0\n"),
            std::string::npos);
  EXPECT_NE(LastMessage().find("\nCustom allocator statistics:Number of allocated chunks = "), std::string::npos);
}

TEST_F(RegisterCommandTest, TheGenerationRunsOnlyForTheTypesItHandles) {
  Open(ROOK_MATE);
  TChessboard& start = *Current().GetStartChessboard();
  const TSquare a8 = MakeSquare(0, 7), b8 = MakeSquare(1, 7);
  // With the two pawns there are 3 + 2 = 5 pieces, an accepted number, so it is the pawns that
  // cause the refusal.
  start.SetSquare(a8, WHITE_PAWN);
  start.SetSquare(b8, WHITE_PAWN);
  m_pWindow->OnCommand(Cmd::Precalculate);
  EXPECT_EQ(LastMessage(), "Only positions with maximum one pawn on promotion square are supported");

  start.SetSquare(a8, EMPTY);
  start.SetSquare(b8, EMPTY);
  // Five knights on c5 to g5, all empty squares, bring the three pieces to 8, above the limit of
  // 6.
  for (int file : {2, 3, 4, 5, 6}) start.SetSquare(MakeSquare(file, 4), WHITE_KNIGHT);
  ASSERT_TRUE(start.TryRecalculateFromSquares(false));
  m_pWindow->OnCommand(Cmd::Precalculate);
  EXPECT_EQ(LastMessage(), "Only positions with from 3 up to 6 pieces are handled (and positions consistent with "
                           "SH_SINGLEQUEENMATE)");

  // One pawn on its promotion square: the custom generation only resets.
  start.SetSquare(a8, WHITE_PAWN);
  m_Prompts.m_vShown.clear();
  m_pWindow->OnCommand(Cmd::Precalculate);
  // The knights still stand, 3 + 5 + 1 = 9 pieces, yet no box appears: with the single promotion
  // pawn the limit on pieces is not what stops the command.
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
  EXPECT_EQ(GetStatusText(), "Failure");
  EXPECT_FALSE(IsCurrentProblemRunning());
}

TEST_F(RegisterCommandTest, TheGenerationOfAShownTypeSucceeds) {
  Open(ROOK_MATE);
  // The packed data and the disk access are off while the data are generated.
  m_Prompts.m_Answers = {TMessageAnswer::Cancel, TMessageAnswer::Cancel};
  m_pWindow->OnCommand(Cmd::Precalculate);
  EXPECT_EQ(LastMessage(), "Success");
  EXPECT_EQ(GetStatusText(), "");
  EXPECT_FALSE(IsCurrentProblemRunning());
  EXPECT_TRUE(m_pWindow->Action(Cmd::Precalculate)->isEnabled());
  // is_empty throws for a missing folder, so this also requires that the generation created it.
  EXPECT_FALSE(fs::is_empty(m_Folder.Path() / "Precalc"));
}

// The threads of all levels, up to the cores, where one level's threads are
// fewer than the cores; more stand as they are.
TEST(ClampThreadCountToCores, TheThreadsOfAllLevelsUpToTheCores) {
  struct TCase {
    uint64_t cores, threads;
    int levels;
    uint64_t expected;
  };
  // Below the core count the result is threads to the power of levels, capped at the cores: 2 on 2
  // levels gives 4, and 5 on 2 levels would give 25 and is cut to 6. With 11 threads on 6 cores
  // the 11 stays.
  const TCase cases[] = {
      {6, 3, 1, 3},   {6, 2, 2, 4}, {6, 5, 2, 6},  {6, 1, 4, 1},
      {6, 11, 3, 11}, {1, 2, 2, 2}, {32, 3, 3, 27}, {32, 4, 3, 32},
  };
  for (const TCase& c : cases) {
    // The first count is twice the second, so a cap taken from the wrong one shows: 5 threads on 2
    // levels would give 12 instead of 6.
    const TScopedProcessorCounts machine(2 * c.cores, c.cores);
    EXPECT_EQ(ClampThreadCountToCores(c.threads, c.levels), c.expected)
        << c.cores << " cores, " << c.threads << " threads on " << c.levels << " levels";
  }
}

}  // namespace
