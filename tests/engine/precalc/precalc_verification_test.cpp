/*
 * Plants wrong mate lengths in a freshly generated KRK value file and checks what verification
 * counts, logs, repairs and asks. The fixture generates the data, finds an index whose position
 * suits the case and overwrites the byte there before verification runs. Results are read from the
 * status text, the failure log, the file's bytes and the texts kept by the recording host. The
 * second fixture makes the same problem the current one and checks the types on disk, including
 * the lists of missing data.
 */
#include "engine/precalc/precalc_verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "engine/precalc/precalc_generation.h"
#include "engine/precalc/precalc_support.h"
#include "engine/status_texts.h"
#include "problems/problem.h"
#include "registers/global/indexes/position_types.h"

namespace {

constexpr const char* KRK = "8/8/8/8/8/2k5/8/KR6 w - - 0 1";

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// From 3 moves up, stored - 1 is still a mate of at least 2, so a test can shorten the value
// without reaching 0, which means no mate.
bool QuietMate(TChessboard& position, uint8_t moves) {
  return position.m_BlackKingChecker == CHECKER_NONE && moves >= 3;
}

// The KRK data generated into a scratch folder, verified with the answers
// of a recording host.
class PrecalcVerification : public ::testing::Test {
 protected:
  // The members already exist here, so the scratch folder is the start directory before the data
  // are generated.
  void SetUp() override {
    m_sDataFile = GenerateValueFile(KRK);
    m_pProblem = MakeFenProblem(KRK, 2);
    g_bPrecalcVerifyBatch = 0;
  }

  TChessboard& Displayed() { return *m_pProblem->m_pStartChessboard; }

  // The running state is set anew for each run, and the outcome is compared as the final status
  // text with its three counts.
  std::string Verify() {
    m_pProblem->StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
    EXPECT_EQ(VerifyAndFixPrecalculatedData(*m_pProblem, Displayed(), TPrecalcVerifyMode::Complete),
              TPrecalcVerifyResult::Checked);
    return GetStatusText();
  }

  // The first index past 0 whose position is legal with White to move and
  // passes the test, with its stored value in moves.
  uint64_t FindIndex(const std::function<bool(TChessboard&, uint8_t)>& wanted, uint8_t& stored) {
    TGlobalRegister reg(PositionTypeCodeOf("R"));
    // An index is also the byte offset in the value file, so data[index] belongs to the position
    // decoded below.
    const std::vector<uint8_t> data = Bytes();
    TOwnedChessboard board;
    for (uint64_t index = 1; index < reg.GetPositionCount(); ++index) {
      TChessboard& position = *board;
      // Some indexes decode to no position, and some positions are illegal with White to move. The
      // checkers are recomputed before the test is called because the tests read
      // m_BlackKingChecker.
      if (!reg.DecodeIndexWithoutPawns(index, position)) continue;
      position.InitForGenerator("R");
      if (!position.RecomputeCheckersAndKingEdge()) continue;
      if (wanted(position, data[index])) {
        stored = data[index];
        return index;
      }
    }
    // The failure does not end the test: the caller goes on with index 0.
    ADD_FAILURE() << "no such index";
    return 0;
  }

  std::vector<uint8_t> Bytes() const {
    std::ifstream in(m_sDataFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void SetByte(uint64_t index, uint8_t value) { StoreValue(m_sDataFile, index, value); }

  TGenerationFolder m_Folder;
  TRecordingHost m_Host{TMessageAnswer::Yes};
  std::unique_ptr<TProblem> m_pProblem;
  std::string m_sDataFile;
  const std::string m_sLog = PrecalcFailureLogName("R", false);
  uint8_t m_nStored = 0;
};


TEST_F(PrecalcVerification, LongerStoredMateIsLoggedAndRepairedOnceAndShorterOneOnlyLogged) {
  EXPECT_EQ(Verify(), "Complete (0 fault(s) found, 0 fixable, 0 fixed)");
  EXPECT_FALSE(std::filesystem::exists(m_sLog));

  uint8_t stored = 0;
  const uint64_t index = FindIndex(QuietMate, stored);
  SetByte(index, uint8_t(stored + 1));
  EXPECT_EQ(Verify(), "Complete (1 fault(s) found, 1 fixable, 1 fixed)");
  const std::vector<std::string> lines = ReadLines(m_sLog);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, lines[0].find(',')), std::to_string(index));
  // The log gives both lengths in plies, 2 * moves - 1. With stored = 3 the file says 4 moves, so
  // 7 plies stand against the right 5 and the line contains ",7,5".
  EXPECT_NE(lines[0].find("," + std::to_string(2 * stored + 1) + "," + std::to_string(2 * stored - 1)),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(Bytes()[index], stored);
  EXPECT_TRUE(std::filesystem::exists(m_sDataFile + ".BAK"));

  // The second run (a second pass over the log) finds nothing more.
  EXPECT_EQ(Verify(), "Complete (0 fault(s) found, 0 fixable, 0 fixed)");

  // With the old log gone, the one line counted below must come from this run. A stored mate that
  // is too short is reported but not fixable, so the byte stays as planted.
  std::filesystem::remove(m_sLog);
  SetByte(index, uint8_t(stored - 1));
  EXPECT_EQ(Verify(), "Complete (1 fault(s) found, 0 fixable, 0 fixed)");
  EXPECT_EQ(Bytes()[index], stored - 1);
  EXPECT_EQ(ReadLines(m_sLog).size(), 1u);
}

// A fault's line is appended to the failure log, never through a link
// planted at the log's name.
TEST_F(PrecalcVerification, TheFailureLogFollowsNoPlantedLink) {
  // The target starts empty, so a size of 0 after the run shows that nothing was written through
  // the link. Its path is absolute because a relative one would be resolved from the link's
  // folder.
  std::ofstream("victim").flush();
  std::filesystem::create_symlink(std::filesystem::absolute("victim"), m_sLog);
  uint8_t stored = 0;
  const uint64_t index = FindIndex(QuietMate, stored);
  SetByte(index, uint8_t(stored + 1));
  EXPECT_EQ(Verify(), "Complete (1 fault(s) found, 1 fixable, 1 fixed)");
  EXPECT_EQ(std::filesystem::file_size("victim"), 0u);
  EXPECT_EQ(Bytes()[index], stored) << "the repair itself is made";
}

TEST_F(PrecalcVerification, PartialDataMayStoreNoMateForTheLongestMates) {
  uint8_t stored = 0;
  const uint64_t longest = FindIndex([](TChessboard& position, uint8_t moves) {
    return position.m_BlackKingChecker == CHECKER_NONE && moves == 16;
  }, stored);
  // Other positions still store 16, so the partial file's maximum stays 16 and a 0 here passes as
  // a mate not yet found. Complete mode counts the same byte as a fault and writes 16 back.
  SetByte(longest, 0);
  m_pProblem->StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  VerifyAndFixPrecalculatedData(*m_pProblem, Displayed(), TPrecalcVerifyMode::Partial);
  EXPECT_EQ(GetStatusText(), "Complete (0 fault(s) found, 0 fixable, 0 fixed)");
  EXPECT_NE(std::find(m_Host.m_vTexts.begin(), m_Host.m_vTexts.end(),
                      "Information: Max. mate in the partially generated file is #16"),
            m_Host.m_vTexts.end());
  EXPECT_EQ(Verify(), "Complete (1 fault(s) found, 1 fixable, 1 fixed)");
  EXPECT_EQ(Bytes()[longest], 16);
}

TEST_F(PrecalcVerification, CancelOnTheFixQuestionRepairsMatesAndAsksAtTheFirstNoMate) {
  m_Host.SetAnswer(TMessageAnswer::Cancel);
  uint8_t stored = 0;
  const uint64_t longer = FindIndex(QuietMate, stored);
  SetByte(longer, uint8_t(stored + 1));
  EXPECT_EQ(Verify(), "Complete (1 fault(s) found, 1 fixable, 1 fixed)");
  EXPECT_EQ(Bytes()[longer], stored);
  EXPECT_EQ(std::count_if(m_Host.m_vTexts.begin(), m_Host.m_vTexts.end(),
                          [](const std::string& text) { return text.find("Error encountered") != std::string::npos; }),
            0);

  std::filesystem::remove(m_sLog);
  // A 0 claims no mate where there is one. This brings up the question, and with Cancel as the
  // answer the fault counts as fixable but stays in the file.
  SetByte(longer, 0);
  m_Host.m_vTexts.clear();
  EXPECT_EQ(Verify(), "Complete (1 fault(s) found, 1 fixable, 0 fixed)");  // the answer was no Yes
  EXPECT_EQ(Bytes()[longer], 0);
  EXPECT_EQ(std::count(m_Host.m_vTexts.begin(), m_Host.m_vTexts.end(), "Question: Error encountered. Try fix?"), 1);
}

TEST_F(PrecalcVerification, BlackKingInCheckIsNeverAFault) {
  uint8_t stored = 0;
  const uint64_t index =
      FindIndex([](TChessboard& position, uint8_t) { return position.m_BlackKingChecker != CHECKER_NONE; }, stored);
  // Black in check with White to move cannot arise in play, so the value stored there does not
  // matter. Adding 5 changes whatever byte it is; even 255 wraps to 4.
  SetByte(index, uint8_t(stored + 5));
  EXPECT_EQ(Verify(), "Complete (0 fault(s) found, 0 fixable, 0 fixed)");
}

TEST_F(PrecalcVerification, BatchModeAsksNothingAndWritesNothing) {
  uint8_t stored = 0;
  const uint64_t index = FindIndex(QuietMate, stored);
  SetByte(index, uint8_t(stored + 1));
  g_bPrecalcVerifyBatch = 1;
  // The fault still counts as fixable and enters the global counter, while the byte and the
  // solving state stay as they were set.
  EXPECT_EQ(Verify(), "Complete (1 fault(s) found, 1 fixable, 0 fixed)");
  g_bPrecalcVerifyBatch = 0;
  EXPECT_EQ(Bytes()[index], stored + 1);
  EXPECT_TRUE(m_Host.m_vTexts.empty());
  EXPECT_EQ(g_nPrecalcVerifyFaults.load(), 1u);
  EXPECT_EQ(m_pProblem->GetSolvingState().m_nState, SOLVING_RUN);
}

TEST_F(PrecalcVerification, AnEmptyFailureLogOffersNoSecondPass) {
  std::ofstream(m_sLog).close();
  Verify();
  for (const std::string& text : m_Host.m_vTexts) EXPECT_EQ(text.find("Unempty log file"), std::string::npos);
}

}  // namespace

namespace {

// The check of the data on disk over the folder's data, the shown problem
// being the KRK one.
class DiskCheck : public PrecalcVerification {
 protected:
  // The base set-up creates the problem, so it must run before the pointers to it and to its board
  // are stored.
  void SetUp() override {
    PrecalcVerification::SetUp();
    g_nLanguageId = 1;
    g_pCurrentProblem = m_pProblem.get();
    g_pCurrentChessboard = &Displayed();
  }
  // The pointers are cleared while the problem still lives, since the fixture's members are
  // destroyed after TearDown. The batch flag is cleared because a verifying run can leave it set.
  void TearDown() override {
    g_pCurrentProblem = nullptr;
    g_pCurrentChessboard = nullptr;
    g_bPrecalcVerifyBatch = 0;
  }
};

TEST_F(DiskCheck, ListsMissingTypesGroupByGroupUntilTheAnswerIsNo) {
  m_Host.SetAnswer(TMessageAnswer::No);
  VerifyPrecalculatedData(false, nullptr);
  // R has data, B and N are not expected: Q is the one missing type of
  // three men without pawns.
  ASSERT_EQ(m_Host.m_vTexts.size(), 1u);
  EXPECT_EQ(m_Host.m_vTexts[0],
            "Information: List of missing precalculated data for positions with 3 pieces without pawns:\nQ"
            "\n\nShould program look for missing precalculated data for positions with more pieces?");
  EXPECT_EQ(g_bPrecalcVerifyBatch.load(), 0);  // nothing verified
}

TEST_F(DiskCheck, TheLastGroupEndsTheToolAndPawnGroupsListOnlyPawnTypes) {
  m_Host.SetAnswer(TMessageAnswer::Yes);
  VerifyPrecalculatedData(false, nullptr);
  // Piece counts 3 to 7, each without and then with pawns, give ten texts. The group of n pieces
  // with pawns is at 2 * (n - 3) + 1, so four pieces are at index 3.
  ASSERT_EQ(m_Host.m_vTexts.size(), 10u);
  EXPECT_EQ(m_Host.m_vTexts[1],
            "Information: List of missing precalculated data for positions with 3 pieces with pawns:\nP"
            "\n\nShould program look for missing precalculated data for positions with more pieces?");
  const std::string& last = m_Host.m_vTexts.back();
  EXPECT_NE(last.find("positions with 7 pieces with pawns:\n"), std::string::npos);
  EXPECT_EQ(last.find("Should program"), std::string::npos);
  // A pawn group lists no type without a pawn letter.
  const std::string& pawns4 = m_Host.m_vTexts[3];
  // The types stand between the colon and the blank line, separated by "; ". After the last one
  // find returns npos, which min turns into the list's size, and the loop ends.
  const std::string list = pawns4.substr(pawns4.find(":\n") + 2, pawns4.find("\n\n") - pawns4.find(":\n") - 2);
  for (size_t from = 0; from < list.size();) {
    const size_t to = std::min(list.find("; ", from), list.size());
    EXPECT_NE(list.substr(from, to - from).find_first_of("Pp"), std::string::npos) << list.substr(from, to - from);
    from = to + 2;
  }
}

TEST_F(DiskCheck, VerificationResumesAtTheStartType) {
  m_Host.SetAnswer(TMessageAnswer::No);
  SetByte(FindIndex(QuietMate, m_nStored), uint8_t(m_nStored + 1));
  g_nPrecalcVerifyFaults = 0;
  TOwnedChessboard start = TOwnedChessboard::FromFEN(KRK, 5);
  // The start board is of type R, so the run reaches the planted fault. Even in batch mode the
  // failure log gets its line.
  VerifyPrecalculatedData(true, start.get());
  EXPECT_EQ(g_nPrecalcVerifyFaults.load(), 1u);  // R was verified in batch mode
  EXPECT_EQ(g_bPrecalcVerifyBatch.load(), 1);
  EXPECT_EQ(ReadLines(m_sLog).size(), 1u);
}

}  // namespace
