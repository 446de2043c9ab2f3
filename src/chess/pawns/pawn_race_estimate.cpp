// The white pawn race as the screening's global rules weigh it, White to
// move: the moves the fastest white pawn needs to promote, plus a tempo for
// each way Black can delay it: a check White must answer, a spare move of a
// mobile black figure, a black rook or queen that reaches the back rank in
// time, and in a pawn ending the black king's own tempo. Each term adds at
// most one move.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"

namespace {

constexpr int SEVENTH_RANK = 6;
constexpr int EIGHTH_RANK = 7;
constexpr int BACK_RANK_FIRST = 57;  // b8 to g8 must be empty for a back-rank defence
constexpr int BACK_RANK_END = 63;
constexpr int EDGE_KING_DISTANCE = 3;

// A white pawn on the 7th rank beside the black king (on the 7th rank too)
// that promotes on a square nobody holds, its push free of pins.
bool IsFreePawnBesideBlackKing(TChessboard& position, int file) {
  if (file < 0 || file > 7) return false;
  const int pawn = MakeSquare(file, SEVENTH_RANK), promotion = pawn + 8;
  return position.m_Board[pawn] == WHITE_PAWN && position.m_Board[promotion] == EMPTY &&
         !position.IsSquareAttackedByWhite(file, EIGHTH_RANK) &&
         !position.IsSquareAttackedByBlackExceptKing(file, EIGHTH_RANK) &&
         position.IsPawnMoveFreeOfPin(pawn, promotion);
}

// Two white pawns beside the black king on the 7th rank, both free to
// promote: the king cannot stop both.
bool IsPawnForkOnBlackKing(TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  if (RankOf(king) != SEVENTH_RANK || IsEdgeLine(FileOf(king)) || IsBlack(position.m_Board[king + 8])) return false;
  for (const int pawn : {king - 1, king + 1}) {
    const int promotion = pawn + 8;
    if (position.m_Board[pawn] != WHITE_PAWN || position.m_Board[promotion] != EMPTY ||
        !position.IsPawnMoveFreeOfPin(pawn, promotion))
      return false;
    if (position.IsSquareAttackedByBlackExceptKingWithSquareEmptied(FileOf(promotion), EIGHTH_RANK, pawn)) return false;
  }
  return true;
}

// White, not in check, has no move that gains the tempo back, and a single
// black figure has spare moves White cannot stop by taking it.
bool HasBlackSpareTempo(TChessboard& position) {
  if (!position.IsAnyBlackFigureOpenToTacticalTest() || position.HasWhiteApproachMoveTowardBlackKing()) return false;
  const int king = position.m_BlackKing.Square();
  if (RankOf(king) == SEVENTH_RANK && (IsFreePawnBesideBlackKing(position, FileOf(king) - 1) ||
                                       IsFreePawnBesideBlackKing(position, FileOf(king) + 1))) {
    if (IsPawnForkOnBlackKing(position) || !position.TestWhitePawnPromotionBesideBlackKing() ||
        position.HasWhiteWinningCheckWithBlackKingBesidePawns())
      return false;
  }
  if (position.CanWhitePawnPromoteSafely()) return false;
  TSquareSet mobile;
  position.CollectMobileBlackFiguresExceptKing(&mobile);
  return mobile.m_nCount == 1 && !position.CanWhiteCaptureFigureOn(mobile.m_aSquares[0]);
}

// The black rook or queen reaches the back rank on a square White cannot
// take at once, along a free line and not held by a pin on its king.
bool CanBlackFigureReachBackRank(TChessboard& position, int figure, int target) {
  if (!IsOnBoard(FileOf(target), RankOf(target))) return false;
  if (IsBlack(position.m_Board[target]) || target == position.m_WhiteKing.Square() ||
      !position.IsPathEmpty(figure, target))
    return false;
  const int king = position.m_BlackKing.Square();
  // Three squares on one line: (x1 - x2)(y3 - y2) = (y1 - y2)(x3 - x2).
  const bool bStaysOnLine = (FileOf(king) - FileOf(figure)) * (RankOf(target) - RankOf(figure)) ==
                            (RankOf(king) - RankOf(figure)) * (FileOf(target) - FileOf(figure));
  const bool bLeavesPinLine = ShareLine(figure, king) && !bStaysOnLine;
  if (bLeavesPinLine && position.WouldVacatingSquareExposeBlackKing(FileOf(figure), RankOf(figure))) return false;
  return !position.CanWhiteCaptureOnSquareAfterMove(target, TMove{TSquare(figure), TSquare(target), 0, 0});
}

bool HasBlackBackRankDefence(TChessboard& position) {
  for (int square = BACK_RANK_FIRST; square < BACK_RANK_END; ++square)
    if (position.m_Board[square] != EMPTY) return false;
  for (const TFigureCode heavy : {BLACK_ROOK, BLACK_QUEEN}) {
    for (int figure = 0; figure < 64; ++figure) {
      if (position.m_Board[figure] != heavy || RankOf(figure) == EIGHTH_RANK ||
          position.CanWhiteCaptureFigureOn(figure))
        continue;
      const int file = FileOf(figure), below = EIGHTH_RANK - RankOf(figure);
      bool bReaches = CanBlackFigureReachBackRank(position, figure, MakeSquare(file, EIGHTH_RANK));
      if (!bReaches && heavy == BLACK_QUEEN)
        bReaches =
            (file - below >= 0 &&
             CanBlackFigureReachBackRank(position, figure, MakeSquare(file - below, EIGHTH_RANK))) ||
            (file + below <= 7 && CanBlackFigureReachBackRank(position, figure, MakeSquare(file + below, EIGHTH_RANK)));
      if (bReaches) return true;
    }
  }
  return false;
}

// Pawns against officers: the black king wins a tempo unless it stands near
// the white king on the edge, has no room, a pawn promotes at once, a black
// guard falls, or the white king can step toward the promotion squares.
bool HasBlackKingTempoInPawnEnding(TChessboard& position) {
  const int king = position.m_BlackKing.Square(), whiteKing = position.m_WhiteKing.Square();
  if (IsEdgeSquare(king) && SquareDistance(king, whiteKing) <= EDGE_KING_DISTANCE) return false;
  {
    TLiftedFigure lifted(position, TSquare(king));
    if (position.CountBlackKingFlightSquares() <= 1) return false;
  }
  if (position.FindWhitePawnWithLegalPromotion() != NO_PROMOTING_PAWN) return false;
  const TSquare guard = position.FindBlackGuardOfWhitePawnPath();
  if (guard != NO_SQUARE && position.CanWhiteForcePromotionOrMateViaSquare(guard)) return false;
  TSquare listed[2];
  int count = 0;
  for (const int side : {-1, +1}) {
    const int file = FileOf(king) + side;
    if (file < 0 || file > 7) continue;
    const int promotion = MakeSquare(file, EIGHTH_RANK);
    if (RankOf(king) == SEVENTH_RANK) {
      const bool bAboveKingBlack = IsBlack(position.m_Board[king + 8]);
      if (position.m_Board[promotion - 8] == WHITE_PAWN && (position.m_Board[promotion] == EMPTY || bAboveKingBlack))
        listed[count++] = TSquare(promotion);
    } else if (RankOf(king) == EIGHTH_RANK) {
      if (IsBlack(position.m_Board[promotion]) && position.IsSquareAttackedByUnpinnedWhitePawn(file, EIGHTH_RANK))
        listed[count++] = TSquare(promotion);
    }
  }
  return count == 0 || !position.CanWhiteKingStepTowardListedSquare(count, listed);
}

}  // namespace

uint16_t TChessboard::EstimateWhitePawnRace() {
  const uint16_t fastest = GetMinWhitePawnMovesToPromotion();
  const uint16_t whiteMoves = uint16_t((m_nMoves + 1) / 2);
  if (fastest > whiteMoves || fastest <= 1) return fastest;
  uint16_t estimate = fastest;
  const int checker = m_WhiteKingChecker;
  if (checker != CHECKER_NONE) {
    const bool bUnanswerable = checker == CHECKER_DOUBLE || m_Board[checker] == BLACK_PAWN ||
                               !IsBlackFigureGuardingWhitePawnPath(checker);
    if (bUnanswerable || !CanWhiteCaptureFigureOn(checker)) ++estimate;
  } else if (HasBlackSpareTempo(*this)) {
    ++estimate;
  }
  const uint8_t* counts = m_aFigureCounts;
  if (CountHeavyFigures(counts, BLACK) > 0 && HasBlackBackRankDefence(*this) && !IsPawnForkOnBlackKing(*this) &&
      !CanWhitePawnPromoteSafely())
    ++estimate;
  if (CountOfficers(counts, WHITE) == 0 && CountOfficers(counts, BLACK) > 0 && HasBlackKingTempoInPawnEnding(*this))
    ++estimate;
  return estimate;
}
