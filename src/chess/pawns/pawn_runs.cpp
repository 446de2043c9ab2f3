// Pawn runs of the defence screening: a white pawn on the sixth or seventh
// rank that promotes where Black cannot take it, a white pawn step or capture
// that brings a figure near the black king safely, whether a figure stands
// near the black king, and whether the last black move helped a black pawn
// on a free file run home.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

// White pawns promoting.

bool TChessboard::CanWhitePawnPromoteUncaptured(int file, int rank) {
  const int pawn = MakeSquare(file, rank);
  auto legal = [&](int to) { return !IsFigurePinnedForMove<WHITE>(pawn, to); };
  // Black cannot take on the square once the pawn has left its own.
  auto safe = [&](int square) {
    return !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(square), RankOf(square), pawn);
  };
  auto blackOn = [&](int square) { return IsBlack(m_Board[square]); };
  if (rank < 5) return false;
  if (rank == 6) {
    const int ahead = pawn + 8;
    if (m_Board[ahead] == EMPTY && legal(ahead) && safe(ahead)) return true;
    if (file > 0 && blackOn(ahead - 1) && legal(ahead - 1) && safe(ahead - 1)) return true;
    if (file == 7 || !blackOn(ahead + 1) || !legal(ahead + 1)) return false;
    return safe(ahead + 1);
  }
  // The sixth rank: a double advance, or a capture followed by the promotion.
  const int seventh = pawn + 8, eighth = pawn + 16;
  if (m_Board[seventh] == EMPTY && m_Board[eighth] == EMPTY && legal(seventh) && safe(seventh) && safe(eighth))
    return true;
  if (file > 0 && blackOn(seventh - 1) && legal(seventh - 1) && m_Board[eighth - 1] == EMPTY && safe(seventh - 1) &&
      safe(eighth - 1)) {
    if (file == 7) return true;
    // A black king on the promotion file's neighbour, beside a white pawn
    // there, stands in the way unless White's lines still cover.
    if (m_Board[seventh + 1] != WHITE_PAWN || m_Board[eighth + 1] != BLACK_KING) return true;
    if (IsSquareAttackedByWhiteWithSquareEmptied(file + 1, 6, pawn) ||
        IsSquareAttackedByWhiteWithSquareEmptied(file, 7, seventh + 1))
      return true;
  }
  if (file == 7 || !blackOn(seventh + 1) || !legal(seventh + 1) || m_Board[eighth + 1] != EMPTY) return false;
  return safe(seventh + 1) && safe(eighth + 1);
}

// White pawns approaching the black king.

bool TChessboard::HasWhitePawnSafeApproachToBlackKing(int square) {
  const int file = FileOf(square);
  const bool inCheck = m_WhiteKingChecker != CHECKER_NONE;
  auto approaches = [&](int to) {
    const TMove move{static_cast<TSquare>(square), static_cast<TSquare>(to), RankOf(to) == 7 ? QUEEN : uint8_t(0), 0};
    return !CanBlackCaptureOnSquareAfterMoveByRef(to, move) && IsFigureNearBlackKingAfterMove(to, move);
  };
  auto legal = [&](int to) { return !IsFigurePinnedForMove<WHITE>(square, to); };
  const int push = square + 8;
  if (m_Board[push] == EMPTY && legal(push)) {
    // In check the push helps only as a block of a check along the eighth rank.
    const int checker = m_WhiteKingChecker;
    const bool blocks = inCheck && checker < CHECKER_DOUBLE && RankOf(checker) == 7 && m_WhiteKing.m_Rank == 7 &&
                        LineDistance(file, FileOf(checker)) + LineDistance(file, m_WhiteKing.m_File) ==
                            LineDistance(FileOf(checker), m_WhiteKing.m_File) &&
                        file != FileOf(checker) && file != m_WhiteKing.m_File;
    if ((!inCheck || blocks) && approaches(push)) return true;
  }
  // The capture squares of the pawn itself (for a seventh-rank pawn the
  // eighth-rank squares beside its file).
  auto capture = [&](int to) { return IsBlack(m_Board[to]) && (!inCheck || m_WhiteKingChecker == to); };
  if (file > 0 && capture(square + 7) && legal(square + 7) && approaches(square + 7)) return true;
  if (file == 7 || !capture(square + 9) || !legal(square + 9)) return false;
  return approaches(square + 9);
}

bool TChessboard::IsFigureNearBlackKingAfterMove(int square, TMove move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return IsFigureNearBlackKing(square);
}

namespace {

bool DoesDiagonalReachBlackKing(const TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  const int fileStep = Sign(position.m_BlackKing.m_File - FileOf(square)),
            rankStep = Sign(position.m_BlackKing.m_Rank - RankOf(square));
  if (!fileStep || !rankStep) return false;
  // The first square of the diagonal toward the king that stands beside it
  // must come before the first figure on the way.
  const TBitboard zone = g_abbKingAttacks[king] | SquareBit(king);
  const TSquare near = FirstOccupiedOnRay(zone, square, fileStep, rankStep);
  if (near == NO_SQUARE) return false;
  const TSquare blocker = FirstOccupiedOnRay(position.m_bbOccupied, square, fileStep, rankStep);
  return blocker == NO_SQUARE || SquareDistance(square, near) <= SquareDistance(square, blocker);
}

}  // namespace

bool TChessboard::IsFigureNearBlackKing(int square) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int file = FileOf(square), rank = RankOf(square);
  const int fileDistance = LineDistance(file, kingFile), rankDistance = LineDistance(rank, kingRank);
  const int distance = SquareDistance(file, rank, kingFile, kingRank);
  // The square beside the king on the figure's side of the line it walks.
  auto fileNearKing = [&] { return MakeSquare(kingFile + (file > kingFile ? 1 : -1), rank); };
  auto rankNearKing = [&] { return MakeSquare(file, kingRank + (rank > kingRank ? 1 : -1)); };
  auto diagonalWalk = [&] {
    return LineDistance(fileDistance, rankDistance) <= 2 && DoesDiagonalReachBlackKing(*this, square);
  };
  const TFigureCode figure = m_Board[square];
  switch (KindOf(figure)) {
    case KING:
      return SquareDistance(m_WhiteKing.Square(), m_BlackKing.Square()) == 2;
    case PAWN:
      return fileDistance <= 2 && LineDistance(kingRank, rank + (IsWhite(figure) ? 1 : -1)) <= 1;
    case BISHOP:
      return distance < 3 || diagonalWalk();
    case ROOK:
      if (distance < 2) return true;
      if (fileDistance > 1 && rankDistance > 1) return false;
      return fileDistance > 1 ? IsPathEmpty(square, fileNearKing()) : IsPathEmpty(square, rankNearKing());
    case QUEEN:
      if (distance < 3) return true;
      if (fileDistance <= 1 && IsPathEmpty(square, rankNearKing())) return true;
      if (rankDistance <= 1 && IsPathEmpty(square, fileNearKing())) return true;
      return diagonalWalk();
    case KNIGHT:
      return distance <= 3 && fileDistance + rankDistance <= 5;
    default:
      return false;
  }
}

// Black pawns running home.

bool TChessboard::HasListedBlackPawnWithFreePath(const TSquareSet& squares) {
  for (int i = 0; i < squares.m_nCount; ++i) {
    const int square = squares.m_aSquares[i];
    if (square < 64 && m_Board[square] == BLACK_PAWN && DidLastMoveSupportBlackPawnRun(square)) return true;
  }
  return false;
}

bool TChessboard::DidLastMoveSupportBlackPawnRun(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  const TBitboard path = FileSquares(file) & (SquareBit(square) - 1);
  if ((path & m_bbOccupied) || !m_pParent) return false;
  if (CanWhiteTakeOnSquare(square) && !CanBlackTakeOnSquare(square)) return false;
  // Who holds the squares of the path with the pawn gone, now and before the last move.
  for (int r = rank - 1; r >= 0; --r) {
    const bool whiteHere = CanWhiteTakeOnSquareWithFigureLifted(file, r, square);
    const bool blackHere = CanBlackCaptureOnSquareAfterLiftingFigure(file, r, square);
    const bool whiteBefore = m_pParent->CanWhiteTakeOnSquareWithFigureLifted(file, r, square);
    const bool blackBefore = m_pParent->CanBlackCaptureOnSquareAfterLiftingFigure(file, r, square);
    if ((whiteBefore && !whiteHere) || (whiteHere && !blackBefore && blackHere)) return true;
  }
  return false;
}
