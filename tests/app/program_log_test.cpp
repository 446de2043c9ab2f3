/*
 * Checks the lines written to the program log, what happens when one cannot be written, and the
 * line that describes a solving run. The fixture fixes the clock and the time zone and points the
 * log at a fresh folder, so whole lines can be compared literally. The log's path and clock are
 * global, which is why TearDown resets them.
 */
#include "app/program_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/unwritten_results.h"
#include "board/chessboard.h"
#include "engine/solving/solve_report.h"
#include "platform/clock.h"
#include "support/inform_host.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// 2024-03-05 07:08:09 UTC.
constexpr std::time_t FIXED_TIME = 1709622489;

class ProgramLog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Folder = MakeTestFolder("corvanel_log");
    // Copied before setenv changes the variable; left empty when TZ was not set, so that TearDown
    // can remove it again instead of setting it to an empty text.
    if (const char* zone = std::getenv("TZ")) m_SavedZone = zone;
    setenv("TZ", "UTC", 1);
    // The C library takes up the changed TZ through tzset, here and again after it is restored.
    tzset();
    SetProgramLogClock(&m_Clock);
    g_wsProgramLogPath = m_Folder / "rarovORO.log";
  }
  void TearDown() override {
    g_wsProgramLogPath.clear();
    // The log must let go of the fixture's clock before that member is destroyed.
    SetProgramLogClock(nullptr);
    if (m_SavedZone)
      setenv("TZ", m_SavedZone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    fs::remove_all(m_Folder);
  }

  std::string ReadLog() const {
    std::ifstream in(g_wsProgramLogPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Prefix() const { return "2024-03-05 07:08:09, " + std::to_string(getpid()) + ": "; }

  TManualWallClock m_Clock{FIXED_TIME};
  fs::path m_Folder;
  std::optional<std::string> m_SavedZone;
};

TEST_F(ProgramLog, LinesCarryTimeAndProcessIdAndAreAppended) {
  std::ofstream(g_wsProgramLogPath) << "earlier line\n";
  WriteProgramLog("Program opened (%s)", "/opt/corvanel/corvanel");
  // A day and a second later: the second line must show 2024-03-06 07:08:10, proving that the time
  // is read for each line.
  m_Clock.SetSeconds(FIXED_TIME + 3600 * 24 + 1);
  WriteProgramLog("Program close (%s)", "/opt/corvanel/corvanel");
  EXPECT_EQ(ReadLog(), "earlier line\n" + Prefix() + "Program opened (/opt/corvanel/corvanel)\n" +
                           "2024-03-06 07:08:10, " + std::to_string(getpid()) +
                           ": Program close (/opt/corvanel/corvanel)\n");
}

TEST_F(ProgramLog, TextWithoutArgumentIsNotAFormat) {
  // Without arguments the text is written as it stands, percent signs included.
  WriteProgramLog("100% checked %s %d");
  // With one argument it is a format: "%%" becomes "%", and the second "%s", for which no argument
  // is left, stays in the line.
  WriteProgramLog("%s: 50%% of %s", "Verification");
  EXPECT_EQ(ReadLog(), Prefix() + "100% checked %s %d\n" + Prefix() + "Verification: 50% of %s\n");
}

// A line the log cannot take is a lost result: counted, and told once until
// a line is written again.
TEST_F(ProgramLog, ALineTheLogCannotTakeIsCountedAndToldOnce) {
  TInformHost host;
  const fs::path path = g_wsProgramLogPath;
  EXPECT_TRUE(WriteProgramLog("kept"));
  fs::remove(path);
  g_wsProgramLogPath.clear();
  EXPECT_TRUE(WriteProgramLog("nowhere"));  // no log yet: nothing is lost
  EXPECT_FALSE(fs::exists(path));
  // Taken as a starting value because the count belongs to the whole process; it comes after the
  // write without a path, which is no loss.
  const uint64_t before = UnwrittenResultCount();
  g_wsProgramLogPath = m_Folder / "missing folder" / "rarovORO.log";
  EXPECT_FALSE(WriteProgramLog("lost"));
  EXPECT_FALSE(WriteProgramLog("lost again"));
  EXPECT_FALSE(fs::exists(g_wsProgramLogPath));
  // Two lines were lost, but one message was shown.
  EXPECT_EQ(host.m_Messages, std::vector<std::string>{"Error: Error writing to file " + g_wsProgramLogPath.string()});
  // A link planted at the log's name is not followed.
  std::ofstream(m_Folder / "victim") << "precious\n";
  g_wsProgramLogPath = path;
  fs::create_symlink(m_Folder / "victim", path);
  EXPECT_FALSE(WriteProgramLog("lost"));
  EXPECT_EQ(ReadLog(), "precious\n");
  // Three losses: two in the missing folder and one at the link. The last adds no message, as no
  // line was written in between.
  EXPECT_EQ(UnwrittenResultCount(), before + 3);
  EXPECT_EQ(host.m_Messages.size(), 1u);
  fs::remove(path);
  // This success arms the message again, so the next failure is the second one told.
  EXPECT_TRUE(WriteProgramLog("kept"));
  g_wsProgramLogPath = m_Folder / "missing folder" / "rarovORO.log";
  EXPECT_FALSE(WriteProgramLog("lost"));
  EXPECT_EQ(host.m_Messages.size(), 2u);
}

TEST_F(ProgramLog, SolvingRunLineNamesPositionStipulationAndMode) {
  TChessboard board;
  bool castlingDiffers = false;
  bool enPassantGiven = false;
  ASSERT_TRUE(board.SetFromFEN("7k/8/6K1/8/8/8/8/Q7 w - - 0 1", castlingDiffers, enPassantGiven));
  // Five plies are three moves of White and two of Black, hence "#3" in the log.
  board.m_nMoves = board.m_nRootMoves = 5;  // White mates in 3
  const std::string fen = board.GetFEN(false);
  // The last argument picks the tag: 1 gives "(AllSolutions)", 3 gives "(HybridBruteForce)" and 0
  // none, in which case the colon follows "#3" directly.
  GetSolveModeLogTags(board, "Engine has completed: %s", "Keys: Qa1-a7", 1);
  GetSolveModeLogTags(board, "Engine stopped: %s", "", 0);
  GetSolveModeLogTags(board, "Engine stopped: %s", "", 3);
  EXPECT_EQ(ReadLog(), Prefix() + fen + " #3 (AllSolutions) : Engine has completed: Keys: Qa1-a7\n" + Prefix() + fen +
                           " #3: Engine stopped: \n" + Prefix() + fen + " #3 (HybridBruteForce) : Engine stopped: \n");
}

}  // namespace
