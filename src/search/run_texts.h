#pragma once
// Short texts around a solving run (formatted buffers, the run's mode and
// threads) and the validity test of square contents.

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/types.h"

constexpr size_t FORMAT_BUFFER_64 = 64;

// Formats into a buffer of 64 characters; the number of characters written,
// or -1 (and an empty buffer) when the text does not fit or cannot be made.
int FormatToBuffer64(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "SnglSolution, " or "AllSolutions, " by the problem's mode byte (nothing
// for other modes), then the threads per level right-aligned in two columns
// and, with more than one level, "^" and the levels:
// "AllSolutions,  4^2thrd(s)", "SnglSolution, 32thrd(s)".
std::string FormatRunModeAndThreadsText(uint8_t mode, size_t threadsPerLevel, size_t levels);

// True for an empty square and for the codes of the twelve figures, and for
// a black pawn carrying the 0x20 mark.
bool IsValidSquareContent(TFigureCode code);
