#pragma once
// The record in which the sub-search of one white candidate move reports what
// it learns about the candidate: here the fields the sacrifice and
// single-escape tests read and write; the sub-search adds its counters.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/move.h"
#include "board/types.h"

class TChessboard;

struct TCandidateMoveAnalysis {
  TMove m_move{};
  // Set by the node analysis before the sub-search: White had a check Black
  // cannot answer by taking the checking figure, in the position before the
  // candidate.
  int8_t m_chCallerTag = 0;
  TChessboard* m_pChild = nullptr;  // the ply slot holding the position after the candidate
  // The candidate gives material away; it does so with compensation.
  bool m_bGivesMaterialAway = false;
  bool m_bHasCompensation = false;
  // Least pressure on the black king's zone over the escaping replies, and
  // over those that take on the candidate's target; 32767 while none.
  int16_t m_shMinPressure = 0x7fff;
  int16_t m_shMinPressureOnRecapture = 0x7fff;
  // Positions in which Black has exactly one escaping reply; made on first use.
  std::unique_ptr<std::vector<TBoardImage>> m_pSingleEscapeImages;
};
