// The plain screening.

#include "search/screening/defence_screening.h"

template int TChessboard::ScreenDefences<0, 0, 0>(uint8_t, TMove*, uint8_t*);
