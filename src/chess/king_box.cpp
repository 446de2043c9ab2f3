// Close-range tests around the black king and single figures: the black
// figures in the king's boxes, its first two flight squares, a king on a
// narrow path, boxed-in and jump-less black knights, and figures touching a
// square from next door.

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"

namespace {

// The black figures in the box of the radius around the black king, the king
// itself left out.
uint8_t CountBlackFiguresInBox(const TChessboard& position, int radius) {
  TBitboard box = 0;
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  for (int f = std::max(file - radius, 0); f <= std::min(file + radius, 7); ++f)
    for (int r = std::max(rank - radius, 0); r <= std::min(rank + radius, 7); ++r) box |= SquareBit(MakeSquare(f, r));
  return uint8_t(CountSquares(position.FiguresOf(BLACK) & box) - 1);
}

}  // namespace

uint8_t TChessboard::CountBlackFiguresInBlackKingBox() const { return CountBlackFiguresInBox(*this, 2); }
uint8_t TChessboard::CountBlackFiguresAroundBlackKing() const { return CountBlackFiguresInBox(*this, 1); }

uint8_t TChessboard::CountBlackKingFlightSquaresUpToTwo(TSquare* pLast) const {
  uint8_t count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = m_BlackKing.m_File + df, rank = m_BlackKing.m_Rank + dr;
      if ((!df && !dr) || !IsOnBoard(file, rank) || IsBlack(m_Board[MakeSquare(file, rank)]) ||
          IsSquareAttackedByWhite(file, rank))
        continue;
      if (pLast) *pLast = TSquare(MakeSquare(file, rank));
      if (++count == 2) return count;
    }
  return count;
}

uint8_t TChessboard::CountBlackKingFlightSquaresUpToTwo() const { return CountBlackKingFlightSquaresUpToTwo(nullptr); }

bool TChessboard::IsBlackKingOnNarrowPath() const {
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  TSquare exit = NO_SQUARE;
  if (CountBlackKingFlightSquaresUpToTwo(&exit) != 1 || CountBlackKingFlightSquaresFrom(FileOf(exit), RankOf(exit)) != 1)
    return false;
  // The king's way runs through one square with one way on: it stays narrow
  // while no black figure beside the king or beside that square can move.
  const TBitboard figures = FiguresOf(BLACK) & (g_abbKingAttacks[m_BlackKing.Square()] | g_abbKingAttacks[exit]) &
                            ~SquareBit(m_BlackKing.Square());
  TMove moves[MAX_SIDE_MOVES];
  for (TBitboard remaining = figures; remaining;)
    if (GenerateBlackFigureMoves(PopLowestSquare(remaining), moves)) return false;
  return true;
}

bool TChessboard::HasWhitePawnOnSeventhBesideBlackKing() const {
  const int file = m_BlackKing.m_File;
  for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f)
    if (m_Board[MakeSquare(f, 6)] == WHITE_PAWN && m_Board[MakeSquare(f, 7)] == EMPTY) return true;
  return false;
}

bool TChessboard::IsBlackKnightBoxedIn(int file, int rank) const {
  const TBitboard jumps = g_abbKnightAttacks[MakeSquare(file, rank)];
  return (jumps & FiguresOf(BLACK) & ~SquareBit(m_BlackKing.Square())) == jumps;
}

bool TChessboard::CanBlackFigureSafelyMoveToSquare(int from, int to) {
  if (IsFigurePinnedForMove<BLACK>(from, to)) return false;
  // White holds the square when its attackers outnumber Black's other guards.
  TEmptiedSquare lifted(*this, from);
  uint8_t attackers[32], defenders[32];
  const int white = ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(to), RankOf(to), attackers);
  const int black = ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(to), RankOf(to), defenders);
  return white <= black;
}

bool TChessboard::HasBlackKnightNoSafeJump(int file, int rank) {
  const int knight = MakeSquare(file, rank);
  for (const auto& jump : g_abKnightJumps) {
    const int toFile = file + jump[0], toRank = rank + jump[1];
    if (!IsOnBoard(toFile, toRank)) continue;
    const int to = MakeSquare(toFile, toRank);
    if (m_Board[to] == BLACK_KING) return false;
    if (!IsBlack(m_Board[to]) && CanBlackFigureSafelyMoveToSquare(knight, to)) return false;
  }
  return true;
}

TSquare TChessboard::FindNextBlackOfficerSquare(const TFigureCode* pSquares, int start) {
  for (int square = start == NO_SQUARE ? 0 : start + 1; square < 64; ++square)
    if (IsBlack(pSquares[square]) && KindOf(pSquares[square]) >= BISHOP) return TSquare(square);
  return NO_SQUARE;
}

bool TChessboard::IsSquareTouchedByMarkedFigureOfEqualValue(int square, const uint8_t* pMarks) const {
  const uint8_t value = FigureValue(m_Board[square]);
  for (int other = 0; other < 64; ++other) {
    const TFigureCode figure = m_Board[other];
    if (other == square || !pMarks[other] || figure == EMPTY || FigureValue(figure) < value) continue;
    const bool diagonal = SquareDistance(other, square) == 1 && ShareDiagonal(other, square);
    const bool orthogonal = SquareDistance(other, square) == 1 && ShareRankOrFile(other, square);
    switch (KindOf(figure)) {
      case KING:
      case QUEEN:
        if (diagonal || orthogonal) return true;
        break;
      case BISHOP:
        if (diagonal) return true;
        break;
      case ROOK:
        if (orthogonal) return true;
        break;
      case KNIGHT:
        if (IsKnightJump(other, square)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}
