#pragma once
// The callback through which an online tablebase query answers.

#include <cstdint>
#include <string>

// Gets the key of the position asked (its FEN with '_' for the blanks) and
// the LICHESS_QUERY_ code of what the query did.
using TTablebaseAnswerCallback = void (*)(const std::string& key, uint8_t code);
