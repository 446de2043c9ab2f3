/*
 * Runs the profile calls against real text: first the number parsers alone, then reads and writes
 * through a path on disk. Each file test puts exact bytes at m_File or leaves it missing, makes
 * its calls, and compares the returned value or the whole text of the file. Comparing the whole
 * text also shows that lines a write was not asked to change stay as they were.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "support/hostile_files.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// SetUp names m_File but does not create it, so a test that calls no WriteText starts with a
// missing file.
class IniProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Folder = MakeTestFolder("corvanel_ini");
    m_File = m_Folder / "options.ini";
  }
  void TearDown() override { fs::remove_all(m_Folder); }

  // Binary mode keeps \r\n and \n as given. The temporary stream closes at the end of the
  // statement, so the text is in the file before the next call reads it.
  void WriteText(const std::string& text) { std::ofstream(m_File, std::ios::binary) << text; }
  std::string ReadText() const {
    std::ifstream in(m_File, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_Folder;
  fs::path m_File;
};

TEST(ProfileInt, ParsesLeadingDecimalDigits) {
  struct TCase {
    const char* text;
    int32_t expected;
  };
  // Reading stops at the first character that is not a digit, so "0x1F" gives the 0 before the x.
  // Numbers too large keep their low 32 bits: 4294967295 becomes -1 and 4294967296 becomes 0.
  const TCase cases[] = {{"42", 42},          {"  -7", -7},      {"+15", 15},   {"12abc", 12},
                         {"abc", 0},          {"-", 0},          {"0x1F", 0},   {"3.9", 3},
                         {"- 5", 0},          {"-2147483648", INT32_MIN},
                         {"4294967295", -1},  {"4294967296", 0}, {"300", 300}};
  for (const TCase& c : cases) EXPECT_EQ(ParseProfileInt(c.text), c.expected) << c.text;
}

// A range check needs the number as written: 2^40 wraps to 0 above.
TEST(ProfileInt, TheWholeNumberIsReadWithoutTheWrap) {
  struct TCase {
    const char* text;
    int64_t expected;
  };
  // Beyond 64 bits the result stops at the nearest limit instead of wrapping, so a range check
  // still sees a number that is too large or too small.
  const TCase cases[] = {{"42", 42},
                         {"\t-7x", -7},
                         {"+15", 15},
                         {"-", 0},
                         {"- 5", 0},
                         {"1099511627776", int64_t{1} << 40},
                         {"-2147483649", -2147483649},
                         {"99999999999999999999", INT64_MAX},
                         {"-99999999999999999999", INT64_MIN}};
  for (const TCase& c : cases) EXPECT_EQ(ParseProfileNumber(c.text), c.expected) << c.text;
}

TEST(ProfileInt, NumbersWholeAreTellableFromTextReadAsNumbers) {
  // Blanks around the number and a size beyond 32 bits are accepted. Trailing text is not,
  // although ParseProfileInt would give 12 for "12abc".
  for (const char* number : {"42", " -7 ", "+15", "\t0", "4294967296"}) EXPECT_TRUE(IsProfileNumber(number)) << number;
  for (const char* text : {"off", "12abc", "0x1F", "3.9", "- 5", "-", "", "1 2"})
    EXPECT_FALSE(IsProfileNumber(text)) << text;
}

// A key above the first header counts only for a reader that names its
// section the leading one.
TEST_F(IniProfile, AKeyAboveTheFirstHeaderIsReadForTheLeadingSection) {
  WriteText("LanguageId=2\n[chess]\nQuickMode=0\n");
  EXPECT_EQ(ReadProfileInt(m_File, "chess", "LanguageId", 1), 1);
  EXPECT_EQ(ReadProfileInt(m_File, "chess", "LanguageId", 1, "chess"), 2);
  EXPECT_EQ(ReadProfileString(m_File, "chess", "LanguageId", "", "chess"), "2");
  EXPECT_EQ(ReadProfileInt(m_File, "chess", "QuickMode", 1, "chess"), 0);
  const TProfileEntry entry{"LanguageId", "0"};
  // The write has to name the same leading section as the read. Without it the first line belongs
  // to no section, and a second LanguageId would be added under [chess].
  ASSERT_TRUE(WriteProfileStrings(m_File, "chess", {&entry, 1}, "chess"));
  EXPECT_EQ(ReadText(), "LanguageId=0\n[chess]\nQuickMode=0\n");
}

TEST_F(IniProfile, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(ReadProfileInt(m_File, "chess", "LanguageId", 1), 1);
  // The default is trimmed at its end like this too: "none  " comes back as "none".
  EXPECT_EQ(ReadProfileString(m_File, "chess", "PrecalcPath", "none  "), "none");
  WriteText("[chess]\nQuickMode=0\nAutoSaveMB=\nLogMoves=yes\n");
  EXPECT_EQ(ReadProfileInt(m_File, "chess", "QuickMode", 1), 0);
  // For a number an empty value counts as missing and gives 256, while the string read below
  // returns it as "" and not as "x".
  EXPECT_EQ(ReadProfileInt(m_File, "chess", "AutoSaveMB", 256), 256);  // empty value
  EXPECT_EQ(ReadProfileInt(m_File, "chess", "LogMoves", 1), 0);        // text without digits
  EXPECT_EQ(ReadProfileInt(m_File, "other", "QuickMode", 5), 5);
  EXPECT_EQ(ReadProfileString(m_File, "chess", "AutoSaveMB", "x"), "");
}

TEST_F(IniProfile, WritesCreateTheFileAndKeepTheRest) {
  ASSERT_TRUE(WriteProfileString(m_File, "AutoSave", "ProcessId", "123"));
  ASSERT_TRUE(WriteProfileString(m_File, "AutoSave", "Description", "Study"));
  EXPECT_EQ(ReadText(), "[AutoSave]\nProcessId=123\nDescription=Study\n");

  WriteText("; kept\r\n[chess]\r\nQuickMode=1\r\n\r\n[other]\r\nx=1\r\n");
  ASSERT_TRUE(WriteProfileString(m_File, "Chess", "QUICKMODE", "0"));
  ASSERT_TRUE(WriteProfileString(m_File, "chess", "LanguageId", "2"));
  // The new key lands before the blank line that ends its section, with the file's own \r\n.
  EXPECT_EQ(ReadText(), "; kept\r\n[chess]\r\nQuickMode=0\r\nLanguageId=2\r\n\r\n[other]\r\nx=1\r\n");
  EXPECT_EQ(ReadProfileInt(m_File, "CHESS", "languageid", 1), 2);
}

TEST_F(IniProfile, ReplacedFileKeepsItsPermissionsAndLeavesNoTemporary) {
  WriteText("[chess]\nQuickMode=1\n");
  fs::permissions(m_File, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteProfileString(m_File, "chess", "QuickMode", "0"));
  EXPECT_EQ(fs::status(m_File).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A temporary file left beside the options file would make this count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_Folder), fs::directory_iterator()), 1);
}

// A pipe, a device or a huge file at the name gives the defaults at once,
// and no write replaces it.
TEST_F(IniProfile, RefusedFileGivesTheDefaultsAndIsNotReplaced) {
  THangGuard guard(60);
  for (const THostileFile kind : {THostileFile::Pipe, THostileFile::LinkToZero, THostileFile::Huge}) {
    SCOPED_TRACE(HostileFileName(kind));
    // One byte over the limit is the smallest size that has to be refused.
    PlantHostileFile(m_File, kind, INI_FILE_LIMITS.m_nMaxBytes + 1);
    EXPECT_EQ(ReadProfileInt(m_File, "chess", "LanguageId", 1), 1);
    TIniDocument document;
    EXPECT_NE(ReadIniDocument(m_File, document), TFileRead::Done);
    EXPECT_FALSE(WriteProfileString(m_File, "chess", "LanguageId", "2"));
    // The huge file is itself a regular file, so only its size can show a replacement. For the
    // others the type tells, and symlink_status looks at a link itself, not at its target.
    if (kind == THostileFile::Huge)
      EXPECT_EQ(fs::file_size(m_File), INI_FILE_LIMITS.m_nMaxBytes + 1);
    else
      EXPECT_NE(fs::symlink_status(m_File).type(), fs::file_type::regular) << "replaced";
  }
}

TEST_F(IniProfile, SeveralKeysAreWrittenTogetherOrNotAtAll) {
  WriteText("[chess]\nQuickMode=1\n");
  const TProfileEntry entries[] = {{"QuickMode", "0"}, {"LanguageId", "2"}};
  ASSERT_TRUE(WriteProfileStrings(m_File, "chess", entries));
  EXPECT_EQ(ReadText(), "[chess]\nQuickMode=0\nLanguageId=2\n");
  // The valid entry comes first on purpose: if entries were written one by one, QuickMode would
  // already be 1 when the bad name is refused.
  const TProfileEntry refused[] = {{"QuickMode", "1"}, {"Bad=Key", "0"}};
  EXPECT_FALSE(WriteProfileStrings(m_File, "chess", refused));
  EXPECT_EQ(ReadText(), "[chess]\nQuickMode=0\nLanguageId=2\n");
}

TEST_F(IniProfile, FailedWriteLeavesNothingChanged) {
  EXPECT_FALSE(WriteProfileString(m_Folder / "no_such_folder" / "x.ini", "a", "b", "c"));
  WriteText("[chess]\nQuickMode=1\n");
  EXPECT_FALSE(WriteProfileString(m_File, "chess", "Bad=Key", "0"));
  EXPECT_EQ(ReadText(), "[chess]\nQuickMode=1\n");
}

}  // namespace
