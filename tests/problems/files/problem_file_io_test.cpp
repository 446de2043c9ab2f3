// Problem files on the disk: write, read back, backups, the comment
// compatibility mode and new files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings.h"
#include "platform/system.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "problems/problem_file_support.h"
#include "support/hostile_files.h"

namespace {

namespace fs = std::filesystem;

// Writes problem files to a folder of the test's own and reads them back, comparing bytes, single
// entries or a dump of the whole collection. FULL_COLLECTION is the common source: read through
// ReadError, it is either saved as it stands or written anew entry by entry. The fixture makes the
// folder before each test and removes it afterwards, together with the global comment mode one
// test turns on. FileText and WriteText work in binary, so line ends are seen as they lie on the
// disk.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file by the
// time the caller reads it or hands the path on.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A collection with every part a problem file can hold.
const char* FULL_COLLECTION =
    "UTF-8\n"
    "//!default #3 AllSolutions\n"
    "\n"
    "1 #2 NoMirror MirrorOnly StopOnDual StopOn3Sol StopOn4Sol UseVariantsAsSortIndications "
    "UseMainVariantAsSortIndications GUICHECKBESTDEFENCE GUICHECK 2 THREADS 4^2 SAFEMODE RequiresSyzygy "
    "AllSolutionsRequiresSyzygy UsePredefinedSettings HybridBruteForce BruteForce Requires KQK Requires KRK "
    "NoGlobReg GlobRegMB 100 SchedulerLevels 2 LichessLevels 3 StopRelaxHeuristicsOnFirstSolution "
    "AllSolutionsRequires KPK SH_ZUGZWANG(a1 b2) SH_SEASNAKE OFF SH_KEYSQUARE() "
    "LookForBestDefencesAfter(e2-e4[\xB3\xF3\x64\xBC] e7-e5; d7-d5)\n"
    "//#TAGS\n//#castling\n//#zażółć\n//#\n"
    "//!VARIANTS\n//!{Main variant} Rh1-h8[mate] \n//!{Try} Rh1-h7 Ke8-d8\n//!ENDVARIANTS\n"
    "//@SortIndications: Rh1-h8\n"
    "//@tmpreg=3,saved one.tmpReg\n"
    "{\n\tDescription: Sample, 1900 } /* not a comment */\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n"
    "\tAnswer:  Rh1-h8, Ke1:e2, e7-e8P, e2-e2, Kd4-f4, 0-0\n}\n"
    "\n"
    "2 s#3\n{\n\tW: Ke1, Rh1 B: Ke8, e7\n\tSWM: Rh1-h8\n}\n"
    "3 #3\n{ FEN: 4k3/8/8/8/8/8/8/4K2R ExpectedSortWhiteMovesOnly: h1-h8 }\n"
    "4\n{\n\tFEN: 8/8/8/8/8/8/8/8\n\tMoves: e2-e4 e7-e5 Ng1-f3 Nb8-c6 Bf1-c4 Ng8-f6 0-0 Bf8-c5 d2-d4 e5:d4 e4-e5 d7-d5 "
    "e5:d6 Qd8:d6\n\tAnswer: e2-e4\n}\n"
    "5\n{ FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
    "6 #2\n{ FEN: 8/8/8/8/8/8/8/K7 }\n"
    "7 #2\n{ FEN: 4k3/8/8/8/3K4/8/8/8 Answer: Kd4-f4, Kd4-b4 }\n";

class ProblemFileIo : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("corvanel_files_" + std::to_string(GetOwnProcessId()));
    // An earlier process with the same id may have left its folder behind if it ended before
    // TearDown.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The mode is a global and would otherwise pass to the tests that follow. TearDown also runs
    // after a failed ASSERT, which a reset at the end of the test would not.
    g_bCommentCompatibilityMode = 0;
    fs::remove_all(folder);
  }
  fs::path folder;
};

TEST_F(ProblemFileIo, WrittenCollectionReadsBackUnchanged) {
  TProblemCollection first;
  ASSERT_EQ(ReadError(FULL_COLLECTION, first), "");
  ASSERT_EQ(first.size(), 7u);
  const fs::path path = folder / "full.cp";
  WriteProblemFile(path, first);
  // The collection remembers the layout of the text it was read from, so saving it unchanged gives
  // the same bytes, with the plain line feeds, order and spacing of the source.
  EXPECT_EQ(FileText(path), FULL_COLLECTION) << "nothing was changed";

  // Without the layout of a file, every entry is the writer's.
  first.m_pLayout.reset();
  WriteProblemFile(path, first);
  const std::string written = FileText(path);
  EXPECT_NE(written.find("\r\n"), std::string::npos);
  EXPECT_EQ(written.find_first_of('\n'), written.find("\r\n") + 1) << "every line ends in CR LF";

  TProblemCollection second;
  ReadProblemFile(path, second, false);
  // The bytes of source and written file differ, as the writer has its own spacing and order. The
  // dumps compare what the problems hold.
  EXPECT_EQ(DumpCollection(second), DumpCollection(first));
  WriteProblemFile(path, second);
  // Writing what was read from the written file gives the same bytes again, so repeated saving
  // does not alter it. The backup checked next holds the version before this save, which has the
  // same text.
  EXPECT_EQ(FileText(path), written);
  EXPECT_EQ(FileText(path.string() + ".BAK"), written);
}

TEST_F(ProblemFileIo, CanonicalLayout) {
  TProblemCollection collection;
  ASSERT_EQ(ReadError(FULL_COLLECTION, collection), "");
  // AllSolutions is not in the header of the source: it comes from the clause //!default #3 and is
  // written out in the entry. The move h1-h8 gains the letter of the figure on h1.
  EXPECT_EQ(WriteProblemEntry(*collection.at(3), true),
            "\n3 #3 AllSolutions\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n\tExpectedSortWhiteMovesOnly:  Rh1-h8\n}\n");
  // Short forms are written in full: the lists W and B become a FEN, with the bare e7 as a pawn,
  // and SWM becomes ExpectedSortWhiteMoves. The default clause for 3 moves applies to the selfmate
  // too.
  EXPECT_EQ(WriteProblemEntry(*collection.at(2), true),
            "\n2 s#3 AllSolutions\n{\n\tFEN: 4k3/4p3/8/8/8/8/8/4K2R\n\tExpectedSortWhiteMoves:  Rh1-h8\n}\n");
  EXPECT_EQ(WriteProblemEntry(*collection.at(5), true), "\n5 \n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n");
  const std::string movesOnly = WriteProblemEntry(*collection.at(4), true);
  EXPECT_NE(movesOnly.find("\n   Moves:     e2-e4 e7-e5 Ng1-f3 Nb8-c6 Bf1-c4 Ng8-f6 0-0 Bf8-c5 d2-d4 e5:d4 e4-e5 d7-d5 "
                           "e5:d6 Qd8:d6\n\tAnswer:  e2-e4\n}"),
            std::string::npos)
      << movesOnly;
  const std::string full = WriteProblemEntry(*collection.at(1), true);
  // The entry starts with a line feed, so the search begins at index 1 and the part compared runs
  // through the end of the header line. The options come in the writer's order, and the one count
  // 2 is written after both GUICHECK words.
  EXPECT_EQ(full.substr(0, full.find('\n', 1) + 1),
            "\n1 #2 NoMirror MirrorOnly StopOnDual StopOn3Sol StopOn4Sol UseVariantsAsSortIndications "
            "UseMainVariantAsSortIndications GUICHECK 2 GUICHECKBESTDEFENCE 2 THREADS 4^2 SAFEMODE RequiresSyzygy "
            "AllSolutionsRequiresSyzygy UsePredefinedSettings HybridBruteForce BruteForce Requires KQK Requires KRK "
            "NoGlobReg GLOBREGMB 100 SCHEDULERLEVELS 2 LICHESSLEVELS 3 StopRelaxHeuristicsOnFirstSolution "
            "AllSolutionsRequires KPK SH_ZUGZWANG(a1b2) SH_KEYSQUARE() SH_SEASNAKE OFF "
            "LookForBestDefencesAfter(e2-e4[\xB3\xF3\x64\xBC] e7-e5; d7-d5)\n");
  // A key on a square without a figure of White's names no figure.
  EXPECT_NE(full.find("\tAnswer:  Rh1-h8,  Ke1-e2,  e7-e8P,  e2-e2,  d4-f4,  0-0\n"), std::string::npos) << full;
  // A king's move of two files is no castling unless it is White's from e1.
  EXPECT_NE(WriteProblemEntry(*collection.at(7), true).find("\tAnswer:  d4-f4,  d4-b4\n"), std::string::npos);
  // Tags are written in the order of the set and not of the source, so the empty tag comes first,
  // directly after the line that opens the section.
  EXPECT_NE(full.find("//#TAGS\n//#\n//#castling\n//#zażółć\n//!VARIANTS\n"), std::string::npos) << full;
  EXPECT_NE(full.find("//@tmpreg=3,saved one.tmpReg\n{\n\tDescription: Sample, 1900 } /* not a comment */\n"),
            std::string::npos)
      << full;
}

TEST_F(ProblemFileIo, TextsAreKeptOnOneLine) {
  TProblemCollection collection;
  ASSERT_EQ(ReadError("1 #2\n{ FEN: 4k3/8/8/8/8/8/8/4K3 }", collection), "");
  TProblem& problem = *collection.at(1);
  // Each kind of line break becomes one space, with CR LF counted as a single break. Left in, a
  // break would end the description and the rest would be read as the next part of the body.
  problem.m_wsDescription = "two\r\nlines\nand\rmore";
  problem.m_setTags.insert("tag\nbreak");
  TProblemCollection reread;
  ASSERT_EQ(ReadError(WriteProblemFileText(collection, true), reread), "");
  EXPECT_EQ(reread.at(1)->m_wsDescription, "two lines and more");
  EXPECT_EQ(reread.at(1)->m_setTags, std::set<std::string>{"tag break"});
}

TEST_F(ProblemFileIo, LargestIdSurvivesSaving) {
  TProblemCollection collection;
  // 2147483647 is the largest value of a 32-bit signed number, so adding one to this id anywhere
  // on the way would overflow.
  ASSERT_EQ(ReadError("2147483647 #2\n{ FEN: 4k3/8/8/8/8/8/8/4K2R }", collection), "");
  TProblemCollection reread;
  ASSERT_EQ(ReadError(WriteProblemFileText(collection, true), reread), "");
  ASSERT_EQ(reread.count(MAX_PROBLEM_ID), 1u);
  EXPECT_EQ(DumpCollection(reread), DumpCollection(collection));
}

TEST_F(ProblemFileIo, ErrorsNameTheFile) {
  const fs::path bad = folder / "bad.cp";
  WriteText(bad, "UTF-8\n1 #2\n{\n\tWhite: Kz9\n}\n");
  const fs::path empty = folder / "empty.cp";
  WriteText(empty, "");
  // What is no file of text, or too large to be one, is not read at all.
  const fs::path pipe = folder / "pipe.cp";
  // Opening a pipe for reading waits until someone opens it for writing, so the kind of file has
  // to be known before the open.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path large = folder / "large.cp";
  WriteText(large, "");
  // One byte above 256 * 1,048,576 = 268,435,456, the smallest size that is refused.
  fs::resize_file(large, (uintmax_t{256} << 20) + 1);  // sparse: takes no room on the disk
  // The name holds an escape and a bell character. Both must appear in the message as \x1B and
  // \x07, so that printing it does not send them to a terminal.
  const fs::path control = folder / "a\x1B]0;T\x07.cp";
  WriteText(control, "UTF-8\n1 #2\n{ D: \x1B[2J\xE9\n }");
  TProblemCollection collection;
  // Errors of the content get a second line with the file, while errors on opening name the path
  // in their own line.
  const std::pair<fs::path, std::string> cases[] = {
      {bad, "Error parsing problem 1: White figure position is invalid: KZ9\nwhen loading file " + bad.string()},
      {empty, "Unexpected end of file.\nwhen loading file " + empty.string()},
      {folder / "missing.cp", "Error opening file: " + (folder / "missing.cp").string()},
      {folder, "Error opening file: " + folder.string() + " (not a regular file)"},
      {"/dev/zero", "Error opening file: /dev/zero (not a regular file)"},
      {pipe, "Error opening file: " + pipe.string() + " (not a regular file)"},
      {large, "Error opening file: " + large.string() + " (larger than 256 MB)"},
      {control, "Error parsing problem 1: Text is not valid UTF-8:  \\x1B[2J\\xE9\nwhen loading file " +
                    folder.string() + "/a\\x1B]0;T\\x07.cp"},
  };
  for (const auto& [path, message] : cases) {
    try {
      ReadProblemFile(path, collection, false);
      // Reached when the read did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << path;
    } catch (const std::string& error) {
      EXPECT_EQ(error, message);
    }
  }
}

// The user's stop ends a long read between two entries, not after the file.
TEST_F(ProblemFileIo, TheReaderSeesTheStop) {
  const fs::path path = folder / "two.cp";
  WriteText(path, "UTF-8\n1 #1\n{\nFEN: 7k/8/6K1/8/8/8/Q7/8\n}\n2 #1\n{\nFEN: 7k/8/6K1/8/8/8/Q7/8\n}\n");
  std::atomic<bool> stop{true};
  TProblemCollection collection;
  // The flag is already set when the read begins, so no entry may reach the collection. The stop
  // has a type of its own and is not one of the string errors.
  EXPECT_THROW(ReadProblemFile(path, collection, false, &stop), TProblemFileReadStopped);
  EXPECT_TRUE(collection.empty());
  // The same call with the flag lowered reads both entries, which shows that the text itself is in
  // order.
  stop = false;
  ReadProblemFile(path, collection, false, &stop);
  EXPECT_EQ(collection.size(), 2u);
}

TEST_F(ProblemFileIo, MissingFileIsCreatedWithOneProblem) {
  const fs::path path = folder / "new.cp";
  TProblemCollection collection;
  // The last argument asks for a missing file to be created. With false, as in ErrorsNameTheFile,
  // the same case is an error.
  ReadProblemFile(path, collection, true);
  ASSERT_EQ(collection.size(), 1u);
  EXPECT_EQ(collection.at(1)->m_wsDescription, "Click here to change problem description");
  EXPECT_EQ(collection.at(1)->m_pStartChessboard->GetFEN(true), "4k3/8/8/8/8/8/8/4K3");
  // 13 bytes are the marker line with CR LF, 7 bytes, and "1 #2" with CR LF, 6 bytes.
  EXPECT_EQ(FileText(path).substr(0, 13), "UTF-8\r\n1 #2\r\n");

  EXPECT_FALSE(CreateNewProblemFile(path, NEW_FILE_NEVER_OVERWRITE));
  {
    // Answers the question with No for the length of this block. The calls after it run without
    // this host.
    TRecordingMessageHost host(TMessageAnswer::No);
    EXPECT_FALSE(CreateNewProblemFile(path, NEW_FILE_ASK_BEFORE_OVERWRITING));
    EXPECT_EQ(host.m_sMessages,
              "Question: File " + path.string() + " already exists.\nDo you want to replace it with a new file?\n");
  }
  WriteText(path, "changed");
  // Overwriting replaces the file without a question, and the text "changed" written before makes
  // the replacement visible.
  EXPECT_TRUE(CreateNewProblemFile(path, NEW_FILE_OVERWRITE));
  EXPECT_EQ(FileText(path).substr(0, 5), "UTF-8");
}

// A pipe at the name counts as a file there, asked of at once: opening it to
// find out would wait for a writer.
TEST_F(ProblemFileIo, APipeAtTheNameIsAnExistingFile) {
  THangGuard guard(60);
  const fs::path path = folder / "pipe.cp";
  PlantHostileFile(path, THostileFile::Pipe);
  EXPECT_FALSE(CreateNewProblemFile(path, NEW_FILE_NEVER_OVERWRITE));
  // symlink_status looks at the name without opening it, so the check cannot block on the pipe
  // either.
  EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::fifo);
}

TEST_F(ProblemFileIo, SavingKeepsTheLastVersionAsBackup) {
  const fs::path path = folder / "saved.cp";
  WriteText(path, "first");
  TProblemCollection collection;
  ASSERT_EQ(ReadError("1 #2\n{ FEN: 4k3/8/8/8/8/8/8/4K3 }", collection), "");
  WriteProblemFile(path, collection);
  EXPECT_EQ(FileText(path.string() + ".BAK"), "first");
  // Taken before the next save, because that save moves this version to the backup.
  const std::string second = FileText(path);
  WriteProblemFile(path, collection);
  EXPECT_EQ(FileText(path.string() + ".BAK"), second);
  // One backup is kept: the second save replaced "first" in it and made no numbered copy.
  EXPECT_FALSE(fs::exists(path.string() + ".BAK1"));

  const fs::path unwritable = folder / "no such folder" / "x.cp";
  try {
    WriteProblemFile(unwritable, collection);
    ADD_FAILURE();
  } catch (const std::string& error) {
    EXPECT_EQ(error, "Error opening file: " + unwritable.string());
  }
}

TEST_F(ProblemFileIo, CommentCompatibilityModeWritesTwoFiles) {
  g_bCommentCompatibilityMode = 1;
  TProblemCollection collection;
  ASSERT_EQ(ReadError("1 #2\n//!VARIANTS\n//!{Main variant} Rh1-h8[mate]\n{ FEN: 4k3/8/8/8/8/8/8/4K2R }", collection), "");
  WriteProblemFile(folder / "a.cp", collection);
  // With the mode on, the full text goes to the name with an x added, while the .cp file keeps the
  // moves without their comments.
  EXPECT_NE(FileText(folder / "a.cpx").find("Rh1-h8[mate]"), std::string::npos);
  EXPECT_EQ(FileText(folder / "a.cp").find("[mate]"), std::string::npos);
  EXPECT_NE(FileText(folder / "a.cp").find("Rh1-h8"), std::string::npos);
  TProblemCollection reread;
  // The read is given the .cp name, yet the comment comes back, so it has to be taken from the
  // .cpx file beside it.
  ReadProblemFile(folder / "a.cp", reread, false);
  EXPECT_EQ(reread.at(1)->m_mapVariants.begin()->second.m_vMoves[0].m_wsComment, "mate");
}

TEST(CompatibilitySuffix, AddsAndRemovesOneX) {
  std::string path = "a.cp";
  SetCompatibilitySuffix(path, true);
  EXPECT_EQ(path, "a.cpx");
  // Asking again for a suffix that is there changes nothing, and the same holds for removing one
  // that is gone, so callers need not know which form they hold.
  SetCompatibilitySuffix(path, true);
  EXPECT_EQ(path, "a.cpx");
  SetCompatibilitySuffix(path, false);
  EXPECT_EQ(path, "a.cp");
  SetCompatibilitySuffix(path, false);
  EXPECT_EQ(path, "a.cp");
}

}  // namespace
