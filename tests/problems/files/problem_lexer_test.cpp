/*
 * Tries out the lowest level of reading problem texts: functions that take a cursor into a text,
 * return one lexeme or word and move the cursor behind it. An empty lexeme stands for the end, and
 * faults are thrown as std::string. Lexemes and ErrorOf turn these into values that can be
 * compared. Lines such as //#TAGS are lexemes or plain comments, depending on a flag the caller
 * passes.
 */
#include "problems/files/problem_lexer.h"

#include <gtest/gtest.h>

namespace {

// The lexemes of a text until its end.
std::vector<std::string> Lexemes(const char* text, bool bKeepSpecialLines) {
  std::vector<std::string> lexemes;
  // The pointer is the function's own copy and NextLexeme moves it on with each call, so the loop
  // ends when an empty lexeme comes back.
  for (std::string lexeme = NextLexeme(text, false, bKeepSpecialLines); !lexeme.empty();
       lexeme = NextLexeme(text, false, bKeepSpecialLines))
    lexemes.push_back(lexeme);
  return lexemes;
}

// Reads a single lexeme, so a fault further on goes unseen. An empty result means that nothing was
// thrown.
std::string ErrorOf(const char* text, bool bFailAtEnd) {
  try {
    ScanLexeme(text, bFailAtEnd, false);
  } catch (const std::string& message) {
    return message;
  }
  return "";
}

using L = std::vector<std::string>;

TEST(ProblemLexer, SplitsIdentifiersAndSingleCharacters) {
  // The characters ^ and _ continue an identifier, which keeps 4^2 and SH_ZUGZWANG whole, but they
  // cannot begin one: in "^x _y" below they stand alone.
  EXPECT_EQ(Lexemes("12 #2 THREADS 4^2 SH_ZUGZWANG(a1, b2)", false),
            (L{"12", "#", "2", "THREADS", "4^2", "SH_ZUGZWANG", "(", "a1", ",", "b2", ")"}));
  // No blanks are needed; the change from digits to another kind of character ends the lexeme.
  EXPECT_EQ(Lexemes("12#2{", false), (L{"12", "#", "2", "{"}));
  // Bytes of 0x80 and above are no letters; 0xA0 is a blank.
  EXPECT_EQ(Lexemes("a\xC3\xA0z\tb\r\nc", false), (L{"a", "\xC3", "z", "b", "c"}));
  EXPECT_EQ(Lexemes("^x _y", false), (L{"^", "x", "_", "y"}));
}

TEST(ProblemLexer, SkipsComments) {
  EXPECT_EQ(Lexemes("a /* b */ c // d\ne", false), (L{"a", "c", "e"}));
  EXPECT_EQ(Lexemes("a /*/ b", false), (L{"a", "b"}));  // the search for */ starts at the asterisk
  EXPECT_EQ(Lexemes("a //@x\n b //@x", false), (L{"a", "b"}));
  EXPECT_EQ(ErrorOf("/x", false), "Unexpected lexem (slash).");
  EXPECT_EQ(ErrorOf("/", false), "Unexpected lexem (slash).");
  // The message depends on the flag: with bFailAtEnd false the same open comment counts as the end
  // of the text.
  EXPECT_EQ(ErrorOf("/* open", true), "Unexpected end of file before comment closed.");
  EXPECT_EQ(ErrorOf("// open", true), "Unexpected end of file before comment closed.");
  EXPECT_EQ(ErrorOf("  ", true), "Unexpected end of file.");
}

TEST(ProblemLexer, EndOfTextConsumesNothing) {
  for (const char* text : {"  \n ", " /* open", " // no line end"}) {
    const char* cursor = text;
    EXPECT_EQ(ScanLexeme(cursor, false, false), "");
    // For two const char* this compares addresses, not characters, which is what is wanted: the
    // cursor must not have moved past the blanks or the open comment.
    EXPECT_EQ(cursor, text);
  }
}

TEST(ProblemLexer, SpecialLinesOnlyWhereAskedFor) {
  const char* text = "//#TAGS  \n//#castling\n//!{Main variant} e2-e4\n//@SortIndications: Qd1\n"
                     "//@TMPREG=5,a.tmpReg\n//@other\n{";
  // Even where special lines are kept, //@other is dropped, as not every line with //@ is one. The
  // blanks after //#TAGS are not part of the lexeme.
  EXPECT_EQ(Lexemes(text, true), (L{"//#TAGS", "//#castling", "//!{Main variant} e2-e4", "//@SortIndications: Qd1",
                                    "//@TMPREG=5,a.tmpReg", "{"}));
  EXPECT_EQ(Lexemes(text, false), (L{"{"}));
  // A carriage return ends the lexeme; the cursor goes past the line feed.
  const char* crlf = "//#tag\r\nx";
  EXPECT_EQ(NextLexeme(crlf, true, true), "//#tag");
  EXPECT_EQ(NextLexeme(crlf, true, true), "x");
}

TEST(ProblemLexer, IdentifiersFenWordsAndWords) {
  const char* text = " # x";
  try {
    NextIdentifier(text);
    FAIL();
  } catch (const std::string& message) {
    EXPECT_EQ(message, "Alphanumeric identifier expected. Found: #");
  }
  const char* fen = " 8/8/K6k} rest";
  // The word ends before the brace, which stays in the text for the next read.
  EXPECT_EQ(NextFenWord(fen), "8/8/K6k");
  EXPECT_STREQ(fen, "} rest");
  const char* last = "8/8 ";
  // Here the text ends after a blank with no brace, and that is an error, not a last word.
  EXPECT_THROW(NextFenWord(last), std::string);
  const char* word = " \t4k3/8 w\n";
  EXPECT_EQ(NextToken(word), "4k3/8");
  EXPECT_EQ(NextToken(word), "w");
  EXPECT_EQ(NextToken(word), "");  // a line end ends the words
  EXPECT_STREQ(word, "\n");
  EXPECT_TRUE(NextCharIsClosingBrace(" \n\t}"));
  // Blanks, tabs and line feeds are skipped on the way to the brace, a carriage return is not.
  EXPECT_FALSE(NextCharIsClosingBrace(" \r}"));
}

TEST(ProblemLexer, SplitAtCharKeepsInnerEmptyPieces) {
  // Starts with old content, because the function must empty the vector even when there is nothing
  // to split.
  std::vector<std::string> pieces{"old"};
  SplitAtChar("", pieces, ';');
  EXPECT_TRUE(pieces.empty());
  SplitAtChar("a;b;", pieces, ';');
  // A separator at the end adds no empty piece, while one at the start, as in ";a", does.
  EXPECT_EQ(pieces, (L{"a", "b"}));
  SplitAtChar(";a", pieces, ';');
  EXPECT_EQ(pieces, (L{"", "a"}));
}

TEST(ProblemLexer, LeadingNumbers) {
  // Reading stops at the first character that is no digit, so a text without leading digits gives
  // 0. A number too large for int64_t gives the largest value and does not wrap round.
  EXPECT_EQ(LeadingNumber("12x"), 12);
  EXPECT_EQ(LeadingNumber("x12"), 0);
  EXPECT_EQ(LeadingNumber("99999999999999999999999"), std::numeric_limits<int64_t>::max());
}

}  // namespace
