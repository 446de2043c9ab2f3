// How far the black king is from the centre box c3-f6, walking over empty
// squares White does not attack: the screening's measure of how well the
// king is held toward the edge under SH_KEEPKINGWITHINEXTEDGE.

#include <algorithm>
#include <array>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

constexpr uint8_t NO_PATH = 64;
constexpr uint8_t MAX_CENTRE_DISTANCE = 6;

constexpr bool IsInCentreBox(int square) {
  return FileOf(square) >= 2 && FileOf(square) <= 5 && RankOf(square) >= 2 && RankOf(square) <= 5;
}

}  // namespace

uint8_t TChessboard::FindBlackKingPathToCentre(int square, int8_t* pAttacked, int8_t* pValue, int depth) {
  if (pValue[square] >= 0) return uint8_t(pValue[square]);
  if (depth > 0) {
    if (pAttacked[square] < 0) pAttacked[square] = IsSquareAttackedByWhite(FileOf(square), RankOf(square));
    if (pAttacked[square]) return NO_PATH;
  }
  if (IsInCentreBox(square)) return 0;
  pValue[square] = NO_PATH;  // visited: no way back through this square
  uint8_t best = NO_PATH;
  for (const auto& step : g_abKingSteps) {
    const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    if (file < 0 || file > 7 || rank < 0 || rank > 7) continue;
    const int next = file + 8 * rank;
    if (m_Board[next] != EMPTY || pValue[next] >= 0) continue;
    best = std::min(best, FindBlackKingPathToCentre(next, pAttacked, pValue, depth + 1));
  }
  pValue[square] = int8_t(std::min<int>(NO_PATH, best + 1));
  return uint8_t(pValue[square]);
}

uint8_t TChessboard::GetBlackKingDistanceToCentre() {
  const int king = m_BlackKing.Square();
  if (IsInCentreBox(king)) return 0;
  TLiftedFigure lifted(*this, TSquare(king));
  std::array<int8_t, 64> attacked, value;
  attacked.fill(-1);
  value.fill(-1);
  uint8_t best = NO_PATH;
  for (const auto& step : g_abKingSteps) {
    const int file = FileOf(king) + step[0], rank = RankOf(king) + step[1];
    if (file < 0 || file > 7 || rank < 0 || rank > 7 || m_Board[file + 8 * rank] != EMPTY) continue;
    best = std::min(best, FindBlackKingPathToCentre(file + 8 * rank, attacked.data(), value.data(), 1));
  }
  return uint8_t(std::min<int>(MAX_CENTRE_DISTANCE, best + 1));
}
