#pragma once
// Rating of a checkmate as a problem mate.

#include <cstdint>
#include <string>

// The suffix of a checkmate rating of TChessboard::IsCheckmate: "" for a
// plain mate, " model mate" or " ideal mate" in the current language.
std::string GetMateQualityText(uint8_t code);
