#include "engine/precalc_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/host.h"
#include "problems/problem.h"
#include "registers/generation_errors.h"
#include "registers/global/global_register_support.h"
#include "registers/global_register.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers every question with its answer of the moment; keeps the texts.
class TAnsweringHost : public TEngineHost {
 public:
  TAnsweringHost() : m_pPrevious(SetCurrentHost(this)) {}
  ~TAnsweringHost() override { SetCurrentHost(m_pPrevious); }
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer) override {
    m_vTexts.push_back(caption + ": " + text);
    return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : m_Answer;
  }
  TMessageAnswer m_Answer = TMessageAnswer::Yes;
  std::vector<std::string> m_vTexts;

 private:
  TEngineHost* m_pPrevious;
};

std::unique_ptr<TProblem> ProblemOf(const std::string& fen) {
  auto problem = std::make_unique<TProblem>();
  problem->SetThreadCount(1);
  problem->SetMoves(2);
  TChessboard& root = *problem->m_pStartChessboard;
  root.m_nMoves = root.m_nRootMoves = problem->m_nPlies;
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  if (!root.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) throw std::invalid_argument(fen);
  return problem;
}

// Generations into a scratch start directory, the questions answered by a
// recording host.
class PrecalcGeneration : public ::testing::Test {
 protected:
  PrecalcGeneration() {
    g_bGlobalRegisterForceDiskAccess = 0;
    g_nUseDataPackedForRandomAccess = 0;
  }
  ~PrecalcGeneration() override {
    if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
  }

  // The data file of the type after a generation with the workers.
  uint8_t Generate(const std::string& fen, uint64_t workers, const TGenerationProgress& progress = {}) {
    std::unique_ptr<TProblem> problem = ProblemOf(fen);
    TGlobalRegister reg;
    const uint8_t result = GeneratePrecalculatedData(reg, *problem, progress, workers);
    m_sDataFile = reg.GetFileName(0, false, false);
    return result;
  }
  std::vector<uint8_t> Data() const { return ReadBytes(m_sDataFile); }

  TPrecalcFolder m_Folder;
  TAnsweringHost m_Host;
  std::string m_sDataFile;
};

constexpr const char* KQK = "8/8/8/8/8/2k5/8/KQ6 w - - 0 1";
constexpr const char* KRK = "8/8/8/8/8/2k5/8/KR6 w - - 0 1";
constexpr const char* KPK = "8/8/8/8/8/2k5/P7/K7 w - - 0 1";

TEST_F(PrecalcGeneration, LongestMatesOfQueenAndRookAndByteIdenticalFilesForAnyWorkerCount) {
  ASSERT_EQ(Generate(KQK, 1), GENERATION_DONE);
  std::vector<uint8_t> queen = Data();
  ASSERT_EQ(queen.size(), 40960u);
  EXPECT_EQ(*std::max_element(queen.begin(), queen.end()), 10);
  // Final data: 0 for no mate, never an open value or a mark.
  EXPECT_TRUE(std::none_of(queen.begin(), queen.end(), [](uint8_t v) { return v == 0x7F || (v & 0x80); }));
  EXPECT_TRUE(fs::exists(m_Folder.Path() / "Precalc" / "Q.precalc.lz4") ||
              fs::exists(fs::path(m_sDataFile).replace_extension(".lz4")) || fs::exists(m_sDataFile + ".lz4"));

  ASSERT_EQ(Generate(KRK, 1), GENERATION_DONE);
  const std::vector<uint8_t> rookOne = Data();
  EXPECT_EQ(*std::max_element(rookOne.begin(), rookOne.end()), 16);
  fs::remove(m_sDataFile);
  fs::remove(m_sDataFile + ".iter");
  ASSERT_EQ(Generate(KRK, 8), GENERATION_DONE);
  EXPECT_EQ(Data(), rookOne);

  // The pawn ending on top of them.
  ASSERT_EQ(Generate(KPK, 1), GENERATION_DONE);
  const std::vector<uint8_t> pawnOne = Data();
  fs::remove(m_sDataFile);
  fs::remove(m_sDataFile + ".iter");
  ASSERT_EQ(Generate(KPK, 8), GENERATION_DONE);
  EXPECT_EQ(Data(), pawnOne);
  EXPECT_GT(*std::max_element(pawnOne.begin(), pawnOne.end()), 16);
}

}  // namespace
