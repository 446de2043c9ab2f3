#pragma once
// Short texts around a solving run: formatted buffers, the run's mode and
// threads, square names and the special heuristics as the log names them;
// and the validity test of square contents.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/types.h"

constexpr size_t FORMAT_BUFFER_64 = 64;

// Formats into a buffer of 64 characters; the number of characters written,
// or -1 (and an empty buffer) when the text does not fit or cannot be made.
int FormatToBuffer64(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "SnglSolution," or "AllSolutions," by the problem's mode byte (nothing for
// other modes), then the threads per level and, with more than one level,
// "^" and the levels: "AllSolutions, 4^2thrd(s)".
std::string FormatRunModeAndThreadsText(uint8_t mode, size_t threadsPerLevel, size_t levels);

// True for an empty square and for the codes of the twelve figures, and for
// a black pawn carrying the 0x20 mark.
bool IsValidSquareContent(TFigureCode code);

// Square names: "e4" and "E4" name square 28 (file + 8 * rank, a1 = 0).
// The square named by the first two characters (a letter a-h in either case,
// a digit 1-8; the rest is ignored). Throws the std::string
// "Error in String2Square() " followed by the whole text otherwise.
int String2Square(std::string_view text);
// "A1" .. "H8" for a square 0..63; the fallback (or "" without one) for any
// value with bit 6 or 7 set.
std::string Square2String(unsigned square, const char* fallback = nullptr);

// One special heuristic as the search log and the heuristics texts write it:
// its name, followed by its parameters in brackets when it has any. The
// strict forms of SH_KEEPKINGONTHEEDGE carry the names the dialog gives them.
std::string FormatSpecialHeuristicItem(TSpecialHeuristics bit, const TChessboard& position);
