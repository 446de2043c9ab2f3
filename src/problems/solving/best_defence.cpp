/*
 * Measures what each black reply costs to search and flags one as Black's defence. A
 * TDefenceTiming notes the problem's position counter and the clock when built; Finish appends the
 * differences as a record. ChooseBestDefence then compares the records, by positions first and by
 * time when the counts are small.
 */
#include "problems/solving/best_defence.h"

#include "problems/problem.h"

namespace {

// Below this many positions the time a defence took can tell more than its count.
constexpr int64_t FEW_POSITIONS = 32;
constexpr uint64_t NOTABLE_MILLISECONDS = 50;

}  // namespace

// Packs from into bits 0-7, to from bit 8 and the promotion from bit 16: from 52 to 60 gives 52 +
// 60 * 256 = 15412 before the promotion is added.
uint32_t DefenceKey(const TMove& move) {
  return move.m_From | static_cast<uint32_t>(move.m_To) << 8 | static_cast<uint32_t>(move.PromotedKind()) << 16;
}

void TDefenceStatistics::Add(const TDefenceRecord& record) {
  if (m_bDeduplicate)
    for (const TDefenceRecord& listed : m_vRecords)
      if (listed.m_Move.IsSameMove(record.m_Move)) return;
  m_vRecords.push_back(record);
}

TDefenceTiming::TDefenceTiming(const TMove& reply, const TProblem& problem, const TClock& clock)
    : m_Reply(reply),
      m_Problem(problem),
      m_Clock(clock),
      m_nPositionsAtStart(problem.m_nAnalysedPositionsRun.load(std::memory_order_relaxed)),
      m_nTickAtStart(clock.NowMs()) {}

void TDefenceTiming::Finish(TDefenceStatistics& statistics) const {
  if (m_bDone) return;
  const uint64_t positions = m_Problem.m_nAnalysedPositionsRun.load(std::memory_order_relaxed) - m_nPositionsAtStart;
  statistics.Add({m_Reply, int64_t(positions), m_Clock.NowMs() - m_nTickAtStart, m_bQuick});
}

void ChooseBestDefence(const TDefenceStatistics& statistics) {
  TProblem& problem = *statistics.m_pProblem;
  const std::vector<TDefenceRecord>& records = statistics.m_vRecords;
  if (records.empty() || !problem.m_vDefences.empty()) return;

  problem.m_mapDefenceEffort.clear();
  // A reply without counted positions gets no entry.
  for (const TDefenceRecord& record : records)
    if (record.m_nPositions != 0) problem.m_mapDefenceEffort[DefenceKey(record.m_Move)] = record.m_nPositions;

  size_t best = 0, slowest = 0;
  int64_t bestPositions = records[0].m_nPositions;
  uint64_t bestMilliseconds = 0;
  bool bLongMateTaken = false;
  for (size_t i = 1; i < records.size(); ++i) {
    const TDefenceRecord& record = records[i];
    // The first defence after which the mate was not short replaces the
    // first record outright: a short mate says little about the effort.
    if (!bLongMateTaken && !record.m_bShortMate) {
      bLongMateTaken = true;
      best = i;
      bestPositions = record.m_nPositions;
    } else if (record.m_nPositions > bestPositions) {
      // On equal counts the earlier record stays.
      best = i;
      bestPositions = record.m_nPositions;
      bestMilliseconds = record.m_nMilliseconds;
    }
    if (record.m_nMilliseconds > records[slowest].m_nMilliseconds) slowest = i;
  }

  // Without counted positions no move is flagged, however long one took.
  if (bestPositions <= 0) return;
  const uint64_t slowestMilliseconds = records[slowest].m_nMilliseconds;
  // With 20 positions, bestMilliseconds 10 and a slowest of 90 the time decides, as 20 <= 32, 90 >
  // 50 and 10 < 30; with 33 positions the count decides.
  const bool bTimeDecides = bestPositions <= FEW_POSITIONS && slowestMilliseconds > NOTABLE_MILLISECONDS &&
                            bestMilliseconds < slowestMilliseconds / 3;
  problem.SetBlackMoveFlag(records[bTimeDecides ? slowest : best].m_Move, true);
}
