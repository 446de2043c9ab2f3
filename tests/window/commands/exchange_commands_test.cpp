/*
 * Drives the clipboard, link and help commands through a started window and checks what reaches
 * the clipboard, the prompts and the desktop. The fixture writes a one-problem file and opens it,
 * so the commands under test act on that current problem. Where a command would open a page or
 * file, a recording opener declared at the top of the test collects the request, and the test
 * compares its lists. Settings and files that outlive a test are put back before it ends.
 */
#include "window/commands/exchange_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <fstream>

#include "app/settings.h"
#include "board/chessboard.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "view/command_table.h"
#include "view/exchange/outside_links.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/ui_bridge.h"
#include "window/window_fixture.h"

namespace {

// The window on a file of one problem whose description cites two databases.
class ExchangeCommandsTest : public StartedWindowTest {
 protected:
  ExchangeCommandsTest() : StartedWindowTest("exchange") {}
  void SetUp() override {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Open reads the file. P0001234 and Y12 are the two citations that later give two link areas.
    std::ofstream(m_Folder.Path() / "links.cp")
        << "UTF-8\n3 #2\n{\n    Description: Source P0001234, see Y12\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n";
    Open("links.cp");
    // A fatal failure here skips the test body, which is why the tests dereference
    // CurrentProblem() without checking it.
    ASSERT_NE(CurrentProblem(), nullptr);
  }
  void TearDown() override {
    // The window goes first, so it no longer exists when the open file is reset.
    m_pWindow.reset();
    ResetOpenFile();
  }
};

}  // namespace

TEST_F(ExchangeCommandsTest, TextAndPictureRoundTripThroughTheClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_NE(clipboard, nullptr);
  // The escaped bytes are the UTF-8 form of U+2654, the white chess king, so the round trip also
  // covers text outside ASCII.
  ASSERT_TRUE(CopyTextToClipboard("8/8/8/8 \xE2\x99\x94"));
  EXPECT_EQ(ReadClipboardText(), "8/8/8/8 \xE2\x99\x94");
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(QColor(10, 200, 30));
  clipboard->setImage(picture);
  // The clipboard may hand the picture back in another pixel format, so it is converted before the
  // comparison.
  EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(ExchangeCommandsTest, CopiedFenPastesBackAsThePosition) {
  CopyFenToClipboard(true);
  EXPECT_EQ(ReadClipboardText(), "4k3/8/8/8/8/8/8/R3K3");
  CopyTextToClipboard("7k/8/8/8/8/8/8/K6R w - - 0 1");
  EXPECT_EQ(PasteClipboardIntoCurrentProblem(false), TPasteResult::Position);
  // Only the piece placement is compared; the side to move and the counters of the pasted text are
  // left out.
  EXPECT_EQ(CurrentProblem()->GetStartChessboard()->GetFEN(true), "7k/8/8/8/8/8/8/K6R");
  CopyTextToClipboard("3 #2 { broken");
  EXPECT_EQ(PasteClipboardIntoCurrentProblem(false), TPasteResult::Failed);
  // A failed paste must leave the problem as it was, so the position from the earlier paste is
  // still expected.
  EXPECT_EQ(CurrentProblem()->GetStartChessboard()->GetFEN(true), "7k/8/8/8/8/8/8/K6R");
}

TEST_F(ExchangeCommandsTest, DescriptionLinksAreDrawnAndOpenOnlyWebAddresses) {
  TRecordingUrlOpener opener;
  m_pWindow->Board().repaint();
  ASSERT_TRUE(WaitFor([this] { return m_pWindow->Board().LinkAreaCount() == 2; }));
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "not a url"}) EXPECT_FALSE(OpenWebAddress(url));
  EXPECT_TRUE(opener.m_vOpened.empty());
  SearchPositionInDatabase('Y');
  ASSERT_EQ(opener.m_vOpened.size(), 1u);
  // Decoded, the query reads Matrix("wKe1 wRa1 bKe8"): in the fixture's FEN, R3K3 puts the rook on
  // a1 and the king on e1, and 4k3 puts the black king on e8.
  EXPECT_TRUE(opener.m_vOpened[0].ends_with("/#q/Matrix(%22wKe1%20wRa1%20bKe8%22)/1")) << opener.m_vOpened[0];
  bool bFound = false;
  // Scans one pixel row from the left and stops at the first link, so exactly one more address is
  // opened: one from the search plus one here makes two.
  for (int x = 0; x < 640 && !bFound; ++x)
    if (const std::optional<std::string> link = m_pWindow->Board().LinkAt(QPoint(x, 15))) {
      bFound = true;
      EXPECT_TRUE(OpenWebAddress(*link));
    }
  EXPECT_TRUE(bFound);
  EXPECT_EQ(opener.m_vOpened.size(), 2u);
}

// The help files are looked for beside the program and in its installed
// folder; the test program has neither, so each command says which file is
// missing and where it was looked for, and hands nothing to the desktop.
TEST_F(ExchangeCommandsTest, AMissingHelpFileIsReportedWithWhereItWasLookedFor) {
  TRecordingUrlOpener opener;
  struct TCase {
    void (*m_pCommand)();
    std::string_view m_sName;
  };
  for (const TCase& test : {TCase{OpenReadme, README_NAME}, TCase{OpenHelpPicture, HELP_PICTURE_NAME}}) {
    // Cleared each round, so the count of one covers this command alone.
    m_Prompts.m_vShown.clear();
    test.m_pCommand();
    ASSERT_EQ(m_Prompts.m_vShown.size(), 1u) << test.m_sName;
    const std::string& text = m_Prompts.m_vShown[0].m_sText;
    EXPECT_NE(text.find("The help file " + std::string(test.m_sName) + ", installed with the program, is missing"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n" + ProgramDirectory().string() + "\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with((ProgramDirectory().parent_path() / INSTALLED_HELP_FOLDER).string())) << text;
  }
  EXPECT_TRUE(opener.m_vOpenedFiles.empty());
  // Put beside the program, the file is handed to the desktop, silently.
  const std::filesystem::path beside = ProgramDirectory() / README_NAME;
  // Stops before the write if a real file is there, since the test would overwrite and then delete
  // it.
  ASSERT_FALSE(std::filesystem::exists(beside));
  std::ofstream(beside) << "readme";
  m_Prompts.m_vShown.clear();
  OpenReadme();
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
  // A desktop without a program for it is named too.
  opener.m_bFilesOpen = false;
  OpenReadme();
  // Removed before the checks below, so a failing one cannot leave the file behind and trip the
  // existence check on the next run.
  std::filesystem::remove(beside);
  // The refused attempt is recorded as well, hence the same path twice.
  EXPECT_EQ(opener.m_vOpenedFiles, (std::vector<std::filesystem::path>{beside, beside}));
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sText, "The desktop could not open the file " + beside.string());
}

// The maker's pages lie on the server of the setting ServerUrl, empty by
// default: without it their items are grey, and their tip says why in the
// window's language; with it they open its pages.
TEST_F(ExchangeCommandsTest, TheMakersPagesAreGreyAndSayWhyWhileNoServerIsSet) {
  TRecordingUrlOpener opener;
  // The destructor also runs when an ASSERT returns early, so the changed globals do not leak into
  // later tests.
  struct TRestore {
    std::string m_sServer = g_sServerUrl;
    ~TRestore() {
      g_sServerUrl = m_sServer;
      g_nLanguageId = 1;
    }
  } restore;
  g_sServerUrl.clear();
  m_pWindow->RefreshMenuAndToolbarState();
  // A QMenu does not show the tips of its actions unless this property is on.
  EXPECT_TRUE(m_pWindow->Menu(TMenu::Help)->toolTipsVisible());
  const uint16_t pages[] = {Cmd::FaqPage, Cmd::SolveModesPage};
  for (uint16_t id : pages) {
    QAction* item = m_pWindow->Action(id);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled()) << id;
    EXPECT_EQ(item->toolTip().toStdString(),
              "No server of the help pages is set: the setting ServerUrl (options.ini, section [chess]) is empty");
    // Calling OnCommand directly bypasses the disabled action, so the command itself must open
    // nothing.
    m_pWindow->OnCommand(id);
  }
  EXPECT_TRUE(opener.m_vOpened.empty());
  struct TLanguage {
    uint16_t m_nCommand;
    const char* m_szTipStart;
  };
  for (const TLanguage& language : {TLanguage{Cmd::Polish, "Nie ustawiono serwera stron pomocy"},
                                    TLanguage{Cmd::Ukrainian, "Сервер сторінок довідки не задано"}}) {
    m_pWindow->OnCommand(language.m_nCommand);
    for (uint16_t id : pages)
      EXPECT_TRUE(m_pWindow->Action(id)->toolTip().startsWith(QString::fromUtf8(language.m_szTipStart)))
          << m_pWindow->Action(id)->toolTip().toStdString();
  }
  m_pWindow->OnCommand(Cmd::English);
  g_sServerUrl = "https://example.org";
  // Assigning the setting alone does not touch the actions; the refresh applies it to them.
  m_pWindow->RefreshMenuAndToolbarState();
  for (uint16_t id : pages) {
    EXPECT_TRUE(m_pWindow->Action(id)->isEnabled()) << id;
    EXPECT_FALSE(m_pWindow->Action(id)->toolTip().contains("ServerUrl")) << id;
    m_pWindow->OnCommand(id);
  }
  EXPECT_EQ(opener.m_vOpened,
            (std::vector<std::string>{"https://example.org/faq.html", "https://example.org/solution_modes.html"}));
}
