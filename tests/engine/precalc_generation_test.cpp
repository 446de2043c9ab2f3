/*
 * Runs whole generations of small endings in a scratch folder and checks the result code, the
 * files left on disk and the questions asked. Each run builds a new problem and register, so what
 * passes from one run to the next is on disk or in the register container. Tests delete the data
 * file and its .iter file to start afresh, or keep them to make a run resume. The pawn ending
 * needs the queen and rook data generated before it, and one test leaves them out to provoke the
 * failure.
 */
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

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers every question with its answer of the moment; keeps the texts.
class TAnsweringHost : public TEngineHost {
 public:
  // Installs itself as the current host and puts the previous one back on destruction, so nested
  // hosts must be destroyed in reverse order.
  TAnsweringHost() : m_pPrevious(SetCurrentHost(this)) {}
  ~TAnsweringHost() override { SetCurrentHost(m_pPrevious); }
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer) override {
    m_vTexts.push_back(caption + ": " + text);
    // A box with only an Ok button gets Ok whatever m_Answer says; the default answer passed by
    // the caller is ignored.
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
  // The root takes its move counts from m_nPlies, so this has to follow SetMoves. A FEN that is
  // not accepted throws with the FEN as its text.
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
  // The destructor's body runs before the members are destroyed, so the registers are released
  // while the scratch folder still exists.
  ~PrecalcGeneration() override {
    if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
  }

  // The data file of the type after a generation with the workers.
  // With stopAtMoves the problem is stopped as the White-to-move level of
  // that many moves reports its progress.
  uint8_t Generate(const std::string& fen, uint64_t workers, uint16_t stopAtMoves = 0) {
    std::unique_ptr<TProblem> problem = ProblemOf(fen);
    // The callback holds a plain pointer, which stays valid because the problem outlives the
    // generation call. With stopAtMoves at 0 the callback remains empty.
    TProblem* stopped = problem.get();
    TGenerationProgress progress;
    if (stopAtMoves)
      progress = [stopped, stopAtMoves](uint16_t moves, double, bool black, uint16_t) {
        if (moves == stopAtMoves && !black) stopped->StopAllSolving();
      };
    TGlobalRegister reg;
    const uint8_t result = GeneratePrecalculatedData(reg, *problem, progress, workers);
    // The name is kept after a stop or a failure too, so that tests can look for the files left
    // behind.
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
  // The value file holds one byte for each index of the type.
  ASSERT_EQ(queen.size(), 40960u);
  EXPECT_EQ(*std::max_element(queen.begin(), queen.end()), 10);
  // Final data: 0 for no mate, never an open value or a mark.
  EXPECT_TRUE(std::none_of(queen.begin(), queen.end(), [](uint8_t v) { return v == 0x7F || (v & 0x80); }));
  EXPECT_TRUE(fs::exists(m_Folder.Path() / "Precalc" / "Q.precalc.lz4") ||
              fs::exists(fs::path(m_sDataFile).replace_extension(".lz4")) || fs::exists(m_sDataFile + ".lz4"));

  ASSERT_EQ(Generate(KRK, 1), GENERATION_DONE);
  const std::vector<uint8_t> rookOne = Data();
  EXPECT_EQ(*std::max_element(rookOne.begin(), rookOne.end()), 16);
  // Both files go, so the run with 8 workers computes everything again instead of finding the
  // finished data of the single worker.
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
  // A pawn's mate includes the moves up to the promotion, so the longest one exceeds the rook's
  // 16.
  EXPECT_GT(*std::max_element(pawnOne.begin(), pawnOne.end()), 16);
}

TEST_F(PrecalcGeneration, StoppedGenerationResumesFromItsLastSavedLevel) {
  ASSERT_EQ(Generate(KRK, 2), GENERATION_DONE);
  const std::vector<uint8_t> whole = Data();
  for (const TMessageAnswer answer : {TMessageAnswer::Yes, TMessageAnswer::No}) {
    SCOPED_TRACE(answer == TMessageAnswer::Yes ? "Yes" : "No");
    fs::remove(m_sDataFile);
    fs::remove(m_sDataFile + ".iter");
    // Stopped in level 9 (mate in 5): the files of level 8 stay.
    ASSERT_EQ(Generate(KRK, 2, 5), GENERATION_STOPPED);
    // White's mate in n is level 2n - 1, so the stop at 5 moves falls in level 9 and level 8 is
    // the last one saved. The .iter file holds that number in four bytes, lowest first.
    const std::vector<uint8_t> iter = ReadBytes(m_sDataFile + ".iter");
    ASSERT_EQ(iter, (std::vector<uint8_t>{8, 0, 0, 0}));
    const std::vector<uint8_t> partial = Data();
    // Partial data still contain marks and open values. The mask drops the mark, so 0x84 counts as
    // 4, and the remainder turns the open value 0x7F into 0; the largest real mate is then 4. The
    // outer mask clears the mark of the element found.
    EXPECT_EQ(*std::max_element(partial.begin(), partial.end(), [](uint8_t a, uint8_t b) {
      return (a & 0x7F) % 0x7F < (b & 0x7F) % 0x7F;
    }) & 0x7F, 4);
    m_Host.m_vTexts.clear();
    m_Host.m_Answer = answer;
    ASSERT_EQ(Generate(KRK, 2), GENERATION_DONE);
    ASSERT_FALSE(m_Host.m_vTexts.empty());
    EXPECT_NE(m_Host.m_vTexts.front().find("contains up to #5."), std::string::npos) << m_Host.m_vTexts.front();
    // Either answer keeps the shorter mates: the same data as in one run.
    EXPECT_EQ(Data(), whole);
  }
}

TEST_F(PrecalcGeneration, LeftoverSaveMarkerBlocksTheType) {
  std::unique_ptr<TProblem> problem = ProblemOf(KQK);
  // Generate sets m_sDataFile only after a run, so a separate register of the same type supplies
  // the name the marker needs beforehand.
  TGlobalRegister probe;
  probe.SetStandardType(problem->GetStartChessboard()->GetPositionTypeCode());
  const std::string marker = probe.GetFileName(0, false, false) + ".SAVE_PENDING";
  std::ofstream(marker).put('\0');
  // The second run shows that a refusal leaves the marker in place: the type stays blocked until
  // the file is removed.
  for (int run = 0; run < 2; ++run) {
    m_Host.m_vTexts.clear();
    EXPECT_EQ(Generate(KQK, 1), GENERATION_STOPPED);
    ASSERT_EQ(m_Host.m_vTexts.size(), 1u);
    EXPECT_NE(m_Host.m_vTexts[0].find("The following file exists: " + marker), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(m_sDataFile));
  fs::remove(marker);
  EXPECT_EQ(Generate(KQK, 1), GENERATION_DONE);
}

TEST_F(PrecalcGeneration, MissingRegisterOfAPromotionFailsWithItsType) {
  // No comes first, so the run with Yes starts on the files that No kept.
  for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    m_Host.m_vTexts.clear();
    m_Host.m_Answer = answer;
    // The first promotions are tried in level 3, after two saved levels.
    EXPECT_EQ(Generate(KPK, 3), GENERATION_FAILED);
    ASSERT_FALSE(m_Host.m_vTexts.empty());
    // The failure is read from the last text because a run that finds partial data asks about them
    // first.
    const std::string& text = m_Host.m_vTexts.back();
    EXPECT_NE(text.find("No global register found for position type Q"), std::string::npos) << text;
    EXPECT_NE(text.find("Should partially generated file(s) be removed from disk?"), std::string::npos);
    // No keeps the files of level 2, Yes removes them.
    EXPECT_EQ(fs::exists(m_sDataFile + ".iter"), answer == TMessageAnswer::No);
    EXPECT_EQ(fs::exists(m_sDataFile), answer == TMessageAnswer::No);
  }
}

}  // namespace
