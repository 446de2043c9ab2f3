// Saving keeps what the problems do not hold: the entries nobody changed
// keep their bytes, the comments and blank lines between entries stay, the
// byte-order mark and the line ends are the file's.
#include <gtest/gtest.h>

#include <string>

#include "board/chessboard.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "problems/problem_file_support.h"

namespace {

using ProblemOption::AllSolutions;

// Comments everywhere a file may hold them, indented entries, the reader's
// other forms ("Answer: " with one blank), two entries on one line.
const std::string COMMENTED =
    "UTF-8\n"
    "// Collection of the club, 2024\n"
    "\n"
    "//! kept for the old program\n"
    "  1 #2 AllSolutions // after the header\n"
    "  //#TAGS\n"
    "  //#castling\n"
    "  {\n"
    "    Description: Mate in two\n"
    "    /* the position */ FEN: 4k3/8/8/8/8/8/8/4K2R\n"
    "    Answer: Rh1-h8\n"
    "  } // after the brace\n"
    "\n"
    "// about the second\n"
    "2 #3\n{ FEN: 7k/8/8/8/8/8/8/QK6\n Answer: Qa1-a8 }\n"
    "/* a comment\n   over two lines */\n"
    "3 s#2 { W: Ke1, Rh1 B: Ke8 }  4 #2 { FEN: 4k3/8/8/8/8/8/8/R3K3 }\n"
    "\n// the end\n";

// Has to match the second entry of COMMENTED byte for byte, since the tests search for it there
// and swap it for another text.
const std::string SECOND = "2 #3\n{ FEN: 7k/8/8/8/8/8/8/QK6\n Answer: Qa1-a8 }";

// Exchanges each line feed and copies the other bytes, so one constant serves for LF, CR LF and CR
// files. The text passed in should hold plain line feeds: an existing \r\n would come out as
// \r\r\n.
std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
  std::string result;
  for (char c : text) result += c == '\n' ? lineEnd : std::string(1, c);
  return result;
}

// Exchanges the first occurrence. If the text is not found, EXPECT_NE marks the failure but lets
// the test go on, so the input comes back unchanged instead of replace throwing at npos.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// A refused save comes as a thrown std::string. Turned into a text with a prefix, it can be
// compared like a saved file and shows up in the failure output.
std::string Saved(const TProblemCollection& collection) {
  try {
    return WriteProblemFileText(collection, true);
  } catch (const std::string& error) {
    return "error: " + error;
  }
}

// A mate in 2 made in memory.
std::unique_ptr<TProblem> TwoKings(int32_t id) {
  // m_nPlies is left as a new problem has it, 3, which the writer gives as #2.
  auto problem = std::make_unique<TProblem>();
  problem->m_nId = id;
  // Zero is an empty square, so just e1 and e8 are taken and the position is written as
  // 4k3/8/8/8/8/8/8/4K3.
  TFigureCode squares[64] = {};
  squares[MakeSquare(4, 0)] = WHITE_KING;
  squares[MakeSquare(4, 7)] = BLACK_KING;
  problem->GetStartChessboard()->SetSquares(squares);
  return problem;
}

TEST(ProblemFileLayout, SavingWithoutEditsKeepsEveryByte) {
  const std::string bom = "\xEF\xBB\xBF";
  // Cuts the first line, "UTF-8" and its line feed, so that in this case the byte-order mark alone
  // tells the encoding.
  const std::string withoutMarker = COMMENTED.substr(COMMENTED.find('\n') + 1);
  const std::pair<const char*, std::string> cases[] = {
      {"line feeds", COMMENTED},
      {"CR LF", WithLineEnds(COMMENTED, "\r\n")},
      {"byte-order mark, CR LF", bom + WithLineEnds(COMMENTED, "\r\n")},
      {"byte-order mark without marker", bom + withoutMarker},
      {"carriage returns", WithLineEnds(COMMENTED, "\r")},
      {"mixed line ends", "UTF-8\r\n1 #2 { FEN: 4k3/8/8/8/8/8/8/4K2R }\n\r\n// two\r2 #2 { FEN: 4k3/8/8/8/8/8/8/R3K3 }"},
      {"Windows-1250", "// zbi\xF3r\n1 #2 { D: \xA3\xF3\x64\x9F\xA0\n FEN: 4k3/8/8/8/8/8/8/4K3 }\xA0// koniec\n"},
      {"default clause, an id given twice, no last line end",
       "UTF-8\n//!default #2 AllSolutions\n\n5 #2 { FEN: 4k3/8/8/8/8/8/8/4K2R }\n"
       "5 #2 { D: again\n FEN: 4k3/8/8/8/8/8/8/R3K3 }"},
      {"comments cut off by the end", "1 #2 { FEN: 4k3/8/8/8/8/8/8/4K2R }\n//@note\n/* not closed"},
  };
  for (const auto& [name, text] : cases) {
    TRecordingMessageHost host;  // the id given twice is told
    TProblemCollection collection;
    // An ASSERT leaves the whole test, so the cases after an unreadable one are not run; a
    // differing save still lets them run.
    ASSERT_EQ(ReadError(text, collection), "") << name;
    EXPECT_EQ(Saved(collection), text) << name;
    // Reading every problem, as the window does when it shows one, changes nothing.
    for (auto& [id, entry] : collection) (*entry).GetStartChessboard();
    EXPECT_EQ(Saved(collection), text) << name << ", every problem built";
  }
}

TEST(ProblemFileLayout, AnEditedEntryAloneTakesTheWritersLayout) {
  // Run with both line ends, because the rewritten entry must take the line end of the file around
  // it and not a fixed one.
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    TProblemCollection collection;
    ASSERT_EQ(ReadError(WithLineEnds(COMMENTED, lineEnd), collection), "");
    collection.at(2)->m_wsDescription = "edited";
    // The writer's form: the head on a line of its own, a tab before each field, two blanks after
    // "Answer:". The answer itself was not edited but is laid out anew with the rest, as an entry
    // is rewritten whole.
    const std::string written = "2 #3\n{\n\tDescription: edited\n\tFEN: 7k/8/8/8/8/8/8/QK6\n\tAnswer:  Qa1-a8\n}";
    EXPECT_EQ(Saved(collection), WithLineEnds(Replaced(COMMENTED, SECOND, written), lineEnd));
    // The edit undone, the entry is as read again.
    collection.at(2)->m_wsDescription = "";
    // What counts is the content at the time of saving, not whether the entry was ever touched:
    // set back to its old description, the entry gets its old bytes again.
    EXPECT_EQ(Saved(collection), WithLineEnds(COMMENTED, lineEnd));
  }
}

TEST(ProblemFileLayout, RemovedEntriesLeaveTheirCommentsAndNewOnesFollowTheNextLowerId) {
  TProblemCollection collection;
  ASSERT_EQ(ReadError(COMMENTED, collection), "");
  collection.erase(1);
  collection.erase(3);
  // The id is given twice, as the key and in the problem itself, and the two must agree for the
  // text to be written.
  collection.emplace(7, TProblemEntry(TwoKings(7)));
  collection.emplace(0, TProblemEntry(TwoKings(0)));
  // The part that all new entries share, after the id and the stipulation.
  const std::string kings = "\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}";
  // Problem 0 has no lower id, so it goes directly after the UTF-8 line; 7 follows 4, the highest
  // id left. A blank line goes before each. Entry 1 takes the comments and tag lines between its
  // id and its closing brace with it. What stood around it remains: the two blanks of its
  // indentation and the one after the brace make the three before "// after the brace". The two
  // blanks before entry 4 once parted it from entry 3.
  const std::string expected =
      "UTF-8\n"
      "\n0 #2" + kings + "\n"
      "// Collection of the club, 2024\n"
      "\n"
      "//! kept for the old program\n"
      "   // after the brace\n"
      "\n"
      "// about the second\n" +
      SECOND + "\n"
      "/* a comment\n   over two lines */\n"
      "  4 #2 { FEN: 4k3/8/8/8/8/8/8/R3K3 }\n"
      "\n7 #2" + kings + "\n"
      "\n// the end\n";
  EXPECT_EQ(Saved(collection), expected);

  // A new problem under a removed one's id takes its place.
  TProblemCollection replaced;
  ASSERT_EQ(ReadError(COMMENTED, replaced), "");
  // The new entry has the id of the old one but none of its source text, so it is written in the
  // writer's form at the old place, and the old answer is gone.
  replaced.insert_or_assign(2, TProblemEntry(TwoKings(2)));
  EXPECT_EQ(Saved(replaced), Replaced(COMMENTED, SECOND, "2 #2" + kings));
}

TEST(ProblemFileLayout, ADefaultClauseThatWouldChangeAWrittenEntryBecomesAComment) {
  const std::string text =
      "UTF-8\n//!default #2 AllSolutions\n//!default #5 StopOnDual\n"
      "1 #2 { FEN: 4k3/8/8/8/8/8/8/4K2R }\n2 #2 { FEN: 4k3/8/8/8/8/8/8/R3K3 }\n3 #3 { FEN: 4k3/8/8/8/8/8/8/R3K2R }\n";
  TProblemCollection collection;
  ASSERT_EQ(ReadError(text, collection), "");
  // Problem 1 got this flag from the first clause, being a #2. If the clause stayed in force,
  // reading the file again would give the flag back.
  collection.at(1)->m_nOptions &= ~AllSolutions;
  collection.at(3)->m_nPlies = 9;  // #5, which the second clause would refuse
  const std::string saved = Saved(collection);
  // Problem 2 was not edited, yet it is rewritten: it too had AllSolutions from the clause, and
  // with the clause turned into a comment it must name the flag itself. Problem 3 has 9 plies, (9
  // + 1) / 2 = 5 moves.
  EXPECT_EQ(saved, "UTF-8\n// //!default #2 AllSolutions\n// //!default #5 StopOnDual\n"
                   "1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n}\n"
                   "2 #2 AllSolutions\n{\n\tFEN: 4k3/8/8/8/8/8/8/R3K3\n}\n"
                   "3 #5\n{\n\tFEN: 4k3/8/8/8/8/8/8/R3K2R\n}\n");
  // The layout alone does not prove that the meaning was kept, so the saved text is read again and
  // the flags and plies are compared.
  TProblemCollection reread;
  ASSERT_EQ(ReadError(saved, reread), "");
  EXPECT_FALSE(reread.at(1)->m_nOptions & AllSolutions);
  EXPECT_TRUE(reread.at(2)->m_nOptions & AllSolutions);
  EXPECT_EQ(reread.at(3)->m_nPlies, 9);
}

TEST(ProblemFileLayout, AWindows1250FileStaysSoWhileItsCodePageHoldsTheTexts) {
  // There is neither a UTF-8 line nor a byte-order mark, so the bytes from 0x80 up are taken as
  // Windows-1250.
  const std::string text = "// zbi\xF3r\n1 #2 { D: \xA3\xF3\x64\x9F\n FEN: 4k3/8/8/8/8/8/8/4K3 }\xA0// koniec\n";
  TProblemCollection collection;
  ASSERT_EQ(ReadError(text, collection), "");
  // The code page has this letter, as byte 0xF1, so the file can stay as it is: the untouched 0xF3
  // and 0xA0 outside the entry keep their bytes.
  collection.at(1)->m_wsDescription = "Gdańsk";
  EXPECT_EQ(Saved(collection),
            "// zbi\xF3r\n1 #2\n{\n\tDescription: Gda\xF1sk\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\xA0// koniec\n");
  // A text the code page has no letters for makes the file UTF-8.
  collection.at(1)->m_wsDescription = "Київ";
  // The encoding holds for the whole file, so the comment nobody edited is converted too: its byte
  // 0xF3 becomes the two bytes of ó in UTF-8. Left alone, it would be no valid UTF-8.
  const std::string saved = Saved(collection);
  EXPECT_EQ(saved, "UTF-8\n// zbiór\n1 #2\n{\n\tDescription: Київ\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n} // koniec\n");
  TProblemCollection reread;
  ASSERT_EQ(ReadError(saved, reread), "");
  EXPECT_EQ(reread.at(1)->m_wsDescription, "Київ");
}

TEST(ProblemFileLayout, ATextThatWouldNotReadBackIsNotWritten) {
  TProblemCollection collection;
  ASSERT_EQ(ReadError(COMMENTED, collection), "");
  // Filed under an id its entry does not hold: read back, it would be another problem.
  collection.emplace(9, TProblemEntry(TwoKings(8)));
  // The entry writes its own id, 8, so the text read back has no problem 9. The save must end in
  // this error and not in a text that has changed an id unnoticed.
  EXPECT_EQ(Saved(collection), "error: The saved text would not read back (problem 9 is missing): nothing was written.");
}

}  // namespace
