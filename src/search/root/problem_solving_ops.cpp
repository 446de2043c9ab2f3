// What the search asks of its problem while it solves: the redirect
// cleared, the progress of the analysed first moves and tried heuristic
// settings, the reported black moves, and the node counts recorded for a
// position.

#include <algorithm>
#include <mutex>

#include "problems/problem.h"

namespace {

// The index of the move among the reported ones, or -1.
int FindReportedMove(const std::vector<TMove>& moves, const TMove& move) {
  auto it = std::find_if(moves.begin(), moves.end(), [&](const TMove& listed) { return listed.IsSameMove(move); });
  return it == moves.end() ? -1 : int(it - moves.begin());
}

}  // namespace

void TProblem::ClearRedirect() {
  std::lock_guard<TSpinFlag> lock(m_spinSolvingState);
  const TSolvingState state = GetSolvingState();
  if (state.m_nState == SOLVING_REDIRECT) StoreSolvingStateLocked(SOLVING_RUN, state.m_shOwner);
}

void TProblem::CountAnalysedRootMove() {
  if (m_bAuxiliaryAnalysis || (m_bAuxMateSearch && m_bAuxFlag1)) return;
  const uint64_t done = m_nProgressDone.fetch_add(1) + 1;
  // m_nProgressFactor counts the root moves, m_nProgressTotal the tried
  // settings. The whole is estimated from the relaxation steps before the
  // passes run, and the passes may take more; the share done never exceeds it.
  const double whole = double(m_nProgressFactor) * double(m_nProgressTotal);
  if (whole > 0) m_fProgressPercent.exchange(float(std::min(100.0, double(done) * 100.0 / whole)));
}

void TProblem::AddTriedHeuristicSetting(uint32_t heuristics, uint32_t heurParams) {
  std::lock_guard<TCriticalSection> lock(m_csProblem);
  if (m_setTriedHeuristics.insert({heuristics, heurParams}).second) ++m_nProgressTotal;
}

void TProblem::SetBlackMoveFlag(const TMove& move, bool bFlag) {
  int index = FindReportedMove(m_vDefences, move);
  if (index >= 0) {
    m_vbDefenceMarks[index] = bFlag;
    return;
  }
  m_vDefences.push_back(move);
  m_vbDefenceMarks.push_back(bFlag);
}

bool TProblem::RemoveFlaggedBlackMove(const TMove& move) {
  int index = FindReportedMove(m_vDefences, move);
  if (index < 0 || !m_vbDefenceMarks[index]) return false;
  m_vDefences.erase(m_vDefences.begin() + index);
  m_vbDefenceMarks.erase(m_vbDefenceMarks.begin() + index);
  return true;
}

void TProblem::AddReportedMoveAtFront(const TMove& move) {
  if (FindReportedMove(m_vDefences, move) >= 0) return;
  m_vDefences.insert(m_vDefences.begin(), move);
  m_vbDefenceMarks.insert(m_vbDefenceMarks.begin(), false);
}

// The node counts recorded for a position.

uint64_t TProblem::FindRecordedAnalysedCount(const TChessboard& position, TSpecialHeuristics word,
                                             uint32_t heurParams) const {
  const auto counts = m_mapAnalysedCountStatistics.find(static_cast<uint64_t>(heurParams) << 32 | word);
  if (counts == m_mapAnalysedCountStatistics.end()) return 0;
  // The counts are kept per squares and plies; the squares alone decide.
  const TSquares64 squares = SquaresOf(position);
  const auto entry = counts->second.lower_bound({squares, 0});
  if (entry == counts->second.end() || entry->first.m_Squares != squares) return 0;
  return entry->second;
}

bool TProblem::AddRecordedNodeCountForPosition(uint16_t, const TChessboard& position, TSpecialHeuristics word,
                                               uint32_t heurParams) {
  const uint64_t count = FindRecordedAnalysedCount(position, word, heurParams);
  if (count == 0) return false;
  m_nAnalysedPositions.fetch_add(count, std::memory_order_relaxed);
  return true;
}

bool TProblem::AddRecordedAnalysedCountForPosition(uint16_t, const TChessboard& position, TSpecialHeuristics word,
                                                   uint32_t heurParams) {
  const uint64_t count = FindRecordedAnalysedCount(position, word, heurParams);
  if (count == 0) return false;
  m_nAnalysedPositions.fetch_add(count, std::memory_order_relaxed);
  m_nAnalysedPositionsRun.fetch_add(count, std::memory_order_relaxed);
  return true;
}
