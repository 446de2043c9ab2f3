// Short texts around a solving run: formatted buffers, the run's mode and
// threads, square names and the special heuristics as the log names them;
// and the validity test of square contents.

#include "search/run_texts.h"

#include <cstdarg>
#include <cstdio>

#include "board/types.h"
#include "heuristics/special_heuristic_names.h"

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
  std::string text = mode == 1 || mode == 5 ? "SnglSolution," : mode == 2 || mode == 6 ? "AllSolutions," : "";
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

// One special heuristic as the log names it.

std::string FormatSpecialHeuristicItem(TSpecialHeuristics bit, const TChessboard& position) {
  std::string item = GetSpecialHeuristicName(bit);
  std::string parameters = position.GetSpecialHeuristicParamsText(bit);
  if (!parameters.empty()) item += "(" + parameters + ")";
  if (item == "SH_KEEPKINGONTHEEDGE(strict)" || item == "SH_KEEPKINGONTHEEDGE(STRICT)") return "SH_DONTLETKINGMOVE";
  if (item == "SH_KEEPKINGONTHEEDGE(ALMOST_STRICT)") return "SH_DONTLETKINGMOVE(excptns)";
  return item;
}
