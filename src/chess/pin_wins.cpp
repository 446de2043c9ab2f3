// The white moves that the win of a black figure by a pin is built from: the
// white rooks and bishops that can reach a square on the pin line, and the
// white pawns that can come to attack the pinned figure or advance safely.

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"

template <uint8_t Kind>
uint8_t TChessboard::ListWhiteLineFiguresReachingSquare(int file, int rank, uint8_t *pSquares) {
  const int target = MakeSquare(file, rank);
  constexpr bool rooks = Kind == ROOK;
  uint8_t count = 0;
  auto take = [&](int square) {
    if (IsFigurePinnedForMove<WHITE>(square, target)) return;
    if (pSquares) pSquares[count] = static_cast<uint8_t>(square);
    ++count;
  };
  if (m_bFigureListsValid) {
    const TSquare *listed = rooks ? m_aWhiteRooks : m_aWhiteBishops;
    const int listedCount = m_aFigureCounts[rooks ? FC_WHITE_ROOKS : FC_WHITE_BISHOPS];
    for (int i = 0; i < listedCount && i < 2; ++i)
      if (listed[i] != target && DoesLineFigureReach(listed[i], target, Kind)) take(listed[i]);
    return count;
  }
  // The first figure of each line from the square, when it is such a figure
  // (queens never count).
  for (const auto &step : rooks ? g_abOrthogonalSteps : g_abDiagonalSteps) {
    const TSquare first = FirstFigureOnRay(file, rank, step[0], step[1]);
    if (first != NO_SQUARE && m_Board[first] == (WHITE | Kind)) take(first);
  }
  return count;
}

uint8_t TChessboard::ListWhiteRooksReachingSquare(int file, int rank, uint8_t *pSquares) {
  return ListWhiteLineFiguresReachingSquare<ROOK>(file, rank, pSquares);
}

uint8_t TChessboard::ListWhiteBishopsReachingSquare(int file, int rank, uint8_t *pSquares) {
  return ListWhiteLineFiguresReachingSquare<BISHOP>(file, rank, pSquares);
}

bool TChessboard::IsSquareAttackedByTwoUnpinnedWhitePawns(int file, int rank) const {
  if (rank < 2 || file == 0 || file == 7) return false;
  const int target = MakeSquare(file, rank);
  for (int pawn : {target - 9, target - 7})
    if (m_Board[pawn] != WHITE_PAWN || IsFigurePinnedForMove<WHITE>(pawn, target)) return false;
  return true;
}

bool TChessboard::CanWhitePawnGuardSquare(int square, int lineStart, int lineEnd) {
  if (RankOf(square) < 3) return false;
  // A pawn arriving on `arrival` attacks the square; it must not land between
  // the pinning line's ends, and Black must not take it there.
  auto holds = [&](int arrival, int from) {
    return !IsFigurePinnedForMove<WHITE>(from, arrival) && !IsSquareBetween(arrival, lineStart, lineEnd) &&
           !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(arrival), RankOf(arrival), from);
  };
  for (int side : {-1, +1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7) continue;
    const int arrival = square - 8 + side;
    if (m_Board[arrival] == EMPTY) {
      if (m_Board[arrival - 8] == WHITE_PAWN && holds(arrival, arrival - 8)) return true;
      if (RankOf(square) == 4 && m_Board[arrival - 8] == EMPTY && m_Board[arrival - 16] == WHITE_PAWN &&
          holds(arrival, arrival - 16))
        return true;
    } else if (IsBlack(m_Board[arrival]) && IsSquareAttackedByUnpinnedWhitePawn(file, RankOf(arrival)) &&
               !IsSquareBetween(arrival, lineStart, lineEnd)) {
      if (IsSquareAttackedByTwoUnpinnedWhitePawns(file, RankOf(arrival))) return true;
      const TSquare capturer = FindUnpinnedWhitePawnAttackerOfSquare(file, RankOf(arrival));
      if (capturer != NO_SQUARE && !CanBlackCaptureOnSquareAfterLiftingFigure(file, RankOf(arrival), capturer))
        return true;
    }
  }
  return false;
}

bool TChessboard::CanWhitePawnGuardSquareAfterMove(int square, int lineStart, int lineEnd, const TMove &move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CanWhitePawnGuardSquare(square, lineStart, lineEnd);
}

bool TChessboard::CanWhitePawnAdvanceSafelyTo(int square) {
  if (RankOf(square) < 2) return false;
  int from;
  if (m_Board[square - 8] == WHITE_PAWN)
    from = square - 8;
  else if (RankOf(square) == 3 && m_Board[square - 8] == EMPTY && m_Board[square - 16] == WHITE_PAWN)
    from = square - 16;
  else
    return false;
  const int file = FileOf(square), rank = RankOf(square);
  return !IsFigurePinnedForMove<WHITE>(from, square) && !CanBlackCaptureOnSquareAfterLiftingFigure(file, rank, from) &&
         CanWhiteTakeOnSquareWithFigureLifted(file, rank, from);
}
