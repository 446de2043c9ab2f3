#pragma once
// The effort each black defence cost at a black node, from which Black's
// best defence is chosen.

#include <cstdint>
#include <vector>

#include "board/moves/move.h"
#include "platform/clock.h"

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
  uint8_t m_bDeduplicate = 0;  // a defence recorded once is not recorded again

  // Appends the record, unless de-duplicating and the same move (from, to,
  // promotion) is there already.
  void Add(const TDefenceRecord& record);
};

// One black reply's effort while it is searched at the black node of
// Black's-defence analysis: the analysed-position counter and the clock when
// the reply was made, read again when its search ends.
class TDefenceTiming {
 public:
  TDefenceTiming(const TMove& reply, const TProblem& problem, const TClock& clock);
  // The reply was mated by a short register mate or a quicker-mate probe.
  void MarkQuick() { m_bQuick = 1; }
  // The reply ended the statistics (a refutation, a doubtful or repetition
  // answer): it leaves no record.
  void MarkDone() { m_bDone = 1; }
  // Appends the reply's record to the statistics unless it is done.
  void Finish(TDefenceStatistics& statistics) const;

 private:
  TMove m_Reply;
  const TProblem& m_Problem;
  const TClock& m_Clock;
  uint64_t m_nPositionsAtStart;
  uint64_t m_nTickAtStart;
  uint8_t m_bQuick = 0;
  uint8_t m_bDone = 0;
};

// Records the effort per defence in the problem and marks Black's best
// defence: the one that cost most positions, unless all were cheap and one
// took far longer than the others. Nothing happens when the problem already
// holds a defence.
void ChooseBestDefence(const TDefenceStatistics& statistics);

// The key of a move in the problem's map of defence effort.
uint32_t DefenceKey(const TMove& move);
