#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/owned_chessboard.h"
#include "problems/problem.h"
#include "registers/aggregated_temporary_register.h"
#include "registers/tmpreg_file.h"
#include "engine/solving_support.h"
#include "support/hostile_files.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A problem whose register holds three results of its position type.
class TmpRegLoad : public ::testing::Test {
 protected:
  TmpRegLoad() : m_pProblem(MakeFenProblem("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 3)) {
    g_nLanguageId = 1;
    TFigureCode board[64];
    std::copy(std::begin(Start().m_Board), std::end(Start().m_Board), board);
    Register().Resize(0x100, false);
    for (int square : {0, 1, 2}) {
      std::fill(board, board + 8, EMPTY);
      board[square] = WHITE_ROOK;
      Register().InsertLoadedRecords(uint16_t(5 + 2 * square), board, square != 1);
    }
  }
  ~TmpRegLoad() override { g_bClearRegisterOnStartSolving = m_bClearOnStart; }
  TChessboard& Start() { return *m_pProblem->GetStartChessboard(); }
  TAggregatedTemporaryChessboardRegister& Register() { return m_pProblem->m_tempRegister; }
  std::string Save(const std::string& path) {
    EXPECT_EQ(Register().SaveToFile(path, 9, 16, false, true), 1);
    return ReadBytes(path);
  }

  const uint8_t m_bClearOnStart = g_bClearRegisterOnStartSolving;
  TTempWorkingDirectory m_Folder;
  TRecordingHost m_Host{TMessageAnswer::Ok};
  std::unique_ptr<TProblem> m_pProblem;
};

TEST_F(TmpRegLoad, AGoodFileAddsItsRecordsAndIsReportedUnlessQuiet) {
  Save("saved.tmpReg");
  Register().Clear(0);
  g_bClearRegisterOnStartSolving = 1;
  ASSERT_TRUE(m_pProblem->LoadTmpRegFile("saved.tmpReg", false));
  EXPECT_EQ(Register().GetCount(), 3u);
  ASSERT_EQ(m_Host.m_vTexts.size(), 1u);
  EXPECT_EQ(m_Host.m_vTexts[0],
            "Information: File has been read: saved.tmpReg\n\nTotal number of positions: 3\n#n range: #3-#5\n"
            "Total number of 'mate' positions: 2\nTotal number of 'no mate' positions: 1\n"
            "Total number of 'mate doubtful' positions: 0\nTotal number of 'mate not doubtful' positions: 0"
            "\n\nNote: Option to clear temporary data on start of analysis (first move) is on");
  // A pinned register survives the start of the analysis: no note.
  m_pProblem->m_wsTmpRegFile = "saved.tmpReg";
  ASSERT_TRUE(m_pProblem->LoadTmpRegFile("saved.tmpReg", false));
  EXPECT_EQ(m_Host.m_vTexts.back().find("Note:"), std::string::npos);
  EXPECT_EQ(Register().GetCount(), 3u);  // the same records again
  ASSERT_TRUE(m_pProblem->LoadTmpRegFile("saved.tmpReg", true));
  EXPECT_EQ(m_Host.m_vTexts.size(), 2u);
}

TEST_F(TmpRegLoad, ABadFileIsReportedEvenWhenQuietAndChangesNothing) {
  const std::string good = Save("good.tmpReg");
  std::string invalid = good;
  invalid[TMPREG_HEADER_BYTES + 4 + 30] = char(0x85);  // a black figure of no kind
  WriteBytes("invalid.tmpReg", invalid);
  WriteBytes("truncated.tmpReg", good.substr(0, good.size() - 5));
  std::filesystem::create_directory("folder.tmpReg");
  const struct {
    const char* path;
    const char* report;
  } cases[] = {
      {"missing.tmpReg", "Information: Error reading file missing.tmpReg"},
      {"folder.tmpReg", "Information: Error reading file folder.tmpReg"},
      // Changed by hand, or cut short: the seal no longer holds.
      {"invalid.tmpReg",
       "Information: Error reading file invalid.tmpReg\n\nthe file's checksum does not match its content (it is "
       "damaged or was altered); it was not read. Save the register again."},
      {"truncated.tmpReg",
       "Information: Error reading file truncated.tmpReg\n\nthe file carries no checksum (it was written by an "
       "older version of the program, or by another one); it was not read. Save the register again."},
  };
  Register().Clear(1);
  TFigureCode kept[64] = {};
  kept[7] = WHITE_KING, kept[63] = BLACK_KING;
  Register().InsertLoadedRecords(7, kept, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    m_Host.m_vTexts.clear();
    const std::string before = std::filesystem::is_regular_file(c.path) ? ReadBytes(c.path) : "";
    EXPECT_FALSE(m_pProblem->LoadTmpRegFile(c.path, true));
    EXPECT_EQ(m_Host.m_vTexts, std::vector<std::string>{c.report});
    EXPECT_EQ(Register().GetCount(), 1u);
    if (!before.empty()) {
      EXPECT_EQ(ReadBytes(c.path), before);
    }
  }
}

// A huge file at a register's name (the auto-saved register of an analysis
// to resume, say) is refused before any of it is read, with the size a
// saved register may have.
TEST_F(TmpRegLoad, AFileLargerThanAnySaveIsRefusedUnread) {
  THangGuard guard(60);
  const int32_t autoSaveMB = g_nAutoSaveMB.exchange(1);
  const uint32_t saveSizeMB = g_nTmpRegSaveSizeMB.exchange(1);
  std::filesystem::create_directory("SavedTmpRegisterData");
  const std::string path = "SavedTmpRegisterData/AutoSave.tmpReg";
  PlantHostileFile(path, THostileFile::Huge, uint64_t{64} << 20);
  const bool loaded = m_pProblem->LoadTmpRegFile(path, true);
  g_nAutoSaveMB = autoSaveMB;
  g_nTmpRegSaveSizeMB = saveSizeMB;
  EXPECT_FALSE(loaded);
  EXPECT_EQ(m_Host.m_vTexts, std::vector<std::string>{"Information: Error reading file " + path +
                                                      "\n\nThe file is larger than 21 MB (more than any saved "
                                                      "register, see AutoSaveMB); nothing was loaded."});
  EXPECT_EQ(Register().GetCount(), 3u);
}

}  // namespace

// A register file crafted by hand and sealed anew with the program's own
// writer: the seal holds, the records lie. A solve that looked up its records
// says its answer rests on them; an honest solve, and one after the
// register was cleared, says nothing.
TEST(LoadedRegister, ASolveThatUsedItSaysItRestsOnIt) {
  constexpr const char* MARK = "(rests on a register loaded from a file)";
  constexpr const char* FEN = "7k/8/3KR3/8/8/8/8/8 w - - 0 1";  // mate in 6: Kd7, Ke7, Re7, Rf6
  const int16_t lichessLevels = g_shLichessLevels.exchange(-1);
  const uint8_t clearOnStart = g_bClearRegisterOnStartSolving.exchange(0);
  TTempWorkingDirectory folder;
  TRecordingHost host{TMessageAnswer::Ok};
  auto problem = MakeFenProblem(FEN, 6, SOLVE_ALL_SOLUTIONS);
  problem->m_nThreadsOption = 1;
  problem->m_nOptions |= ProblemOption::AllSolutions;
  const auto solve = [&](std::string& line) {
    TRunReport report;
    TSolveRequest request;
    request.pReport = &report;
    std::vector<std::string> keys;
    for (const TMove& move : problem->SolveProblem(request))
      keys.push_back(Square2String(move.m_From) + Square2String(move.m_To));
    std::sort(keys.begin(), keys.end());
    line = report.m_sLine;
    return keys;
  };
  std::string line;
  const std::vector<std::string> honest = solve(line);
  EXPECT_EQ(honest, (std::vector<std::string>{"D6D7", "D6E7", "E6E7", "E6F6"}));
  EXPECT_EQ(line.find(MARK), std::string::npos) << line;

  // The file claims that Black defends after each key.
  {
    TAggregatedTemporaryChessboardRegister& reg = problem->m_tempRegister;
    reg.Resize(0x100, false);
    for (const char* fen : {"7k/4R3/3K4/8/8/8/8/8 b - - 0 1", "7k/8/3K1R2/8/8/8/8/8 b - - 0 1",
                            "7k/3K4/4R3/8/8/8/8/8 b - - 0 1", "7k/4K3/4R3/8/8/8/8/8 b - - 0 1"}) {
      const TOwnedChessboard after = TOwnedChessboard::FromFEN(fen, 10);
      for (uint16_t plies = 2; plies <= 10; plies += 2) reg.InsertLoadedRecords(plies, after->m_Board, false);
    }
    ASSERT_EQ(reg.SaveToFile("crafted.tmpReg", 11, 16, false, true), 1);
    reg.Clear(TEMPREG_CLEAR_ALL);
  }
  problem->m_wsTmpRegFile = "crafted.tmpReg";  // pinned: the run keeps what it loaded
  ASSERT_TRUE(problem->LoadTmpRegFile("crafted.tmpReg", true));
  const std::vector<std::string> crafted = solve(line);
  // Whether or not the search here proves what the file denies, the answer
  // read the file's word, and the line says so.
  EXPECT_NE(line.find(MARK), std::string::npos) << line;
  EXPECT_FALSE(crafted.empty());

  // Unpinned, the register is cleared when the run starts: nothing of the file is left.
  problem->m_wsTmpRegFile.clear();
  EXPECT_EQ(solve(line), honest);
  EXPECT_EQ(line.find(MARK), std::string::npos) << line;
  g_bClearRegisterOnStartSolving = clearOnStart;
  g_shLichessLevels = lichessLevels;
}
