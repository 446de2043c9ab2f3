#include "search/screening/defence_screening.h"

template int TChessboard::ScreenDefences<0, 1, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefences<1, 1, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefences<0, 0, 0>(uint8_t, TMove*, uint8_t*);
// The reporting instance of the black node of Black's-defence analysis.
template int TChessboard::ScreenDefences<0, 1, 1>(uint8_t, TMove*, uint8_t*);
