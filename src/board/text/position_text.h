#pragma once
// Positions and squares as text: FEN texts and placements, FEN placements
// used as patterns, the text routines of the problem-source reader, and lists
// of squares.
//
// A FEN text holds placement, side to move, castling, en passant, halfmove
// clock and move number, separated by blanks.

#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/types.h"

// Room for the longest FEN text the writer makes and its terminating zero.
constexpr int FEN_BUFFER_SIZE = 96;

// True when TChessboard::SetFromFEN accepts the text on a scratch position.
// Its exceptions propagate.
bool IsValidFEN(std::string_view text);

// FEN placements as seen by the search for similar positions: decoding rank by
// rank, moving all figures by one square, and a quick plausibility test.

// Decodes the rank field that starts at index into eight codes: figure
// letters (K Q R B N P, k q r b n p) to codes, a digit to that many empty
// squares, any other character to one empty square; a short rank is filled
// with empty squares and nothing is written past the eighth. Returns the index
// of the next rank field (past the '/').
size_t DecodePlacementRank(std::string_view placement, size_t index, TFigureCode* codes);
// The FEN placement of 64 squares (a8..h8 first), written from out on; returns
// the end of what was written.
char* WritePlacement(const TFigureCode* squares, char* out);
std::string PlacementOf(const TFigureCode* squares);

// The placement with every figure moved one rank up or down, one file right or
// left; nDropped is the number of figures pushed off the board.
std::string ShiftPlacementUp(std::string_view placement, int& nDropped);
std::string ShiftPlacementDown(std::string_view placement, int& nDropped);
std::string ShiftPlacementRight(std::string_view placement, int& nDropped);
std::string ShiftPlacementLeft(std::string_view placement, int& nDropped);

// Reading from the start up to the first character that is not '/', a letter
// or a digit 1-9: seven '/', one 'K' and one 'k', and letters and digits that
// add up to 64 squares.
bool IsFenPlacementPlausible(std::string_view text);

// Text routines of the reader of problem sources (texts copied from problem
// databases and tourney pages).

// The index of the first year-like match at or after start: a blank, '|',
// '(' or '/' followed by four characters that read like a year from 1000 to
// 2999 (the separator included in the match); -1 when there is none.
int FindYearInText(std::string_view text, int start);

// The word after the first ':' (from the start when there is none), leading
// blanks skipped, up to the next blank or the end.
std::string GetWordAfterColon(std::string_view text);

// The problem-database key of a source line: its last word when it is "P"
// followed by digits, "Y" and the last word when that is all digits, and "M"
// and the word after the colon when the text after a '(' (with a ')' after
// it) reads as a FEN; "" otherwise.
std::string GetProblemDatabaseKey(std::string_view text);

// A FEN placement used as a pattern of a position.

// True when all eight ranks of the board match the placement, rank 8 first,
// the ranks separated by '/': a letter asks for exactly that figure on its
// square, a digit d for d squares each empty or holding a black pawn (0 for
// none). A rank that ends short of eight squares or runs past them, a byte
// that names no figure, and text after the first rank do not match.
bool MatchesFENPlacementPattern(const TChessboard& position, std::string_view placement);

// A list of squares as the problem file and the precalculated-data names
// write it: "e4 f5,g6".

// Reads up to 23 squares, each once, separated by blanks, tabs, commas or
// no-break spaces, or written one after the other. Throws the text "Error
// in ParseSetOfSquares: " followed by the text when a piece is not a
// square, there are too many, or the text ends in a separator.
TSquareSet ParseSetOfSquares(const std::string& text);
