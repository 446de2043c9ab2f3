// The reporting instance of the black node of Black's-defence analysis.

#include "search/screening/defence_screening.h"

template int TChessboard::ScreenDefences<0, 1, 1>(uint8_t, TMove*, uint8_t*);
