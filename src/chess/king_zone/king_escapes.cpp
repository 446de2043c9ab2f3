// How freely the black king can run: the king steps it needs to reach the
// central block c3-f6 over empty squares White does not attack, and the best
// room it would have one step beyond a square. Both are taken with the black
// king lifted, so that it shields no square from White's lines.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

constexpr uint8_t ATTACK_UNKNOWN = 255;
constexpr uint8_t DISTANCE_IN_SEARCH = 254;
constexpr uint8_t DISTANCE_KNOWN_MASK = 0x80;  // bit 7 set: no distance stored yet

bool IsInCentralBlock(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  return file >= 2 && file <= 5 && rank >= 2 && rank <= 5;
}

}  // namespace

uint8_t TChessboard::SearchBlackKingPathToCentre(int square, uint8_t* pAttacked, uint8_t* pDistances, int8_t depth) {
  if (!(pDistances[square] & DISTANCE_KNOWN_MASK)) return pDistances[square];
  if (pAttacked[square] == ATTACK_UNKNOWN) pAttacked[square] = IsSquareAttackedByWhite(FileOf(square), RankOf(square));
  if (depth > 0 && pAttacked[square]) return BLACK_KING_NO_PATH;
  if (IsInCentralBlock(square) && m_Board[square] == EMPTY) return 0;
  // The marks stay while the neighbours are searched, so a stored distance is
  // the one this visiting order finds, which may exceed the shortest.
  pDistances[square] = DISTANCE_IN_SEARCH;
  uint8_t best = BLACK_KING_NO_PATH;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = FileOf(square) + df, rank = RankOf(square) + dr;
      if ((!df && !dr) || !IsOnBoard(file, rank)) continue;
      const int next = MakeSquare(file, rank);
      if (pDistances[next] == DISTANCE_IN_SEARCH || m_Board[next] != EMPTY) continue;
      best = std::min<uint8_t>(best, uint8_t(SearchBlackKingPathToCentre(next, pAttacked, pDistances, int8_t(depth + 1)) + 1));
    }
  pDistances[square] = best;
  return best;
}

uint8_t TChessboard::CountBlackKingEscapesAroundSquare(int square) {
  TEmptiedSquare lifted(*this, m_BlackKing.Square());
  uint8_t known[64];
  std::fill(std::begin(known), std::end(known), ATTACK_UNKNOWN);
  auto isFree = [&](int target) {
    if (IsBlack(m_Board[target])) return false;
    if (known[target] == ATTACK_UNKNOWN) known[target] = !IsSquareAttackedByWhite(FileOf(target), RankOf(target));
    return known[target] == 1;
  };
  auto countFree = [&](TBitboard squares) {
    uint8_t count = 0;
    for (; squares;) count += isFree(PopLowestSquare(squares));
    return count;
  };
  uint8_t best = 0;
  for (TBitboard steps = g_abbKingAttacks[square]; steps;) {
    const int step = PopLowestSquare(steps);
    if (isFree(step)) best = std::max(best, countFree(g_abbKingAttacks[step]));
  }
  return best;
}

uint8_t TChessboard::TestBlackKingSquareAfterMove(int square, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CountBlackKingEscapesAroundSquare(square);
}
