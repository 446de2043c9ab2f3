#pragma once
// SH_SEASNAKE: what the first stage of White's sea-snake candidates hands to
// the king walk that ends them, and the bounded list both stages write.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "board/move.h"

// The caller's candidate list: it has room for CANDIDATE_LIST_SIZE moves,
// and an append beyond that room is refused, so that no rule however
// generous writes past it.
class TSeaSnakeMoveList {
 public:
  explicit TSeaSnakeMoveList(TMove* pMoves, uint8_t count = 0) : m_pMoves(pMoves), m_nCount(count) {}

  bool Append(const TMove& move) {
    if (m_nCount >= CANDIDATE_LIST_SIZE) return false;
    m_pMoves[m_nCount++] = move;
    return true;
  }
  void Append(const TMove* pMoves, int count) {
    for (int i = 0; i < count && Append(pMoves[i]); ++i) {
    }
  }
  // The moves written into a staging buffer by a generator.
  template <class TGenerate>
  void AppendGenerated(TGenerate generate) {
    TMove staged[CANDIDATE_LIST_SIZE + 1];
    Append(staged, generate(staged));
  }
  void Clear() { m_nCount = 0; }

  TMove* Moves() const { return m_pMoves; }
  uint8_t Count() const { return m_nCount; }
  TMove* End() const { return m_pMoves + m_nCount; }

 private:
  TMove* m_pMoves;
  uint8_t m_nCount;
};

// A short list of moves set aside by one rule for the king walk.
struct TSeaSnakeSavedMoves {
  TMove m_aMoves[CANDIDATE_LIST_SIZE];
  uint8_t m_nCount = 0;

  void Assign(const TMove* pMoves, int count) {
    m_nCount = uint8_t(std::min(count, CANDIDATE_LIST_SIZE));
    std::copy(pMoves, pMoves + m_nCount, m_aMoves);
  }
  void Append(const TMove& move) {
    if (m_nCount < CANDIDATE_LIST_SIZE) m_aMoves[m_nCount++] = move;
  }
};

// What the special rules of the first stage kept for the king walk: the
// pawn moves and pawn captures put aside, the captures of a black officer
// that just moved, and the move of the bishop along the king's route.
struct TSeaSnakeCollections {
  TSeaSnakeSavedMoves m_SavedPawnMoves;
  TSeaSnakeSavedMoves m_SavedCaptures;
  TSeaSnakeSavedMoves m_OfficerCaptures;
  std::optional<TMove> m_BishopRouteMove;
};

// The result of the generator: the number of candidates and whether a
// sub-search proved the mate from the node.
using TSeaSnakeCandidates = std::pair<uint8_t, bool>;
