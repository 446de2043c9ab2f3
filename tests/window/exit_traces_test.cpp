#include "window/exit_traces.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/program_log.h"
#include "engine/run_state.h"
#include "engine/threads/engine_control.h"
#include "problems/problem.h"
#include "registers/temporary/register_map.h"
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

// A close that hangs would hold the test program until ctest's time-out:
// past the limit it ends the program with a word instead.
class THangWatch {
 public:
  explicit THangWatch(const char* what) : m_sWhat(what), m_Thread([this] { Watch(); }) {}
  ~THangWatch() {
    {
      std::lock_guard lock(m_Mutex);
      m_bDone = true;
    }
    m_Done.notify_all();
    m_Thread.join();
  }

 private:
  static constexpr auto LIMIT = std::chrono::seconds(60);
  void Watch() {
    std::unique_lock lock(m_Mutex);
    if (m_Done.wait_for(lock, LIMIT, [this] { return m_bDone; })) return;
    std::fprintf(stderr, "%s hangs\n", m_sWhat);
    std::_Exit(1);
  }
  const char* m_sWhat;
  std::mutex m_Mutex;
  std::condition_variable m_Done;
  bool m_bDone = false;  // under m_Mutex
  std::thread m_Thread;
};

class TerminationSignalTest : public StartedWindowTest {
 protected:
  TerminationSignalTest() : StartedWindowTest("termination_signal") {}
  void SetUp() override { g_wsProgramLogPath = m_Folder.Path() / "rarovORO.log"; }
  void TearDown() override {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
    g_EngineThreads.JoinAll();
    SetPromptsAnsweredByDefault(false);
    g_bWindowClosing = 0;
    g_bProgramClosing = false;
    ClearRunningProblems();
    setProblemsBeingStoppedIds.clear();
    g_pSolvingProblem = nullptr;
    g_wsProgramLogPath.clear();
  }
  std::string ProgramLog() const { return ReadWhole(m_Folder.Path() / "rarovORO.log"); }
};

}  // namespace

// A termination signal closes the window as its close command does, without
// a question: the edits of the shown problem are saved, as the question's
// default answers, and the log says why the program closed.
TEST_F(TerminationSignalTest, ClosesTheWindowWithoutQuestionsSavingTheEditsAndLogsTheSignal) {
  std::ofstream("problems.cp") << "UTF-8\n1 #2\n{\n    Description: as read\n    FEN: 3k1K2/8/8/1B6/8/2Q5/8/8\n}\n";
  Open("problems.cp");
  CurrentProblem()->m_wsDescription = "edited";  // a change the close would ask about
  CloseOnTerminationSignals(*m_pWindow);
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(WaitFor([this] { return !m_pWindow->isVisible(); }));
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
  EXPECT_NE(ReadWhole(m_Folder.Path() / "problems.cp").find("Description: edited"), std::string::npos);
  const std::string log = ProgramLog();
  const size_t requested = log.find(": Program close requested by signal (SIGTERM)\n");
  ASSERT_NE(requested, std::string::npos) << log;
  EXPECT_NE(log.find(": Main window closed (0 search(es) stopped)\n", requested), std::string::npos) << log;
}

// The signal comes while the engine's result box is up, the engine thread
// waiting for its answer: the box gets its default answer and the window
// closes, every engine thread stopped and joined.
TEST_F(TerminationSignalTest, EndsTheProgramWhileTheEnginesResultBoxIsUp) {
  // A cooked mate in 5: two keys, found in a moment.
  std::ofstream("cooked.cp") << "UTF-8\n31 #5 AllSolutions\n{\n    FEN: 8/8/7R/3k2B1/8/3K4/4P3/8\n}\n";
  Open("cooked.cp");
  CloseOnTerminationSignals(*m_pWindow);
  m_Prompts.m_fnWhileOpen = [] { ::raise(SIGTERM); };
  const THangWatch watch("the close behind the result box");
  StartSolving(true, BRUTE_FORCE_OFF);
  ASSERT_TRUE(WaitFor([this] { return !m_pWindow->isVisible(); }));
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sText, "More than one solution found: 2");
  EXPECT_EQ(g_EngineThreads.Count(), 0u);
  EXPECT_EQ(g_bEngineThreadProcRunning, 0);
  const std::string log = ProgramLog();
  const size_t requested = log.find(": Program close requested by signal (SIGTERM)\n");
  ASSERT_NE(requested, std::string::npos) << log;
  EXPECT_NE(log.find(": Main window closed (", requested), std::string::npos) << log;
}
