#pragma once
// Reading the attacker lists of a square for the static exchange rules: the
// lists by side, their direct entries (neither pinned nor standing behind
// another attacker) and the values of the figures on the entries.

#include <cstdint>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace exchange {

// Room for every attacker of one side, marked ones included.
constexpr int MAX_ATTACKERS = 40;

constexpr bool IsDirect(uint8_t entry) { return entry < ATTACKER_PINNED; }
constexpr int EntrySquare(uint8_t entry) { return entry & 63; }
inline int EntryValue(const TChessboard& position, uint8_t entry) {
  return FigureValue(position.m_Board[EntrySquare(entry)]);
}

inline int CountDirect(const uint8_t* pList, int count) {
  int direct = 0;
  for (int i = 0; i < count; ++i) direct += IsDirect(pList[i]);
  return direct;
}

// The value of the cheapest direct entry, the first on equal values; -1 when
// the list has none. Except: that square is passed over.
inline int CheapestDirectValue(const TChessboard& position, const uint8_t* pList, int count, int except = -1) {
  const TSquare square = position.PickLeastValuableFigureExcept(count, pList, except);
  return square == NO_SQUARE ? -1 : FigureValue(position.m_Board[square]);
}

template <uint8_t Side, TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t ListAttackers(const TChessboard& position, int square, uint8_t* pList) {
  if constexpr (Side == WHITE)
    return position.ListWhiteAttackersOfSquare<K, P, X>(FileOf(square), RankOf(square), pList);
  else
    return position.ListBlackAttackersOfSquare<K, P, X>(FileOf(square), RankOf(square), pList);
}

template <uint8_t Side, TAttackerKing K, TAttackerPins P>
bool HasAttacker(const TChessboard& position, int square) {
  uint8_t entry;
  if constexpr (Side == WHITE)
    return position.FindWhiteAttackerOfSquare<K, P>(FileOf(square), RankOf(square), entry);
  else
    return position.FindBlackAttackerOfSquare<K, P>(FileOf(square), RankOf(square), entry);
}

// The figure the last move captured: what the parent held on its target; EMPTY
// at a root, after a pass and after a quiet move.
inline TFigureCode CapturedByLastMove(const TChessboard& position) {
  const TMove& move = position.m_LastMove;
  if (!position.m_pParent || move.IsPass()) return EMPTY;
  return position.m_pParent->m_Board[move.m_To];
}

}  // namespace exchange
