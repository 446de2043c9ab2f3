// The console's stop (what Ctrl-C or a termination signal sets) while the
// server holds a tablebase transfer open: the run ends, neither passed nor
// failed, and the transfer ends with it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "app/settings.h"
#include "cli/cli_commands.h"
#include "engine/solving_support.h"
#include "online/canned_http_server_support.h"
#include "online/http_connection.h"
#include "online/lichess_answer.h"
#include "online/lichess_cache.h"
#include "online/tablebase_query.h"
#include "search/current_line.h"

namespace {

// Queen and king against king, mate in 9 with every solution: few enough men
// and plies enough for the root position to be asked of the tablebase
// before the search.
constexpr const char* QUEEN_ENDING =
    "UTF-8\n1 #9 AllSolutions\n{\nFEN: 8/8/8/3k4/8/8/8/KQ6\nAnswer: Ka1-b2, Qb1-e1, Qb1-f5, Qb1-g6\n}\n";

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += char(c);
  return text;
}

// Waits for the condition, at most the bound; whether it came.
template <typename TCondition>
bool WaitFor(TCondition condition, std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class CliInterrupt : public testing::Test {
 protected:
  void SetUp() override {
    m_nLevels = g_shLichessLevels.exchange(1);
    m_bProgress = g_bConsoleProgress.exchange(false);
    AllowPlainHttpForTests(true);
    ClearLichessCache();
    // A held transfer would outlast the test by far unless the stop ends it.
    LichessConnection().SetTimeouts(THttpTimeouts{.m_nConnectMs = 5000, .m_nTotalMs = 600000});
  }
  void TearDown() override {
    LichessConnection().SetTimeouts(THttpTimeouts{});
    SetTablebaseUrl(DEFAULT_TABLEBASE_URL);
    AllowPlainHttpForTests(false);
    ClearLichessCache();
    g_bConsoleProgress = m_bProgress;
    g_shLichessLevels = m_nLevels;
  }

  TTempWorkingDirectory m_Directory;
  TRecordingHost m_Host{TMessageAnswer::Ok};
  int16_t m_nLevels = 0;
  bool m_bProgress = false;
};

TEST_F(CliInterrupt, AStopDuringAHeldTablebaseTransferEndsTheRunAsInterrupted) {
  TCannedHttpServer server(200, "{}");
  server.HoldAnswers();
  SetTablebaseUrl(server.Url());
  std::ofstream("queen.cp") << QUEEN_ENDING;

  TCliCommand command;
  command.m_Verb = TCliVerb::Solve;
  command.m_sFile = "queen.cp";
  command.m_nThreads = 1;
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  std::atomic<bool> interrupt{false};
  std::atomic<bool> done{false};
  int status = -1;
  testing::internal::CaptureStdout();
  std::thread run([&] {
    status = RunCliCommand(command, stdout, err, &interrupt);
    done = true;
  });
  // The stop comes while the server holds the root position's transfer.
  WaitFor([&] { return !server.RequestLines().empty() || done; }, std::chrono::seconds(60));
  interrupt = true;
  run.join();
  const std::string output = testing::internal::GetCapturedStdout();
  const std::string errors = ReadAll(err);
  std::fclose(err);
  // The transfer is abandoned with the run, long before its time-out.
  EXPECT_TRUE(WaitFor([] { return g_nLichessQueriesInFlight.load() == 0; }, std::chrono::seconds(30)))
      << "the held transfer outlived the stopped run";
  server.ReleaseAnswers();

  EXPECT_EQ(server.RequestLines().size(), 1u) << "a stopped run asks nothing more";
  EXPECT_EQ(status, CLI_EXIT_FAILED) << output << errors;
  EXPECT_NE(output.find("[AllSolutions,  1thrd(s)] Test #1 M0 interrupted ("), std::string::npos) << output;
  EXPECT_TRUE(output.ends_with("\n0 passed, 0 failed, 1 interrupted\n")) << output;
  EXPECT_TRUE(errors.ends_with("Interrupted.\n")) << errors;
}

}  // namespace
