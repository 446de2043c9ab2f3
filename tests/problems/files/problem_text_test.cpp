/*
 * Checks the text form of one problem in both directions: ParseProblemText fills a board and the
 * problem it belongs to, WriteProblemText makes the text from them. Reading is all or nothing: a
 * fault must leave position, tags and answer as they were. Writing depends on the plies left: a
 * board with fewer than the root is a later position, so its description counts the moves made and
 * the answer is left out.
 */
#include "problems/files/problem_text.h"

#include <gtest/gtest.h>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "engine/run_state.h"
#include "problems/files/problem_lexer.h"
#include "problems/files/theme_tags.h"
#include "problems/problem.h"
#include "problems/problem_support.h"

namespace {

constexpr const char* KINGS = "4k3/8/8/8/8/8/8/4K3";

// A new fixture, and so a new problem, is made for each test. What the tests put in globals, such
// as AllTags and g_pCurrentChessboard, does outlast them.
class ProblemText : public testing::Test {
 protected:
  TChessboard& Root() { return *problem.m_pStartChessboard; }

  // Two handlers are needed: the reader throws std::string, which does not derive from
  // std::exception, while other code may throw exceptions that do. An empty result means the text
  // was read.
  std::string Error(const char* text) {
    try {
      ParseProblemText(Root(), text);
    } catch (const std::string& message) {
      return message;
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  TProblem problem;
};

TEST_F(ProblemText, ReadsPositionsInEveryForm) {
  EXPECT_EQ(ParseProblemText(Root(), "#3{FEN:8/8/8/8/8/8/8/K6k}"), "");
  // 3 moves are 3 * 2 - 1 = 5 plies, kept in three places that have to agree.
  EXPECT_EQ(Root().m_nMoves, 5);
  EXPECT_EQ(Root().m_nRootMoves, 5);
  EXPECT_EQ(problem.m_nPlies, 5);
  EXPECT_EQ(Root().GetFEN(true), "8/8/8/8/8/8/8/K6k");

  // The list of figures may run on over a line end after a comma, and it ends where the identifier
  // of the other side begins.
  ParseProblemText(Root(), "#2 { W: Ke1,\n Qd1 B: Ke8 }");
  EXPECT_EQ(Root().GetFEN(true), "4k3/8/8/8/8/8/8/3QK3");
  // Small letters do as well; the side comes from the identifier before the colon, not from the
  // case of the figure's letter as in a FEN.
  ParseProblemText(Root(), "#1\n{ w: ke1 b: ke8 }");
  EXPECT_EQ(problem.m_nPlies, 1);
  // The return value is the description, without the blanks around it and without the carriage
  // return.
  EXPECT_EQ(ParseProblemText(Root(), "#2 { D:  Composed 1900  \r\nFEN: 4k3/8/8/8/8/8/8/4K3 }"), "Composed 1900");
}

TEST_F(ProblemText, FailuresLeaveThePositionAsItWas) {
  // Position, plies and tag are chosen to differ from what the faulty texts hold, so that a read
  // given up halfway would show.
  SetPosition(Root(), "4k3/8/8/8/8/8/8/R3K3");
  Root().m_nMoves = Root().m_nRootMoves = 3;
  problem.m_setTags = {"kept"};
  // A million digits: the message may repeat the first ECHOED_TOKEN_BYTES of them at most, and an
  // ellipsis stands for the rest.
  const std::string manyDigits(1 << 20, '9');
  // A single problem has no id in front, so the first text fails although a problem file takes
  // such entries. The last one has good tag lines before the bad file name: the tags already read
  // must not reach the problem.
  const std::pair<std::string, std::string> cases[] = {
      {"12 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }", "Invalid chessboard definition"},
      {"#2 { W: Ke1, Ke1 B: Ke8 }", "Square e1 already occupied."},
      {"#2 { W: Ki9 B: Ke8 }", "White figure position is invalid: KI9"},
      {"#2 { W: Xe1 B: Ke8 }", "Unknown figure letter: X"},
      {"#2 { W: Ke1 }", "Black figures identifier expected (B, BL or BLACK)."},
      {"#2 { W: Ke1 B: }", "Alphanumeric identifier expected. Found: }"},
      {"#2 { FEN: 8/8/8/8/8/8/8/K6k w - - 0 1 }",
       "The FEN line holds the figure placement only (\"8/8/8/8/8/8/8/K6k\"), not the side to move or the fields "
       "after it."},
      {"#2 { D: no line end", "Invalid data"},
      {"#2 { FEN: 8/8/8/8/8/8/8/K7 }", "Illegal number of kings."},
      {"#0 { FEN: 8/8/8/8/8/8/8/K6k }", "Invalid number of moves: 0 (1 to 300)"},
      {"#301 { FEN: 8/8/8/8/8/8/8/K6k }", "Invalid number of moves: 301 (1 to 300)"},  // beyond the ply stack
      {"#" + manyDigits + " { FEN: 8/8/8/8/8/8/8/K6k }",
       "Invalid number of moves: " + manyDigits.substr(0, ECHOED_TOKEN_BYTES) + "\u2026 (1 to 300)"},
      {"#2 //#TAGS\n//#new\n//@tmpreg=2,/etc/passwd\n{ FEN: 8/8/8/8/8/8/8/K6k }",
       "Register file must be a plain file name in the register folder: /etc/passwd"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(Error(text.c_str()), message) << message;
    EXPECT_EQ(Root().GetFEN(true), "4k3/8/8/8/8/8/8/R3K3") << message;
    EXPECT_EQ(Root().m_nRootMoves, 3) << message;
    EXPECT_EQ(problem.m_setTags, std::set<std::string>{"kept"}) << message;
  }
}

TEST_F(ProblemText, SpecialLinesBelongToTheProblem) {
  problem.m_setTags = {"old"};
  ParseProblemText(Root(), "#2\n//#TAGS\n//#castling\n//#Plachutta\n//!VARIANTS\n//!{Main variant} e1-e2\n"
                           "{ FEN: 4k3/8/8/8/8/8/8/4K3 }");
  // The tag section replaces the old tags, so "old" is gone.
  EXPECT_EQ(problem.m_setTags, (std::set<std::string>{"Plachutta", "castling"}));
  // AllTags is shared by the whole program and has to know each tag a problem brings in.
  EXPECT_TRUE(AllTags.contains("castling"));
  EXPECT_EQ(problem.m_mapVariants.size(), 1u);

  // Without a problem they are comments.
  TOwnedChessboard position;
  EXPECT_EQ(ParseProblemText(*position, "#2\n//#TAGS\n//#x\n{ FEN: 4k3/8/8/8/8/8/8/4K3 }"), "");
  EXPECT_EQ(position->GetFEN(true), KINGS);
}

TEST_F(ProblemText, WrittenTextReadsBack) {
  SetPosition(Root(), "4k3/8/8/8/8/8/8/4K2R");
  Root().m_nMoves = Root().m_nRootMoves = 3;
  problem.m_wsDescription = "Study";
  problem.m_setTags = {"castling"};
  problem.m_mapVariants["Main variant"].Parse("{Main variant} Rh1-h8[mate]", false);
  problem.m_sortIndications.Parse("Rh1-h8");
  problem.m_nTmpRegFileMoves = 3;
  problem.m_wsTmpRegFile = "study.tmpReg";
  const std::string text =
      WriteProblemText(Root(), {.bWithVariants = true, .bEnglishMainVariant = true, .bWithTags = true});
  // 19 characters are "#2" and "//#TAGS" with their line feeds, 3 + 8, and the first 8 of
  // "//#castling".
  EXPECT_EQ(text.substr(0, 19), "#2\n//#TAGS\n//#castl");
  // Unlike in a problem file, the description follows the brace on the same line and the fields
  // are indented by two blanks, not a tab.
  EXPECT_NE(text.find("{  Description: Study\n  FEN: 4k3/8/8/8/8/8/8/4K2R\n}"), std::string::npos) << text;

  // Read into a second problem, because in the first one the old values would hide an item missing
  // from the text.
  TProblem copy;
  EXPECT_EQ(ParseProblemText(*copy.m_pStartChessboard, text.c_str()), "Study");
  EXPECT_EQ(copy.m_setTags, problem.m_setTags);
  EXPECT_EQ(copy.m_mapVariants.at("Main variant").m_vMoves[0].m_wsComment, "mate");
  EXPECT_EQ(copy.m_sortIndications.ToText(), problem.m_sortIndications.ToText());
  EXPECT_EQ(copy.m_wsTmpRegFile, "study.tmpReg");
  EXPECT_EQ(copy.m_nTmpRegFileMoves, 3u);
  EXPECT_EQ(copy.m_pStartChessboard->GetFEN(true), "4k3/8/8/8/8/8/8/4K2R");
}

TEST_F(ProblemText, DescriptionsOfLaterPositionsCountTheMoves) {
  SetPosition(Root(), "4k3/8/8/8/8/8/8/4K2R");
  Root().m_nMoves = Root().m_nRootMoves = 5;
  problem.m_wsDescription = "Study";
  TChessboard later;
  later = Root();  // shares the root's search data
  // The root stays at 5 plies, so 5 - pliesLeft plies have been played on the board that is
  // written.
  const auto described = [&](int pliesLeft, const char* description) {
    later.m_nMoves = static_cast<uint16_t>(pliesLeft);
    problem.m_wsDescription = description;
    return WriteProblemText(later);
  };
  // An asterisk marks a move of which only White's half is played: 1 ply is "1*", 2 plies are "1".
  // A count already in the description is carried on: "1*" is 1 ply, and 2 more make 3, written
  // "2*"; "2 moves" are 4 plies, and 2 more make 6, written "3". With "x" in place of a number the
  // old words stay as plain text behind the new count.
  EXPECT_NE(described(5, "Study").find("#3\n{  Description: Study\n"), std::string::npos);
  EXPECT_NE(described(4, "Study").find("#3\n{  Description: After 1* move(s): Study\n"), std::string::npos);
  EXPECT_NE(described(3, "Study").find("#2\n{  Description: After 1 move(s): Study\n"), std::string::npos);
  EXPECT_NE(described(3, "After 1* move(s): Study").find("After 2* move(s): Study\n"), std::string::npos);
  EXPECT_NE(described(3, "Note. After 2 moves: Study").find("After 3 move(s): Study\n"), std::string::npos);
  EXPECT_NE(described(3, "After x move(s): Study").find("After 1 move(s): After x move(s): Study\n"),
            std::string::npos);
  problem.m_wsDescription = std::string(600, 'a');
  // The description is cut after 512 bytes: a run of 512 letters is found and one of 513 is not.
  EXPECT_NE(WriteProblemText(Root()).find(std::string(512, 'a') + "\n"), std::string::npos);
  EXPECT_EQ(WriteProblemText(Root()).find(std::string(513, 'a')), std::string::npos);
}

TEST_F(ProblemText, NewProblemFromTheShownBoard) {
  SetPosition(Root(), "4k3/8/8/8/8/8/8/4K2R");
  g_pCurrentChessboard = &Root();
  const std::string text = MakeProblemFromPosition(3, 4, "Study");
  // The board goes with the fixture at the end of the test, so the global must not go on pointing
  // to it.
  g_pCurrentChessboard = nullptr;
  EXPECT_EQ(text, "#3\n{  Description: After 2* move(s): Study\n  FEN: 4k3/8/8/8/8/8/8/4K2R\n}");
}

}  // namespace

namespace {

// The copy of a start position keeps the answer where the flag Answer is
// set, as an entry of the problem file has it, and the answer reads back;
// a position after moves, or a problem without the flag, has none.
TEST_F(ProblemText, TheAnswerGoesWithTheStartPosition) {
  // No move has been played yet: both counts get the same value below, which makes this the start
  // position.
  SetPosition(Root(), "4k3/8/8/8/8/8/8/4K2R");
  Root().m_nMoves = Root().m_nRootMoves = 3;
  const uint8_t e1 = MakeSquare(4, 0), g1 = MakeSquare(6, 0), h1 = MakeSquare(7, 0), h8 = MakeSquare(7, 7);
  problem.m_nOptions |= ProblemOption::Answer;
  problem.m_vAnswer.Add(TMove{h1, h8, 0, 0});
  problem.m_vAnswer.Add(TMove{e1, g1, 0, 0});
  const std::string text = WriteProblemText(Root());
  // The king's step from e1 to g1 is written as 0-0. The answer is a plain list of moves: castling
  // stands there although the rook has just left h1.
  EXPECT_NE(text.find("  FEN: 4k3/8/8/8/8/8/8/4K2R\n  Answer:  Rh1-h8,  0-0\n}"), std::string::npos) << text;

  TProblem copy;
  ParseProblemText(*copy.m_pStartChessboard, text.c_str());
  EXPECT_TRUE(copy.m_nOptions & ProblemOption::Answer);
  ASSERT_EQ(copy.m_vAnswer.size(), 2u);
  EXPECT_EQ(copy.m_vAnswer[0].m_From, h1);
  EXPECT_EQ(copy.m_vAnswer[0].m_To, h8);
  EXPECT_EQ(copy.m_vAnswer[1].m_To, g1);

  // A bad answer fails the read and leaves the answer as it was.
  EXPECT_EQ(Error("#2 { FEN: 4k3/8/8/8/8/8/8/4K2R Answer: 0-1 }"), "Invalid correct answer: 1");
  EXPECT_TRUE(problem.m_nOptions & ProblemOption::Answer);
  EXPECT_EQ(problem.m_vAnswer.size(), 2u);

  // The root still has 3 plies, so 2 means that one has been played. Back at 3, it is the missing
  // flag alone that keeps the answer out.
  Root().m_nMoves = 2;  // a position after a move
  EXPECT_EQ(WriteProblemText(Root()).find("Answer"), std::string::npos);
  Root().m_nMoves = 3;
  problem.m_nOptions &= ~ProblemOption::Answer;
  EXPECT_EQ(WriteProblemText(Root()).find("Answer"), std::string::npos);
}

}  // namespace
