// The logging twin of the plain screening, for the searches with the search log.

#include "search/screening/defence_screening.h"

template int TChessboard::ScreenDefences<1, 0, 0>(uint8_t, TMove*, uint8_t*);
