// Short texts around a solving run (formatted buffers, the run's mode and
// threads) and the validity test of square contents.

#include "search/run_texts.h"

#include <cstdarg>
#include <cstdio>

#include "board/types.h"

int FormatToBuffer64(char* buffer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int written = std::vsnprintf(buffer, FORMAT_BUFFER_64, format, arguments);
  va_end(arguments);
  if (written < 0 || written >= int(FORMAT_BUFFER_64)) {
    buffer[0] = '\0';
    return -1;
  }
  return written;
}

std::string FormatRunModeAndThreadsText(uint8_t mode, size_t threadsPerLevel, size_t levels) {
  // A blank after the mode, then the count in two columns: the result lines
  // of 1 to 99 threads keep their columns, and a two-digit count is not run
  // into the comma.
  std::string text = mode == 1 || mode == 5 ? "SnglSolution, " : mode == 2 || mode == 6 ? "AllSolutions, " : "";
  char threads[FORMAT_BUFFER_64];
  if (levels <= 1)
    FormatToBuffer64(threads, "%2zdthrd(s)", threadsPerLevel);
  else
    FormatToBuffer64(threads, "%2zd^%zdthrd(s)", threadsPerLevel, levels);
  return text + threads;
}

bool IsValidSquareContent(TFigureCode code) {
  if (code == EMPTY) return true;
  if (code <= 0x3F) return false;
  const int kind = IsBlack(code) ? code - BLACK : code - WHITE;
  if (code == (BLACK_PAWN | 0x20)) return true;
  return kind == KING || kind == PAWN || kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT;
}
