#pragma once
// The moves of an online tablebase answer grouped by a mate distance seen
// from White's side: a positive key is White's mate in that many plies after
// the move, TABLEBASE_KEY_WIN a win of unknown length, 0 a draw,
// TABLEBASE_KEY_NO_WIN a move after which White does not win and
// TABLEBASE_KEY_UNKNOWN an unknown result. The node analysis narrows White's
// list by these groups.

#include <cstdint>
#include <map>
#include <set>

#include "board/moves/move.h"

constexpr int16_t TABLEBASE_KEY_WIN = 0x7fff;
constexpr int16_t TABLEBASE_KEY_NO_WIN = -32767;   // 0x8001
constexpr int16_t TABLEBASE_KEY_UNKNOWN = -32768;  // 0x8000

// One move of a group with the answer's distance to zeroing (255 none);
// entries compare by from square, to square and promoted kind.
struct TTablebaseGroupEntry {
  TMove m_Move{};
  uint8_t m_nDtz = 255;
  bool operator<(const TTablebaseGroupEntry& other) const {
    if (m_Move.m_From != other.m_Move.m_From) return m_Move.m_From < other.m_Move.m_From;
    if (m_Move.m_To != other.m_Move.m_To) return m_Move.m_To < other.m_Move.m_To;
    return m_Move.PromotedKind() < other.m_Move.PromotedKind();
  }
};

struct TTablebaseGroups {
  std::map<int16_t, std::set<TTablebaseGroupEntry>> m_mapGroups;
};

class TChessboard;
struct TLichessAnswer;

// Groups the moves of the answer by their key as seen from the position's
// side to move; false for no answer or an answer without a usable move list.
bool GroupLichessMovesByDistance(const TLichessAnswer* answer, TTablebaseGroups& groups, const TChessboard& position);
// Some group carries a real mate distance (none of 0, the win of unknown
// length, no win, unknown).
bool HasTablebaseGroupWithMateDistance(const TTablebaseGroups& groups);
