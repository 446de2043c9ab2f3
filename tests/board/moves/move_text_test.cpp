/*
 * Covers the text form of moves and squares in both directions: writing a move, reading it back,
 * the messages for malformed text, and the text of a board's last move. A move does not hold the
 * moving figure or whether it captures, so the writer is told both, and the last-move functions
 * work them out from the parent board. Reading needs the side only to place castling on the first
 * or the eighth rank.
 */
#include "board/moves/move.h"

#include <gtest/gtest.h>

#include "board/types.h"
#include "support/positions.h"

namespace {

// The result is copied into a std::string before the local buffer goes out of scope.
std::string Text(const TMove& move, TFigureCode figure, bool bCapture) {
  char buffer[MOVE_TEXT_SIZE];
  return Move2String(move, buffer, figure, bCapture);
}

// Both exception types are caught, since errors in this code are thrown as ChessException or as a
// plain std::string. Text that is accepted gives "no error", so a missing throw shows up as a
// readable mismatch.
std::string ErrorOf(const char* text, bool bWhite) {
  try {
    String2Move(text, bWhite);
  } catch (const ChessException& e) {
    return e.Message();
  } catch (const std::string& text) {
    return text;
  }
  return "no error";
}

}  // namespace

TEST(MoveText, WritesFullNotation) {
  // The figure decides how a move is written: e1g1 by a king becomes 0-0, and an equal from and to
  // square is a pass, written "-". In the numeric rows 52 is e7 (6 * 8 + 4) and 60 is e8; a square
  // beyond 63 gives an empty text.
  struct {
    TMove move;
    TFigureCode figure;
    bool bCapture;
    const char* text;
  } cases[] = {
      {MakeMove("g1f3"), WHITE_KNIGHT, false, "Ng1-f3"},
      {MakeMove("e2e4"), WHITE_PAWN, false, "e2-e4"},
      {MakeMove("e4d5"), WHITE_PAWN, true, "e4:d5"},
      {MakeMove("e7e8q"), WHITE_PAWN, false, "e7-e8Q"},
      {MakeMove("d7c8n"), WHITE_PAWN, true, "d7:c8N"},
      {MakeMove("b2b1r"), BLACK_PAWN, false, "b2-b1R"},
      {TMove{52, 60, 0x20 | QUEEN, 9}, WHITE_PAWN, false, "e7-e8Q"},  // marks are not written
      {TMove{52, 60, PAWN, 0}, WHITE_PAWN, false, "e7-e8 "},
      {TMove{52, 60, 3, 0}, WHITE_PAWN, false, "e7-e8E"},
      {MakeMove("a1a8"), WHITE_ROOK, true, "Ra1:a8"},
      {MakeMove("d8h4"), BLACK_QUEEN, false, "Qd8-h4"},
      {MakeMove("c1g5"), WHITE_BISHOP, false, "Bc1-g5"},
      {MakeMove("e1e2"), WHITE_KING, false, "Ke1-e2"},
      {MakeMove("e1g1"), WHITE_KING, false, "0-0"},
      {MakeMove("e1c1"), WHITE_KING, false, "0-0-0"},
      {MakeMove("e8c8"), BLACK_KING, false, "0-0-0"},
      {MakeMove("e2e4"), EMPTY, false, "Ee2-e4"},
      {MakeMove("e1e1"), WHITE_KING, false, "-"},
      {TMove{64, 12, 0, 0}, WHITE_PAWN, false, ""},
      {TMove{12, 255, 0, 0}, WHITE_PAWN, false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.move, c.figure, c.bCapture), c.text) << c.text;
}

TEST(MoveText, ReadsFullNotation) {
  // Spaces around the text are ignored, ":" and "x" both mark a capture, and the letter S stands
  // for a knight just as N does. The figure letter at the front leaves no trace in the move.
  struct {
    const char* text;
    bool bWhite;
    const char* move;
  } cases[] = {
      {"Ng1-f3", true, "g1f3"},  {"Sg1-f3", true, "g1f3"},  {"e2-e4", true, "e2e4"},
      {"  e2-e4  ", true, "e2e4"}, {"e4:d5", true, "e4d5"},   {"e4xd5", true, "e4d5"},
      {"E2-E4", true, "e2e4"},   {"e7-e8Q", true, "e7e8q"}, {"e7-e8n", true, "e7e8n"},
      {"e7-e8H", true, "e7e8q"}, {"Pd7:c8S", true, "d7c8n"}, {"b2-b1R", false, "b2b1r"},
      {"0-0", true, "e1g1"},     {"0-0-0", true, "e1c1"},   {"0-0", false, "e8g8"},
      {"0-0-0", false, "e8c8"},  {" 0-0 ", false, "e8g8"},
  };
  for (const auto& c : cases) {
    TMove move = String2Move(c.text, c.bWhite);
    EXPECT_EQ(MoveText(move), c.move) << c.text;
    EXPECT_EQ(move.m_Priority, 0) << c.text;
  }
}

TEST(MoveText, ReadingErrors) {
  // Empty text is reported apart from text made only of blanks, which fails on its length. A bad
  // square is reported as a bad description, a bad last letter by naming that letter.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Empty string"},
      {"   ", "Improper string length"},
      {"e2e4", "Improper string length"},
      {"Ke1-e2-e3", "Improper string length"},
      {"0-0-0-0", "Improper string length"},
      {"e2-e44", "Improper full description of move"},
      {"22-e4", "Improper full description of move"},
      {"e2-e", "Unknown figure letter: e"},  // a last letter is a promotion
      {"e9-e4", "Improper full description of move"},
      {"e0-e4", "Improper full description of move"},
      {"i2-i4", "Improper full description of move"},
      {"e2-e4X", "Unknown figure letter: X"},
  };
  for (auto [text, error] : cases) EXPECT_EQ(ErrorOf(text, true), error) << text;
}

TEST(MoveText, WrittenMovesReadBack) {
  const std::pair<const char*, TFigureCode> moves[] = {
      {"g1f3", WHITE_KNIGHT}, {"e7e8q", WHITE_PAWN}, {"a2a1n", BLACK_PAWN}, {"h8a1", BLACK_BISHOP}, {"e1g1", WHITE_KING}};
  for (auto [text, figure] : moves) {
    // The capture flag changes only the sign between the squares, or nothing for castling, so both
    // texts must lead back to the same move.
    TMove move = MakeMove(text);
    EXPECT_TRUE(String2Move(Text(move, figure, false), IsWhite(figure)).IsSameMove(move)) << text;
    EXPECT_TRUE(String2Move(Text(move, figure, true), IsWhite(figure)).IsSameMove(move)) << text;
  }
}

TEST(MoveText, LastMoveTakesFigureAndCaptureFromTheParent) {
  TChessboard parent = MakePosition("Ke1 Nf3 Pe5 ke8 pd5 pd7 bg4");
  parent.m_nMoves = 1;
  struct {
    const char* move;
    const char* text;
  } cases[] = {{"f3g5", "Nf3-g5"}, {"f3d4", "Nf3-d4"}, {"e5d6", "e5:d6"}, {"e5e6", "e5-e6"}, {"e1e1", "-"}};  // e5:d6 takes en passant
  for (const auto& c : cases) {
    TChessboard child;
    child = parent;
    // The child is set up by hand, with only the two squares of the move changed. After e5d6 the
    // pawn d5 therefore still stands, and the capture sign has to come from the parent, where a
    // pawn changes file onto an empty square.
    TMove move = MakeMove(c.move);
    child.SetSquare(move.m_To, parent.m_Board[move.m_From]);
    // A pass has the same from and to square, so clearing it would wipe out the king just set
    // there.
    if (!move.IsPass()) child.SetSquare(move.m_From, EMPTY);
    child.m_LastMove = move;
    child.m_pParent = &parent;
    TMoveWithText last = child.GetLastMoveWithText();
    EXPECT_EQ(last.m_Text, c.text);
    EXPECT_TRUE(last.m_Move.IsSameMove(move));
  }
  // A capture on an occupied square.
  TChessboard child;
  child = parent;
  // The bishop g4 is overwritten in the child and survives only in the parent, which is where the
  // capture is found. No knight moves from f3 to g4, so the text is written without a test of how
  // the figure moves.
  child.SetSquare(SquareOf("g4"), WHITE_KNIGHT);
  child.SetSquare(SquareOf("f3"), EMPTY);
  child.m_LastMove = MakeMove("f3g4");
  child.m_pParent = &parent;
  char buffer[MOVE_TEXT_SIZE];
  EXPECT_STREQ(child.GetLastMoveText(buffer), "Nf3:g4");
  // Without a parent: the figure now on the to-square, never a capture.
  child.m_pParent = nullptr;
  EXPECT_STREQ(child.GetLastMoveText(buffer), "Nf3-g4");
}

TEST(SquareNames, BothWays) {
  // Squares count from a1 = 0 along the ranks, so e4 is 3 * 8 + 4 = 28. Characters after the first
  // two are ignored.
  EXPECT_EQ(String2Square("e4"), 28);
  EXPECT_EQ(String2Square("E4"), 28);
  EXPECT_EQ(String2Square("h8 and more"), 63);
  for (const char* bad : {"i1", "a9", "", "e"}) {
    try {
      String2Square(bad);
      // Reached only if nothing was thrown; without it a bad name that is accepted would pass
      // unnoticed.
      ADD_FAILURE() << bad;
    } catch (const std::string& error) {
      EXPECT_EQ(error, std::string("Error in String2Square() ") + bad);
    }
  }
  EXPECT_EQ(Square2String(0), "A1");
  EXPECT_EQ(Square2String(63), "H8");
  // Numbers past 63 give the second argument, which is empty by default.
  EXPECT_EQ(Square2String(64), "");
  EXPECT_EQ(Square2String(255), "");
  EXPECT_EQ(Square2String(255, "-"), "-");
}
