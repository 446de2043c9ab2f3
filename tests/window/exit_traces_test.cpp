#include "window/exit_traces.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QtGlobal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/program_log.h"
#include "engine/run_state.h"
#include "problems/problem.h"
#include "registers/register_map.h"
#include "support/test_folder.h"
#include "view/view_state.h"
#include "window/window_fixture.h"

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// What Qt's X11 plugin does when the connection to the display breaks: a
// warning on standard error, then exit(1).
[[noreturn]] void ExitAsALibraryDoes(const std::filesystem::path& programLog, bool bClosedFirst, int code) {
  g_wsProgramLogPath = programLog;
  InstallExitTraces();
  qWarning("The X11 connection broke (error 1). Did the X11 server die?");
  if (bClosedFirst) NoteProgramClosed();
  std::exit(code);
}

}  // namespace

// An exit() before the close leaves its status and the last warning in the
// program log; the exit after the close leaves nothing more.
TEST(ExitTraces, AnExitBeforeTheCloseLeavesItsReasonInTheProgramLog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the Qt application has threads
  struct TCase {
    bool bClosedFirst;
    int nCode;
    const char* sLog;
  };
  const TCase cases[] = {
      {false, 1,
       ": Program exit before its close (exit code 1, last message: The X11 connection broke (error 1). Did the X11 "
       "server die?)\n"},
      {true, 0, ""},
  };
  // The death test's child runs the test again from its start: it takes the
  // parent's folder from the environment.
  const char* const FOLDER_VARIABLE = "CORVANEL_EXIT_TRACES_FOLDER";
  const char* const given = std::getenv(FOLDER_VARIABLE);
  const std::filesystem::path folder = given ? std::filesystem::path(given) : MakeTestFolder("exit_traces");
  setenv(FOLDER_VARIABLE, folder.c_str(), 1);
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.bClosedFirst ? "closed first" : "not closed");
    const auto programLog = folder / "rarovORO.log";
    if (!given) std::filesystem::remove(programLog);
    EXPECT_EXIT(ExitAsALibraryDoes(programLog, test.bClosedFirst, test.nCode), testing::ExitedWithCode(test.nCode),
                "The X11 connection broke");  // standard error keeps the warning
    const std::string log = ReadWhole(programLog);
    if (*test.sLog) {
      EXPECT_NE(log.find(test.sLog), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
  unsetenv(FOLDER_VARIABLE);
}

namespace {

class TerminationSignalTest : public StartedWindowTest {
 protected:
  TerminationSignalTest() : StartedWindowTest("termination_signal") {}
  void TearDown() override {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
    g_bWindowClosing = 0;
    g_bProgramClosing = false;
    g_wsProgramLogPath.clear();
  }
};

}  // namespace

// A termination signal closes the window as its close command does, without
// a question, and the log says why.
TEST_F(TerminationSignalTest, ClosesTheWindowWithoutQuestionsAndLogsTheSignal) {
  g_wsProgramLogPath = m_Folder.Path() / "rarovORO.log";
  Open("");
  CurrentProblem()->m_wsDescription = "edited";  // a change the close would ask about
  CloseOnTerminationSignals(*m_pWindow);
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(WaitFor([this] { return !m_pWindow->isVisible(); }));
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
  const std::string log = ReadWhole(m_Folder.Path() / "rarovORO.log");
  const size_t requested = log.find(": Program close requested by signal (SIGTERM)\n");
  ASSERT_NE(requested, std::string::npos) << log;
  EXPECT_NE(log.find(": Main window closed (0 search(es) stopped)\n", requested), std::string::npos) << log;
}
