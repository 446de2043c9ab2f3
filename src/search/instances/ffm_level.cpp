// The members of the forced-mate level family that no search instance of
// this build calls; the others come with their search instances.
#include "search/forced_mate/forced_mate.h"

template int8_t TChessboard::RunFindMateMultithreadingLevelFFM<3, 0, 0, 1, 1, 0>(uint8_t, const TMove*, int16_t);
template int8_t TChessboard::RunFindMateMultithreadingLevelFFM<0, 0, 0, 1, 1, 0>(uint8_t, const TMove*, int16_t);
template int8_t TChessboard::RunFindMateMultithreadingLevelFFM<3, 0, 0, 1, 0, 3>(uint8_t, const TMove*, int16_t);
