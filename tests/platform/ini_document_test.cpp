#include "platform/ini.h"

#include <gtest/gtest.h>

namespace {

const char* const SAMPLE =
    "; settings\r\n"
    "[Chess]\r\n"
    "QuickMode=1\r\n"
    "  LanguageId = 2  \r\n"
    "Description=\"  quoted blanks  \"\r\n"
    "Path=  C:\\data dir\\  \r\n"
    ";AutoSaveMB=99\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "\r\n"
    "[ AutoSave ]\r\n"
    "ProcessId=42\r\n"
    "[chess]\r\n"
    "QuickMode=7\r\n";

TEST(IniDocument, ReadsLikeTheProfileFunctions) {
  struct TCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  const TCase cases[] = {
      {"chess", "quickmode", "1"},                        // case-insensitive; the first section counts
      {"CHESS", "LanguageId", "2"},                       // blanks around key and value trimmed
      {"chess", "Description", "  quoted blanks  "},      // quotes removed, what they enclose kept
      {"chess", "Path", "C:\\data dir\\"},                // inner blanks kept
      {"chess", "Empty", ""},                             // present but empty
      {"chess", "AutoSaveMB", std::nullopt},              // commented out
      {"chess", "NoEquals", std::nullopt},
      {"autosave", "ProcessId", "42"},                    // blanks inside the brackets
      {"chess", "ProcessId", std::nullopt},               // key of another section
      {"missing", "QuickMode", std::nullopt},
  };
  const TIniDocument document(SAMPLE);
  for (const TCase& c : cases) EXPECT_EQ(document.Find(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(IniDocument, ReplacingAValueKeepsEveryOtherByte) {
  TIniDocument document(SAMPLE);
  ASSERT_TRUE(document.Set("CHESS", "languageid", "0"));
  std::string expected = SAMPLE;
  expected.replace(expected.find("2  \r\n"), 3, "0");
  EXPECT_EQ(document.Text(), expected);
  EXPECT_EQ(document.Find("chess", "LanguageId"), "0");
}

TEST(IniDocument, NewKeyGoesAfterTheLastLineOfItsSection) {
  TIniDocument document("[a]\nx=1\n\n[b]\ny=2\n");
  ASSERT_TRUE(document.Set("A", "z", "3"));
  EXPECT_EQ(document.Text(), "[a]\nx=1\nz=3\n\n[b]\ny=2\n");
}

TEST(IniDocument, NewSectionIsAppendedWithTheFilesLineEnds) {
  TIniDocument crlf("[a]\r\nx=1");
  ASSERT_TRUE(crlf.Set("AutoSave", "FEN", "4k3/8/8/8/8/8/8/4K2R"));
  EXPECT_EQ(crlf.Text(), "[a]\r\nx=1\r\n\r\n[AutoSave]\r\nFEN=4k3/8/8/8/8/8/8/4K2R\r\n");

  TIniDocument empty("");
  ASSERT_TRUE(empty.Set("chess", "QuickMode", "1"));
  EXPECT_EQ(empty.Text(), "[chess]\nQuickMode=1\n");
}

TEST(IniDocument, ValueWithBlanksAndLineBreaksStaysOnItsLine) {
  TIniDocument document("[AutoSave]\nProcessId=1\n");
  ASSERT_TRUE(document.Set("AutoSave", "Description", "Mate in 3\r\nby A. Composer\nProcessId=99"));
  EXPECT_EQ(document.Find("AutoSave", "Description"), "Mate in 3 by A. Composer ProcessId=99");
  EXPECT_EQ(document.Find("AutoSave", "ProcessId"), "1");
}

TEST(IniDocument, RefusesNamesThatCannotBeWritten) {
  TIniDocument document("[a]\nx=1\n");
  EXPECT_FALSE(document.Set("a", "", "1"));
  EXPECT_FALSE(document.Set("a", "k=v", "1"));
  EXPECT_FALSE(document.Set("a]", "k", "1"));
  EXPECT_FALSE(document.Set("a", "k\n[b]", "1"));
  EXPECT_EQ(document.Text(), "[a]\nx=1\n");
}

// Old Macintosh files end their lines with a lone CR; mixed ends are read
// line by line, and an edit keeps every line's own end.
TEST(IniDocument, ALoneCarriageReturnEndsALine) {
  TIniDocument document("[chess]\rLichessLevels=-1\rQuickMode=0\r\n[other]\nx=1");
  EXPECT_EQ(document.Find("chess", "LichessLevels"), "-1");
  EXPECT_EQ(document.Find("chess", "QuickMode"), "0");
  EXPECT_EQ(document.Find("other", "x"), "1");
  ASSERT_TRUE(document.Set("chess", "LichessLevels", "2"));
  ASSERT_TRUE(document.Set("chess", "LanguageId", "0"));
  EXPECT_EQ(document.Text(), "[chess]\rLichessLevels=2\rQuickMode=0\r\nLanguageId=0\r[other]\nx=1");
}

TEST(IniDocument, ByteOrderMarkBeforeTheFirstSectionIsSkipped) {
  const TIniDocument document("\xEF\xBB\xBF[chess]\nQuickMode=0\n");
  EXPECT_EQ(document.Find("chess", "QuickMode"), "0");
}

}  // namespace
