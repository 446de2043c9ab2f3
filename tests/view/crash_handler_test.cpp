#include "view/crash_handler.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/parallel_arena.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "support/bench_solve.h"
#include "support/test_folder.h"

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> CrashLogs(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> logs;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("crash_log_")) logs.push_back(entry.path());
  std::sort(logs.begin(), logs.end());
  return logs;
}

// A worker thread of the platform layer reads through a null pointer.
[[noreturn]] void CrashInWorker(const std::filesystem::path& folder) {
  std::filesystem::current_path(folder);
  InstallCrashHandler({.m_bConsole = true});
  auto worker = TThread::Start([] {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  });
  worker->Join();
  _exit(0);
}

volatile bool g_bEndRecursion = false;

int RunOffTheStack(int depth) {
  volatile char frame[4096];
  frame[0] = char(depth);
  if (g_bEndRecursion) return 0;
  return RunOffTheStack(depth + 1) + frame[0];
}

// A thread that oneTBB started runs off its stack.
[[noreturn]] void OverflowInParallelWorker(const std::filesystem::path& folder) {
  std::filesystem::current_path(folder);
  InstallCrashHandler({.m_bConsole = true});
  TSignalStackArena arena(2);
  arena.Arena().enqueue([] { RunOffTheStack(0); });
  for (;;) pause();
}

// A crash with a report helper, in a process whose fork handler ends it
// with code 3: fork handlers may wait for locks the crashed thread holds.
[[noreturn]] void CrashWithAForkHandler(const std::filesystem::path& folder) {
  std::filesystem::current_path(folder);
  InstallCrashHandler({.m_sReportHelper = "/bin/true"});
  pthread_atfork([] { _exit(3); }, nullptr, nullptr);
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  _exit(0);
}

}  // namespace

TEST(CrashHandler, ACrashInAWorkerLeavesALogAndEndsWithCodeOne) {
  const auto folder = MakeTestFolder("crash_log");
  EXPECT_EXIT(CrashInWorker(folder), testing::ExitedWithCode(1), "Unhandled exception caught: 3221225477 Access Violation");
  const auto logs = CrashLogs(folder);
  ASSERT_EQ(logs.size(), 1u);
  const std::string log = ReadWhole(logs[0]);
  EXPECT_NE(log.find("Process File Name: /"), std::string::npos);
  EXPECT_NE(log.find("Exception Code: 0xC0000005 (Access Violation)\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Register Dump"), std::string::npos);
  EXPECT_NE(log.find("RAX: 0x"), std::string::npos);
  EXPECT_NE(log.find("CS: 0x"), std::string::npos);
  EXPECT_NE(log.find("Call Stack Trace"), std::string::npos);
  // The fault lies in this program, and so do frames of the stack.
  EXPECT_NE(log.find(" (tests_view+0x"), std::string::npos) << log;
  EXPECT_NE(log.find("/tests_view(+0x"), std::string::npos) << log;
  const size_t extended = log.find("Extended Info");
  ASSERT_NE(extended, std::string::npos);
  const std::string state = log.substr(log.find("----\n", extended) + 5);
  EXPECT_EQ(std::count(state.begin(), state.end(), '\n'), 21) << state;  // no problem: no position lines
  EXPECT_EQ(state.rfind("g_bIsCurrentProblemRunningOrFinalizing=0\n", 0), 0u);
  EXPECT_NE(state.find("setProblemsBeingStoppedIds.size()=0\n"), std::string::npos);

  // A second crash within the same second gets a log of its own.
  EXPECT_EXIT(CrashInWorker(folder), testing::ExitedWithCode(1), "Access Violation");
  EXPECT_EQ(CrashLogs(folder).size(), 2u);
}

TEST(CrashHandler, AStackOverflowInAParallelLoopThreadIsReported) {
  const auto folder = MakeTestFolder("crash_log_parallel");
  EXPECT_EXIT(OverflowInParallelWorker(folder), testing::ExitedWithCode(1), "Stack Overflow");
  ASSERT_EQ(CrashLogs(folder).size(), 1u);
  EXPECT_NE(ReadWhole(CrashLogs(folder)[0]).find("Exception Code: 0xC00000FD (Stack Overflow)"), std::string::npos);
}

TEST(CrashHandler, TheReportHelperStartsWithoutForkHandlers) {
  const auto folder = MakeTestFolder("crash_log_helper");
  EXPECT_EXIT(CrashWithAForkHandler(folder), testing::ExitedWithCode(1), "");
  EXPECT_EQ(CrashLogs(folder).size(), 1u);
}

TEST(CrashHandler, SignalsMapOntoExceptionCodes) {
  const uintptr_t stack = 0x7f0000100000;
  EXPECT_EQ(CrashCodeOf(SIGSEGV, SEGV_MAPERR, 0x10, stack), CRASH_ACCESS_VIOLATION);
  EXPECT_EQ(CrashCodeOf(SIGSEGV, SEGV_ACCERR, stack - 100, stack), CRASH_STACK_OVERFLOW);
  EXPECT_EQ(CrashCodeOf(SIGILL, ILL_ILLOPC, 0, stack), CRASH_ILLEGAL_INSTRUCTION);
  EXPECT_EQ(CrashCodeOf(SIGFPE, FPE_INTDIV, 0, stack), CRASH_INTEGER_DIVIDE_BY_ZERO);
  EXPECT_EQ(CrashCodeOf(SIGFPE, FPE_FLTDIV, 0, stack), CRASH_FLOAT_DIVIDE_BY_ZERO);
  EXPECT_EQ(CrashCodeOf(SIGBUS, BUS_ADRALN, 0, stack), CRASH_DATATYPE_MISALIGNMENT);
  EXPECT_STREQ(GetExceptionCodeName(CrashCodeOf(SIGABRT, 0, 0, stack)), "Unknown Exception");
  EXPECT_STREQ(GetExceptionCodeName(CRASH_STACK_OVERFLOW), "Stack Overflow");
  EXPECT_STREQ(GetExceptionCodeName(CRASH_CPP_EXCEPTION), "C++ Exception (using throw)");
}

TEST(CrashHandler, ReportQueryEncodesItsPositions) {
  EXPECT_EQ(CrashReportQuery(3, "8/8/8/8/8/8/8/K6k w - - 0 1", 2, "8/8 b"),
            "cfg/report.php?&ver=8.0.0&mb=3,8%2F8%2F8%2F8%2F8%2F8%2F8%2FK6k%20w%20-%20-%200%201&b=2,8%2F8%20b");
  const std::string none = CrashReportQuery(0, "", 0, "");
  EXPECT_NE(none.find("&mb=0,"), std::string::npos);
  EXPECT_NE(none.find("&b=0,"), std::string::npos);
}

namespace {

// A worker crashes in the desktop program's setting: a report helper (one
// that is not there), no console, and the program log given. With
// bFolderGone the current folder is removed first, so no crash log can be
// made in it.
[[noreturn]] void CrashWithProgramLog(const std::filesystem::path& folder, const std::filesystem::path& programLog,
                                      bool bFolderGone) {
  std::filesystem::current_path(folder);
  if (bFolderGone) std::filesystem::remove_all(folder);
  InstallCrashHandler({.m_sReportHelper = (programLog.parent_path() / "no-such-helper").string()});
  SetCrashHandlerProgramLog(programLog.string());
  auto worker = TThread::Start([] {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  });
  worker->Join();
  _exit(0);
}

}  // namespace

// Every crash leaves its reason in the program log; one that can leave no
// crash log says so on standard error too, though a helper would have shown
// the log.
TEST(CrashHandler, ACrashLeavesItsReasonInTheProgramLogEvenWithoutACrashLog) {
  struct TCase {
    bool bFolderGone;
    const char* sStandardError;
    const char* sLogLine;
  };
  const TCase cases[] = {
      {false, "", ": Program crash (Access Violation, crash_log_"},
      {true, "Unhandled exception caught: 3221225477 Access Violation\n\nNo crash log could be written",
       ": Program crash (Access Violation, no crash log: the current folder took none)\n"},
  };
  const auto logFolder = MakeTestFolder("crash_program_log");
  const auto programLog = logFolder / "rarovORO.log";
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.bFolderGone ? "folder gone" : "folder there");
    const auto folder = MakeTestFolder(test.bFolderGone ? "crash_folder_gone" : "crash_folder");
    std::filesystem::remove(programLog);
    EXPECT_EXIT(CrashWithProgramLog(folder, programLog, test.bFolderGone), testing::ExitedWithCode(1),
                test.sStandardError);
    EXPECT_EQ(CrashLogs(logFolder).size(), 0u);
    const std::string log = ReadWhole(programLog);
    EXPECT_NE(log.find(test.sLogLine), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    if (!test.bFolderGone) {
      EXPECT_EQ(CrashLogs(folder).size(), 1u);
    }
  }
}

namespace {

// A worker crashes while a problem is shown; with bBoardsBusy another thread
// holds the lock of the shown board meanwhile, as one that frees or rebuilds
// a board does.
[[noreturn]] void CrashWhileAProblemIsShown(const std::filesystem::path& folder, bool bBoardsBusy) {
  std::filesystem::current_path(folder);
  InstallCrashHandler({.m_bConsole = true});
  const std::unique_ptr<TProblem> problem = MakeFenProblem("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 2);
  g_pCurrentProblem = problem.get();
  problem->m_pCurrentChessboard = problem->GetStartChessboard();
  std::atomic<bool> bHeld{false};
  std::unique_ptr<TThread> holder;
  if (bBoardsBusy) {
    holder = TThread::Start([&bHeld] {
      g_csShownChessboard.Enter();
      bHeld = true;
      for (;;) pause();
    });
    while (!bHeld) std::this_thread::yield();
  }
  auto worker = TThread::Start([] {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  });
  worker->Join();
  _exit(0);
}

}  // namespace

// The crash log names the shown problem's positions, read only while no
// other thread holds the lock under which boards are freed and rebuilt.
TEST(CrashHandler, ThePositionsAreReadOnlyWhileNoThreadChangesThem) {
  for (const bool bBoardsBusy : {false, true}) {
    SCOPED_TRACE(bBoardsBusy ? "boards busy" : "boards free");
    const auto folder = MakeTestFolder(bBoardsBusy ? "crash_boards_busy" : "crash_boards_free");
    EXPECT_EXIT(CrashWhileAProblemIsShown(folder, bBoardsBusy), testing::ExitedWithCode(1), "Access Violation");
    const auto logs = CrashLogs(folder);
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = ReadWhole(logs[0]);
    if (bBoardsBusy) {
      EXPECT_NE(log.find("currentProblem=(not read: another thread was changing the positions)\n"), std::string::npos)
          << log;
      EXPECT_EQ(log.find("currentChessboard="), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find("currentProblem=7k/8/6K1/8/8/8/8/R7"), std::string::npos) << log;
      EXPECT_NE(log.find("currentChessboard=7k/8/6K1/8/8/8/8/R7"), std::string::npos) << log;
    }
  }
}
