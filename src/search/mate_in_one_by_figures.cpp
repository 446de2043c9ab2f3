#include "search/search_data.h"

// The mate-in-one test builds only checking moves, figure by figure; here it
// also records the mating move it finds, which the instances without the
// global register and the sub-searches read.
bool TChessboard::HasWhiteMateInOneByFigureMoves() {
  TSearchData& data = *m_pSearchData;
  const uint8_t recording = data.m_bRecordMatingMove;
  data.m_bRecordMatingMove = 1;
  const bool mate = HasWhiteMateInOne();
  data.m_bRecordMatingMove = recording;
  return mate;
}
