#pragma once
// Static exchange on one square: what the capturing side gains by starting
// a series of captures there, each side taking with its least valuable
// figure first.

#include <cstdint>

#include "board/types.h"

// The attackers of one square for both sides. An entry is a square; an
// entry of 64 or more (the square plus 64) stands behind another attacker
// on a line and attacks once the one in front has captured.
struct TExchangeLists {
  static constexpr uint8_t BEHIND = 64;
  static constexpr int CAPACITY = 16;

  const TFigureCode* m_pBoard;  // the figures on the attackers' squares
  uint8_t m_aAttackers[CAPACITY];  // the capturing side
  uint8_t m_nAttackers;
  uint8_t m_aDefenders[CAPACITY];  // the defending side
  uint8_t m_nDefenders;

  // Removes the defending side's least valuable direct attacker (the first
  // on ties) and returns its value; 0 when it has none, or when that figure
  // is the king while the capturing side still attacks.
  int TakeLeastValuableDefender();
  // The capturing side's gain from capturing a figure of the given value,
  // never below 0. Consumes the lists.
  int EvaluateExchange(int value);
};

// Values by kind: king 10, pawn 1, bishop 3, rook 5, queen 9, knight 3.
int ExchangeValue(TFigureCode code);
