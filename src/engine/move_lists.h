#pragma once
// White moves given as text in full notation, separated by blanks
// ("Bd1-b3 Bd1-h5").

#include <string_view>

#include "registers/move_list.h"

// The moves of the text in their order; with bRefuseDuplicates a move named
// twice is listed once. Throws the ChessException of a word that is no move.
TMoveList ParseWhiteMoveList(std::string_view text, bool bRefuseDuplicates = false);
