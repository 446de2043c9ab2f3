// Precalculated data altered by hand and sealed anew: the seal holds, the
// values do not. Such a file is refused when it is loaded, by name, and the
// solve keeps the keys the search proves.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "engine/precalc/precalc_support.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"

namespace {

constexpr const char* KRK = "8/8/8/8/8/2k5/8/KR6 w - - 0 1";

// A value written into the file: the position (White to move) and its
// value in moves to mate, 0 none.
struct TCraftedValue {
  const char* m_sFEN;
  uint8_t m_nValue;
};

// Where the crafted values go: the value file, its LZ4 copy beside the
// honest value file, or a file of a quarter of the value file's size, the
// generator's two bits a position, with the honest values as the
// generator's unsealed ".details" beside it.
enum class TCraftedForm : uint8_t { ValueFile, LZ4Copy, TwoBitFile };

struct TCraftedCase {
  const char* m_sName;
  const char* m_sFEN;
  int m_nEvery;        // the value every position of the file is given, or -1
  std::vector<TCraftedValue> m_vChanged;  // then these
  std::vector<std::string> m_vKeys;       // the keys, none for "No solution"
  int m_nMoves = 6;
  uint8_t (*m_pRewrite)(uint8_t) = nullptr;  // every value rewritten, else kept
  TCraftedForm m_Form = TCraftedForm::ValueFile;
};

std::ostream& operator<<(std::ostream& out, const TCraftedCase& entry) { return out << entry.m_sName; }

class CraftedPrecalculatedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_nLichessLevels = g_shLichessLevels.exchange(-1);
    m_sDataFile = GenerateValueFile(KRK);
  }
  void TearDown() override { g_shLichessLevels = m_nLichessLevels; }

  // The values of the case written into the file (every one after the
  // header byte, then single ones); the file is sealed anew with the
  // program's own seal.
  void Craft(const TCraftedCase& entry) {
    g_pGlobalRegisterContainer->ReleaseRegisters(false);
    std::vector<uint8_t> bytes;
    {
      std::ifstream in(m_sDataFile, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), FILE_SEAL_BYTES + 1);
    bytes.resize(bytes.size() - FILE_SEAL_BYTES);
    const std::vector<uint8_t> honest = bytes;
    if (entry.m_nEvery >= 0) std::fill(bytes.begin() + 1, bytes.end(), uint8_t(entry.m_nEvery));
    if (entry.m_pRewrite) std::transform(bytes.begin() + 1, bytes.end(), bytes.begin() + 1, entry.m_pRewrite);
    TGlobalRegister reg(PositionTypeCodeOf("R"));
    for (const TCraftedValue& changed : entry.m_vChanged) {
      TOwnedChessboard position = TOwnedChessboard::FromFEN(changed.m_sFEN, 9);
      const uint64_t index = reg.GetIndex(*position);
      ASSERT_LT(index, bytes.size());
      ASSERT_NE(bytes[index], changed.m_nValue) << changed.m_sFEN;
      bytes[index] = changed.m_nValue;
    }
    switch (entry.m_Form) {
      case TCraftedForm::ValueFile: WriteSealed(m_sDataFile, bytes); break;
      case TCraftedForm::LZ4Copy: {
        uint8_t* packed = nullptr;
        size_t length = 0;
        ASSERT_TRUE(EncodeLZ4eBlock(bytes.data(), bytes.size(), packed, length));
        WriteSealed(m_sDataFile + ".lz4", std::vector<uint8_t>(packed, packed + length));
        std::free(packed);
        break;
      }
      case TCraftedForm::TwoBitFile:
        WriteFile(m_sDataFile + ".details", honest);
        WriteSealed(m_sDataFile, std::vector<uint8_t>(honest.size() / 4, 0xFF));
        break;
    }
  }

  static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static void WriteSealed(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, bytes);
    ASSERT_TRUE(SealFile(path));
    ASSERT_EQ(CheckSealedFile(std::filesystem::path(path)), TSealCheck::Sealed);
  }

  std::vector<std::string> Solve(const char* fen, std::string* line = nullptr, int moves = 6) {
    auto problem = MakeFenProblem(fen, moves, SOLVE_ALL_SOLUTIONS);
    problem->m_nThreadsOption = 1;
    problem->m_nOptions |= ProblemOption::AllSolutions;
    TRunReport report;
    TSolveRequest request;
    request.pReport = &report;
    std::vector<std::string> keys;
    for (const TMove& move : problem->SolveProblem(request))
      keys.push_back(Square2String(move.m_From) + Square2String(move.m_To));
    std::sort(keys.begin(), keys.end());
    if (line) *line = report.m_sLine;
    return keys;
  }

  // The messages that name the data file (or its LZ4 copy) and say it was
  // not used.
  int64_t ToldAboutTheFile() const {
    return std::count_if(m_Host.m_vTexts.begin(), m_Host.m_vTexts.end(), [&](const std::string& text) {
      return text.find(m_sDataFile) != std::string::npos && text.find("it was not used") != std::string::npos;
    });
  }

  TGenerationFolder m_Folder;
  TRecordingHost m_Host{TMessageAnswer::Ok};
  std::string m_sDataFile;
  int16_t m_nLichessLevels = 0;
};

class CraftedPrecalculatedData : public CraftedPrecalculatedDataTest,
                                 public ::testing::WithParamInterface<TCraftedCase> {};

TEST_P(CraftedPrecalculatedData, IsRefusedByNameAndTheKeysStay) {
  const TCraftedCase& entry = GetParam();
  std::vector<std::string> expected = entry.m_vKeys;
  std::sort(expected.begin(), expected.end());
  // The honest data give the keys the search proves.
  std::string line;
  EXPECT_EQ(Solve(entry.m_sFEN, &line, entry.m_nMoves), expected);
  EXPECT_EQ(ToldAboutTheFile(), 0);

  Craft(entry);
  EXPECT_EQ(Solve(entry.m_sFEN, &line, entry.m_nMoves), expected);
  EXPECT_EQ(line.find("rests on"), std::string::npos) << line;
  // The next problem, which loads the type again, is not told again.
  g_pGlobalRegisterContainer->ReleaseRegisters(false);
  EXPECT_EQ(Solve(entry.m_sFEN, &line, entry.m_nMoves), expected);
  EXPECT_EQ(ToldAboutTheFile(), 1);
}

// A register too large for the check at its load (here: every register)
// is used as it is, and the answer says that it rests on it. (A file whose
// values were checked earlier in the process is not checked again: the
// unchecked run comes first.)
TEST_F(CraftedPrecalculatedDataTest, AnswerFromUncheckedDataSaysSo) {
  constexpr const char* MARK = "(rests on unchecked precalculated data)";
  const char* const fen = "7k/8/3KR3/8/8/8/8/8 w - - 0 1";
  std::string line;
  {
    TScopedValue<std::atomic<uint64_t>, uint64_t> unchecked(g_nLoadCheckMaxIndexes, 0);
    g_pGlobalRegisterContainer->ReleaseRegisters(false);
    Solve(fen, &line);
    EXPECT_NE(line.find(MARK), std::string::npos) << line;
    g_pGlobalRegisterContainer->ReleaseRegisters(false);
  }
  Solve(fen, &line);
  EXPECT_EQ(line.find(MARK), std::string::npos) << line;
}

const std::vector<std::string> FOUR_KEYS = {"D6D7", "D6E7", "E6E7", "E6F6"};
const std::vector<std::string> TEN_KEYS = {"D6D7", "D6E7", "E6E1", "E6E2", "E6E3",
                                           "E6E4", "E6E5", "E6E7", "E6F6", "E6G6"};
const std::vector<std::string> SEVENTEEN_KEYS = {"D6C5", "D6C6", "D6C7", "D6D5", "D6D7", "D6E5",
                                                 "D6E7", "E6E1", "E6E2", "E6E3", "E6E4", "E6E5",
                                                 "E6E7", "E6E8", "E6F6", "E6G6", "E6H6"};

// Every mate in one made unknown, every other value no mate: each stored
// "no mate" agrees with successors that claim nothing.
uint8_t MateInOneUnknownElseNone(uint8_t value) { return value == 1 ? 255 : 0; }

INSTANTIATE_TEST_SUITE_P(
    KRK, CraftedPrecalculatedData,
    ::testing::Values(
        TCraftedCase{"NoSolutionStaysWithEveryValueOne", "8/5K2/8/8/8/2R5/7k/8 w - - 0 1", 1, {}, {}},
        TCraftedCase{"FourKeysStayWithEveryValueOne", "7k/8/3KR3/8/8/8/8/8 w - - 0 1", 1, {}, FOUR_KEYS},
        TCraftedCase{"FourKeysStayWithNoMateAnywhere", "7k/8/3KR3/8/8/8/8/8 w - - 0 1", 0, {}, FOUR_KEYS},
        // Three values of 262144: every reply to Kc5 made a mate in one.
        TCraftedCase{"FourKeysStayWithThreeValuesChanged", "7k/8/3KR3/8/8/8/8/8 w - - 0 1", -1,
                     {{"8/6k1/4R3/2K5/8/8/8/8 w - - 0 1", 1},
                      {"8/7k/4R3/2K5/8/8/8/8 w - - 0 1", 1},
                      {"6k1/8/4R3/2K5/8/8/8/8 w - - 0 1", 1}},
                     FOUR_KEYS},
        TCraftedCase{.m_sName = "TenKeysStayWithMatesInOneUnknown",
                     .m_sFEN = "7k/8/3KR3/8/8/8/8/8 w - - 0 1",
                     .m_nEvery = -1,
                     .m_vChanged = {},
                     .m_vKeys = TEN_KEYS,
                     .m_nMoves = 7,
                     .m_pRewrite = MateInOneUnknownElseNone},
        TCraftedCase{.m_sName = "SeventeenKeysStayWithMatesInOneUnknownInTheLZ4Copy",
                     .m_sFEN = "7k/8/3KR3/8/8/8/8/8 w - - 0 1",
                     .m_nEvery = -1,
                     .m_vChanged = {},
                     .m_vKeys = SEVENTEEN_KEYS,
                     .m_nMoves = 8,
                     .m_pRewrite = MateInOneUnknownElseNone,
                     .m_Form = TCraftedForm::LZ4Copy},
        TCraftedCase{.m_sName = "NoSolutionStaysWithAQuarterSizeFile",
                     .m_sFEN = "8/5K2/8/8/8/2R5/7k/8 w - - 0 1",
                     .m_nEvery = -1,
                     .m_vChanged = {},
                     .m_vKeys = {},
                     .m_Form = TCraftedForm::TwoBitFile}),
    [](const auto& info) { return std::string(info.param.m_sName); });

}  // namespace
