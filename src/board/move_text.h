#pragma once
// Moves in full notation: an optional figure letter, the from square, '-' for
// a move or ':' for a capture, the to square and, for a promotion, the letter
// of the new figure ("Ng1-f3", "e4:d5", "e7-e8Q"); castling is "0-0" or
// "0-0-0" and a pass is "-".

#include <string>
#include <string_view>

#include "board/figures.h"
#include "board/move.h"

// Room for the longest move text and its terminating zero.
constexpr int MOVE_TEXT_SIZE = 7;

struct TMoveWithText {
  TMove m_Move;
  std::string m_Text;
};

// Writes the text of a move made by `figure` into buffer (MOVE_TEXT_SIZE
// characters) and returns it; a square off the board gives "".
char* Move2String(const TMove& move, char* buffer, TFigureCode figure, bool bCapture);

// Reads a move in full notation for the given side; the priority byte is 0.
// Throws ChessException "Empty string", "Improper string length" or "Improper
// full description of move", and the text of FigureLetterToKind for an
// unknown promotion letter.
TMove String2Move(std::string_view text, bool bWhite);
