// Mobility, material and pawn tests of the defence screening: does Black keep
// two figures that can move, is Black's material well above White's, did
// Black's last move let a white pawn through to promote, how near is a
// blocked black pawn when Black's figures are stuck, and is the position
// locked apart from White's only queen.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"

// Black's mobile figures.

namespace {

struct TMobileFigures {
  uint8_t m_nCount = 0;
  int m_Square = -1;  // the first mobile figure
};

// Counts Black's mobile figures other than the king, stopping at the second:
// two movers are enough to keep Black out of zugzwang.
TMobileFigures FindMobileBlackFigures(TChessboard& position) {
  TMobileFigures mobile;
  for (int square = 0; square < 64 && mobile.m_nCount < 2; ++square) {
    const TFigureCode figure = position.m_Board[square];
    if (!IsBlack(figure) || KindOf(figure) == KING) continue;
    const bool moves = KindOf(figure) == PAWN ? position.CanBlackPawnMove(square)
                                              : position.CanBlackFigureMove(FileOf(square), RankOf(square));
    if (!moves) continue;
    if (mobile.m_nCount++ == 0) mobile.m_Square = square;
  }
  return mobile;
}

}  // namespace

bool TChessboard::AreTwoBlackFiguresMobile() {
  const TMobileFigures mobile = FindMobileBlackFigures(*this);
  if (mobile.m_nCount != 1) return mobile.m_nCount == 2;
  // One mover is as good as two only while White cannot simply take it.
  return !CanWhiteTakeOnSquare(mobile.m_Square);
}

bool TChessboard::AreTwoBlackFiguresMobileTwin() {
  const TMobileFigures mobile = FindMobileBlackFigures(*this);
  if (mobile.m_nCount != 1) return mobile.m_nCount == 2;
  const int square = mobile.m_Square;
  if (CanWhiteTakeOnSquare(square)) return false;
  if (m_Board[square] != BLACK_PAWN) return true;
  // A lone pawn that can only step next to the white king may walk into it.
  const int below = square - 8;
  const int king = m_WhiteKing.Square();
  if (SquareDistance(below, king) != 1) return true;
  for (int side : {-1, +1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7) continue;
    const TFigureCode guard = m_Board[below + side];
    if (IsWhite(guard) && KindOf(guard) != KING) return true;
  }
  const bool kingTakes = !IsSquareAttackedByBlackWithSquareEmptied(FileOf(below), RankOf(below), king);
  const bool pawnAboveKing = RankOf(king) < 6 && m_Board[king + 8] == BLACK_PAWN;
  return !(kingTakes && !pawnAboveKing);
}

// Material.

bool TChessboard::IsBlackMaterialAboveFourThirdsOfWhite() const {
  const int white = CountMaterialPoints(m_aFigureCounts, WHITE);
  return CountMaterialPoints(m_aFigureCounts, BLACK) > 4 * white / 3;
}

// A white pawn let through by Black's last move.

namespace {

// The figure that Black moved could have been guarding a white promotion
// square: line figures always, a knight only from the sixth rank up and the
// king only from the seventh; a pawn never looks back.
bool CouldMovedFigureHaveGuardedPromotion(TFigureCode figure, int from) {
  switch (KindOf(figure)) {
    case BISHOP:
    case ROOK:
    case QUEEN: return true;
    case KNIGHT: return from >= 40;
    case KING: return from >= 48;
    default: return false;
  }
}

}  // namespace

bool TChessboard::CanWhitePawnPromoteAfterLastMove() {
  if (!m_aFigureCounts[FC_WHITE_PAWNS] || !m_pParent) return false;
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  if (RankOf(from) < 7) {
    if (!IsBlack(m_Board[to]) || !CouldMovedFigureHaveGuardedPromotion(m_Board[to], from)) return false;
    for (int pawn = 48; pawn < 56; ++pawn) {
      if (m_Board[pawn] != WHITE_PAWN) continue;
      const int promotion = pawn + 8;
      const bool blackBeside = (FileOf(pawn) > 0 && IsBlack(m_Board[pawn + 7])) ||
                               (FileOf(pawn) < 7 && IsBlack(m_Board[pawn + 9]));
      if (blackBeside || !m_pParent->IsSquareAttackedByFigureAt(promotion, from)) continue;
      if (to != promotion && !IsSquareAttackedByFigureAt(promotion, to) &&
          !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(promotion), RankOf(promotion), pawn))
        return true;
    }
    return false;
  }
  // The figure left the promotion square itself.
  if (m_Board[from - 8] != WHITE_PAWN) return false;
  if ((FileOf(from) > 0 && m_Board[from - 9] == WHITE_PAWN) || (FileOf(from) < 7 && m_Board[from - 7] == WHITE_PAWN))
    return false;
  TLiftedFigure moved(*this, static_cast<TSquare>(to));
  return !IsSquareAttackedByBlack(FileOf(from), RankOf(from));
}

// Blocked black pawns.

uint8_t TChessboard::GetNearestBlockedBlackPawnDistance(int square) {
  uint8_t best = 255;
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    const int distance = SquareDistance(pawn, square);
    if (distance >= best || !IsBlack(m_Board[pawn - 8])) continue;
    // A blocked pawn only matters while no other black figure can move.
    if (best == 255 && CollectMobileBlackFiguresExceptKing(nullptr) != 0) return 255;
    best = static_cast<uint8_t>(distance);
  }
  return best;
}

// White pawns and bishops against the black king.

bool TChessboard::AnyWhitePawnPassesTest() {
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    if (CanWhitePawnAdvanceSafelyNearBlackKing(FileOf(pawn), RankOf(pawn))) return true;
  }
  return false;
}

bool TChessboard::AnyWhiteBishopPassesTest() {
  for (TBitboard bishops = FiguresWithBits(WHITE, BISHOP) & ~FiguresWithBits(WHITE, QUEEN); bishops;) {
    const int bishop = PopLowestSquare(bishops);
    if (DoesWhiteFigureReachBlackKingZone2(FileOf(bishop), RankOf(bishop))) return true;
  }
  return false;
}

// A position locked but for White's queen.

bool TChessboard::IsLockedExceptWhiteQueen(int mode) {
  if (m_nMoves < 8 || CountBlackOfficers(*this) < 2 || m_aFigureCounts[FC_WHITE_QUEENS] != 1) return false;
  TLiftedWhiteQueen queen(*this);
  TSquareSet squares;
  const bool blocked = mode ? AreBlackFiguresPermanentlyBlocked(squares) : AreBlackFiguresBlocked(squares);
  return blocked && AreWhiteFiguresBlockedByGuardedBlackPawns();
}
