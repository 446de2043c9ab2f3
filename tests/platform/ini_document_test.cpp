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

// A program's own settings file may give keys above every header: read with
// its section as the leading one, they are the start of that section, read
// before the lines of its first header; without one they belong to none.
TEST(IniDocument, KeysAboveTheFirstHeaderBelongToTheLeadingSection) {
  struct TCase {
    const char* text;
    const char* leading;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  const TCase cases[] = {
      {"LichessLevels=-1\n", "chess", "chess", "LichessLevels", "-1"},
      {"LichessLevels=-1\n", "chess", "CHESS", "lichesslevels", "-1"},
      {"LichessLevels=-1\n", "", "chess", "LichessLevels", std::nullopt},       // no leading section
      {"; settings\n  LichessLevels = -1 \n", "chess", "chess", "LichessLevels", "-1"},
      {"\xEF\xBB\xBFLichessLevels=-1\n", "chess", "chess", "LichessLevels", "-1"},  // after the mark
      {"LichessLevels=-1\n[chess]\nLichessLevels=2\n", "chess", "chess", "LichessLevels", "-1"},  // first line
      {"LichessLevels=-1\n[chess]\nQuickMode=0\n", "chess", "chess", "QuickMode", "0"},  // the header's too
      {"LichessLevels=-1\n[other]\nx=1\n", "chess", "other", "LichessLevels", std::nullopt},
      {"[other]\nLichessLevels=-1\n", "chess", "chess", "LichessLevels", std::nullopt},  // below a header
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TIniDocument(c.text, c.leading).Find(c.section, c.key), c.expected)
        << c.text << " leading [" << c.leading << "] " << c.section << "/" << c.key;
}

// A change of a key above the first header is written on its line, not
// again under a new header; a new key goes to the section's header, made at
// the end if missing. Every other byte stays.
TEST(IniDocument, AKeyAboveTheFirstHeaderIsChangedInPlace) {
  struct TCase {
    const char* text;
    const char* key;
    const char* value;
    const char* expected;
  };
  const TCase cases[] = {
      {"LichessLevels=-1\n", "lichesslevels", "2", "LichessLevels=2\n"},
      {"\xEF\xBB\xBFLichessLevels = -1\r\n", "LichessLevels", "2", "\xEF\xBB\xBFLichessLevels = 2\r\n"},
      {"LichessLevels=-1\n[chess]\nLichessLevels=2\n", "LichessLevels", "3",
       "LichessLevels=3\n[chess]\nLichessLevels=2\n"},
      {"LichessLevels=-1\n[chess]\nQuickMode=1\n\n[x]\n", "QuickMode", "0",
       "LichessLevels=-1\n[chess]\nQuickMode=0\n\n[x]\n"},
      {"LichessLevels=-1\n[chess]\nQuickMode=1\n\n[x]\n", "LogMoves", "0",
       "LichessLevels=-1\n[chess]\nQuickMode=1\nLogMoves=0\n\n[x]\n"},
      {"LichessLevels=-1\r\n[AutoSave]\r\nx=1", "QuickMode", "0",
       "LichessLevels=-1\r\n[AutoSave]\r\nx=1\r\n\r\n[chess]\r\nQuickMode=0\r\n"},
  };
  for (const TCase& c : cases) {
    TIniDocument document(c.text, "chess");
    ASSERT_TRUE(document.Set("chess", c.key, c.value)) << c.text;
    EXPECT_EQ(document.Text(), c.expected) << c.text;
  }
  // Without a leading section the key above the headers is none of them.
  TIniDocument plain("LichessLevels=-1\n");
  ASSERT_TRUE(plain.Set("chess", "LichessLevels", "2"));
  EXPECT_EQ(plain.Text(), "LichessLevels=-1\n\n[chess]\nLichessLevels=2\n");
}

TEST(IniDocument, AKeyAboveTheFirstHeaderAndInItIsRepeated) {
  const TIniDocument document("LichessLevels=-1\n[chess]\nlichessLevels=2\nQuickMode=0\n", "chess");
  const auto repeated = document.RepeatedKeys("chess");
  ASSERT_EQ(repeated.size(), 1u);
  EXPECT_EQ(repeated[0].m_sKey, "LichessLevels");
  EXPECT_EQ(repeated[0].m_nCount, 2u);
  EXPECT_EQ(repeated[0].m_Value, "-1");
  EXPECT_TRUE(document.RepeatedKeys("other").empty());
}

TEST(IniDocument, ByteOrderMarkBeforeTheFirstSectionIsSkipped) {
  const TIniDocument document("\xEF\xBB\xBF[chess]\nQuickMode=0\n");
  EXPECT_EQ(document.Find("chess", "QuickMode"), "0");
}

}  // namespace
