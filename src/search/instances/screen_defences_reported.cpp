#include "search/screening/defence_screening.h"

// The reporting instance of the black node of Black's-defence analysis.
template int TChessboard::ScreenDefences<0, 1, 1>(uint8_t, TMove*, uint8_t*);
