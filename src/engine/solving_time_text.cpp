/*
 * Turns milliseconds into a text in seconds with fewer decimals the longer the time, cutting
 * surplus digits instead of rounding: 59999 ms reads "59.99 sec." and 1005 ms reads "1 sec.".
 */
#include "engine/solving_time_text.h"

#include <cstdio>

std::string FormatSolvingTimeText(uint64_t milliseconds) {
  const uint64_t seconds = milliseconds / 1000;
  const int digits = seconds == 0 ? 3 : seconds < 60 ? 2 : seconds < 600 ? 1 : 0;
  uint64_t fraction = milliseconds % 1000;
  for (int cut = 3 - digits; cut > 0; --cut) fraction /= 10;
  char text[48];
  if (fraction > 0)
    std::snprintf(text, sizeof text, "%llu.%0*llu sec.", static_cast<unsigned long long>(seconds), digits,
                  static_cast<unsigned long long>(fraction));
  else
    std::snprintf(text, sizeof text, "%llu sec.", static_cast<unsigned long long>(seconds));
  return text;
}
