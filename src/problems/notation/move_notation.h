#pragma once
// Moves given as text: the full notation of the dialogs ("Ng1-f3", "e4:d5",
// "e7-e8Q", "0-0"), the short notation of pasted move lists ("Nf3", "exd5",
// "Rfe1"), and numbered move sequences ("1. e4 e5 2. Nf3"). The position
// methods are declared in problems/problems_chapter.h.
//
// Beside them: the pins that the notation, the mate rating and the sort
// indications ask about, and the text of a mate's rating.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/squares/geometry.h"

class TChessboard;

// The move as the lists of the passes write it: castling "0-0" or "0-0-0"
// when the squares (the 64 figure codes before the move) show a king moving
// two files, else the figure letter (a blank for a pawn; only with the
// squares), the from square, ":" for a capture (an occupied target, or a
// pawn changing its file) or "-", the to square and the promoted figure.
// Written into buffer (MOVE_LIST_TEXT_SIZE characters), or to standard
// output without one. A figure outside the table is written "E".
constexpr int MOVE_LIST_TEXT_SIZE = 8;
void WriteMoveText(const TMove& move, char* buffer, const TFigureCode* squares);

// Told of every move MakeMove plays: the move and -1.
using TMoveCallback = std::function<void(const TMove& move, int index)>;

// Parses a move in full notation for the side to move, checks it against the
// position and, when the position has plies left, makes the position after
// it in the next ply slot. Throws ChessException on any fault.
TMove ParseMoveDescription(TChessboard& position, const std::string& text);

// Plays one move in full or short notation; the position after it (in the
// next ply slot), or null on any fault. Never throws (move_playing.cpp).
TChessboard* MakeMove(TChessboard& position, const std::string& text, const TMoveCallback& callback = {});

// Plays a blank-separated sequence of moves with optional running move
// numbers; the position after the last move, or null on any fault
// (move_playing.cpp).
TChessboard* PlayMoveSequenceText(TChessboard& position, const std::string& text, const TMoveCallback& callback = {});

// The number of letters of a text; of a FEN placement, the number of figures.
uint8_t CountLetters(std::string_view text);

// Pins as the notation, mate-quality and sort-indication code ask about them.

// True when the figure of the code on `from`, standing on a line with its own
// king, would leave that line by moving to `to` and so expose its king.
inline bool IsPinnedOffItsLine(const TChessboard& position, TFigureCode code, int from, int to) {
  const TKingSquare& king = IsWhite(code) ? position.m_WhiteKing : position.m_BlackKing;
  if (KindOf(code) == KING || !king.IsOnBoard() || !ShareLine(from, king.Square())) return false;
  if (IsAlongLine(king.Square(), from, FileOf(to) - FileOf(from), RankOf(to) - RankOf(from))) return false;
  return IsWhite(code) ? position.WouldVacatingSquareExposeWhiteKing(FileOf(from), RankOf(from))
                       : position.WouldVacatingSquareExposeBlackKing(FileOf(from), RankOf(from));
}

// True when a black figure other than the king, not pinned to its king,
// attacks the square.
inline bool HasUnpinnedBlackAttacker(const TChessboard& position, int square) {
  uint8_t attacker;
  return position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker);
}

// Rating of a checkmate as a problem mate (move_playing.cpp).

// The suffix of a checkmate rating of TChessboard::IsCheckmate: "" for a
// plain mate, " model mate" or " ideal mate" in the current language.
std::string GetMateQualityText(uint8_t code);
