// How strongly White's figures bear on the black king against how freely
// Black's figures move near their own king: plain counts over rays and
// knight jumps, nothing searched. The selection reads the verdict to decide
// that SH_DONTLETPROMOTEDQUEENMOVE may be given up early in relaxation.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

constexpr int kRookSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kBishopSteps[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// A square scores a point when the mover's own figure does not stand on it,
// and another when it lies next to the black king.
uint16_t ScoreSquare(const TChessboard& position, int square, uint8_t colour) {
  return uint16_t(!(position.m_Board[square] & colour)) +
         uint16_t(SquareDistance(square, position.m_BlackKing.Square()) == 1);
}

uint16_t ScoreRays(const TChessboard& position, int file, int rank, uint8_t colour, const int (&steps)[4][2]) {
  uint16_t score = 0;
  for (const auto& step : steps)
    for (int f = file + step[0], r = rank + step[1]; IsOnBoard(f, r); f += step[0], r += step[1]) {
      score += ScoreSquare(position, MakeSquare(f, r), colour);
      if (position.m_Board[MakeSquare(f, r)] != EMPTY) break;
    }
  return score;
}

uint16_t ScoreKnightJumps(const TChessboard& position, int square, uint8_t colour) {
  uint16_t score = 0;
  for (TBitboard jumps = g_abbKnightAttacks[square]; jumps; jumps &= jumps - 1)
    score += ScoreSquare(position, LowestSquare(jumps), colour);
  return score;
}

// The line, knight and queen scores of one figure of the colour; kings and
// pawns are scored by the callers.
uint16_t ScoreFigureLines(const TChessboard& position, int square, uint8_t colour) {
  const int file = FileOf(square), rank = RankOf(square);
  switch (KindOf(position.m_Board[square])) {
    case BISHOP: return ScoreRays(position, file, rank, colour, kBishopSteps);
    case ROOK: return ScoreRays(position, file, rank, colour, kRookSteps);
    case QUEEN: return ScoreRays(position, file, rank, colour, kBishopSteps) + ScoreRays(position, file, rank, colour, kRookSteps);
    case KNIGHT: return ScoreKnightJumps(position, square, colour);
    default: return 0;
  }
}

}  // namespace

uint16_t TChessboard::ScoreWhiteRookLines(int file, int rank) const { return ScoreRays(*this, file, rank, WHITE, kRookSteps); }
uint16_t TChessboard::ScoreWhiteBishopLines(int file, int rank) const {
  return ScoreRays(*this, file, rank, WHITE, kBishopSteps);
}
uint16_t TChessboard::ScoreBlackRookLines(int file, int rank) const { return ScoreRays(*this, file, rank, BLACK, kRookSteps); }
uint16_t TChessboard::ScoreBlackBishopLines(int file, int rank) const {
  return ScoreRays(*this, file, rank, BLACK, kBishopSteps);
}

uint16_t TChessboard::ScoreWhiteMobilityNearBlackKing() const {
  uint16_t score = 0;
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square])) continue;
    if (m_Board[square] == WHITE_KING)
      score += uint16_t(7 - SquareDistance(square, m_BlackKing.Square()));
    else
      score += ScoreFigureLines(*this, square, WHITE);
  }
  return uint16_t(score + CountWhitePawnsNearBlackKing());
}

uint16_t TChessboard::ScoreBlackMobilityNearBlackKing() {
  uint16_t score = 0;
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    if (m_Board[square] != BLACK_KING) {
      score += ScoreFigureLines(*this, square, BLACK);
      continue;
    }
    // A king on its last rank above a white pawn is held there, whatever
    // its flights.
    const bool bHeldByPawn = RankOf(square) == 7 && m_Board[square - 8] == WHITE_PAWN;
    if (!bHeldByPawn) score += CountFlightsWithKingLifted(*this);
  }
  return score;
}

bool TChessboard::IsWhiteMobilityDominant() {
  const uint8_t* counts = m_aFigureCounts;
  const int whiteHeavy = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS];
  const bool bBlackHeavy = counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] > 0;
  if (whiteHeavy > 2 && !bBlackHeavy) return true;
  const int16_t white = int16_t(ScoreWhiteMobilityNearBlackKing());
  const int16_t black = int16_t(ScoreBlackMobilityNearBlackKing());
  // Two heavy figures against a king on the edge need only four times
  // Black's score; otherwise White needs five times it.
  const bool bEdgeNet = white >= 4 * black && whiteHeavy >= 2 && !bBlackHeavy && IsEdgeSquare(m_BlackKing.Square());
  if (!bEdgeNet && white < 5 * black) return false;
  return white > 20 && CountOfficers(m_aFigureCounts, WHITE) > 2;
}
