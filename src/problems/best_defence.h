#pragma once
// The effort each black defence cost at a black node, from which Black's
// best defence is chosen.

#include <cstdint>
#include <vector>

#include "board/move.h"

class TProblem;

struct TDefenceRecord {
  TMove m_Move;
  int64_t m_nPositions;  // positions analysed while it was refuted
  uint64_t m_nMilliseconds;
  uint8_t m_bShortMate;  // the mate found after it was short
};

struct TDefenceStatistics {
  std::vector<TDefenceRecord> m_vRecords;
  TProblem* m_pProblem;
};

// Records the effort per defence in the problem and marks Black's best
// defence: the one that cost most positions, unless all were cheap and one
// took far longer than the others. Nothing happens when the problem already
// holds a defence.
void ChooseBestDefence(const TDefenceStatistics& statistics);

// The key of a move in the problem's map of defence effort.
uint32_t DefenceKey(const TMove& move);
