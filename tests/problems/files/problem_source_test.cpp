/*
 * Turns loose text about a chess problem into a record and the record into changes of a problem.
 * ParseProblemSourceText goes through the lines and fills in what it recognises;
 * ApplyProblemSource, called on the start board, sets the description, tags, plies and position of
 * the problem the board belongs to. A record with nothing recognised, or a number of moves out of
 * range, must leave that problem untouched.
 */
#include "problems/files/problem_source.h"

#include <gtest/gtest.h>

#include "problems/problem.h"

namespace {

constexpr const char* KINGS_AND_ROOK = "4k3/8/8/8/8/8/8/4K2R";

TEST(ProblemSource, DatabaseRecordWithEveryItem) {
  const std::string text = std::string("P1234567\nSmith, John\nSample Magazine 1985\n1st Prize\n#2\n") + KINGS_AND_ROOK;
  ProblemSourceRecord record = ParseProblemSourceText(text);
  EXPECT_TRUE(record.found);
  EXPECT_EQ(record.source, "P1234567");
  EXPECT_EQ(record.authors, "Smith, John");  // database authors are taken as they stand
  EXPECT_EQ(record.year, 1985);
  EXPECT_EQ(record.place, 1);
  EXPECT_EQ(record.moves, 2);
  EXPECT_EQ(record.fen, KINGS_AND_ROOK);

  TProblem problem;
  TChessboard& root = *problem.m_pStartChessboard;
  root.ApplyProblemSource(record);
  // Built from authors, year and source in this order; the place becomes a tag instead.
  EXPECT_EQ(problem.m_wsDescription, "Smith, John, 1985, P1234567");
  EXPECT_EQ(problem.m_setTags, std::set<std::string>{"1st prize"});
  // Two moves are 2 * 2 - 1 = 3 plies. The problem and the start board each keep the number, so
  // both are checked.
  EXPECT_EQ(problem.m_nPlies, 3);
  EXPECT_EQ(root.m_nRootMoves, 3);
  EXPECT_EQ(root.GetFEN(true), KINGS_AND_ROOK);
}

TEST(ProblemSource, LinesOneByOne) {
  // A 0 or an empty text in a case means that the item must not be recognised.
  struct TCase {
    const char* text;
    const char* authors;
    int year;
    int place;
    int moves;
    const char* source;
  };
  // The cases go in pairs that differ in little. One comma turns the name round, while a second
  // comma or a year on the line gives no author. A blank after ">" hides the prize. "1985-1986"
  // counts as 1985, but of two separate years the later one in the text wins. A "PDB:" number is
  // added to the source if the first line was itself a number, and ignored under "Tourney".
  const TCase cases[] = {
      {"Tourney\nSmith, John", "John Smith", 0, 0, 0, ""},
      {"Tourney\nSmith, John, Jane", "", 0, 0, 0, ""},
      {"Tourney\nSmith, John 1985", "", 1985, 0, 0, ""},
      {"Tourney\n> 1st Prize", "", 0, 0, 0, ""},
      {"Tourney\n>1st Prize", "", 0, 1, 0, ""},
      {"Tourney 1985-1986", "", 1985, 0, 0, ""},
      {"No. 12. 1985 (1986)", "", 1986, 0, 0, ""},
      {"Meeting\n2. Preis Turnier", "", 0, 2, 0, ""},
      {"P0000001\nPDB: P0001234", "", 0, 0, 0, "P0000001, P0001234"},
      {"Tourney\nPDB: P0001234", "", 0, 0, 0, ""},
      {"Tourney\n#0\n#x", "", 0, 0, 0, ""},
      {"Tourney\n#3", "", 0, 0, 3, ""},
  };
  for (const TCase& c : cases) {
    ProblemSourceRecord record = ParseProblemSourceText(c.text);
    EXPECT_EQ(record.authors, c.authors) << c.text;
    EXPECT_EQ(record.year, c.year) << c.text;
    EXPECT_EQ(record.place, c.place) << c.text;
    EXPECT_EQ(record.moves, c.moves) << c.text;
    EXPECT_EQ(record.source, c.source) << c.text;
  }
}

TEST(ProblemSource, AStipulationBeyondThePlyStackChangesNothing) {
  TProblem problem;
  TChessboard& root = *problem.m_pStartChessboard;
  root.ApplyProblemSource(ParseProblemSourceText(std::string("#300\n") + KINGS_AND_ROOK));
  // The highest number still taken: 300 moves are 300 * 2 - 1 = 599 plies.
  EXPECT_EQ(problem.m_nPlies, 599);
  try {
    // Author, moves and position all differ from what the problem holds, so a change made before
    // the refusal would show in the checks after the catch.
    root.ApplyProblemSource(ParseProblemSourceText("Smith, John\n#301\n8/8/8/8/8/8/8/K6k"));
    ADD_FAILURE();
  } catch (const ChessException& error) {
    EXPECT_EQ(error.Message(), "Invalid number of moves: 301 (1 to 300)");
  }
  EXPECT_EQ(problem.m_nPlies, 599);
  EXPECT_EQ(problem.m_wsDescription, "");
  EXPECT_EQ(root.GetFEN(true), KINGS_AND_ROOK);
}

TEST(ProblemSource, NothingRecognisedLeavesTheProblemAlone) {
  ProblemSourceRecord record = ParseProblemSourceText("hello\nworld");
  EXPECT_FALSE(record.found);
  TProblem problem;
  problem.m_wsDescription = "kept";
  problem.m_pStartChessboard->ApplyProblemSource(record);
  EXPECT_EQ(problem.m_wsDescription, "kept");
  // The number of plies a new TProblem starts with.
  EXPECT_EQ(problem.m_nPlies, 3);
}

}  // namespace
