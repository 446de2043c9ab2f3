#include "engine/precalc/precalc_generation.h"
#include "engine/precalc/precalc_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/file_utils.h"
#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "codecs/file_seal.h"
#include "codecs/random_access_lzw_buffer.h"
#include "engine/solving_support.h"
#include "platform/files.h"
#include "problems/problem.h"
#include "registers/global/custom/custom_register.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "support/legal_moves.h"
#include "support/positions.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The values of a data file, its seal checked and taken off.
std::vector<uint8_t> SealedValues(const fs::path& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  EXPECT_EQ(CheckSealedBytes(bytes.data(), bytes.size()), TSealCheck::Sealed) << path;
  if (bytes.size() >= FILE_SEAL_BYTES) bytes.resize(bytes.size() - FILE_SEAL_BYTES);
  return bytes;
}

// Generations into a scratch start directory, the questions answered by a
// recording host.
class PrecalcGeneration : public ::testing::Test {
 protected:
  // The data file of the type after a generation with the workers.
  // With stopAtMoves the problem is stopped as the White-to-move level of
  // that many moves reports its progress.
  uint8_t Generate(const std::string& fen, uint64_t workers, uint16_t stopAtMoves = 0, uint8_t twoBitMinMen = 6,
                   uint8_t randomAccessMinMen = 5) {
    std::unique_ptr<TProblem> problem = MakeFenProblem(fen, 2);
    TProblem* stopped = problem.get();
    // The window shows the problem's stipulation while the levels run.
    m_vStipulationsSeen.clear();
    const TGenerationProgress progress = [this, stopped, stopAtMoves](uint16_t moves, double, bool black, uint16_t) {
      m_vStipulationsSeen.push_back(stopped->GetStipulationText());
      if (stopAtMoves && moves == stopAtMoves && !black) stopped->StopAllSolving();
    };
    TGlobalRegister reg;
    const uint8_t result = GeneratePrecalculatedData(reg, *problem, progress,
                                                     {.m_nWorkers = workers,
                                                      .m_nTwoBitMinMen = twoBitMinMen,
                                                      .m_nRandomAccessMinMen = randomAccessMinMen});
    m_sDataFile = reg.GetFileName(0, false, false);
    return result;
  }
  std::vector<uint8_t> Data() const { return SealedValues(m_sDataFile); }

  TGenerationFolder m_Folder;
  TRecordingHost m_Host{TMessageAnswer::Yes};
  std::string m_sDataFile;
  std::vector<std::string> m_vStipulationsSeen;
};

constexpr int NO_MATE = 1000;

// The stored mate of a white-to-move position in moves, NO_MATE for none
// (also for a type without a register: no mating material).
int StoredMoves(TChessboard& position) {
  TGlobalRegister* reg = g_pGlobalRegisterContainer->GetRegisterOfPosition(position);
  if (!reg) return NO_MATE;
  TGlobalRegisterUseGuard use(g_pGlobalRegisterContainer, reg);
  const int16_t plies = reg->IsMateByIndex(position);
  EXPECT_GE(plies, 0);
  return plies > 0 ? (plies + 1) / 2 : NO_MATE;
}

bool IsCastling(const TChessboard& position, const TMove& move) {
  return KindOf(position.m_Board[move.m_From]) == KING && std::abs(move.m_To - move.m_From) == 2;
}

// The mate of a white-to-move position one move deep from the stored values
// of the positions after each reply, with the board's own legal moves:
// what the stored value of the position must be.
int MatesFromSuccessors(TChessboard& position) {
  int best = NO_MATE;
  TMove moves[256];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    if (IsCastling(position, moves[i])) continue;  // no index records a castling right
    TChessboard& child = position.CopyToNextPly();
    if (child.MakeWhiteMoveForText(moves[i]) != MM_MADE) continue;
    TMove replies[256];
    const int replyCount = LegalMoves(child, false, replies);
    int worst = 0, legal = 0;
    for (int j = 0; j < replyCount && worst < NO_MATE; ++j) {
      TChessboard& after = child.CopyToNextPly();
      if (!after.MakeBlackMoveForVariant(replies[j], false)) continue;
      ++legal;
      worst = std::max(worst, StoredMoves(after));
    }
    if (legal == 0) worst = child.m_BlackKingChecker != CHECKER_NONE ? 0 : NO_MATE;
    best = std::min(best, worst == NO_MATE ? NO_MATE : worst + 1);
  }
  return best;
}

// Random legal white-to-move positions of the type agree with their
// successors' values.
void ExpectConsistentWithSuccessors(const std::string& letters, int positions) {
  SCOPED_TRACE(letters);
  TGlobalRegister reg(PositionTypeCodeOf(letters));
  std::mt19937_64 random(11);
  TOwnedChessboard board;
  for (int checked = 0; checked < positions;) {
    const uint64_t index = random() % reg.GetPositionCount();
    TChessboard& position = *board;
    const bool placed = reg.m_bHasPawns ? reg.DecodeIndexWithPawns(index, position)
                                        : reg.DecodeIndexWithoutPawns(index, position);
    position.InitForGenerator(letters);
    if (!placed || !position.RecomputeCheckersAndKingEdge() || position.m_BlackKingChecker != CHECKER_NONE) continue;
    position.m_nMoves = position.m_nRootMoves = 99;
    position.m_LastMove = TMove{};
    const int stored = StoredMoves(position);
    EXPECT_EQ(stored, MatesFromSuccessors(position)) << "index " << index;
    ++checked;
  }
}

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
  ASSERT_FALSE(m_vStipulationsSeen.empty());
  EXPECT_TRUE(std::ranges::all_of(m_vStipulationsSeen, [](const std::string& seen) { return seen == "#2"; }))
      << "the levels' plies are the searches' own";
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

  for (const char* letters : {"Q", "R", "P"}) ExpectConsistentWithSuccessors(letters, 200);
}

// The generation searches in a small register of its own: the problem's
// register keeps its records, certain and doubtful, and its size, whether
// the generation ends or is stopped.
TEST_F(PrecalcGeneration, TheProblemsTemporaryRegisterKeepsItsRecords) {
  constexpr uint32_t CAPACITY = 0x10000;
  constexpr TSpecialHeuristics WORD = 0x4;
  constexpr uint32_t PARAMS = 7;
  for (const uint16_t stopAtMoves : {uint16_t{0}, uint16_t{3}}) {
    SCOPED_TRACE(stopAtMoves ? "stopped" : "whole");
    std::unique_ptr<TProblem> problem = MakeFenProblem(KRK, 2);
    TChessboard& start = *problem->GetStartChessboard();
    TAggregatedTemporaryChessboardRegister& kept = problem->m_tempRegister;
    kept.Resize(CAPACITY, false);
    kept.Insert(9, start, true);
    const TOwnedChessboard other = FENPosition(KQK, 5);
    kept.InsertNoMateIntoSubregister(5, other->m_Board, WORD, PARAMS);
    const uint32_t count = kept.GetCount(), doubtful = kept.GetDoubtfulCount();
    ASSERT_EQ(doubtful, 1u);

    TProblem* stopped = problem.get();
    const TGenerationProgress progress = [stopped, stopAtMoves](uint16_t moves, double, bool black, uint16_t) {
      if (stopAtMoves && moves == stopAtMoves && !black) stopped->StopAllSolving();
    };
    TGlobalRegister reg;
    EXPECT_EQ(GeneratePrecalculatedData(reg, *problem, progress, {.m_nWorkers = 1}),
              stopAtMoves ? GENERATION_STOPPED : GENERATION_DONE);
    fs::remove(reg.GetFileName(0, false, false));
    fs::remove(reg.GetFileName(0, false, false) + ".iter");

    EXPECT_EQ(kept.GetCount(), count);
    EXPECT_EQ(kept.GetDoubtfulCount(), doubtful);
    EXPECT_EQ(kept.m_nCapacity, CAPACITY);
    EXPECT_EQ(kept.Lookup(9, start.m_Board, 0, 0), 1) << "the mate stored before";
    EXPECT_EQ(kept.Lookup(5, other->m_Board, WORD, PARAMS), REGISTER_DOUBTFUL_NO_MATE) << "the doubtful no-mate";
  }
}

TEST_F(PrecalcGeneration, StoppedGenerationResumesFromItsLastSavedLevel) {
  ASSERT_EQ(Generate(KRK, 2), GENERATION_DONE);
  const std::vector<uint8_t> whole = Data();
  // The byte store, then the two-bit store with the values file.
  for (const uint8_t twoBitMinMen : {6, 3}) {
    for (const TMessageAnswer answer : {TMessageAnswer::Yes, TMessageAnswer::No}) {
      SCOPED_TRACE(std::string(answer == TMessageAnswer::Yes ? "Yes" : "No") + (twoBitMinMen == 3 ? ", two bits" : ""));
      fs::remove(m_sDataFile);
      fs::remove(m_sDataFile + ".iter");
      m_Host.SetAnswer(TMessageAnswer::Yes);
      // Stopped in level 9 (mate in 5): the files of level 8 stay.
      ASSERT_EQ(Generate(KRK, 2, 5, twoBitMinMen), GENERATION_STOPPED);
      const std::vector<uint8_t> iter = ReadBytes(m_sDataFile + ".iter");
      ASSERT_EQ(iter, (std::vector<uint8_t>{8, 0, 0, 0}));
      if (twoBitMinMen == 6) {
        const std::vector<uint8_t> partial = Data();
        EXPECT_EQ(*std::max_element(partial.begin(), partial.end(), [](uint8_t a, uint8_t b) {
          return (a & 0x7F) % 0x7F < (b & 0x7F) % 0x7F;
        }) & 0x7F, 4);
      }
      m_Host.m_vTexts.clear();
      m_Host.SetAnswer(answer);
      ASSERT_EQ(Generate(KRK, 2, 0, twoBitMinMen), GENERATION_DONE);
      ASSERT_FALSE(m_Host.m_vTexts.empty());
      EXPECT_NE(m_Host.m_vTexts.front().find("contains up to #5."), std::string::npos) << m_Host.m_vTexts.front();
      // Either answer keeps the shorter mates: the same data as in one run.
      EXPECT_EQ(Data(), whole);
    }
  }
}

TEST_F(PrecalcGeneration, TwoBitStoreGivesTheValuesOfTheByteStore) {
  ASSERT_EQ(Generate(KQK, 2), GENERATION_DONE);
  const std::string queenFile = m_sDataFile;
  const std::vector<uint8_t> queen = Data();
  ASSERT_EQ(Generate(KRK, 2), GENERATION_DONE);
  ASSERT_EQ(Generate(KPK, 2), GENERATION_DONE);
  const std::string pawnFile = m_sDataFile;
  std::vector<uint8_t> pawn = Data();
  for (const std::string& file : {queenFile, pawnFile}) {
    fs::remove(file);
    fs::remove(file + ".iter");
  }
  ASSERT_EQ(Generate(KQK, 4, 0, 3), GENERATION_DONE);
  EXPECT_EQ(Data(), queen);
  ASSERT_EQ(Generate(KPK, 4, 0, 3), GENERATION_DONE);
  // The data file is the former values file, slot 0 the header (pawns on
  // 48 squares); the last bit file stays beside it.
  pawn[0] = 1;
  EXPECT_EQ(Data(), pawn);
  EXPECT_EQ(fs::file_size(m_sDataFile + ".BIT_DATA"), pawn.size() / 4 + FILE_SEAL_BYTES);
}

// The copy packed for random access gives back every value of the data
// file, one byte per value and two.
TEST_F(PrecalcGeneration, RandomAccessCopyHoldsTheFinalData) {
  for (const uint8_t twoBitMinMen : {6, 3}) {
    SCOPED_TRACE(twoBitMinMen == 3 ? "two bits" : "bytes");
    ASSERT_EQ(Generate(KQK, 2, 0, twoBitMinMen, 3), GENERATION_DONE);
    const std::vector<uint8_t> data = Data();
    TGlobalRegister packed(PositionTypeCodeOf("Q"));
    ASSERT_TRUE(packed.LoadPackedLZW(m_sDataFile + ".packed.lzw", false, true));
    ASSERT_NE(packed.GetPackedBuffer(), nullptr);
    for (uint64_t i = 1; i < data.size(); ++i) ASSERT_EQ(packed.GetPackedBuffer()->GetValue(i, false), data[i]) << i;
    for (const std::string& file : {m_sDataFile, m_sDataFile + ".iter", m_sDataFile + ".packed.lzw"}) fs::remove(file);
  }
}

TEST_F(PrecalcGeneration, DefenceFromTheGeneratedRegister) {
  ASSERT_EQ(Generate(KRK, 4), GENERATION_DONE);
  // Black takes the rook: the reply escapes.
  TOwnedChessboard escaping = FENPosition("8/8/8/8/8/2k5/3R4/7K b - - 0 1", 40);
  std::vector<TMoveWithText> moves;
  EXPECT_EQ(escaping->FindDefenceByGlobalRegister(moves, false), 0);
  ASSERT_EQ(moves.size(), 1u);
  // Otherwise the longest stored mate after a reply, with its move.
  TOwnedChessboard position = FENPosition("8/8/8/8/8/2k5/8/KR6 b - - 0 1", 40);
  int longest = 0;
  TMove replies[256];
  const int count = LegalMoves(*position, false, replies);
  for (int i = 0; i < count; ++i) {
    TChessboard& after = position->CopyToNextPly();
    if (after.MakeBlackMoveForVariant(replies[i], false)) longest = std::max(longest, StoredMoves(after));
  }
  ASSERT_LT(longest, NO_MATE);
  moves.clear();
  EXPECT_EQ(position->FindDefenceByGlobalRegister(moves, false), 2 * longest - 1);
  EXPECT_EQ(moves.size(), 1u);
}

TEST_F(PrecalcGeneration, LeftoverSaveMarkerBlocksTheType) {
  std::unique_ptr<TProblem> problem = MakeFenProblem(KQK, 2);
  TGlobalRegister probe;
  probe.SetStandardType(problem->GetStartChessboard()->GetPositionTypeCode());
  const std::string marker = probe.GetFileName(0, false, false) + ".SAVE_PENDING";
  std::ofstream(marker).put('\0');
  for (size_t run = 1; run <= 2; ++run) {
    EXPECT_EQ(Generate(KQK, 1), GENERATION_STOPPED);
    ASSERT_EQ(m_Host.Informed().size(), run);
    EXPECT_NE(m_Host.Informed().back().find("The following file exists: " + marker), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(m_sDataFile));
  fs::remove(marker);
  EXPECT_EQ(Generate(KQK, 1), GENERATION_DONE);
}

TEST_F(PrecalcGeneration, MissingRegisterOfAPromotionFailsWithItsType) {
  for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    m_Host.m_vTexts.clear();
    m_Host.SetAnswer(answer);
    // The first promotions are tried in level 3, after two saved levels.
    EXPECT_EQ(Generate(KPK, 3), GENERATION_FAILED);
    ASSERT_FALSE(m_Host.m_vTexts.empty());
    const std::string& text = m_Host.m_vTexts.back();
    EXPECT_NE(text.find("No global register found for position type Q"), std::string::npos) << text;
    EXPECT_NE(text.find("Should partially generated file(s) be removed from disk?"), std::string::npos);
    // No keeps the files of level 2, Yes removes them.
    EXPECT_EQ(fs::exists(m_sDataFile + ".iter"), answer == TMessageAnswer::No);
    EXPECT_EQ(fs::exists(m_sDataFile), answer == TMessageAnswer::No);
  }
}

// One worker of a white level over a byte store of "Qr" whose every value
// is open; it examines only the index given.
class GenerationWorker : public ::testing::Test {
 protected:
  GenerationWorker() : m_Reg(PositionTypeCodeOf("Qr")) {
    m_nCount = m_Reg.GetPositionCount();
    m_Reg.m_bTwoBitStore = 0;
    m_Reg.m_pData = static_cast<uint8_t*>(std::malloc(m_nCount));
    m_Reg.m_nDataBytes = m_nCount;
    std::fill(m_Reg.m_pData, m_Reg.m_pData + m_nCount, 0x7F);
    InitGeneratorState(m_nCount);
    m_Worker.m_pRegister = m_Worker.m_pLookupRegister = &m_Reg;
    m_Worker.m_pProblem = &m_Problem;
    m_Worker.m_pBoard = m_Board.get();
    m_Worker.m_nLevel = 1;
    m_Worker.m_nBoundLevel = 0;
    m_Worker.m_pProgress = nullptr;
    m_Worker.m_pShared = &m_Shared;
    m_Worker.m_nWorkers = m_nCount;
  }
  int8_t Run(uint64_t index) {
    m_Worker.m_nWorker = index;
    return RunGenerationWorker(m_Worker);
  }

  TGlobalRegister m_Reg;
  uint64_t m_nCount;
  TProblem m_Problem;
  TOwnedChessboard m_Board;
  TGenerationLevelState m_Shared;
  TGenerationWorker m_Worker;
};

// White king a1, black king h8, queen h1 checking it, rook a8 checking back.
constexpr uint64_t BOTH_KINGS_IN_CHECK = ((uint64_t(7) * 64 + 56) * 64 + 63) * 10 + 0;

TEST_F(GenerationWorker, EdgesOfTheWalk) {
  // A first index beyond the count examines nothing.
  EXPECT_EQ(Run(m_nCount), int8_t(GENERATION_DONE));
  // Both kings in check: no position, its value 0.
  EXPECT_EQ(Run(BOTH_KINGS_IN_CHECK), int8_t(GENERATION_DONE));
  EXPECT_EQ(m_Reg.m_pData[BOTH_KINGS_IN_CHECK], 0);
  // Another worker failed: this one gives up at its next index.
  m_Shared.m_bFailed = true;
  EXPECT_EQ(Run(1), int8_t(GENERATION_FAILED));
  m_Shared.m_bFailed = false;
  // A stop while paused ends the walk.
  m_Problem.StoreSolvingStateLocked(SOLVING_PAUSE, SOLVING_OWNER_ALL);
  std::thread stopper([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    m_Problem.StopAllSolving();
  });
  EXPECT_EQ(Run(1), int8_t(GENERATION_STOPPED));
  stopper.join();
}

}  // namespace

namespace {

// White's king and knights and Black's bishops and pawns locked on the
// first two ranks: a register over those fixed squares holds the queen and
// the black king.
constexpr const char* LOCKED_CORNER = "7k/8/8/3Q4/8/8/p1p1p3/KbNbN3 w - - 0 1";

// The value a placement of the custom register must hold, from the stored
// values after each reply: a mate in one by any white figure, else the
// queen's best move (never onto a fixed square or one a fixed black figure
// takes) against the black king's worst reply.
int CustomMatesFromSuccessors(TChessboard& position, const TGlobalRegister& reg, const std::vector<uint8_t>& data,
                              const TSquareList64& fixed) {
  auto stored = [&](const TChessboard& after) {
    const uint8_t value = data[reg.GetCustomIndex(after)];
    return value == 0 ? NO_MATE : int(value);
  };
  TMove moves[256];
  const int count = LegalMoves(position, true, moves);
  int best = NO_MATE;
  for (int i = 0; i < count; ++i) {
    TChessboard& child = position.CopyToNextPly();
    const bool queen = position.m_Board[moves[i].m_From] == WHITE_QUEEN;
    if (child.MakeWhiteMoveForText(moves[i]) != MM_MADE) continue;
    TMove replies[256];
    const int replyCount = LegalMoves(child, false, replies);
    int worst = 0, kept = 0;
    for (int j = 0; j < replyCount; ++j) {
      if (fixed.Contains(replies[j].m_From) || fixed.Contains(replies[j].m_To)) continue;
      ++kept;
      TChessboard& after = child.CopyToNextPly();
      if (!after.MakeBlackMoveForVariant(replies[j], false)) continue;
      worst = std::max(worst, after.m_aFigureCounts[FC_WHITE_QUEENS] ? stored(after) : NO_MATE);
    }
    const bool mates = replyCount == 0 && child.m_BlackKingChecker != CHECKER_NONE;
    if (mates) return 1;
    if (!queen || fixed.Contains(moves[i].m_To) || child.IsBlackAttackerOfSquareInSet(moves[i].m_To, fixed)) continue;
    // Every reply takes a fixed figure: mate within the register's rules,
    // found from the second level on.
    if (kept == 0) worst = child.m_BlackKingChecker != CHECKER_NONE ? 1 : NO_MATE;
    best = std::min(best, worst == NO_MATE ? NO_MATE : worst + 1);
  }
  return best;
}

TEST_F(PrecalcGeneration, FillOfARegisterOverFixedSquares) {
  std::unique_ptr<TProblem> problem = MakeFenProblem(LOCKED_CORNER, 5);
  const std::string before = problem->GetStartChessboard()->GetFEN(false);
  {
    // A stop while paused ends the fill before its first level is saved.
    problem->StoreSolvingStateLocked(SOLVING_PAUSE, SOLVING_OWNER_ALL);
    std::thread stopper([&problem] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      problem->StopAllSolving();
    });
    TGlobalRegister stopped;
    EXPECT_EQ(GeneratePrecalculatedData(stopped, *problem, {}, {.m_nWorkers = 1}), GENERATION_STOPPED);
    stopper.join();
    EXPECT_FALSE(fs::exists(stopped.GetFileName(0, false, false)));
    problem->StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  }
  TGlobalRegister reg;
  ASSERT_EQ(GeneratePrecalculatedData(reg, *problem, {}, {.m_nWorkers = 1}), GENERATION_DONE);
  EXPECT_EQ(reg.m_Type, "Qk+Ka1+Nc1e1+bb1d1+pa2c2e2");
  EXPECT_EQ(problem->GetStartChessboard()->GetFEN(false), before);
  const std::string file = reg.GetFileName(0, false, false);
  EXPECT_EQ(fs::path(file).parent_path().filename(), "CustomPrecalc");
  EXPECT_TRUE(fs::exists(reg.GetFileName(1, false, false)));
  EXPECT_FALSE(fs::exists(file + ".iter"));
  EXPECT_FALSE(fs::exists(file + ".SAVE_PENDING"));
  const std::vector<uint8_t> data = SealedValues(file);
  ASSERT_EQ(data.size(), 56u * 56u);

  TSquareList64 fixed{};
  for (const int8_t square : reg.m_setFixedSquares) fixed.AddUnique(TSquare(square));
  TOwnedChessboard board;
  int longest = 0;
  for (uint64_t index = 0; index < data.size(); ++index) {
    TChessboard& position = *board;
    const bool placed = GetPositionOfCustomIndex(reg, index, position);
    // The queen and the king on one square: no placement, never visited.
    if (!placed) {
      EXPECT_EQ(data[index], 0xFF) << index;
      continue;
    }
    ASSERT_NE(data[index], 0xFF) << index;
    if (!position.TryRecalculateFromSquares(true) || position.m_BlackKingChecker != CHECKER_NONE) {
      EXPECT_EQ(data[index], 0) << index;
      continue;
    }
    position.m_nMoves = position.m_nRootMoves = 99;
    position.m_LastMove = TMove{};
    position.m_pParent = nullptr;
    const int stored = data[index] ? data[index] : NO_MATE;
    EXPECT_EQ(stored, CustomMatesFromSuccessors(position, reg, data, fixed)) << position.GetFEN(false);
    if (stored != NO_MATE) longest = std::max(longest, stored);
  }
  EXPECT_GT(longest, 1);

  // A second start asks where to go on from: the longest mate stored.
  m_Host.m_vTexts.clear();
  m_Host.SetAnswer(TMessageAnswer::No);
  TGlobalRegister again;
  ASSERT_EQ(GeneratePrecalculatedData(again, *problem, {}, {.m_nWorkers = 1}), GENERATION_DONE);
  ASSERT_FALSE(m_Host.m_vTexts.empty());
  EXPECT_NE(m_Host.m_vTexts.back().find("contains up to #" + std::to_string(longest) + "."), std::string::npos)
      << m_Host.m_vTexts.back();
  EXPECT_EQ(SealedValues(file), data);
}

// The locked corner with a black pawn stopped by a white one, but free to
// walk down its file in the register's positions.
constexpr const char* LOCKED_CORNER_FREE_PAWN = "7k/8/8/3Q4/7p/7P/p1p1p3/KbNbN3 w - - 0 1";

TEST_F(PrecalcGeneration, ShortAnalysisOfFreeBlackPawnsIsRefusedAndTouchesNoData) {
  std::unique_ptr<TProblem> problem = MakeFenProblem(LOCKED_CORNER_FREE_PAWN, 5);
  TChessboard& start = *problem->GetStartChessboard();
  start.TrySetSingleQueenMate();
  TSquareList64 fixed, keyedPawns;
  const TPositionTypeCode code = start.GetRegisterPositionTypeCode(fixed, keyedPawns);
  ASSERT_TRUE(code & CUSTOM_POSITION_TYPE_BIT);
  // The data of an earlier full analysis of the type stay as they are.
  const TGlobalRegister full(code, start, FixedSquareSet(fixed));
  EXPECT_EQ(full.m_Type, "Qkp(h7)+Ka1+Nc1e1+Ph3+bb1d1+pa2c2e2");
  const fs::path file = full.GetFileName(0, false, false);
  fs::create_directories(file.parent_path());
  const std::string earlier(full.GetPositionCount(), char(3)), packed = "packed";
  ASSERT_TRUE(ReplaceFileText(file.string(), earlier));
  ASSERT_TRUE(ReplaceFileText(full.GetFileName(1, false, false), packed));

  m_Host.SetAnswer(TMessageAnswer::Yes);
  TGlobalRegister reg;
  EXPECT_EQ(GeneratePrecalculatedData(reg, *problem, {}, {.m_nWorkers = 1}), GENERATION_FAILED);
  ASSERT_EQ(m_Host.m_vTexts.size(), 1u);
  EXPECT_NE(m_Host.m_vTexts[0].find("Should short analysis for unblocked black pawns be used?"), std::string::npos);
  const std::vector<std::string> informed = m_Host.Informed();
  ASSERT_EQ(informed.size(), 1u);
  EXPECT_NE(informed[0].find("short analysis"), std::string::npos) << informed[0];
  EXPECT_EQ(ReadBytes(file), std::vector<uint8_t>(earlier.begin(), earlier.end()));
  EXPECT_EQ(ReadBytes(full.GetFileName(1, false, false)), std::vector<uint8_t>(packed.begin(), packed.end()));
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 2);
}

}  // namespace
