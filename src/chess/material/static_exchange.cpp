/*
 * Works out what a side nets from a run of captures on one square. EvaluateExchange takes with the
 * cheapest direct attacker, then swaps the two lists and puts the same question to the other side,
 * which may also decline. Entries from BEHIND upwards cannot capture until the figure before them
 * is gone. Captures consume the attacker list, so an object is good for one evaluation.
 */
#include "chess/material/static_exchange.h"

#include <algorithm>
#include <utility>

namespace {

// Above the queen's 9, so the king is picked last.
constexpr int KING_VALUE = 10;

bool HasDirect(const uint8_t* list, uint8_t count) {
  return std::any_of(list, list + count, [](uint8_t entry) { return entry < TExchangeLists::BEHIND; });
}

// Removes the least valuable direct entry and lets the figure behind it
// attack; the removed figure's code, or EMPTY when the list has none.
TFigureCode TakeLeastValuable(const TFigureCode* board, uint8_t* list, uint8_t& count) {
  int best = -1;
  for (int i = 0; i < count; ++i)
    if (list[i] < TExchangeLists::BEHIND &&
        (best < 0 || ExchangeValue(board[list[i]]) < ExchangeValue(board[list[best]])))
      best = i;
  if (best < 0) return EMPTY;
  const TFigureCode taken = board[list[best]];
  std::copy(list + best + 1, list + count, list + best);
  --count;
  if (best < count && list[best] >= TExchangeLists::BEHIND) list[best] -= TExchangeLists::BEHIND;
  return taken;
}

}  // namespace

int ExchangeValue(TFigureCode code) {
  switch (KindOf(code)) {
    case KING: return KING_VALUE;
    case PAWN: return 1;
    case BISHOP: return 3;
    case ROOK: return 5;
    case QUEEN: return 9;
    case KNIGHT: return 3;
    default: return 0;
  }
}

int TExchangeLists::TakeLeastValuableDefender() {
  const bool capturerAttacks = HasDirect(m_aAttackers, m_nAttackers);
  const TFigureCode taken = TakeLeastValuable(m_pBoard, m_aDefenders, m_nDefenders);
  if (taken == EMPTY || (KindOf(taken) == KING && capturerAttacks)) return 0;
  return ExchangeValue(taken);
}

int TExchangeLists::EvaluateExchange(int value) {
  if (!HasDirect(m_aAttackers, m_nAttackers)) return 0;
  if (!HasDirect(m_aDefenders, m_nDefenders)) return value;
  const bool several = m_nAttackers > 1;
  const TFigureCode capturer = TakeLeastValuable(m_pBoard, m_aAttackers, m_nAttackers);
  int loss = KindOf(capturer) == KING ? 0 : ExchangeValue(capturer);
  if (several) {
    // The defenders recapture; what they win back is the capturer's loss.
    TExchangeLists reply{m_pBoard, {}, m_nDefenders, {}, m_nAttackers};
    std::copy(m_aDefenders, m_aDefenders + m_nDefenders, reply.m_aAttackers);
    std::copy(m_aAttackers, m_aAttackers + m_nAttackers, reply.m_aDefenders);
    // Say a knight takes a rook guarded by a pawn, with a rook backing the knight: the reply nets
    // 3 - 1 = 2, the loss falls from 3 to 2, and the result is 5 - 2 = 3.
    loss = std::min(loss, reply.EvaluateExchange(loss));
  }
  return std::max(0, value - loss);
}
