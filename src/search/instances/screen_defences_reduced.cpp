// The two live instances of the reduced defence screening: with verified
// heuristics for the searches that follow a black figure, the verified
// shortcut searches and the black node of the white node of kind 2, and
// without for the shortcut searches of the search nodes.

#include "search/screening/reduced/reduced_screening.h"

template int TChessboard::ScreenDefencesReduced<0, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefencesReduced<0, 1>(uint8_t, TMove*, uint8_t*);

// The logging form, for the black node of kind 2 with the search log.
template int TChessboard::ScreenDefencesReduced<1, 1>(uint8_t, TMove*, uint8_t*);
