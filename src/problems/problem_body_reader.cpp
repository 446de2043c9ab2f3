// The body of a problem-file entry: "{", the description, the position, the
// moves played from the initial position and the answer section, "}".

#include <cstring>

#include "app/string_utils.h"
#include "board/chess_exception.h"
#include "board/chessboard.h"
#include "board/figure_letters.h"
#include "board/move_text.h"
#include "problems/problem.h"
#include "problems/problem_entry_parts.h"
#include "problems/problem_file_reader.h"
#include "problems/problem_lexer.h"
#include "problems/problem_text_parts.h"
#include "search/search_data.h"

namespace {

using namespace ProblemOption;

constexpr int MAX_PLAYED_PLIES = 255;
constexpr TSquare E1 = 4, C1 = 2, G1 = 6;

// "A1" .. "H8" in capitals; NO_SQUARE for anything else.
TSquare SquareOf(std::string_view text) {
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'H' || text[1] < '1' || text[1] > '8') return NO_SQUARE;
  return static_cast<TSquare>(MakeSquare(text[0] - 'A', text[1] - '1'));
}

// "D:" and the rest of the line, raw: braces and slashes belong to it.
void ReadDescription(TProblem& problem, const char*& cursor, bool bUtf8) {
  if (NextLexeme(cursor, true, false) != ":") throw std::string("Colon ':' expected after description identifier.");
  const char* end = std::strchr(cursor, '\n');
  if (!end) end = cursor + std::strlen(cursor);
  problem.m_wsDescription = TrimBlanks(DecodeProblemText(std::string_view(cursor, end - cursor), bUtf8));
  cursor = *end ? end + 1 : end;
}

// "FEN:" and the placement word. A placement whose position is impossible is
// kept as the figure lists keep one, so that every position a file can hold
// is written back in the one form the writer uses.
std::string ReadFen(TChessboard& root, const char*& cursor) {
  if (NextLexeme(cursor, true, false) != ":") throw std::string("Colon ':' expected after FEN identifier.");
  const std::string word = ReadWordToBlank(cursor);
  bool bCastlingDiffers, bEnPassantGiven;
  bool bRead = false;
  try {
    bRead = !word.empty() && root.SetFromFEN(word, bCastlingDiffers, bEnPassantGiven);
  } catch (const ChessException&) {
    bRead = true;  // the squares are written; the recalculation refused them
  } catch (const std::string&) {
  }
  if (!bRead) throw std::string("Improper FEN code");
  return NextLexeme(cursor, true, false);
}

std::string ReadPosition(TChessboard& root, const char*& cursor, const std::string& keyword) {
  if (IsWhiteListKeyword(keyword)) return ReadFigureLists(cursor, root, true);
  if (keyword == "FEN") return ReadFen(root, cursor);
  throw std::string("White figures identifier expected (W, WH or WHITE).");
}

std::string MoveText(const TChessboard& position, const TMove& move) {
  char text[MOVE_TEXT_SIZE];
  return Move2String(move, text, position.m_Board[move.m_From], position.m_Board[move.m_To] != EMPTY);
}

// "Moves:" and the moves played from the initial position of a game, each
// checked against the position it is played in.
std::string ReadPlayedMoves(TProblem& problem, const char*& cursor) {
  if (problem.m_nType != PROBLEM_MOVES_ONLY)
    throw std::string("A Moves section belongs to a problem without stipulation.");
  if (NextLexeme(cursor, true, false) != ":") throw std::string("Colon expected after Moves section start.");
  TChessboard* position = problem.m_pStartChessboard;
  position->SetInitialPosition();
  position->m_nMoves = position->m_nRootMoves = MAX_PLAYED_PLIES;
  position->RecalculateFromSquares(false);
  TMove move{};
  for (int ply = 1; ParsePlayedMove(cursor, move, ply % 2 == 1); ++ply) {
    if (ply > MAX_PLAYED_PLIES) throw std::string("Moves section longer than 255 plies.");
    const uint16_t pliesLeft = position->m_nMoves;
    if (!position->PlayMoveIfGenerated(move)) throw "Illegal move in the Moves section: " + MoveText(*position, move);
    position = &position->m_pSearchData->m_pPlyStack[pliesLeft];
    problem.m_pCurrentChessboard = position;
  }
  return NextLexeme(cursor, true, false);
}

// A key move "Kd1-h5", "d1:h5", "e7-e8Q" after its from element was read.
TMove ReadKeyMove(const char*& cursor, const std::string& fromElement) {
  const std::string fromSquare = fromElement.size() > 2 ? fromElement.substr(1) : fromElement;
  const TSquare from = fromSquare.size() == 2 ? SquareOf(fromSquare) : NO_SQUARE;
  if (from == NO_SQUARE) throw "Invalid correct answer ('from' element): " + fromElement;
  const std::string separator = NextLexeme(cursor, true, false);
  if (separator != "-" && separator != ":") throw std::string("Hyphen expected to separate correct answer elements");
  const std::string toElement = ToUpperAscii(NextIdentifier(cursor));
  const TSquare to = toElement.size() <= 3 ? SquareOf(toElement) : NO_SQUARE;
  if (to == NO_SQUARE) throw "Invalid correct answer ('to' element): " + toElement;
  const uint8_t promotion = toElement.size() == 3 ? FigureLetterToKind(toElement[2]) : 0;
  return TMove{from, to, promotion, 0};
}

// White's castling "0-0" or "0-0-0" after its first "0"; leaves in lexeme the
// lexeme after the castling.
TMove ReadKeyCastling(const char*& cursor, std::string& lexeme) {
  if (NextLexeme(cursor, true, false) != "-") throw std::string("Hyphen expected to separate correct answer elements");
  lexeme = NextLexeme(cursor, true, false);
  if (lexeme != "0") throw "Invalid correct answer: " + lexeme;
  lexeme = NextLexeme(cursor, true, false);
  if (lexeme != "-") return TMove{E1, G1, 0, 0};
  lexeme = NextIdentifier(cursor);
  if (lexeme != "0") throw "Invalid correct answer: " + lexeme;
  lexeme = NextLexeme(cursor, true, false);
  return TMove{E1, C1, 0, 0};
}

// The answer or expected-moves section; returns the lexeme that ends it.
std::string ReadAnswer(TProblem& problem, const char*& cursor, const std::string& keyword, std::string lexeme) {
  TMoveList* moves;
  if (keyword == "SOLUTION" || keyword == "ANSWER" || keyword == "A") {
    problem.m_nOptions |= Answer;
    moves = &problem.m_vAnswer;
  } else if (keyword == "EXPECTEDSORTWHITEMOVES" || keyword == "SWM" || keyword == "EXPECTEDSORTWHITEMOVESONLY") {
    problem.m_nOptions |= ExpectedSortWhiteMoves;
    if (keyword == "EXPECTEDSORTWHITEMOVESONLY") problem.m_nOptions |= ExpectedSortWhiteMovesOnly;
    moves = &problem.m_vExpectedSortWhiteMoves;
  } else {
    return lexeme;
  }
  if (NextLexeme(cursor, true, false) != ":") throw std::string("Colon expected after correct answer identifier.");
  for (lexeme = NextLexeme(cursor, true, false); lexeme != "}";) {
    if (lexeme == ",") lexeme = NextLexeme(cursor, true, false);
    const std::string element = ToUpperAscii(lexeme);
    if (element.size() != 1) {
      moves->Add(ReadKeyMove(cursor, element));
      lexeme = NextLexeme(cursor, true, false);
      continue;
    }
    if (element != "0") throw "Invalid correct answer ('from' element): " + element;
    moves->Add(ReadKeyCastling(cursor, lexeme));
    if (lexeme != "}" && lexeme != ",")
      throw "Comma should separate various solutions of the problem, but encountered: " + lexeme;
  }
  return lexeme;
}

}  // namespace

void ReadProblemBody(TProblem& problem, const char*& cursor, bool bUtf8) {
  TChessboard& root = *problem.m_pStartChessboard;
  std::string keyword = ToUpperAscii(NextIdentifier(cursor));
  if (IsDescriptionKeyword(keyword)) {
    ReadDescription(problem, cursor, bUtf8);
    keyword = ToUpperAscii(NextIdentifier(cursor));
  }
  std::string lexeme = ReadPosition(root, cursor, keyword);
  if (ToUpperAscii(lexeme) == "MOVES") lexeme = ReadPlayedMoves(problem, cursor);
  problem.m_nOptions &= ~Answer;
  problem.m_vAnswer.clear();
  lexeme = ReadAnswer(problem, cursor, ToUpperAscii(lexeme), lexeme);
  if (lexeme != "}") throw std::string("Closing bracket expected.");
  root.TryRecalculateFromSquares(false);
  problem.m_solvedProblemsRegister.SetRootPosition(root, &problem);
}
