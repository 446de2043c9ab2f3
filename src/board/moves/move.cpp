// Moves: the comparators of move lists, square names, moves as text in full
// notation, and the figure letters of problem texts.

#include "board/moves/move.h"

#include <string>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/squares/geometry.h"
#include "board/types.h"

// Comparators of move lists.

namespace {

const TMove& AsMove(const void* entry) { return *static_cast<const TMove*>(entry); }

}  // namespace

int CompareMovesByScore(const void* first, const void* second) {
  return static_cast<uint8_t>(AsMove(first).m_Priority) - static_cast<uint8_t>(AsMove(second).m_Priority);
}

int CompareMovesBySignedScore(const void* first, const void* second) {
  return AsMove(first).m_Priority - AsMove(second).m_Priority;
}

// Square names.

int String2Square(std::string_view text) {
  if (text.size() >= 2) {
    const char letter = static_cast<char>(text[0] | 0x20);  // lower case for letters
    const char digit = text[1];
    if (letter >= 'a' && letter <= 'h' && digit >= '1' && digit <= '8') return MakeSquare(letter - 'a', digit - '1');
  }
  throw std::string("Error in String2Square() ") + std::string(text);
}

std::string Square2String(unsigned square, const char* fallback) {
  if (square & 0xC0) return fallback ? fallback : "";
  return {static_cast<char>('A' + FileOf(static_cast<int>(square))),
          static_cast<char>('1' + RankOf(static_cast<int>(square)))};
}

// Moves in full notation.

namespace {

char* WriteSquare(char* out, TSquare square) {
  *out++ = static_cast<char>('a' + FileOf(square));
  *out++ = static_cast<char>('1' + RankOf(square));
  return out;
}

// A square from a file letter (either case) and a rank digit; NO_SQUARE when
// either lies off the board.
TSquare ReadSquare(char fileLetter, char rankDigit) {
  int file = IsAsciiLower(fileLetter) ? fileLetter - 'a' : fileLetter - 'A';
  int rank = rankDigit - '1';
  return IsOnBoard(file, rank) ? static_cast<TSquare>(MakeSquare(file, rank)) : NO_SQUARE;
}

}  // namespace

char* Move2String(const TMove& move, char* buffer, TFigureCode figure, bool bCapture) {
  char* out = buffer;
  if (move.IsPass()) {
    *out++ = '-';
  } else if (move.m_From < 64 && move.m_To < 64) {
    uint8_t kind = KindOf(figure);
    if (move.PromotedKind() == 0 && kind == KING && FileDistance(move.m_From, move.m_To) >= 2) {
      const char* castling = FileOf(move.m_To) == 6 ? "0-0" : "0-0-0";
      while (*castling) *out++ = *castling++;
    } else {
      if (move.PromotedKind() == 0 && kind != PAWN) *out++ = FigureKindLetter(kind);
      out = WriteSquare(out, move.m_From);
      *out++ = bCapture ? ':' : '-';
      out = WriteSquare(out, move.m_To);
      if (move.PromotedKind() != 0) *out++ = FigureKindLetter(move.PromotedKind());
    }
  }
  *out = '\0';
  return buffer;
}

TMove String2Move(std::string_view text, bool bWhite) {
  if (text.empty()) throw ChessException("Empty string");
  std::string move = TrimBlanks(text);
  const TSquare kingSquare = bWhite ? SQ_E1 : SQ_E8;
  if (move == "0-0") return TMove{kingSquare, static_cast<TSquare>(kingSquare + 2), 0, 0};
  if (move == "0-0-0") return TMove{kingSquare, static_cast<TSquare>(kingSquare - 2), 0, 0};

  uint8_t promotion = 0;
  size_t length = move.size();
  if (length > 0 && IsAsciiLetter(move[length - 1])) promotion = FigureLetterToKind(move[--length]);
  if (length != 5 && length != 6) throw ChessException("Improper string length");
  // Six characters: a figure letter leads; the figure is taken from the board.
  const char* squares = move.data() + (length - 5);
  // The separator in the middle is not checked: '-', ':' and 'x' all occur.
  if (!IsAsciiLetter(squares[0]) || !IsAsciiDigit(squares[1]) || !IsAsciiLetter(squares[3]) ||
      !IsAsciiDigit(squares[4]))
    throw ChessException("Improper full description of move");
  TSquare from = ReadSquare(squares[0], squares[1]);
  TSquare to = ReadSquare(squares[3], squares[4]);
  if (from == NO_SQUARE || to == NO_SQUARE) throw ChessException("Improper full description of move");
  return TMove{from, to, promotion, 0};
}

char* TChessboard::GetLastMoveText(char* buffer) const {
  const TMove& move = m_LastMove;
  if (move.m_From >= 64 || move.m_To >= 64) return Move2String(move, buffer, EMPTY, false);
  if (!m_pParent) return Move2String(move, buffer, m_Board[move.m_To], false);
  TFigureCode figure = m_pParent->m_Board[move.m_From];
  bool bCapture = !move.IsPass() && m_pParent->m_Board[move.m_To] != EMPTY;
  // En passant: a pawn that changed file onto a square the parent had empty.
  if (KindOf(m_Board[move.m_To]) == PAWN && FileOf(move.m_From) != FileOf(move.m_To) &&
      m_pParent->m_Board[move.m_To] == EMPTY)
    bCapture = true;
  return Move2String(move, buffer, figure, bCapture);
}

TMoveWithText TChessboard::GetLastMoveWithText() const {
  char text[MOVE_TEXT_SIZE];
  return TMoveWithText{m_LastMove, GetLastMoveText(text)};
}

// Figure letters.

uint8_t FigureLetterToKind(char letter) {
  switch (letter) {
    case 'K': case 'k': return KING;
    case 'P': case 'p': return PAWN;
    case 'B': case 'b': case 'G': case 'g': return BISHOP;
    case 'R': case 'r': case 'W': case 'w': return ROOK;
    case 'Q': case 'q': case 'H': case 'h': return QUEEN;
    case 'N': case 'n': case 'S': case 's': return KNIGHT;
    default: throw std::string("Unknown figure letter: ") + letter;
  }
}
