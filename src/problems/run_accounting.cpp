// What a problem records while it is solved: the SH_ZUGZWANG move map, mate
// positions kept for the temporary register, positions analysed per node and
// the pass workers that have ended.

#include "problems/problem.h"
#include "search/search_data.h"

// Keys are ordered by their from square first, so null moves are not grouped together and the
// whole map is scanned.
bool TProblem::ZugzwangMapHasNullMove() const {
  if (!m_pZugzwangMap) return false;
  for (const auto& [key, entry] : *m_pZugzwangMap)
    if (key.m_From == key.m_To) return true;
  return false;
}

// The promotion kind is part of the key: e7-e8 with a queen and with a knight are two entries.
bool TProblem::IsInZugzwangMap(const TMove& move) const {
  return m_pZugzwangMap && m_pZugzwangMap->contains(TZugzwangKey::Of(move));
}

// The same squares with a different number of plies make a separate entry.
void TProblem::KeepMatePosition(const TChessboard& position, uint16_t plies) {
  m_setKeptPositions.insert({SquaresOf(position), plies});
}

void TProblem::InsertKeptPositionsIntoTempRegister(const TChessboard& templatePosition) {
  TAggregatedTemporaryChessboardRegister& cleaner =
      m_tempRegister.m_pAggregatedRegister ? *m_tempRegister.m_pAggregatedRegister : m_tempRegister;
  // A maximum of 0 means no limit.
  auto hasRoom = [&] {
    const uint32_t maximum = m_tempRegister.m_nMaxElements;
    return maximum == 0 || m_tempRegister.GetCount() < maximum;
  };
  // Only the squares are replaced per entry; everything else in the board comes from the template.
  TChessboard kept;
  kept = templatePosition;
  for (const TSquaresAndPlies& entry : m_setKeptPositions) {
    // A full register is first asked to free some room. If that does not help, this entry is
    // skipped and the next one tries again.
    if (!hasRoom() && !(cleaner.EmptySomeDataWhenRegisterFull(false) && hasRoom())) continue;
    std::copy(entry.m_Squares.begin(), entry.m_Squares.end(), kept.m_Board);
    m_tempRegister.Insert(entry.m_nPlies, kept, true);
  }
}

void TProblem::RecordAnalysedCountForPosition(uint16_t plies, const TChessboard& position, uint32_t index,
                                              uint32_t level, uint64_t count) {
  if (count == 0) return;
  // The widening must come before the shift. Level 2 and index 5 give 0x200000005.
  const uint64_t key = static_cast<uint64_t>(level) << 32 | index;
  // A repeated record replaces the earlier count and does not add to it.
  m_mapAnalysedCountStatistics[key][{SquaresOf(position), plies}] = count;
}

void TProblem::ClearAnalysedCountStatistics() { m_mapAnalysedCountStatistics.clear(); }

void TProblem::IncrementFinishedPassWorkers() { m_nFinishedPassWorkers.fetch_add(1, std::memory_order_relaxed); }
