// The reporting instances of the black node of Black's-defence analysis,
// without and with the search log.

#include "search/screening/defence_screening.h"

template int TChessboard::ScreenDefences<0, 1, 1>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefences<1, 1, 1>(uint8_t, TMove*, uint8_t*);
