// The plain multithreading levels of the white node: of the solving passes
// with and without the search log, and of Black's-defence analysis.

#include "search/threads/levels.h"

template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_SOLVING, 0>(uint8_t, const TMove*, bool, bool);
template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_SOLVING, 1>(uint8_t, const TMove*, bool, bool);
template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_DEFENCE_PROOF, 0>(uint8_t, const TMove*,
                                                                                        bool, bool);
