// What White's figures can still do around the black king or a promotion
// square: whether moving a figure away opens a white line onto the king's
// surroundings, whether a figure alone guards a square next to the black king,
// whether a figure moving like a queen reaches the black queen or a square
// Black cannot take it on, and whether White still guards Black's promotion
// square once a figure is gone.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"
#include "platform/scoped_value.h"

uint8_t TChessboard::ListWhiteBishopsOrQueensSeeingSquare(int square, TSquare* pSquares) const {
  const TBitboard seeing = BishopAttacks(square, m_bbOccupied) & FiguresWithBits(WHITE, BISHOP);
  const TBitboard queens = FiguresWithBits(WHITE, QUEEN);
  uint8_t count = 0;
  for (TBitboard bishops = seeing & ~queens; bishops;) pSquares[count++] = TSquare(PopLowestSquare(bishops));
  for (TBitboard found = seeing & queens; found;) pSquares[count++] = TSquare(PopLowestSquare(found));
  return count;
}

// The figure on `square` is the only figure between the line piece and the
// end of its walk (the end excluded).
bool TChessboard::IsOnlyFigureBetween(int square, int linePiece, int end) const {
  return linePiece != end && (Between(linePiece, end) & m_bbOccupied) == SquareBit(square);
}

bool TChessboard::DoesVacatingSquareOpenWhiteLineNextToBlackKing(int square) {
  if (!m_aFigureCounts[FC_WHITE_ROOKS] && !m_aFigureCounts[FC_WHITE_QUEENS] && !m_aFigureCounts[FC_WHITE_BISHOPS])
    return false;
  if (!IsWhite(m_Board[square])) return false;
  const int king = m_BlackKing.Square();
  const int file = FileOf(square), rank = RankOf(square);
  TSquare pieces[16];
  // A rook or queen on a file (rank) beside the king, walking up to the king's rank (file).
  if (std::abs(file - FileOf(king)) <= 1) {
    const uint8_t count = ListWhiteRooksAndQueensOnFile(file, pieces);
    for (int i = 0; i < count; ++i)
      if (IsOnlyFigureBetween(square, pieces[i], MakeSquare(file, RankOf(king)))) return true;
  }
  if (std::abs(rank - RankOf(king)) <= 1) {
    const uint8_t count = ListWhiteRooksAndQueensOnRank(rank, pieces);
    for (int i = 0; i < count; ++i)
      if (IsOnlyFigureBetween(square, pieces[i], MakeSquare(FileOf(king), rank))) return true;
  }
  // A diagonal through the square that goes on, over empty squares, to the king's neighbourhood.
  if (std::abs(FileDistance(square, king) - RankDistance(square, king)) > 1) return false;
  const uint8_t count = ListWhiteBishopsOrQueensSeeingSquare(square, pieces);
  for (int i = 0; i < count; ++i) {
    const int fileStep = Sign(file - FileOf(pieces[i])), rankStep = Sign(rank - RankOf(pieces[i]));
    for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
      if (SquareDistance(MakeSquare(f, r), king) <= 1) return true;
      if (m_Board[MakeSquare(f, r)] != EMPTY) break;
    }
  }
  return false;
}

bool TChessboard::IsWhiteFigureSoleGuardNextToBlackKing(int file, int rank) {
  TSquareSet guarded;
  return CollectBlackKingZoneSquaresGuardedOnlyBy(MakeSquare(file, rank), guarded) > 0;
}

// Black cannot take the figure from `from` on the square: no black figure
// but the king takes it, and the king is out of reach or the square has a
// second white guard (an x-ray behind the figure included).
bool TChessboard::IsSafeQueenLanding(int from, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  {
    TEmptiedSquare lifted(*this, from);
    uint8_t taker;
    if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return false;
  }
  if (SquareDistance(m_BlackKing.Square(), square) >= 2) return true;
  uint8_t guards[32];
  return ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, guards) > 1;
}

bool TChessboard::HasWhiteQueenSafeMoveFromSquare(int square) {
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
      if (!IsOnBoard(file, rank) || IsFigurePinnedForMove<WHITE>(square, MakeSquare(file, rank))) continue;
      for (; IsOnBoard(file, rank); file += fileStep, rank += rankStep) {
        const int target = MakeSquare(file, rank);
        const TFigureCode code = m_Board[target];
        if (code == BLACK_QUEEN) return true;
        if (IsWhite(code)) break;
        if (IsSafeQueenLanding(square, target)) return true;
        if (code != EMPTY) break;
      }
    }
  return false;
}

bool TChessboard::DoesWhiteGuardPromotionSquareWithoutFigure(int file, int figureSquare) {
  TLiftedFigure lifted(*this, TSquare(figureSquare));
  // The guard is asked of the position as it stands, not of a check it may be in.
  TScopedValue<uint8_t, uint8_t> noCheck(m_WhiteKingChecker, CHECKER_NONE);
  const int promotion = MakeSquare(file, 0);
  if (SquareDistance(m_WhiteKing.Square(), promotion) <= 1) {
    TLiftedFigure king(*this, m_WhiteKing.Square());
    if (!IsSquareAttackedByBlack(file, 0)) return true;
  }
  uint8_t guard;
  return FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, 0, guard);
}
