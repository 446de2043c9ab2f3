#include "search/analysis/move_lists/tablebase_groups.h"

#include <algorithm>

#include "board/chessboard.h"
#include "online/lichess_answer.h"

namespace {

enum class TTablebaseMoveMark : uint8_t { Unchanged, DistanceToZeroing };

// The key of one answer move. The service reports the result and the mate
// distance of the position after the move, for the side then to move; the
// key is seen from White's side, so with White to move both are turned round.
int16_t TablebaseGroupKey(const TLichessMoveEntry& entry, bool bWhiteToMove) {
  const int8_t whiteWins = bWhiteToMove ? LICHESS_LOSS : LICHESS_WIN;
  const int8_t whiteLoses = bWhiteToMove ? LICHESS_WIN : LICHESS_LOSS;
  if (entry.m_shDtm == LICHESS_NO_DTM || entry.m_shDtm == 0) {
    if (entry.m_nResult == whiteWins) return TABLEBASE_KEY_WIN;
    if (entry.m_nResult == whiteLoses) return TABLEBASE_KEY_NO_WIN;
    if (entry.m_nResult == LICHESS_DRAW || entry.m_shDtm == 0) return 0;
    return TABLEBASE_KEY_UNKNOWN;
  }
  if (!bWhiteToMove) return entry.m_shDtm;
  const int16_t key = int16_t(-entry.m_shDtm);
  // A mate by White takes an odd number of plies from here.
  return key > 0 && key < TABLEBASE_KEY_WIN && key % 2 == 0 ? int16_t(key + 1) : key;
}

bool IsMateInTime(int16_t key, uint16_t pliesLeft) { return key > 0 && key < TABLEBASE_KEY_WIN && key <= pliesLeft; }

// The groups that may still hold a mate: a win within the plies left or of
// unknown length, or an unknown result.
bool MayHoldMate(int16_t key, uint16_t pliesLeft) {
  return IsMateInTime(key, pliesLeft) || key == TABLEBASE_KEY_WIN || key == TABLEBASE_KEY_UNKNOWN;
}

const TTablebaseGroupEntry* FindEntry(const std::set<TTablebaseGroupEntry>& entries, const TMove& move) {
  const auto it = entries.find(TTablebaseGroupEntry{move, 0});
  return it != entries.end() ? &*it : nullptr;
}

// Compacts the list to the moves that keep(move) accepts, order kept.
template <class TKeep>
uint8_t KeepMovesIf(TMove* moves, uint8_t count, TKeep&& keep) {
  return uint8_t(std::stable_partition(moves, moves + count, keep) - moves);
}

}  // namespace

bool GroupLichessMovesByDistance(const TLichessAnswer* answer, TTablebaseGroups& groups, const TChessboard& position) {
  if (!answer || answer->m_shMoveCount < 0) return false;
  const bool bWhiteToMove = position.m_nMoves % 2 == 1;
  for (const TLichessMoveEntry& entry : answer->m_Moves) {
    const TMove move{entry.m_From, entry.m_To, entry.m_Promotion, 0};
    groups.m_mapGroups[TablebaseGroupKey(entry, bWhiteToMove)].insert({move, entry.m_nDtz});
  }
  return true;
}

bool HasTablebaseGroupWithMateDistance(const TTablebaseGroups& groups) {
  return std::any_of(groups.m_mapGroups.begin(), groups.m_mapGroups.end(), [](const auto& group) {
    const int16_t key = group.first;
    return key != 0 && key != TABLEBASE_KEY_WIN && key != TABLEBASE_KEY_NO_WIN && key != TABLEBASE_KEY_UNKNOWN;
  });
}

namespace {

template <TTablebaseMoveMark Mark>
uint8_t KeepMovesOfTablebaseGroupsThatMayMate(const TChessboard& position, TMove* moves, uint8_t count,
                                              const TTablebaseGroups& groups) {
  // Groups in ascending key order: a move listed twice carries the distance
  // to zeroing of its later entry.
  std::set<TTablebaseGroupEntry> accepted;
  for (const auto& [key, entries] : groups.m_mapGroups) {
    if (!MayHoldMate(key, position.m_nMoves)) continue;
    for (const TTablebaseGroupEntry& entry : entries) {
      accepted.erase(entry);
      accepted.insert(entry);
    }
  }
  // Nothing that may mate is not a proof that no move mates.
  if (accepted.empty()) return count;
  const uint8_t kept = KeepMovesIf(moves, count, [&](const TMove& move) { return FindEntry(accepted, move) != nullptr; });
  if constexpr (Mark == TTablebaseMoveMark::DistanceToZeroing)
    for (uint8_t i = 0; i < kept; ++i) moves[i].m_Priority = int8_t(FindEntry(accepted, moves[i])->m_nDtz);
  return kept;
}

}  // namespace

uint8_t TChessboard::KeepMovesOfWinningTablebaseGroups(TMove* moves, uint8_t count,
                                                       const TTablebaseGroups& groups) const {
  return KeepMovesOfTablebaseGroupsThatMayMate<TTablebaseMoveMark::Unchanged>(*this, moves, count, groups);
}

uint8_t TChessboard::FilterMovesByTablebaseGroups(TMove* moves, uint8_t count, const TTablebaseGroups& groups) const {
  return KeepMovesOfTablebaseGroupsThatMayMate<TTablebaseMoveMark::DistanceToZeroing>(*this, moves, count, groups);
}

std::pair<uint8_t, uint8_t> TChessboard::FilterAndSortMovesByTablebaseGroups(TMove* moves, uint8_t count,
                                                                             const TTablebaseGroups& groups) const {
  std::set<TTablebaseGroupEntry> inTime, winning, other;
  for (const auto& [key, entries] : groups.m_mapGroups) {
    std::set<TTablebaseGroupEntry>* target = IsMateInTime(key, m_nMoves) ? &inTime
                                             : key == TABLEBASE_KEY_WIN  ? &winning
                                             : key >= 0                  ? &other
                                                                         : nullptr;
    if (target) target->insert(entries.begin(), entries.end());
  }
  const auto in = [](const std::set<TTablebaseGroupEntry>& set, const TMove& move) {
    return FindEntry(set, move) != nullptr;
  };
  if (!inTime.empty() || !winning.empty()) {
    count = KeepMovesIf(moves, count, [&](const TMove& move) { return in(inTime, move) || in(winning, move); });
    if (!inTime.empty() && !winning.empty())
      std::stable_partition(moves, moves + count, [&](const TMove& move) { return in(inTime, move); });
  } else if (!other.empty()) {
    count = KeepMovesIf(moves, count, [&](const TMove& move) { return !in(other, move); });
  }
  return {count, uint8_t(inTime.size())};
}
