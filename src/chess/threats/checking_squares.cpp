// White's checks prepared by geometry: the squares from which a white knight
// or bishop would check the black king without being taken, double checks
// that a move of such a figure off a white line would give, and a white
// pawn's safe advance into the black king's reach.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// A white figure moving from `from` to `to`: the white king not in check (or
// the move takes its single checker), the move within the figure's pin, and
// Black unable to take the figure on its new square.
bool IsSafeWhiteCheckingStep(TChessboard& position, int from, int to) {
  if (position.m_WhiteKingChecker != CHECKER_NONE && position.m_WhiteKingChecker != to) return false;
  return !position.IsFigurePinnedForMove<WHITE>(from, to) &&
         !position.CanBlackCaptureOnSquareAfterMoveByRef(to, TMove{TSquare(from), TSquare(to), 0, 0});
}

}  // namespace

uint8_t TChessboard::ListSafeKnightSquaresAttackingSquare(int knight, int target, TSquare* pSquares) {
  uint8_t count = 0;
  for (TBitboard jumps = g_abbKnightAttacks[knight] & g_abbKnightAttacks[target] & ~FiguresOf(WHITE); jumps;) {
    const int square = PopLowestSquare(jumps);
    if (IsSafeWhiteCheckingStep(*this, knight, square)) pSquares[count++] = TSquare(square);
  }
  return count;
}

uint8_t TChessboard::ListSafeBishopSquaresAttackingSquare(int bishop, int target, TSquare* pSquares) {
  if (SquareColour(bishop) != SquareColour(target)) return 0;
  if (ShareDiagonal(bishop, target)) {
    // Only by taking the one black figure in its way.
    const TBitboard between = Between(bishop, target) & m_bbOccupied;
    if (CountSquares(between) != 1) return 0;
    const int square = LowestSquare(between);
    if (!IsBlack(m_Board[square]) || !IsSafeWhiteCheckingStep(*this, bishop, square)) return 0;
    pSquares[0] = TSquare(square);
    return 1;
  }
  // Where a diagonal through the bishop crosses one through the target.
  const int bf = FileOf(bishop), br = RankOf(bishop), tf = FileOf(target), tr = RankOf(target);
  const int crossings[2][2] = {{(bf - br + tf + tr) / 2, (tf + tr - bf + br) / 2},
                               {(bf + br + tf - tr) / 2, (bf + br - tf + tr) / 2}};
  uint8_t count = 0;
  for (const auto& crossing : crossings) {
    if (!IsOnBoard(crossing[0], crossing[1])) continue;
    const int square = MakeSquare(crossing[0], crossing[1]);
    if (!IsWhite(m_Board[square]) && DoesLineFigureReach(bishop, square, BISHOP) &&
        IsSafeWhiteCheckingStep(*this, bishop, square))
      pSquares[count++] = TSquare(square);
  }
  return count;
}

// A white knight, then a white bishop, with a safe checking square that is
// also the only figure between a white line and the black king: moving it
// would give a double check.
bool TChessboard::TestWhiteHeavyFiguresAndKnights() {
  const int king = m_BlackKing.Square();
  TSquare squares[8];
  for (TBitboard knights = FiguresWithBits(WHITE, KNIGHT); knights;) {
    const int knight = PopLowestSquare(knights);
    if (ListSafeKnightSquaresAttackingSquare(knight, king, squares) && IsSoleBlockerOfWhiteLineToBlackKing(knight))
      return true;
  }
  for (TBitboard bishops = FiguresWithBits(WHITE, BISHOP) & ~FiguresWithBits(WHITE, ROOK); bishops;) {
    const int bishop = PopLowestSquare(bishops);
    if (ListSafeBishopSquaresAttackingSquare(bishop, king, squares) && IsSoleBlockerOfWhiteLineToBlackKing(bishop))
      return true;
  }
  return false;
}

bool TChessboard::CanWhitePawnAdvanceSafelyNearBlackKing(int file, int rank) {
  const int pawn = MakeSquare(file, rank);
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const auto nearKingFile = [&](int square) { return std::abs(FileOf(square) - kingFile) <= 2; };
  if (m_WhiteKingChecker != CHECKER_NONE) {
    // Only by taking a single checker that stands close in front of the black king.
    const int checker = m_WhiteKingChecker;
    if (checker == CHECKER_DOUBLE || !nearKingFile(checker)) return false;
    const int below = kingRank - RankOf(checker);
    if (below < 0 || below > 2 || (below == 1 && std::abs(FileOf(checker) - kingFile) == 1)) return false;
    return RankOf(checker) == rank + 1 && FileDistance(checker, pawn) == 1 && !IsFigurePinnedForMove<WHITE>(pawn, checker);
  }
  if (kingRank >= rank + 1 && kingRank <= rank + 3) {
    for (const int side : {-1, +1}) {
      if (!IsOnBoard(file + side, rank + 1)) continue;
      const int capture = MakeSquare(file + side, rank + 1);
      if (IsBlack(m_Board[capture]) && nearKingFile(capture) && IsSafeWhiteCheckingStep(*this, pawn, capture))
        return true;
    }
    const int ahead = pawn + 8;
    if (m_Board[ahead] == EMPTY && nearKingFile(ahead) && IsSafeWhiteCheckingStep(*this, pawn, ahead)) return true;
  }
  if (rank != 1 || m_Board[pawn + 8] != EMPTY || m_Board[pawn + 16] != EMPTY || kingRank < 3 || kingRank > 5 ||
      std::abs(file - kingFile) > 2)
    return false;
  const int target = pawn + 16;
  if (!IsSafeWhiteCheckingStep(*this, pawn, target)) return false;
  if (!m_aFigureCounts[FC_BLACK_PAWNS]) return true;
  // A black pawn beside the target takes en passant unless its king forbids it.
  for (const int side : {-1, +1}) {
    if (!IsOnBoard(file + side, 3)) continue;
    const int beside = target + side;
    if (m_Board[beside] == BLACK_PAWN && !WouldVacatingSquareExposeBlackKing(FileOf(beside), RankOf(beside)))
      return false;
  }
  return true;
}
