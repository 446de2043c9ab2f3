#pragma once
// SH_SEASNAKE: what the first stage of White's sea-snake candidates hands to
// the king walk that ends them, and the bounded list both stages write.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"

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

// The line above a node, read from the parent chain: Black's last move led
// to a white-to-move node, White's last move to its parent.
namespace sea_snake {

constexpr int SEVENTH_RANK = 6;
constexpr int EIGHTH_RANK = 7;

constexpr bool IsWhiteOfficer(TFigureCode code) { return IsWhite(code) && IsOfficerKind(KindOf(code)); }
constexpr bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && IsOfficerKind(KindOf(code)); }

// The move that led to the position captured (en passant included).
inline bool LastMoveCaptured(const TChessboard& node) {
  const TChessboard* parent = node.m_pParent;
  if (!parent || node.m_LastMove.IsPass()) return false;
  const TMove& last = node.m_LastMove;
  if (parent->m_Board[last.m_To] != EMPTY) return true;
  // En passant: a pawn's diagonal step onto an empty square.
  return (parent->m_Board[last.m_From] & PAWN) && FileOf(last.m_From) != FileOf(last.m_To);
}

inline bool IsPromotion(const TMove& move) { return move.PromotedKind() != 0; }

// The move that led to `position` captured a figure that a promotion had
// just put on its square; the position before it is not the root. This is
// White taking a fresh black promotion at the black-to-move `position`.
inline bool CapturedFreshPromotion(const TChessboard* position) {
  if (!position || !position->m_pParent) return false;
  const TChessboard& before = *position->m_pParent;
  const TSquare to = position->m_LastMove.m_To;
  return before.m_pParent && !position->m_LastMove.IsPass() && before.m_Board[to] != EMPTY &&
         before.m_LastMove.m_To == to && IsPromotion(before.m_LastMove);
}

// The ancestor `generations` positions up, null past the root.
inline const TChessboard* Ancestor(const TChessboard& node, int generations) {
  const TChessboard* position = &node;
  for (int i = 0; i < generations && position; ++i) position = position->m_pParent;
  return position;
}

inline void DropSeaSnakeForGood(TChessboard& node) {
  node.m_SpecialHeuristics &= ~SH_SEASNAKE;
  node.m_HeurParams = node.ComputeHeurParams();
}

// A sub-search run with the sea-snake rules off meanwhile.
template <class TSearch>
bool WithoutSeaSnake(TChessboard& node, TSearch search) {
  THeuristicsScope scope(node, node.m_SpecialHeuristics & ~SH_SEASNAKE);
  return search();
}

// The give-up probe (sea_snake_king_walk.cpp): the steps the black pawns
// could still make down their files (each pawn as far as the squares below it
// are empty), and the plies of the mate search that judges the node by them: 13
// below 6 steps or while a black figure move avoids mate in one, else 15, 17 or
// 19 for 6, 7 or more.
int CountBlackPawnFreeSteps(const TChessboard& node);
int GiveUpProbePlies(int freeSteps, bool bBlackFigureEscapes);

}  // namespace sea_snake
