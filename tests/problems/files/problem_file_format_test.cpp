// The forms a problem file may take, and the messages for those it may not.
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/files/problem_file.h"
#include "problems/files/problem_lexer.h"
#include "problems/problem.h"
#include "problems/problem_file_support.h"

namespace {

// Feeds whole problem texts from memory to the reader and checks either the exact message of a
// refusal or the fields of the problems read. Entry joins a header and a body into one entry, with
// two bare kings as the usual body. ReadError reads a text into a collection and returns the
// message, which is empty when the text was accepted. The refusal tests run tables of TRefusal
// through it. The ProblemFileRead tests go through Read instead, which expects an empty message
// and hands out one problem by its id.
constexpr const char* KINGS = "{ FEN: 4k3/8/8/8/8/8/8/4K3 }";

// The header may itself hold line breaks, which is how the cases put sections such as //@tmpreg
// between the header line and the body.
std::string Entry(const std::string& header, const std::string& body = KINGS) { return header + "\n" + body + "\n"; }

// One row of a refusal table: the text to read and the whole message it must give, compared for
// equality and not by a part of it.
struct TRefusal {
  std::string text;
  std::string message;
};

// The refused lexeme follows in capitals, whatever its case in the text: "nomirrors" is reported
// as NOMIRRORS. Being a std::string, it lets the cases join it to a literal with +.
const std::string UNRECOGNISED = "Opening bracket expected { or unrecognized option encountered: ";

// Builds the message for a FEN line that goes on with a side to move. It quotes the placement
// alone, so the cases pass the part before the first space: "8/8/8/8/8/8/8/K6k w - - 0 1" is
// reported with "8/8/8/8/8/8/8/K6k".
std::string PlacementOnly(const std::string& placement) {
  return "The FEN line holds the figure placement only (\"" + placement +
         "\"), not the side to move or the fields after it.";
}

// An error inside an entry carries the prefix "Error parsing problem" with the id. Errors met
// before an id is known, such as a bad default clause, a bad id or UTF-16 text, come without it.
TEST(ProblemFileFormat, RefusedFormsAndTheirMessages) {
  // Texts with zero bytes are built with an explicit length, because a std::string made from a
  // plain literal would end at the first zero. Their literals are split before the digit 2, since
  // "\02" would be one octal escape and not a zero byte and a digit. The three UTF-16 texts are
  // little-endian with a byte-order mark, little-endian without one, and big-endian without one.
  const TRefusal cases[] = {
      {"", "Unexpected end of file."},
      {"UTF-8\n", "Unexpected end of file."},
      {"//!default #2 AllSolutions\n", "Unexpected end of file."},
      {"//!default #2\n" + Entry("1 #2"), "Incorrect 'default' clause."},
      {"//!default 2 AllSolutions\n" + Entry("1 #2"), "Error in 'default' clause."},
      {"//!default #2 StopOnDual\n" + Entry("5 #2"), "Error parsing problem 5: Unrecognizable option: StopOnDual"},
      {Entry("12 S#2"), "Error parsing problem 12: " + UNRECOGNISED + "S"},
      {Entry("12 #2 nomirrors"), "Error parsing problem 12: " + UNRECOGNISED + "NOMIRRORS"},
      {Entry("12 #2 SH_ZUGZWANG x"),
       "Error parsing problem 12: Unexpected lexem after SH_ZUGZWANG: x (expected opening bracket or OFF)"},
      {Entry("1 #2 LookForBestDefencesAfter e2-e4"),
       "Error parsing problem 1: Unexpected lexem after LookForBestDefencesAfter (expected opening bracket)"},
      {Entry("1 #2 LookForBestDefencesAfter(e2-e4; e7-e5; d7-d5)"),
       "Error parsing problem 1: Unexpected lexems after LookForBestDefencesAfter (expected exactly one semicolon "
       "between the brackets)"},
      {"1 #2 LookForBestDefencesAfter(e2-e4; e7-e5", "Error parsing problem 1: Unexpected lexems after "
                                                     "LookForBestDefencesAfter (closing bracket not found)"},
      {Entry("1 #2\n//@sortindications: x"), "Error parsing problem 1: Opening bracket expected."},
      {Entry("1 #2", "{ D Study\n FEN: 4k3/8/8/8/8/8/8/4K3 }"),
       "Error parsing problem 1: Colon ':' expected after description identifier."},
      {Entry("1 #2", "{ White: Ke1, Ke1 Black: Ke8 }"), "Error parsing problem 1: Square e1 already occupied."},
      {Entry("1 #2", "{ White: Ke1 Black: ke1 }"), "Error parsing problem 1: Square e1 already occupied."},
      {Entry("1", "{\n White: Kz9\n}"), "Error parsing problem 1: White figure position is invalid: KZ9"},
      {Entry("1 #2", "{ White: Kee1 Black: Ke8 }"), "Error parsing problem 1: White figure specification is invalid: KEE1"},
      {Entry("1 #2", "{ White: Ke1 Black: Xe8 }"), "Error parsing problem 1: Unknown figure letter: X"},
      {Entry("1 #2", "{ White: } "), "Error parsing problem 1: Black figures identifier expected (B, BL or BLACK)."},
      {Entry("1 #2", "{ White Ke1 }"), "Error parsing problem 1: Colon ':' expected after white figures identifier."},
      {Entry("1 #2", "{ Position: x }"), "Error parsing problem 1: White figures identifier expected (W, WH or WHITE)."},
      // The line holds the placement only: a whole FEN is told so.
      {Entry("1 #2", "{ FEN: 8/8/8/8/8/8/8/K6k w - - 0 1 }"),
       "Error parsing problem 1: " + PlacementOnly("8/8/8/8/8/8/8/K6k")},
      {Entry("1 #2", "{\n\tFEN: 3k1K2/8/8/1B6/8/2Q5/8/8 b - - 0 1\n}"),
       "Error parsing problem 1: " + PlacementOnly("3k1K2/8/8/1B6/8/2Q5/8/8")},
      {Entry("1 #2", "{ FEN: 8/8/8/8/8/8/8/K6k W }"),
       "Error parsing problem 1: " + PlacementOnly("8/8/8/8/8/8/8/K6k")},
      {Entry("1 #2", "{ FEN: 8/8/8/8/8/8/8/K6k - - }"), "Error parsing problem 1: Closing bracket expected."},
      {Entry("1 #2", "{ FEN: \n }"), "Error parsing problem 1: Improper FEN code"},
      {Entry("1 #2", "{ FEN: 8/8/8/8/8/8/8/K6k}"), "Error parsing problem 1: Improper FEN code"},
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Solution: 0-0 d2-d4 }"),
       "Error parsing problem 1: Comma should separate various solutions of the problem, but encountered: d2"},
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Solution: e2-e4, }"),
       "Error parsing problem 1: Invalid correct answer ('from' element): }"},
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Answer: e2 e4 }"),
       "Error parsing problem 1: Hyphen expected to separate correct answer elements"},
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Answer: 0-O }"), "Error parsing problem 1: Invalid correct answer: O"},
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Answer: e2 }"),
       "Error parsing problem 1: Hyphen expected to separate correct answer elements"},
      {Entry("1", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Moves: e2-e4 SWM: e2-e4 }"),
       "Error parsing problem 1: Invalid 'from' position: SWM"},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves: e2=e4 }"), "Error parsing problem 1: Invalid lexem encountered: ="},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves: e2-e9 }"), "Error parsing problem 1: Invalid 'to' position: E9"},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves: e2-e4 e7-e8X }"), "Error parsing problem 1: Unknown figure letter: X"},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves: 0 0 }"), "Error parsing problem 1: Hyphen expected."},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves: 0-1 }"), "Error parsing problem 1: Incorrect castling symbol: 1"},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves e2-e4 }"), "Error parsing problem 1: Colon expected after Moves section start."},
      // Mended: squares of key moves, THREADS values, stipulation numbers,
      // Moves sections outside moves-only problems, illegal and too many
      // played moves, register file names, the scratch id, zero bytes.
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Answer: i2-e4 }"),
       "Error parsing problem 1: Invalid correct answer ('from' element): I2"},
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Answer: e2-e9 }"),
       "Error parsing problem 1: Invalid correct answer ('to' element): E9"},
      {Entry("1 #2 THREADS 128"), "Error parsing problem 1: Number out of range (0 to 127) after THREADS: 128"},
      {Entry("1 #2 THREADS 4^200"), "Error parsing problem 1: Number out of range (0 to 127) after THREADS: 200"},
      {Entry("1 #0"), "Error parsing problem 1: Invalid number of moves in the stipulation: 0 (1 to 300)"},
      {Entry("1 #-1"), "Error parsing problem 1: Invalid number of moves in the stipulation: -1 (1 to 300)"},
      {Entry("1 s# -12"), "Error parsing problem 1: Invalid number of moves in the stipulation: -12 (1 to 299)"},
      // The ply stack holds 599 plies: #300 and s#299.
      {Entry("1 #301"), "Error parsing problem 1: Invalid number of moves in the stipulation: 301 (1 to 300)"},
      {Entry("1 s#300"), "Error parsing problem 1: Invalid number of moves in the stipulation: 300 (1 to 299)"},
      {Entry("1 #32769"), "Error parsing problem 1: Invalid number of moves in the stipulation: 32769 (1 to 300)"},
      {Entry("1 #2", "{ FEN: 8/8/8/8/8/8/8/8 Moves: e2-e4 }"),
       "Error parsing problem 1: A Moves section belongs to a problem without stipulation."},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves: e2-e5 }"),
       "Error parsing problem 1: Illegal move in the Moves section: e2-e5"},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves: e2-e4 e2-e4 }"),
       "Error parsing problem 1: Illegal move in the Moves section: Ee2:e4"},
      {Entry("1 #2\n//@tmpreg=5,../x.tmpReg"),
       "Error parsing problem 1: Register file must be a plain file name in the register folder: ../x.tmpReg"},
      {Entry("1 #2\n//@tmpreg=5,sub\\x.tmpReg"),
       "Error parsing problem 1: Register file must be a plain file name in the register folder: sub\\x.tmpReg"},
      {Entry("1 #2\n//@SortIndications: Rh1-h9"),
       "Error parsing problem 1: Invalid description of SortIndication: Rh1-h9"},
      {Entry("2147483648 #2"), "Problem id out of range (0 to 2147483647): 2147483648"},
      {Entry("abc #2"), "Problem id must be a whole number: abc"},
      {Entry("0x10 #2"), "Problem id must be a whole number: 0x10"},
      {Entry("1 #2") + std::string(1, '\0'), "Invalid character (zero byte) in the file."},
      {std::string("\xFF\xFE" "1\0 \0#\0" "2\0", 10), "The file is UTF-16 text: problem files are UTF-8 or Windows-1250 text."},
      {std::string("1\0 \0#\0" "2\0", 8), "The file is UTF-16 text: problem files are UTF-8 or Windows-1250 text."},
      {std::string("\0" "1\0 \0#\0" "2", 8), "The file is UTF-16 text: problem files are UTF-8 or Windows-1250 text."},
      // The bytes of a broken text are named, control characters escaped.
      {"UTF-8\n" + Entry("1 #2", "{ D: caf\xE9 \x1B[2J\n FEN: 4k3/8/8/8/8/8/8/4K3 }"),
       "Error parsing problem 1: Text is not valid UTF-8:  caf\\xE9 \\x1B[2J"},
  };
  for (const TRefusal& refusal : cases) {
    // A new collection for each case keeps entries read before one refusal from having an effect
    // on the next, such as a duplicate id.
    TProblemCollection collection;
    EXPECT_EQ(ReadError(refusal.text, collection), refusal.message) << refusal.text;
  }
}

// A message quotes a token of any length by its first 60 bytes, cut between
// whole UTF-8 characters: 100 MB of "a" as an id gave a message of 100 MB.
TEST(ProblemFileFormat, AMessageQuotesALongTokenCut) {
  // The default count is 1 << 20, a token of 1,048,576 bytes, far beyond what a message may quote.
  const auto run = [](char c, size_t count = 1 << 20) { return std::string(count, c); };
  // The expected quote: the kept bytes and then an ellipsis, which is not counted among them.
  // Callers pass ECHOED_TOKEN_BYTES - 1 where the token starts with another character, as in "K"
  // and a run of "e", so that the two together fill the limit.
  const auto cut = [&](char c, size_t count = ECHOED_TOKEN_BYTES) { return run(c, count) + "\u2026"; };
  std::string polish, escaped;
  // 40 letters make 80 bytes, more than the limit. After "../" there is room for 57 bytes, but a
  // 29th letter would end at 3 + 58 = 61, so 28 letters or 56 bytes are kept.
  for (int i = 0; i < 40; ++i) polish += "\u017C";  // two bytes each
  // Counts from 1 because the quoted text begins with the space after "D:", which takes the first
  // of the 60 bytes. The other 59 are E9 bytes, each written as the four characters \xE9, so the
  // escaped text is much longer than 60.
  for (size_t i = 1; i < ECHOED_TOKEN_BYTES; ++i) escaped += "\\xE9";
  const std::string problem = "Error parsing problem 1: ";
  // The quotes keep the case in which each place reports its token: header options and squares
  // come in capitals, hence cut('A') and cut('E'), while ids, the word after SH_ZUGZWANG and sort
  // indications stay as written.
  const TRefusal cases[] = {
      {Entry(run('a') + " #2"), "Problem id must be a whole number: " + cut('a')},
      {Entry(run('9') + " #2"), "Problem id out of range (0 to 2147483647): " + cut('9')},
      {Entry("1 #" + run('9')), problem + "Invalid number of moves in the stipulation: " + cut('9') + " (1 to 300)"},
      {Entry("1 #2 " + run('a')), problem + UNRECOGNISED + cut('A')},
      {Entry("1 #2 THREADS " + run('9')), problem + "Number out of range (0 to 127) after THREADS: " + cut('9')},
      {Entry("1 #2 SH_ZUGZWANG " + run('x')),
       problem + "Unexpected lexem after SH_ZUGZWANG: " + cut('x') + " (expected opening bracket or OFF)"},
      {Entry("1 #2", "{ White: K" + run('e') + " Black: Ke8 }"),
       problem + "White figure specification is invalid: K" + cut('E', ECHOED_TOKEN_BYTES - 1)},
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Answer: K" + run('e') + "-e4 }"),
       problem + "Invalid correct answer ('from' element): K" + cut('E', ECHOED_TOKEN_BYTES - 1)},
      {Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K3 Answer: e2-" + run('e') + " }"),
       problem + "Invalid correct answer ('to' element): " + cut('E')},
      {Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves: 0-" + run('1') + " }"),
       problem + "Incorrect castling symbol: " + cut('1')},
      // Cut before the character that would pass the bytes: "../" and 28
      // two-byte letters.
      {"UTF-8\n" + Entry("1 #2\n//@tmpreg=5,../" + polish),
       problem + "Register file must be a plain file name in the register folder: ../" + polish.substr(0, 56) +
           "\u2026"},
      {Entry("1 #2\n//@SortIndications: R" + run('h')), problem + "Invalid description of SortIndication: R" +
                                                            cut('h', ECHOED_TOKEN_BYTES - 1)},
      // Cut before the bytes are escaped: a byte of broken UTF-8 is one.
      {"UTF-8\n" + Entry("1 #2", "{ D: " + run('\xE9') + "\n FEN: 4k3/8/8/8/8/8/8/4K3 }"),
       problem + "Text is not valid UTF-8:  " + escaped + "\u2026"},
  };
  for (const TRefusal& refusal : cases) {
    TProblemCollection collection;
    // The start of the message labels the case, since the text itself can be over a megabyte long.
    EXPECT_EQ(ReadError(refusal.text, collection), refusal.message) << refusal.message.substr(0, 60);
  }
}

TEST(ProblemFileFormat, LongMovesSectionIsRefused) {
  std::string moves;
  // Each round brings both knights out and home again, so the position repeats and the moves stay
  // legal however often it runs. 63 rounds of 4 plies are 252, and the three below make 255.
  for (int i = 0; i < 63; ++i) moves += " Ng1-f3 Ng8-f6 Nf3-g1 Nf6-g8";
  moves += " Ng1-f3 Ng8-f6 Nf3-g1";  // 255 plies
  TProblemCollection collection;
  // Exactly 255 plies are still accepted. The empty board in the FEN stands for the initial
  // position here, or the knights' moves would be illegal.
  EXPECT_EQ(ReadError(Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves:" + moves + " }"), collection), "");
  // The 256th ply starts from g8, which Black's knight has left for f6. The message expected is
  // still the one about the length, so the length has to be judged before the legality of the
  // move.
  EXPECT_EQ(ReadError(Entry("1", "{ FEN: 8/8/8/8/8/8/8/8 Moves:" + moves + " Ng8-f6 }"), collection),
            "Error parsing problem 1: Moves section longer than 255 plies.");
}

// Base of the tests on accepted texts. It keeps the collection as a member, so that a test can
// also look at problems other than the one Read returns.
class ProblemFileRead : public testing::Test {
 protected:
  // Replaces the collection by the problems of the text and returns the one with the given id. The
  // reference belongs to the collection, which the next call clears, so a test has to finish with
  // one problem before it reads another.
  const TProblem& Read(const std::string& text, int32_t id = 1) {
    collection.clear();
    const std::string error = ReadError(text, collection);
    // EXPECT and not ASSERT, as the fatal form returns without a value and cannot stand in a
    // function that returns a reference.
    EXPECT_EQ(error, "") << text;
    // Stands in when the id is missing, so that the caller's checks fail one by one instead of
    // at() throwing. It is static because the reference must outlive the call. Tests that look
    // into the collection themselves ignore it.
    static TProblem none;
    return collection.contains(id) ? *collection.at(id) : none;
  }
  TProblemCollection collection;
};

TEST_F(ProblemFileRead, StipulationForms) {
  // The spaces around # are free, even between the id and the stipulation: "12#2" is id 12 with
  // #2.
  for (const char* header : {"12 #2", "12 # 2", "12#2"}) {
    const TProblem& problem = Read(Entry(header), 12);
    EXPECT_EQ(problem.m_nType, PROBLEM_DIRECTMATE);
    // A directmate in n moves takes 2n - 1 plies, as Black's last reply is not played: #2 gives 2
    // * 2 - 1 = 3.
    EXPECT_EQ(problem.m_nPlies, 3);
    EXPECT_EQ(problem.m_pStartChessboard->m_nRootMoves, 3);
    EXPECT_FALSE(problem.HasSolvingBoard()) << "a problem read rests until it is solved";
  }
  const TProblem& selfmate = Read(Entry("3 s#3"), 3);
  EXPECT_EQ(selfmate.m_nType, PROBLEM_SELFMATE);
  // A selfmate in n moves is counted as 2n + 1 plies, so s#3 gives 7 where #3 gives 5.
  EXPECT_EQ(selfmate.m_nPliesAsRead, 7);
  const TProblem& movesOnly = Read(Entry("7"), 7);
  EXPECT_EQ(movesOnly.m_nType, PROBLEM_MOVES_ONLY);
  // Without a stipulation the depth is 255 plies, the same number as the longest Moves section
  // accepted.
  EXPECT_EQ(movesOnly.m_nPlies, 255);
  // Zero is a valid id, and #1 is the shortest stipulation, with 2 * 1 - 1 = 1 ply.
  EXPECT_EQ(Read(Entry("0 #1"), 0).m_nPlies, 1);
  // The longest stipulations the ply stack holds.
  EXPECT_EQ(Read(Entry("1 #300")).m_nPlies, MAX_STIPULATION_PLIES);
  // Both limits meet at the same depth: 2 * 300 - 1 and 2 * 299 + 1 are each 599. This is why the
  // selfmate limit is one move lower.
  EXPECT_EQ(Read(Entry("1 s#299")).m_nPlies, MAX_STIPULATION_PLIES);
}

TEST_F(ProblemFileRead, FormsOfOtherEditors) {
  // C3 A9 is one letter in UTF-8 but two characters in Windows-1250, so the expected description
  // also shows which encoding was chosen.
  const std::string entry = "1 #2\n{ D: caf\xC3\xA9\n FEN: 4k3/8/8/8/8/8/8/4K3\n}\n";
  // A byte-order mark, with or without the marker: the text is UTF-8.
  for (const std::string& text : {"\xEF\xBB\xBFUTF-8\n" + entry, "\xEF\xBB\xBF" + entry})
    EXPECT_EQ(Read(text).m_wsDescription, "caf\xC3\xA9") << text;
  // Lines ended by a lone carriage return, also right after the FEN.
  for (const char* text : {"UTF-8\r1 #2\r{ D: x\r FEN: 4k3/8/8/8/8/8/8/4K3\r}\r",
                           "UTF-8\r\n1 #2\r\n{ D: x\r\n FEN: 4k3/8/8/8/8/8/8/4K3\r\r\n}\r\n"}) {
    // In the second text the FEN line ends in CR CR LF. The extra carriage return must not become
    // part of the placement, and the description must stop before its line end as well.
    const TProblem& problem = Read(text);
    EXPECT_EQ(problem.m_wsDescription, "x") << text;
    EXPECT_EQ(problem.m_pStartChessboard->GetFEN(true), "4k3/8/8/8/8/8/8/4K3") << text;
  }
}

TEST_F(ProblemFileRead, DefaultClausesGiveAllSolutionsByNumberOfMoves) {
  // None of the ids is 1, so the problem Read returns is ignored and the checks go to the
  // collection.
  Read("//!default #2 AllSolutions\n" + Entry("5 #2") + Entry("6 s#2") + Entry("7 #3") +
       "//!default #3 AllSolutions\n" + Entry("8 #3"));
  EXPECT_TRUE(collection.at(5)->m_nOptions & ProblemOption::AllSolutions);
  // The clause goes by the number of moves, not by the kind of problem or its plies: s#2 has 5
  // plies against 3 for #2, and still gets the option.
  EXPECT_TRUE(collection.at(6)->m_nOptions & ProblemOption::AllSolutions);
  EXPECT_FALSE(collection.at(7)->m_nOptions & ProblemOption::AllSolutions);
  EXPECT_FALSE(collection.at(8)->m_nOptions & ProblemOption::AllSolutions);  // a later clause is a comment
}

TEST_F(ProblemFileRead, LaterDefinitionOfAnIdPrevailsWithAWarning) {
  // The host has to exist before the read, because the warning is sent to it while the text is
  // being parsed.
  TRecordingMessageHost host;
  Read(Entry("4 #2") + Entry("4 #3"), 4);
  // 5 plies are those of #3, the second definition.
  EXPECT_EQ(collection.at(4)->m_nPlies, 5);
  EXPECT_EQ(host.m_sMessages, "Warning: Problem id 4 defined more than once - the last definition prevails.\n");
}

TEST_F(ProblemFileRead, HeaderOptions) {
  // Mixes the case of the option names, since "threads" and "SH_seasnake" must work like their
  // usual spellings.
  const TProblem& problem = Read(Entry(
      "1 #2 threads 4^2 GUICHECK 3 GUICHECKBESTDEFENCE NoGlobReg GlobRegMB 512 SchedulerLevels 3 LichessLevels 5 "
      "Requires KQK ONLYIFAVAIL KRK AllSolutionsRequires KBNK StopRelaxHeuristicsOnFirstSolution "
      "SH_ZUGZWANG(a1 /* c */ b2) SH_seasnake OFF SH_KEYSQUARE(2, 3) "
      "LookForBestDefencesAfter(e2-e4[comment] e7-e5 Ng1-f3 ; d7-d5  d7-d6 )"));
  using namespace ProblemOption;
  // In "4^2" the number before the caret is the threads option and the one after it the levels
  // option.
  EXPECT_EQ(problem.m_nThreadsOption, 4);
  EXPECT_EQ(problem.m_nLevelsOption, 2);
  // Compared as a whole and not bit by bit: the other words of this header must set no bit here,
  // as their values go to fields of their own.
  EXPECT_EQ(problem.m_nOptions, GuiCheck | GuiCheckBestDefence | NoGlobReg);
  EXPECT_EQ(problem.m_shGuiCheckCount, 1);  // the last of the two words has no count
  EXPECT_EQ(problem.m_nGlobRegMB, 512);
  EXPECT_EQ(problem.m_shSchedulerLevelsOption, 3);
  EXPECT_EQ(problem.m_shLichessLevels, 5);
  // One Requires takes several names. ONLYIFAVAIL between them does not end the list and does not
  // enter the set.
  EXPECT_EQ(problem.m_setRequires, (std::set<std::string>{"KQK", "KRK"}));
  EXPECT_EQ(problem.m_setAllSolutionsRequires, std::set<std::string>{"KBNK"});
  EXPECT_EQ(problem.m_bStopRelaxHeuristicsOnFirstSolution, 1);
  // Spaces and the comment between the brackets are dropped, leaving the squares joined. In
  // SH_KEYSQUARE(2, 3) below, the comma stays and the space goes.
  EXPECT_EQ(problem.m_mapProblemSpecialHeuristics.at(static_cast<int>(SH_ZUGZWANG)), "a1b2");
  EXPECT_EQ(problem.m_mapProblemSpecialHeuristics.at(static_cast<int>(SH_SEASNAKE)), "OFF");
  EXPECT_EQ(problem.m_mapProblemSpecialHeuristics.at(static_cast<int>(SH_KEYSQUARE)), "2,3");
  EXPECT_EQ(problem.m_variantLookForBestDefencesAfter.m_wsName, "VariantForLookForBestDefenceAfter");
  // The semicolon splits the list: the three moves before it form the variant and the two after
  // it, d7-d5 and d7-d6, go to the vector checked next. The text in square brackets belongs to
  // e2-e4 and is no move.
  ASSERT_EQ(problem.m_variantLookForBestDefencesAfter.m_vMoves.size(), 3u);
  EXPECT_EQ(problem.m_vLookForBestDefencesAfter.size(), 2u);

  // The number after GUICHECK is optional and counts as 1 when left out.
  EXPECT_EQ(Read(Entry("1 #2 GUICHECK 3")).m_shGuiCheckCount, 3);
  EXPECT_EQ(Read(Entry("1 #2 GUICHECK")).m_shGuiCheckCount, 1);
  EXPECT_EQ(Read(Entry("1 #2 UseVariantsAsSortIndications")).m_nUseMainVariantAsSortIndications, 2);
}

TEST_F(ProblemFileRead, SectionsAfterTheHeader) {
  // These lines stand between the header and the body, in the order tags, variants, sort
  // indications, register file.
  const std::string sections =
      "//#TAGS\n//#castling\n//#TAGS\n//!VARIANTS\n//!{Main variant} e2-e4[best]\n//!{Try} d2-d4\n//!ENDVARIANTS\n"
      "//@SortIndications: Qd1-h5\n//@tmpreg=7,a b.tmpReg  \n";
  // Neither header has a stipulation. One ends right after the id and the other after an option,
  // and the sections must be found in both cases.
  for (const char* header : {"5\n", "5 NoMirror\n"}) {
    const TProblem& problem = Read(header + sections + KINGS + "\n", 5);
    // The first //#TAGS opens the section and is not a tag itself. A second one is an ordinary
    // tag, which is why the set holds TAGS besides castling.
    EXPECT_EQ(problem.m_setTags, (std::set<std::string>{"TAGS", "castling"}));
    EXPECT_EQ(problem.m_mapVariants.size(), 2u);
    EXPECT_FALSE(problem.m_sortIndications.IsEmpty());
    EXPECT_EQ(problem.m_nTmpRegFileMoves, 7u);
    // The space inside the file name is kept, while the two at the end of the line are cut.
    EXPECT_EQ(problem.m_wsTmpRegFile, "a b.tmpReg");
  }
  // A count of 0, and in the next check a missing comma, leave the file name empty without
  // refusing the problem.
  EXPECT_EQ(Read(Entry("1 #2\n//@tmpreg=0,x.tmpReg")).m_wsTmpRegFile, "");
  EXPECT_EQ(Read(Entry("1 #2\n//@tmpreg=5 x.tmpReg")).m_wsTmpRegFile, "");
  // Variants without the closing line end at the first other lexeme.
  EXPECT_EQ(Read(Entry("1 #2\n//!VARIANTS\n//!{A} e2-e4")).m_mapVariants.size(), 1u);
}

TEST_F(ProblemFileRead, BodyForms) {
  // The description runs to the end of its line, so a bracket or // in it is plain text and only
  // the spaces at its end are cut. The list of Black's figures may be empty, but its identifier
  // has to be there, as the refusal of "{ White: }" shows.
  const TProblem& described = Read(Entry("1 #2", "{\n\tDesc: Mate in 2 } // note  \n\tWh: Ke1, Qd1\n\tBL: }"));
  EXPECT_EQ(described.m_wsDescription, "Mate in 2 } // note");
  EXPECT_EQ(described.m_pStartChessboard->GetFEN(true), "8/8/8/8/8/8/8/3QK3");
  // A comma may be missing after a move given by its squares, as it is twice here. After 0-0 it is
  // required: "0-0 d2-d4" is among the refused forms.
  const TProblem& answered = Read(Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K2R Solution: e2-e4 d2-d4, Ke1:f1 0-0-0, 0-0 }"));
  ASSERT_EQ(answered.m_vAnswer.size(), 5u);
  // Squares are numbered from a1 = 0 along the rank, so e1 is 4 and f1 is 5. Castling is held as
  // the king's own move: 0-0-0 is 4 to 2 and 0-0 is 4 to 6.
  EXPECT_TRUE(answered.m_vAnswer[2].IsSameMove(TMove{4, 5, 0, 0}));
  EXPECT_TRUE(answered.m_vAnswer[3].IsSameMove(TMove{4, 2, 0, 0}));
  EXPECT_TRUE(answered.m_vAnswer[4].IsSameMove(TMove{4, 6, 0, 0}));
  EXPECT_TRUE(answered.m_nOptions & ProblemOption::Answer);
  const TProblem& expected = Read(Entry("1 #2", "{ FEN: 4k3/8/8/8/8/8/8/4K2R ExpectedSortWhiteMovesOnly: h1-h8 }"));
  EXPECT_EQ(expected.m_vExpectedSortWhiteMoves.size(), 1u);
  EXPECT_TRUE(expected.m_nOptions & ProblemOption::ExpectedSortWhiteMovesOnly);
  // An impossible position stays as written, in either form.
  EXPECT_EQ(Read(Entry("1 #2", "{ FEN: 8/8/8/8/8/8/8/K7 }")).m_pStartChessboard->GetFEN(true), "8/8/8/8/8/8/8/K7");
}

TEST_F(ProblemFileRead, PlayedMovesStartFromTheInitialPosition) {
  // The empty board of the FEN is replaced by the initial position. In "e7:e5" nothing is taken:
  // the colon separates the squares just as a hyphen does.
  const TProblem& problem = Read(Entry("3", "{ FEN: 8/8/8/8/8/8/8/8 Moves: e2-e4 e7:e5 Ng1-f3 }"), 3);
  EXPECT_EQ(problem.m_pStartChessboard->GetFEN(true), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
  EXPECT_EQ(problem.m_pCurrentChessboard->GetFEN(true), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R");
  // 255 plies at the start less the three played. White moves at an odd count and Black at an even
  // one.
  EXPECT_EQ(problem.m_pCurrentChessboard->m_nMoves, 252);  // Black to move
  // Each played move adds a board whose parent is the one before, so three steps back from the
  // current board reach the start.
  EXPECT_EQ(problem.m_pCurrentChessboard->m_pParent->m_pParent->m_pParent, problem.m_pStartChessboard);
  EXPECT_TRUE(problem.HasSolvingBoard()) << "the played moves live in its ply stack";
}

TEST_F(ProblemFileRead, CommentsAndBlankLinesAroundEntries) {
  // The marker is found after leading spaces, comments may stand before, between and after the
  // entries, and the last line needs no line end.
  Read("  UTF-8\n/* collection */\n" + Entry("1 #2") + "//!default #2 AllSolutions\n" + Entry("2 #2") +
       "\n// end\n//@note without line end");
  EXPECT_EQ(collection.size(), 2u);
  // The default clause stands after the first entry, where it is read as a comment, so problem 2
  // does not get its option.
  EXPECT_FALSE(collection.at(2)->m_nOptions & ProblemOption::AllSolutions);
}

TEST_F(ProblemFileRead, TextsOfFilesWithoutMarkerAreWindows1250) {
  // The bytes are B9 and BF in the tag and A3, F3 and 9F in the description, which must come out
  // as UTF-8. The letter d is written \x64 because a plain d after \xF3 would be read as a third
  // hex digit.
  const TProblem& problem = Read(Entry("1 #2\n//#TAGS\n//#w\xB9\xBF", "{ D: \xA3\xF3\x64\x9F\n FEN: 4k3/8/8/8/8/8/8/4K3 }"));
  EXPECT_EQ(problem.m_wsDescription, "Łódź");
  EXPECT_EQ(problem.m_setTags, std::set<std::string>{"wąż"});
}

}  // namespace
