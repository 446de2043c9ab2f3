/*
 * Checks that registers survive their files: a register is saved, loaded into a second one and
 * compared, for the transposition-style tables (plain and LZ4-packed) and for the per-position
 * results and summary database. The refusal tests build bad input by stripping the seal, editing
 * the bytes and sealing them again, so that the damage gets past the checksum and reaches the
 * check behind it; where the seal itself is tested, it is left stale or taken off. Failure of a
 * save is provoked by a directory standing at the partial file's name. User messages are collected
 * by the recording host, so several tests count them exactly, and silence is an assertion too.
 * File names are mostly relative, so each fixture holds a scratch folder, declared before the
 * registers that use it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include "app/string_utils.h"
#include "codecs/file_seal.h"
#include "platform/files.h"
#include "registers/register_support.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/temporary_register.h"
#include "registers/temporary/tmpreg_file.h"
#include "support/hostile_files.h"

namespace {

// This word and PARAMS together pick one sub-register, so the fixture's forty sub-register boards
// all land in the same table.
constexpr TSpecialHeuristics WORD = 0x4;
constexpr uint32_t PARAMS = 7;

// Every record of a register as (key, board, MovesMate, MovesNoMate).
using TDump = std::set<std::tuple<uint64_t, TBoard, uint16_t, uint16_t>>;

// Walks the slots directly and takes no slot lock, so no other thread may use the register
// meanwhile. A table without slot storage adds nothing.
void DumpTable(TRegisterCombinedMap& map, uint64_t key, TDump& dump) {
  for (uint32_t i = 0; map.m_pSlots && i < map.m_nCapacity; ++i)
    map.m_pSlots[i].ForEachRecord([&](const TRegisterRecord& record) {
      // The record's raw board array is copied into a std::array because the set needs a value it
      // can order and compare.
      TBoard board;
      std::copy(std::begin(record.m_Board), std::end(record.m_Board), board.begin());
      dump.emplace(key, board, record.MovesMate, record.MovesNoMate);
    });
}

// Main-table records get key 0, those of a sub-register its map key, so a record loaded into the
// wrong table makes the dumps differ. Being a set, the dump ignores slot order but also merges
// equal records, which is why the tests compare the counts as well.
TDump Dump(TAggregatedTemporaryChessboardRegister& reg) {
  TDump dump;
  DumpTable(reg.m_Map, 0, dump);
  for (auto& [key, sub] : reg.m_mapSubRegisters) DumpTable(sub->m_Map, key, dump);
  return dump;
}

class TmpRegFileTest : public ::testing::Test {
 protected:
  TmpRegFileTest() {
    for (auto* reg : {&m_Saved, &m_Loaded}) {
      reg->Resize(0x100, false);
      // Far above the few hundred records stored here, so that no clean-up drops some of them and
      // upsets the exact counts.
      reg->m_nMaxElements = 1000000;
    }
    // Spreads the boards over the move counts 3, 5, 7 and 9: i = 5 gives 3 + 2 * 1 = 5. Every
    // third board is stored with true, so both kinds of result are in the file.
    for (uint32_t i = 0; i < 300; ++i) {
      const uint16_t plies = uint16_t(3 + 2 * (i % 4));
      m_Saved.Insert(plies, PositionOf(TestBoard(i)), i % 3 == 0);
    }
    // Board 5 is already stored at 5 plies. This second result joins its record instead of adding
    // one, so the main table stays at 300 and one record carries results of two depths.
    m_Saved.Insert(9, PositionOf(TestBoard(5)), false);
    for (uint32_t i = 0; i < 40; ++i) m_Saved.InsertNoMateIntoSubregister(7, TestBoard(1000 + i).data(), WORD, PARAMS);
    // Board 1000 already has a no-mate at 7 in this sub-register, so this too updates a record and
    // the sub-register keeps 40.
    m_Saved.InsertIntoSubregister(5, TestBoard(1000).data(), WORD, PARAMS, false);
  }

  // Loads into m_Loaded without clearing it: what an earlier load stored stays unless the test
  // clears it. A refused file leaves through the std::string the loader throws.
  void LoadFile(const std::string& path, TTmpRegLoadStats* stats = nullptr) {
    std::ifstream file(path, std::ios::binary);
    m_Loaded.Load<false>(file, 0x200, int64_t(std::filesystem::file_size(path)), stats);
  }

  TScratchFolder m_Folder;
  TRecordingHost m_Host;
  TAggregatedTemporaryChessboardRegister m_Saved;
  TAggregatedTemporaryChessboardRegister m_Loaded;
};

TEST_F(TmpRegFileTest, PlainAndPackedFilesGiveEqualRegisters) {
  for (bool bCompress : {false, true}) {
    const std::string path = bCompress ? "packed.tmpReg" : "plain.tmpReg";
    ASSERT_EQ(m_Saved.SaveToFile(path, 9, 16, {.bCompress = bCompress, .bQuiet = true}), 1);
    EXPECT_EQ(IsPackedTmpReg(ReadFileBytes(path).data()), bCompress);
    // Without this the second round could pass on the records of the first one.
    m_Loaded.Clear(0);
    TTmpRegLoadStats stats;
    LoadFile(path, &stats);
    EXPECT_EQ(Dump(m_Loaded), Dump(m_Saved));
    EXPECT_EQ(m_Loaded.GetCount(), m_Saved.GetCount());
    EXPECT_EQ(m_Loaded.GetDoubtfulCount(), 40u);
    // 300 main records and 40 of the sub-register; the two extra inserts of the fixture went into
    // existing records.
    EXPECT_EQ(stats.m_nRecords, 340u);
    EXPECT_EQ(stats.m_nSmallestMoveCount, 3);
    EXPECT_EQ(stats.m_nLargestMoveCount, 9);
  }
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

TEST_F(TmpRegFileTest, SaveReportsToTheUserUnlessQuiet) {
  ASSERT_EQ(m_Saved.SaveToFile("shown.tmpReg", 9, 16, {}), 1);
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_EQ(m_Host.m_Messages[0].second, "File created: shown.tmpReg");
  // The folder does not exist, so the file cannot be opened: the save returns 0 and tells the user
  // instead of throwing.
  EXPECT_EQ(m_Saved.SaveToFile("missing-folder/x.tmpReg", 9, 16, {}), 0);
  EXPECT_EQ(m_Host.m_Messages.back().second, "Error opening file missing-folder/x.tmpReg");
}

TEST_F(TmpRegFileTest, SizeLimitKeepsTheDeepestResults) {
  // A limit of 0 leaves room for one record: one of the deepest.
  ASSERT_EQ(m_Saved.SaveToFile("small.tmpReg", 9, 0, {}), 1);
  // The message counts in moves, not plies: 9 plies are (9 + 1) / 2 = 5 moves.
  EXPECT_NE(m_Host.m_Messages.back().second.find("start from #5 to #5."), std::string::npos);
  TTmpRegLoadStats stats;
  LoadFile("small.tmpReg", &stats);
  EXPECT_EQ(m_Loaded.GetCount(), 1u);
  // Several boards share the depth of 9 plies, so the test fixes only the depth of the record
  // kept, not which board it is.
  EXPECT_EQ(stats.m_nSmallestMoveCount, 9);
  EXPECT_EQ(stats.m_nLargestMoveCount, 9);
}

TEST_F(TmpRegFileTest, EmptyRegisterGivesOneHeaderPerMoveCount) {
  TAggregatedTemporaryChessboardRegister empty;
  empty.Resize(0x10, false);
  ASSERT_EQ(empty.SaveToFile("empty.tmpReg", 9, 1, {.bQuiet = true}), 1);
  const std::vector<uint8_t> bytes = ReadFileBytes("empty.tmpReg");
  // The headers are written even where no record follows, so an empty register still gives a
  // well-formed file that loads without an error.
  ASSERT_EQ(bytes.size(), 5 * TMPREG_HEADER_BYTES + FILE_SEAL_BYTES);
  EXPECT_EQ(ReadLE<uint64_t>(bytes.data() + 4), 0u);
  LoadFile("empty.tmpReg");
  EXPECT_EQ(m_Loaded.GetCount(), 0u);
}

// A file the program did not seal as it is (one made by hand, or by an
// older version) is refused before anything is stored; so is a sealed
// stream the loader finds damaged.
TEST_F(TmpRegFileTest, DamagedFilesAreRefusedAndAddNothing) {
  // Saved unpacked, so that the edits below hit headers and records at known offsets.
  ASSERT_EQ(m_Saved.SaveToFile("good.tmpReg", 9, 16, {.bQuiet = true}), 1);
  // The seal is taken off so that each altered stream can be given a matching one; otherwise every
  // case would stop at the checksum and the later checks would go untested.
  const std::vector<uint8_t> good = Unsealed(ReadFileBytes("good.tmpReg"));
  struct TCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Five bytes less cuts into the last part of the stream. As it is sealed again below, only the
  // loader's own reading can notice the early end.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
  std::vector<uint8_t> invalidBoard = good;
  // The offset skips the first header and the record's two 16-bit move counts, which brings it to
  // square 30 of the board.
  invalidBoard[TMPREG_HEADER_BYTES + 4 + 30] = 0x85;  // a black figure of no kind
  // The packed-file tag leads the loader to the decompression, which then fails on the rest.
  std::vector<uint8_t> badContainer = {'L', 'Z', '4', ' ', 9, 9, 9, 9, 0, 0, 0, 0, 1, 2, 3};
  // Every count of the first record made 1: what a hand that wants mates writes.
  std::vector<uint8_t> crafted = Sealed(good);
  // Written after sealing, so the stored checksum still belongs to the old bytes. The "cut short"
  // case drops the last byte of this same file: the seal is then no longer recognised, and the
  // error is that of a file without one.
  WriteLE<uint16_t>(crafted.data() + TMPREG_HEADER_BYTES, 1);
  // The three-byte file carries no seal either, yet is reported as empty: that check comes before
  // the one for the seal.
  const TCase cases[] = {
      {"short", {0xFF, 0xFF, 0xFF}, "Error - data file is empty."},
      {"truncated", Sealed(truncated), "Error reading file in TAggregatedTemporaryChessboardRegister::Load"},
      {"invalid board", Sealed(invalidBoard), "Error - the data file holds an invalid position."},
      {"bad container", Sealed(badContainer), "An error occurred during LZ4 decompression."},
      {"without seal", good,
       "the file carries no checksum (it was written by an older version of the program, or by another one); it "
       "was not read. Save the register again."},
      {"crafted", crafted,
       "the file's checksum does not match its content (it is damaged or was altered); it was not read. Save the "
       "register again."},
      {"cut short", std::vector<uint8_t>(crafted.begin(), crafted.end() - 1),
       "the file carries no checksum (it was written by an older version of the program, or by another one); it "
       "was not read. Save the register again."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes("bad.tmpReg", c.bytes);
    try {
      LoadFile("bad.tmpReg");
      // Reached only if the load did not throw. An exception of another type than std::string is
      // not caught here and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const std::string& text) {
      EXPECT_EQ(text, c.error);
    }
    // The register is not cleared between the cases, so a record slipped in by one of them would
    // show here and in all that follow.
    EXPECT_EQ(m_Loaded.GetCount(), 0u);
  }
}

// The loader with its log keeps a copy of the unpacked stream, never written
// through a link planted at the copy's name.
TEST_F(TmpRegFileTest, CopyOfTheUnpackedStreamFollowsNoPlantedLink) {
  // Without records: the load log, which stays open, is not started.
  TAggregatedTemporaryChessboardRegister empty;
  empty.Resize(0x100, false);
  ASSERT_EQ(empty.SaveToFile("packed.tmpReg", 9, 16, {.bCompress = true, .bQuiet = true}), 1);
  // The same empty register saved unpacked gives the stream that the unpacked copy is compared
  // with below.
  ASSERT_EQ(empty.SaveToFile("plain.tmpReg", 9, 16, {.bQuiet = true}), 1);
  WriteFileBytes("victim", {1, 2, 3});
  std::filesystem::create_symlink(std::filesystem::absolute("victim"), "UncompressedTmpRegLoadData.tmpReg");
  std::ifstream file("packed.tmpReg", std::ios::binary);
  m_Loaded.Load<true>(file, 0x200, int64_t(std::filesystem::file_size("packed.tmpReg")));
  EXPECT_EQ(ReadFileBytes("victim"), (std::vector<uint8_t>{1, 2, 3}));
  // symlink_status looks at the name itself, where status would follow a link: the link must have
  // been replaced by a real file, not written through.
  EXPECT_EQ(std::filesystem::symlink_status("UncompressedTmpRegLoadData.tmpReg").type(),
            std::filesystem::file_type::regular);
  EXPECT_EQ(ReadFileBytes("UncompressedTmpRegLoadData.tmpReg"), Unsealed(ReadFileBytes("plain.tmpReg")));
  EXPECT_FALSE(std::filesystem::exists("TmpRegLoad.log"));
}

TEST_F(TmpRegFileTest, InterruptedSaveLeavesThePreviousFile) {
  ASSERT_EQ(m_Saved.SaveToFile("kept.tmpReg", 9, 16, {.bQuiet = true}), 1);
  const std::vector<uint8_t> before = ReadFileBytes("kept.tmpReg");
  // A directory at the temporary name makes its creation fail before the old file is touched,
  // which stands in for a save broken off early.
  std::filesystem::create_directory(PartialFilePath("kept.tmpReg"));  // the new file cannot be created
  EXPECT_EQ(m_Saved.SaveToFile("kept.tmpReg", 9, 16, {.bQuiet = true}), 0);
  EXPECT_EQ(ReadFileBytes("kept.tmpReg"), before);
}

// Solved-problems database.
class SolvedProblemsDbTest : public ::testing::Test {
 protected:
  // The root position decides the names of both database files, so it is set before any test
  // stores a result. The folder must exist as well before the first save.
  SolvedProblemsDbTest() {
    TBoard root = TestBoard(77);
    m_Register.SetRootPosition(root.data(), nullptr);
    std::filesystem::create_directory("SolvedProblemsDB");
  }
  TScratchFolder m_Folder;
  TRecordingHost m_Host;
  TChessboardRegister<bool> m_Register;
};

TEST_F(SolvedProblemsDbTest, FilesAreNamedAfterTheRootPosition) {
  const std::string id = m_Register.m_RootId.ToAlphanum6();
  // The name is the id, a dot, the letter-case part and the extension; the two files of a position
  // differ in the extension only.
  EXPECT_EQ(m_Register.m_strResultsFile, "SolvedProblemsDB/" + id + "." + LetterCaseToAlphanum5(id) + ".cspdb");
  EXPECT_EQ(m_Register.m_strSummaryFile, "SolvedProblemsDB/" + id + "." + LetterCaseToAlphanum5(id) + ".cpdb");
}

TEST_F(SolvedProblemsDbTest, NamesKeepTheLetterCaseAndTheSummaryItsSize) {
  // The case part of the name tells apart what a case-blind folder would not.
  EXPECT_NE(LetterCaseToAlphanum5("aB3"), LetterCaseToAlphanum5("Ab3"));
  EXPECT_EQ(LetterCaseToAlphanum5("123"), "") << "no letter: two dots in a row";
  const TMove key{12, 28, 0, 0};
  m_Register.RecordBestResultSummary(&key, 9, 10);
  // A best-result summary has a fixed size: its key move lies inside the 48 bytes.
  EXPECT_EQ(std::filesystem::file_size(m_Register.m_strSummaryFile), 48u + FILE_SEAL_BYTES);
  TMoveList keys;
  for (uint8_t to : {28, 20, 36}) keys.Add(TMove{12, to, 0, 0});
  m_Register.RecordAllSolutionsSummary(keys, 9, 20);
  // The key moves of an all-solutions result follow the fixed part, four bytes each: 48 + 3 * 4 =
  // 60.
  EXPECT_EQ(std::filesystem::file_size(m_Register.m_strSummaryFile), 60u + FILE_SEAL_BYTES);
}

TEST_F(SolvedProblemsDbTest, ResultsAndSummaryRoundTrip) {
  const TMove key{12, 28, 0, 0}, defence{52, 36, 0, 0};
  // The last argument tells whether to write the file at once. The first two inserts stay in
  // memory, and the third, with true, writes all three entries.
  m_Register.Insert(9, TestBoard(1).data(), true, &key, false);
  m_Register.Insert(7, TestBoard(2).data(), false, nullptr, false);
  m_Register.InsertDefence(8, TestBoard(3).data(), true, &defence, true);
  m_Register.RecordBestResultSummary(&key, 9, 1234);
  TMoveList keys;
  keys.Add(key);
  keys.Add(defence);
  m_Register.RecordAllSolutionsSummary(keys, 9, 4321);

  TChessboardRegister<bool> loaded;
  // Setting the root position is what loads both files; there is no separate load call here.
  loaded.SetRootPosition(m_Register.m_RootPosition, nullptr);
  EXPECT_EQ(static_cast<const TRegisterBaseMap<bool>&>(loaded).size(), m_Register.size());
  EXPECT_EQ(loaded.m_nElements, 2u);
  TMove found{};
  EXPECT_EQ(loaded.FindEntryAcrossMoveCounts(8, TestBoard(3).data(), &found), 1);
  EXPECT_TRUE(found.IsSameMove(defence));
  // A mate found in 9 plies also answers a query for 11, as more plies cannot take it away. The
  // no-mate stored at 7 answers the shorter query for 5 below.
  EXPECT_EQ(loaded.FindMateEntryAcrossMoveCounts(11, TestBoard(1).data()), 1);
  EXPECT_EQ(loaded.FindMateEntryAcrossMoveCounts(5, TestBoard(2).data()), 0);
  EXPECT_EQ(std::memcmp(&loaded.m_Summary, &m_Register.m_Summary, sizeof(TSolvedProblemSummary)), 0);
  EXPECT_EQ(loaded.m_KeyMoves.size(), 2u);
  // With a key move the result is a mate in 9, which settles 11 but says nothing of 7. An
  // all-solutions result holds for its own length only, since a longer one can have more keys.
  EXPECT_TRUE(loaded.HasBestResultSummary(11));
  EXPECT_FALSE(loaded.HasBestResultSummary(7));
  EXPECT_TRUE(loaded.HasAllSolutionsSummary(9));
  EXPECT_FALSE(loaded.HasAllSolutionsSummary(11));
  EXPECT_TRUE(std::filesystem::exists(m_Register.m_strSummaryFile + ".BAK"));  // the first summary
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

// A stored "No solution" is an all-solutions result without key moves.
TEST_F(SolvedProblemsDbTest, AStoredNoSolutionReadsBackWithoutKeyMoves) {
  // The empty list must be stored as a result of its own: after loading, the summary flag tells
  // "no solution" from "never solved", which the empty key list alone cannot.
  ASSERT_TRUE(m_Register.RecordAllSolutionsSummary(TMoveList{}, 13, 10));
  TChessboardRegister<bool> loaded;
  loaded.SetRootPosition(m_Register.m_RootPosition, nullptr);
  EXPECT_TRUE(loaded.GetLoadError().empty()) << loaded.GetLoadError();
  EXPECT_TRUE(loaded.HasAllSolutionsSummary(13));
  EXPECT_TRUE(loaded.m_KeyMoves.empty());
}

// The mirror image of a result with a key move: no mate in 9 plies rules out one in 7, but leaves
// 11 open.
TEST_F(SolvedProblemsDbTest, BestResultWithoutKeyMoveAnswersShorterQueries) {
  m_Register.RecordBestResultSummary(nullptr, 9, 10);
  EXPECT_TRUE(m_Register.HasBestResultSummary(7));
  EXPECT_TRUE(m_Register.HasBestResultSummary(9));
  EXPECT_FALSE(m_Register.HasBestResultSummary(11));
}

TEST_F(SolvedProblemsDbTest, DamagedFilesAreRefusedAndChangeNothing) {
  m_Register.Insert(9, TestBoard(1).data(), true, nullptr, true);
  m_Register.RecordBestResultSummary(nullptr, 9, 10);
  const std::vector<uint8_t> results = Unsealed(ReadFileBytes(m_Register.m_strResultsFile));
  const std::vector<uint8_t> summary = Unsealed(ReadFileBytes(m_Register.m_strSummaryFile));
  // Builds a summary with a chosen key-move count and all-solutions flag: byte 3 is the flag, and
  // the count fills the last four of the 48 bytes.
  auto withCount = [&](int32_t count, bool bAllSolutions) {
    std::vector<uint8_t> bytes = summary;
    bytes[3] = bAllSolutions;
    WriteLE<uint32_t>(bytes.data() + 44, uint32_t(count));
    return bytes;
  };

  // One record is 76 bytes, so 73 are left: not a whole record. The load must fail and leave the
  // record already in memory alone.
  WriteFileBytes(m_Register.m_strResultsFile, Sealed(std::vector<uint8_t>(results.begin(), results.end() - 3)));
  EXPECT_FALSE(m_Register.LoadSolvedProblemsDBRecords());
  EXPECT_EQ(m_Register.m_nElements, 1u);
  // A negative count, five key moves claimed with none following, and a fixed part one byte short.
  // Each is refused, and the summary in memory goes on answering.
  for (auto bytes : {withCount(-1, false), withCount(5, true), std::vector<uint8_t>(summary.begin(), summary.end() - 1)}) {
    WriteFileBytes(m_Register.m_strSummaryFile, Sealed(bytes));
    EXPECT_FALSE(m_Register.LoadSolvedProblemsDBHeader());
    EXPECT_TRUE(m_Register.HasBestResultSummary(9));
  }
  // One message for the results file and three for the summaries. The accepted load below adds
  // none that this count would cover.
  EXPECT_EQ(m_Host.m_Messages.size(), 4u);
  // A count left from an earlier all-solutions result is not a claim.
  WriteFileBytes(m_Register.m_strSummaryFile, Sealed(withCount(5, false)));
  EXPECT_TRUE(m_Register.LoadSolvedProblemsDBHeader());
  EXPECT_TRUE(m_Register.m_KeyMoves.empty());
}

// A pipe, a device, a huge file or a link planted at a database file's name
// is refused at once and said why; the register loads nothing of it.
TEST_F(SolvedProblemsDbTest, WhatIsNoRegularFileOfItsSizeIsRefused) {
  // Opening a pipe that has no writer can block forever, so a loader that opened it before
  // checking its kind would hang the test.
  THangGuard guard(60);
  m_Register.Insert(9, TestBoard(1).data(), true, nullptr, true);
  m_Register.RecordBestResultSummary(nullptr, 9, 10);
  // Moves the real files away, leaving both names free. Only one is then planted at a time, and
  // the other file is simply absent, which is no error.
  for (const std::string& file : {m_Register.m_strResultsFile, m_Register.m_strSummaryFile})
    std::filesystem::rename(file, file + ".elsewhere");
  struct TCase {
    THostileFile m_Kind;
    const char* m_sReason;
  };
  // The reason for the huge file is left null because the limit depends on the file: the planted 4
  // MB exceed both the 2 MB of the results and the 64 KB of the summary.
  const TCase cases[] = {
      {THostileFile::Pipe, "not a regular file"},
      {THostileFile::LinkToZero, "a symbolic link"},
      {THostileFile::Huge, nullptr},
      {THostileFile::Link, "a symbolic link"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(HostileFileName(c.m_Kind));
    for (const bool bResults : {true, false}) {
      const std::string& file = bResults ? m_Register.m_strResultsFile : m_Register.m_strSummaryFile;
      PlantHostileFile(file, c.m_Kind, uint64_t{4} << 20, file + ".elsewhere");
      const std::string reason = c.m_sReason ? c.m_sReason : bResults ? "larger than 2 MB" : "larger than 64 KB";
      TChessboardRegister<bool> loaded;
      loaded.m_RootPosition[0] = 1;  // another root, so that the next is loaded
      loaded.SetRootPosition(m_Register.m_RootPosition, nullptr);
      EXPECT_EQ(loaded.GetLoadError(), file + ": " + reason + "; nothing was loaded.");
      EXPECT_EQ(loaded.m_nElements, 0u);
      EXPECT_FALSE(loaded.HasBestResultSummary(9));
      // Frees the name for the next kind. For a link this removes the link itself, not its target.
      std::filesystem::remove(file);
    }
  }
}

// A file altered by hand without its seal made anew, or one of an older
// version without a seal, is refused and said why; its claims answer nothing.
TEST_F(SolvedProblemsDbTest, AnAlteredOrUnsealedFileIsRefused) {
  const TMove key{12, 28, 0, 0};
  m_Register.Insert(9, TestBoard(1).data(), true, &key, true);
  m_Register.RecordBestResultSummary(&key, 9, 10);
  for (const bool bResults : {true, false}) {
    const std::string& file = bResults ? m_Register.m_strResultsFile : m_Register.m_strSummaryFile;
    const std::vector<uint8_t> sealed = ReadFileBytes(file);
    std::vector<uint8_t> altered = sealed;
    // Flips a single bit and leaves the seal as it was, so only the checksum can tell. The values
    // stay plausible, and no other check need notice.
    altered[bResults ? 72 : 25] ^= 1;  // the result, the key's square
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {altered, "the file's checksum does not match its content (it is damaged or was altered); it was not read."},
        {Unsealed(sealed),
         "the file carries no checksum (it was written by an older version of the program, or by another one); it "
         "was not read."},
    };
    for (const auto& [bytes, reason] : cases) {
      SCOPED_TRACE(file + ", " + reason);
      WriteFileBytes(file, bytes);
      // Exactly one message is expected per load, so those of the case before must go.
      m_Host.m_Messages.clear();
      TChessboardRegister<bool> loaded;
      loaded.m_RootPosition[0] = 1;  // another root, so that the next is loaded
      loaded.SetRootPosition(m_Register.m_RootPosition, nullptr);
      ASSERT_EQ(m_Host.m_Messages.size(), 1u);
      // A search from position 0 that returns 0 means "starts with": the message may go on after
      // the reason.
      EXPECT_EQ(m_Host.m_Messages[0].second.rfind(file + ": " + reason, 0), 0u) << m_Host.m_Messages[0].second;
      if (bResults) {
        EXPECT_EQ(loaded.m_nElements, 0u);
      } else {
        EXPECT_FALSE(loaded.HasBestResultSummary(9));
      }
    }
    // Puts the good file back, so that in the next round the summary is the only one refused and
    // the message count stays at one.
    WriteFileBytes(file, sealed);
  }
}

// A database file the loader refuses (unsealed, larger than its records
// allow, or a link somebody planted) is renamed aside when the next result
// is stored: never copied, nor its link's target read, and to a name that no
// later backup and no later refusal takes, so that it outlasts every later
// result.
TEST_F(SolvedProblemsDbTest, ARefusedFileIsRenamedAsideAndKept) {
  THangGuard guard(60);
  const std::string& file = m_Register.m_strSummaryFile;
  const TMove firstKey{12, 28, 0, 0}, secondKey{12, 20, 0, 0};
  m_Register.RecordBestResultSummary(&firstKey, 9, 10);
  const std::vector<uint8_t> unsealed = Unsealed(ReadFileBytes(file));
  WriteFileBytes("elsewhere", std::vector<uint8_t>(100, 7));
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"unsealed", [&] { WriteFileBytes(file, unsealed); }},
      {"huge", [&] { PlantHostileFile(file, THostileFile::Huge, uint64_t{8} << 20); }},
      {"link", [&] { PlantHostileFile(file, THostileFile::Link, 0, std::filesystem::absolute("elsewhere")); }},
  };
  // Grows by one entry a round and is checked in full each time, so a later refusal or backup that
  // overwrites an earlier kept file is caught.
  std::vector<std::pair<std::string, ino_t>> refused;
  for (const auto& [name, plant] : cases) {
    SCOPED_TRACE(name);
    plant();
    struct stat planted;
    // lstat takes the inode of the link itself, where stat would give its target's and hide
    // whether the link was followed.
    ASSERT_EQ(lstat(file.c_str(), &planted), 0);
    // The expected names count up from the second on: ".refused", then ".refused1" and
    // ".refused2".
    refused.emplace_back(refused.empty() ? file + ".refused" : file + ".refused" + std::to_string(refused.size()),
                         planted.st_ino);
    TChessboardRegister<bool> shown;
    shown.m_RootPosition[0] = 1;
    shown.SetRootPosition(m_Register.m_RootPosition, nullptr);
    EXPECT_FALSE(shown.GetLoadError().empty());
    // Two results: the second one's backup is the first one's file.
    shown.RecordBestResultSummary(&firstKey, 9, 10);
    shown.RecordBestResultSummary(&secondKey, 9, 10);
    for (const auto& [aside, inode] : refused) {
      struct stat kept;
      ASSERT_EQ(lstat(aside.c_str(), &kept), 0) << aside;
      // A rename keeps the inode, while a copy standing beside the planted file would have
      // another.
      EXPECT_EQ(kept.st_ino, inode) << aside << ": renamed, not copied";
    }
    EXPECT_EQ(ReadFileBytes(file + ".BAK").size(), 48 + FILE_SEAL_BYTES) << "the first new result";
    EXPECT_EQ(ReadFileBytes("elsewhere"), std::vector<uint8_t>(100, 7));
    TChessboardRegister<bool> again;
    again.m_RootPosition[0] = 1;
    again.SetRootPosition(m_Register.m_RootPosition, nullptr);
    // With the bad file out of the way, the stored result loads without complaint: a refusal does
    // not block the position for good.
    EXPECT_TRUE(again.GetLoadError().empty()) << again.GetLoadError();
    EXPECT_TRUE(again.HasBestResultSummary(9));
  }
  EXPECT_EQ(ReadFileBytes(refused[0].first), unsealed);
}

TEST_F(SolvedProblemsDbTest, EmptyResultsFileLoadsAsEmptyRegister) {
  // The file consists of the seal alone. No records is a valid content, unlike a broken record.
  WriteFileBytes(m_Register.m_strResultsFile, Sealed({}));
  EXPECT_TRUE(m_Register.LoadSolvedProblemsDBRecords());
  EXPECT_TRUE(m_Register.empty());
}

TEST_F(SolvedProblemsDbTest, FailedSaveIsReportedToCallerAndUser) {
  std::filesystem::create_directory(PartialFilePath(m_Register.m_strResultsFile));
  // The return value reports the failed write, not the insert: the record is in memory all the
  // same, as the lookup below shows.
  EXPECT_FALSE(m_Register.Insert(9, TestBoard(1).data(), true, nullptr, true));
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_EQ(m_Host.m_Messages[0].second, "Error writing to file " + m_Register.m_strResultsFile);
  EXPECT_EQ(m_Register.FindMateEntryAcrossMoveCounts(9, TestBoard(1).data()), 1);  // kept in memory

  // The summary's loss is told too, and its file keeps the last result.
  m_Register.RecordBestResultSummary(nullptr, 9, 10);
  const std::vector<uint8_t> summary = ReadFileBytes(m_Register.m_strSummaryFile);
  // The directory is made only after a first summary was written, so there is a good file whose
  // survival can be checked.
  std::filesystem::create_directory(PartialFilePath(m_Register.m_strSummaryFile));
  const TMove key{12, 28, 0, 0};
  m_Register.RecordBestResultSummary(&key, 9, 10);
  ASSERT_EQ(m_Host.m_Messages.size(), 2u);
  EXPECT_EQ(m_Host.m_Messages[1].second, "Error writing to file " + m_Register.m_strSummaryFile);
  EXPECT_EQ(ReadFileBytes(m_Register.m_strSummaryFile), summary);
}

// A replacement never writes through a link planted at its partial file, and
// the file it replaces stays complete: the old content is kept as ".BAK"
// before the new one is renamed over it.
TEST_F(SolvedProblemsDbTest, ReplacementKeepsABackupAndFollowsNoPlantedLink) {
  WriteFileBytes("victim", {1, 2, 3});
  // The target is absolute because a relative one would be resolved from the folder of the link,
  // not from the current one.
  std::filesystem::create_symlink(std::filesystem::absolute("victim"), PartialFilePath(m_Register.m_strResultsFile));
  m_Register.Insert(9, TestBoard(1).data(), true, nullptr, true);
  const std::vector<uint8_t> first = ReadFileBytes(m_Register.m_strResultsFile);
  EXPECT_EQ(first.size(), 76u + FILE_SEAL_BYTES);
  m_Register.Insert(9, TestBoard(2).data(), true, nullptr, true);
  // The second save writes the whole register again, not just the new record: two records of 76
  // bytes under one seal. The backup therefore holds exactly the file with one.
  EXPECT_EQ(ReadFileBytes(m_Register.m_strResultsFile).size(), 2u * 76 + FILE_SEAL_BYTES);
  EXPECT_EQ(ReadFileBytes(m_Register.m_strResultsFile + ".BAK"), first);
  EXPECT_EQ(ReadFileBytes("victim"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(PartialFilePath(m_Register.m_strResultsFile)));
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

TEST_F(SolvedProblemsDbTest, ResultsFileKeepsItsFirst13797Records) {
  // Stored with false, as writing the growing file at each insert would mean thousands of full
  // saves. The count is one more than the file takes.
  for (uint32_t i = 0; i < 13798; ++i) m_Register.Insert(9, TestBoard(i).data(), true, nullptr, false);
  EXPECT_FALSE(m_Register.SaveSolvedProblemsDB());
  // 13797 * 76 = 1,048,572 bytes is the most whole records that fit into 1 MiB (1,048,576). The
  // save returns false for the record left out, yet still writes the others.
  EXPECT_EQ(std::filesystem::file_size(m_Register.m_strResultsFile), 13797u * 76 + FILE_SEAL_BYTES);
  EXPECT_NE(ReadFileBytes("registerInfo.log").size(), 0u);
  m_Register.Clear();
  // Exactly at the limit nothing is left out and the save succeeds, which pins the boundary from
  // both sides.
  for (uint32_t i = 0; i < 13797; ++i) m_Register.Insert(9, TestBoard(i).data(), true, nullptr, false);
  EXPECT_TRUE(m_Register.SaveSolvedProblemsDB());
}

}  // namespace
