// The plain multithreading levels of the white node: of the solving passes
// and of the two node kinds of Black's-defence analysis, each with and
// without the search log.

#include "search/threads/levels.h"

template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_SOLVING, 0>(uint8_t, const TMove*, bool, bool);
template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_SOLVING, 1>(uint8_t, const TMove*, bool, bool);
template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_DEFENCE_PROOF, 0>(uint8_t, const TMove*,
                                                                                        bool, bool);
template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_DEFENCE_PROOF, 1>(uint8_t, const TMove*,
                                                                                        bool, bool);
template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_DEFENCE_REPORT, 0>(uint8_t, const TMove*,
                                                                                         bool, bool);
template int8_t TChessboard::RunFindMateMultithreadingLevel<NODE_KIND_DEFENCE_REPORT, 1>(uint8_t, const TMove*,
                                                                                         bool, bool);
