// What White's figures can still do around the black king or a promotion
// square: whether moving a figure away opens a white line onto the king's
// surroundings, whether a figure alone guards a square next to the black king,
// whether a figure can come in one move to guard a square there, whether White
// has such an approach that also unmasks a line onto the king, whether a
// figure moving like a queen reaches the black queen or a square Black cannot
// take it on, and whether White still guards Black's promotion
// square once a figure is gone.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "platform/scoped_value.h"

namespace {

bool CanWhiteKingApproachBlackKing(TChessboard& position, int square);
bool CanWhiteFigureApproachBlackKing(TChessboard& position, int square);

}  // namespace

uint8_t TChessboard::ListWhiteBishopsOrQueensSeeingSquare(int square, TSquare* pSquares) const {
  const TBitboard seeing = BishopAttacks(square, m_bbOccupied) & FiguresWithBits(WHITE, BISHOP);
  const TBitboard queens = FiguresWithBits(WHITE, QUEEN);
  uint8_t count = 0;
  for (TBitboard bishops = seeing & ~queens; bishops;) pSquares[count++] = TSquare(PopLowestSquare(bishops));
  for (TBitboard found = seeing & queens; found;) pSquares[count++] = TSquare(PopLowestSquare(found));
  return count;
}

namespace {

// The figure on `square` is the only figure between the line piece and the
// end of its walk (the end excluded).
bool IsOnlyFigureBetween(const TChessboard& position, int square, int linePiece, int end) {
  return linePiece != end && (Between(linePiece, end) & position.m_bbOccupied) == SquareBit(square);
}

// Through the square a white line goes on to the black king's surroundings:
// a rook or queen along a file (rank) beside the king up to the king's rank
// (file), or a diagonal of a queen (with bBishops also of a bishop) that
// goes on from the square over empty squares to a square next to the king.
template <bool bBishops>
bool DoesSquareScreenWhiteLineNearBlackKing(TChessboard& position, int square) {
  const bool bStraight = position.m_aFigureCounts[FC_WHITE_ROOKS] || position.m_aFigureCounts[FC_WHITE_QUEENS];
  if (!bStraight && !(bBishops && position.m_aFigureCounts[FC_WHITE_BISHOPS])) return false;
  if (!IsWhite(position.m_Board[square])) return false;
  const int king = position.m_BlackKing.Square();
  const int file = FileOf(square), rank = RankOf(square);
  TSquare pieces[16];
  if (std::abs(file - FileOf(king)) <= 1) {
    const uint8_t count = position.ListWhiteRooksAndQueensOnFile(file, pieces);
    for (int i = 0; i < count; ++i)
      if (IsOnlyFigureBetween(position, square, pieces[i], MakeSquare(file, RankOf(king)))) return true;
  }
  if (std::abs(rank - RankOf(king)) <= 1) {
    const uint8_t count = position.ListWhiteRooksAndQueensOnRank(rank, pieces);
    for (int i = 0; i < count; ++i)
      if (IsOnlyFigureBetween(position, square, pieces[i], MakeSquare(FileOf(king), rank))) return true;
  }
  if (std::abs(FileDistance(square, king) - RankDistance(square, king)) > 1) return false;
  const uint8_t count = position.ListWhiteBishopsOrQueensSeeingSquare(square, pieces);
  for (int i = 0; i < count; ++i) {
    if (!bBishops && position.m_Board[pieces[i]] != WHITE_QUEEN) continue;
    const int fileStep = Sign(file - FileOf(pieces[i])), rankStep = Sign(rank - RankOf(pieces[i]));
    for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
      if (SquareDistance(MakeSquare(f, r), king) <= 1) return true;
      if (position.m_Board[MakeSquare(f, r)] != EMPTY) break;
    }
  }
  return false;
}

}  // namespace

bool TChessboard::DoesVacatingSquareOpenWhiteLineNextToBlackKing(int square) {
  return DoesSquareScreenWhiteLineNearBlackKing<true>(*this, square);
}

bool TChessboard::IsSoleBlockerOfWhiteLineToBlackKing(int square) {
  return DoesSquareScreenWhiteLineNearBlackKing<false>(*this, square);
}

bool TChessboard::IsWhiteFigureSoleGuardNextToBlackKing(int file, int rank) {
  TSquareSet guarded;
  return CollectBlackKingZoneSquaresGuardedOnlyBy(MakeSquare(file, rank), guarded) > 0;
}

namespace {

// Black cannot take the figure from `from` once on the square.
// Black cannot take the figure from `from` on the square: no black figure
// but the king takes it, and the king is out of reach or the square has a
// second white guard (an x-ray behind the figure included).
bool IsSafeQueenLanding(TChessboard& position, int from, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  {
    TEmptiedSquare lifted(position, from);
    uint8_t taker;
    if (position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return false;
  }
  if (SquareDistance(position.m_BlackKing.Square(), square) >= 2) return true;
  uint8_t guards[32];
  return position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, guards) > 1;
}

}  // namespace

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
        if (IsSafeQueenLanding(*this, square, target)) return true;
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

// The figure covers a square it does not attack yet by one of its guard
// moves (guard_moves.cpp).
bool TChessboard::CanWhiteFigureCoverBlackKingNeighbourInOneMove(int square) {
  const TFigureCode figure = m_Board[square];
  const int king = m_BlackKing.Square();
  if (!IsWhite(figure)) return false;
  // A pawn level with the king or past it can only move away from its zone.
  if (figure == WHITE_PAWN && RankOf(square) >= RankOf(king)) return false;
  for (TBitboard around = g_abbKingAttacks[king] & ~SquareBit(square); around;) {
    const int target = PopLowestSquare(around);
    TGuardMoveSink first;
    if (!IsSquareAttackedByFigureAt(target, square) && CollectFigureGuardMovesOf<WHITE>(square, target, first))
      return true;
  }
  return false;
}

bool TChessboard::HasWhiteApproachMoveTowardBlackKing() {
  if (!m_aFigureCounts[FC_WHITE_QUEENS] && !m_aFigureCounts[FC_WHITE_ROOKS] && !m_aFigureCounts[FC_WHITE_BISHOPS])
    return false;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsWhite(figure) || figure == WHITE_QUEEN) continue;
    if (figure == WHITE_KING ? CanWhiteKingApproachBlackKing(*this, square)
                             : CanWhiteFigureApproachBlackKing(*this, square))
      return true;
  }
  return false;
}

namespace {

// The approach of HasWhiteApproachMoveTowardBlackKing by the white king on
// the square, and by another white figure (not the queen) on it.
// From distance 3 the king steps to a square two from the black king that
// Black does not attack, unmasking a white line onto the king's surroundings.
bool CanWhiteKingApproachBlackKing(TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(square, king) != 3 || !position.DoesVacatingSquareOpenWhiteLineNextToBlackKing(square))
    return false;
  for (TBitboard steps = g_abbKingAttacks[square]; steps;) {
    const int step = PopLowestSquare(steps);
    if (SquareDistance(step, king) != 2 || IsWhite(position.m_Board[step])) continue;
    TEmptiedSquare lifted(position, square);
    if (!position.IsSquareAttackedByBlack(FileOf(step), RankOf(step))) return true;
  }
  return false;
}

// A figure that alone guards a square next to the black king stays; another
// one beside the king's lines, with a second line piece of the right kind,
// that can tighten the net and has a move off the line it screens.
bool CanWhiteFigureApproachBlackKing(TChessboard& position, int square) {
  const TFigureCode figure = position.m_Board[square];
  const int king = position.m_BlackKing.Square();
  const int otherRooks =
      position.m_aFigureCounts[FC_WHITE_ROOKS] + position.m_aFigureCounts[FC_WHITE_QUEENS] - (figure == WHITE_ROOK);
  const int otherBishops =
      position.m_aFigureCounts[FC_WHITE_BISHOPS] + position.m_aFigureCounts[FC_WHITE_QUEENS] - (figure == WHITE_BISHOP);
  const int fileGap = FileDistance(square, king), rankGap = RankDistance(square, king);
  const bool bNear = fileGap <= 1 || rankGap <= 1, bDiagonal = std::abs(fileGap - rankGap) <= 1;
  if (!(bNear && otherRooks) && !(bDiagonal && otherBishops)) return false;
  if (position.IsWhiteFigureSoleGuardNextToBlackKing(FileOf(square), RankOf(square)) ||
      !position.CanWhiteFigureCoverBlackKingNeighbourInOneMove(square))
    return false;
  const TMove move = position.FindFirstLegalMoveOfWhiteFigure(square);
  return (move.m_From || move.m_To) && position.DoesVacatingSquareOpenWhiteLineNextToBlackKing(square);
}

}  // namespace
