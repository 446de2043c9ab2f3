/*
 * Answers questions about pins, white attackers and the room of black line figures by reading the
 * board. The pin filter compacts its move list in place, and the attacker query reduces a list to
 * one figure code. The continuation counts look one step out from a square and no further.
 */
#include "board/board_tables.h"
#include "board/chessboard.h"

bool TChessboard::IsSquarePinnedToBlackKing(int square) const {
  return WouldVacatingSquareExposeBlackKing(FileOf(square), RankOf(square));
}

uint8_t TChessboard::FilterPinnedWhiteMoves(TMove* pMoves, uint8_t count) {
  if (m_SpecialHeuristics & SH_SINGLEQUEENMATE) return FilterLegalWhiteMoves(pMoves, count);
  uint8_t kept = 0;
  // kept never exceeds i, so no unread move is overwritten and the order stays.
  for (int i = 0; i < count; ++i)
    if (!IsFigurePinnedForMove<WHITE>(pMoves[i].m_From, pMoves[i].m_To)) pMoves[kept++] = pMoves[i];
  return kept;
}

TFigureCode TChessboard::GetCheapestWhiteAttackerCode(int file, int rank) const {
  uint8_t attackers[40];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  TFigureCode cheapest = EMPTY;
  for (int i = 0; i < count; ++i) {
    const TFigureCode code = m_Board[attackers[i]];
    // The strict comparison keeps the first listed figure among equals.
    if (cheapest == EMPTY || g_abFigureValue[KindOf(code)] < g_abFigureValue[KindOf(cheapest)]) cheapest = code;
  }
  return cheapest;
}

namespace {

constexpr int8_t kRookSteps[4][2] = {{0, -1}, {0, +1}, {-1, 0}, {+1, 0}};

}  // namespace

uint8_t TChessboard::CountBlackRookContinuations(int square, int excludedFileStep, int excludedRankStep) const {
  uint8_t count = 0;
  for (const auto& step : kRookSteps) {
    if (step[0] == excludedFileStep && step[1] == excludedRankStep) continue;
    const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    // The board test comes first so that an off-board neighbour never indexes m_Board; from a
    // corner at most two steps count.
    count += IsOnBoard(file, rank) && !IsBlack(m_Board[MakeSquare(file, rank)]);
  }
  return count;
}

uint8_t TChessboard::CountBlackQueenContinuations(int square, int fileStep, int rankStep) const {
  uint8_t count = 0;
  for (const auto& step : g_abKingSteps) {
    // Both ends of the given line are left out, so six of the eight directions remain.
    if ((step[0] == fileStep && step[1] == rankStep) || (step[0] == -fileStep && step[1] == -rankStep)) continue;
    const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    count += IsOnBoard(file, rank) && !IsBlack(m_Board[MakeSquare(file, rank)]);
  }
  return count;
}
