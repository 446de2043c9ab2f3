// The screenings of the searches that verify the special heuristics.

#include "search/screening/defence_screening.h"

template int TChessboard::ScreenDefences<0, 1, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefences<1, 1, 0>(uint8_t, TMove*, uint8_t*);
