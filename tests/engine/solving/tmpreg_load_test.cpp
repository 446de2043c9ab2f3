#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/owned_chessboard.h"
#include "engine/solving_support.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/tmpreg_file.h"
#include "support/hostile_files.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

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
    EXPECT_EQ(Register().SaveToFile(path, 9, 16, {.bQuiet = true}), 1);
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

// Register files crafted with the program's own writer: the seal holds, the
// records lie. A solve that read a loaded record proves its answer again
// without the file before it shows it; an honest solve is left alone.
namespace {

constexpr const char* CRAFTED_FEN = "7k/8/3KR3/8/8/8/8/8 w - - 0 1";  // mate in 6: Kd7, Ke7, Re7, Rf6
const std::vector<std::string> CRAFTED_KEYS{"D6D7", "D6E7", "E6E7", "E6F6"};

class LoadedRegister : public ::testing::Test {
 protected:
  ~LoadedRegister() override {
    g_bClearRegisterOnStartSolving = m_bClearOnStart;
    g_shLichessLevels = m_nLichessLevels;
  }

  void MakeProblem(int threads, bool bEveryKey) {
    m_pProblem = MakeFenProblem(CRAFTED_FEN, 6, bEveryKey ? SOLVE_ALL_SOLUTIONS : SOLVE_SINGLE_SOLUTION);
    m_pProblem->m_nThreadsOption = int8_t(threads);
    if (bEveryKey) m_pProblem->m_nOptions |= ProblemOption::AllSolutions;
  }
  std::vector<std::string> Solve() {
    TRunReport report;
    TSolveRequest request;
    request.pReport = &report;
    std::vector<std::string> keys;
    for (const TMove& move : m_pProblem->SolveProblem(request))
      keys.push_back(Square2String(move.m_From) + Square2String(move.m_To));
    std::sort(keys.begin(), keys.end());
    m_sLine = report.m_sLine;
    return keys;
  }
  bool IsMarked() const { return m_sLine.find("(rests on a register loaded from a file)") != std::string::npos; }

  // Every legal first move of White, the position after it (Black to move)
  // and the positions after each black reply (White to move).
  struct TFirstMove {
    std::string m_sText;
    TFigureCode m_aAfter[64];
    std::vector<std::array<TFigureCode, 64>> m_vAfterReplies;
    bool IsKey() const { return std::find(CRAFTED_KEYS.begin(), CRAFTED_KEYS.end(), m_sText) != CRAFTED_KEYS.end(); }
  };
  static std::vector<TFirstMove> FirstMoves(const char* fen = CRAFTED_FEN, uint16_t plies = 11) {
    TOwnedChessboard root = FENPosition(fen, plies);
    std::vector<TFirstMove> firstMoves;
    TMove moves[MAX_SIDE_MOVES], replies[MAX_SIDE_MOVES];
    const int count = LegalMoves(*root, true, moves);
    for (int i = 0; i < count; ++i) {
      TFirstMove& first = firstMoves.emplace_back();
      first.m_sText = Square2String(moves[i].m_From) + Square2String(moves[i].m_To);
      TChessboard& after = PlyCopy(*root);
      PlayMoveForTest(*root, moves[i], after);
      std::copy(std::begin(after.m_Board), std::end(after.m_Board), first.m_aAfter);
      const int replyCount = LegalMoves(after, false, replies);
      for (int j = 0; j < replyCount; ++j) {
        TChessboard& afterReply = PlyCopy(after);
        PlayMoveForTest(after, replies[j], afterReply);
        std::copy(std::begin(afterReply.m_Board), std::end(afterReply.m_Board),
                  first.m_vAfterReplies.emplace_back().begin());
      }
    }
    return firstMoves;
  }
  // A file that gives its verdict for the positions after the keys (else
  // after the other first moves) and after every black reply to them,
  // written by the register's own save; loaded as the register the problem
  // names, so that the run keeps it.
  void LoadCrafted(bool bAfterKeys, bool bMate) {
    TAggregatedTemporaryChessboardRegister& reg = m_pProblem->m_tempRegister;
    reg.Resize(0x1000, false);
    for (const TFirstMove& move : m_vFirstMoves) {
      if (move.IsKey() != bAfterKeys) continue;
      reg.InsertLoadedRecords(10, move.m_aAfter, bMate);
      for (const auto& board : move.m_vAfterReplies) reg.InsertLoadedRecords(9, board.data(), bMate);
    }
    ASSERT_EQ(reg.SaveToFile("crafted.tmpReg", 11, 16, {.bQuiet = true}), 1);
    reg.Clear(TEMPREG_CLEAR_ALL);
    m_pProblem->m_wsTmpRegFile = "crafted.tmpReg";
    ASSERT_TRUE(m_pProblem->LoadTmpRegFile("crafted.tmpReg", true));
  }

  const uint8_t m_bClearOnStart = g_bClearRegisterOnStartSolving.exchange(0);
  const int16_t m_nLichessLevels = g_shLichessLevels.exchange(-1);
  const std::vector<TFirstMove> m_vFirstMoves = FirstMoves();
  TTempWorkingDirectory m_Folder;
  TRecordingHost m_Host{TMessageAnswer::Ok};
  std::unique_ptr<TProblem> m_pProblem;
  std::string m_sLine;
};

// The files give "No solution" (no mate after the keys) and 17 keys (mate
// after the other first moves) to a search that takes their word.
TEST_F(LoadedRegister, AnAnswerThatReadItIsProvenAgainWithoutIt) {
  ASSERT_EQ(m_vFirstMoves.size(), 17u);
  const struct {
    int threads;
    bool bEveryKey;
  } runs[] = {{1, true}, {4, true}, {1, false}};
  for (const auto& run : runs) {
    for (const bool bDenyKeys : {true, false}) {
      SCOPED_TRACE(std::to_string(run.threads) + " thread(s), " + (run.bEveryKey ? "every key" : "first key") +
                   (bDenyKeys ? ", no mate after the keys" : ", mate after the other first moves"));
      const auto expectTrueAnswer = [&](const std::vector<std::string>& keys) {
        if (run.bEveryKey) {
          EXPECT_EQ(keys, CRAFTED_KEYS) << m_sLine;
        } else {
          ASSERT_EQ(keys.size(), 1u) << m_sLine;
          EXPECT_NE(std::find(CRAFTED_KEYS.begin(), CRAFTED_KEYS.end(), keys[0]), CRAFTED_KEYS.end()) << m_sLine;
        }
        EXPECT_FALSE(IsMarked()) << m_sLine;
      };
      MakeProblem(run.threads, run.bEveryKey);
      if (bDenyKeys) expectTrueAnswer(Solve());  // an honest run first: nothing to prove again
      LoadCrafted(bDenyKeys, !bDenyKeys);
      expectTrueAnswer(Solve());
    }
  }
}

// With ProveAnswersOfLoadedRegister off the file's word stands, and the
// result line says what the answer rests on.
TEST_F(LoadedRegister, UnprovenTheAnswerSaysItRestsOnTheFile) {
  const TScopedSetting unproven(g_bProveAnswersOfLoadedRegister, 0);
  MakeProblem(1, true);
  LoadCrafted(true, false);
  EXPECT_TRUE(Solve().empty()) << m_sLine;
  EXPECT_TRUE(IsMarked()) << m_sLine;
}

// Only the records a file brought mark a run: a register saved empty gives
// a run nothing to prove, whatever the run finds of its own records in it,
// the searches of the key's length after the run included (they marked the
// key of this problem, the run's records taken for the file's). A record of
// the file that the run meets marks it, or, as by default, has it proven.
TEST_F(LoadedRegister, OnlyTheFilesRecordsMarkTheRun) {
  const char* const fen = "5k2/7R/8/Pn6/8/8/8/R3K3 w Q - 0 1";  // #4, key 0-0-0
  const std::vector<TFirstMove> firstMoves = FirstMoves(fen, 7);
  const auto key = std::find_if(firstMoves.begin(), firstMoves.end(),
                                [](const TFirstMove& move) { return move.m_sText == "E1C1"; });
  ASSERT_NE(key, firstMoves.end());
  for (const bool bOneRecord : {false, true}) {
    for (const uint8_t prove : {uint8_t{1}, uint8_t{0}}) {
      SCOPED_TRACE(std::string(bOneRecord ? "one record" : "no record") + ", ProveAnswersOfLoadedRegister=" +
                   std::to_string(prove));
      const TScopedSetting proving(g_bProveAnswersOfLoadedRegister, prove);
      m_pProblem = MakeFenProblem(fen, 4);
      m_pProblem->m_nThreadsOption = 1;
      TAggregatedTemporaryChessboardRegister& reg = m_pProblem->m_tempRegister;
      reg.Resize(0x1000, false);
      // White mates within five plies after the key and Black's first reply.
      if (bOneRecord) reg.InsertLoadedRecords(5, key->m_vAfterReplies.front().data(), true);
      ASSERT_EQ(reg.SaveToFile("saved.tmpReg", 7, 16, {.bQuiet = true}), 1);
      reg.Clear(TEMPREG_CLEAR_ALL);
      m_pProblem->m_wsTmpRegFile = "saved.tmpReg";
      ASSERT_TRUE(m_pProblem->LoadTmpRegFile("saved.tmpReg", true));
      ASSERT_EQ(reg.GetCount(), bOneRecord ? 1u : 0u);
      EXPECT_EQ(Solve(), std::vector<std::string>{"E1C1"}) << m_sLine;
      EXPECT_EQ(IsMarked(), bOneRecord && prove == 0) << m_sLine;
    }
  }
}

}  // namespace
