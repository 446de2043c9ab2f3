// Close-range tests around the black king and single figures: the black
// figures in the king's boxes, its first two flight squares, a king on a
// narrow path, boxed-in and jump-less black knights, and figures touching a
// square from next door.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"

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

// The reach of the material rules: how far from the black king a figure may
// stand and still take part in a mate (as a blocker, a pawn to promote or a
// pawn to push) within the moves left.

bool TChessboard::IsBlackFigureWithinBlackKingRange(int range) const {
  return CountBlackFiguresInBox(*this, range + 1) != 0;
}

uint8_t TChessboard::CountBlackPawnsWithinBlackKingRange(int range) const {
  if (m_aFigureCounts[FC_BLACK_PAWNS] == 0) return 0;
  const TBitboard box = SquaresWithinKingDistance(m_BlackKing.Square(), range + 1);
  return uint8_t(CountSquares(FiguresWithBits(BLACK, PAWN) & box));
}

uint8_t TChessboard::CountWhitePawnsWithinBlackKingRange(int range) const {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return 0;
  TBitboard box = SquaresWithinKingDistance(m_BlackKing.Square(), range + 1);
  // A pawn on its second rank double-steps: a box that ends on the third
  // rank reaches one rank further down.
  if (m_BlackKing.m_Rank - (range + 1) == 2) box |= (box & RankSquares(2)) >> 8;
  return uint8_t(CountSquares(FiguresWithBits(WHITE, PAWN) & box));
}

uint8_t TChessboard::CountBlackOfficersNextToBlackKing() const {
  if (CountBlackOfficers(*this) == 0) return 0;
  const TBitboard box = SquaresWithinKingDistance(m_BlackKing.Square(), 1);
  return uint8_t(CountSquares(FiguresOf(BLACK) & box & ~FiguresWithBits(BLACK, PAWN) & ~FiguresWithBits(BLACK, KING)));
}

uint8_t TChessboard::CountBlackFiguresNextToBlackKing() const {
  if (CountFiguresBesidesKing(m_aFigureCounts, BLACK) == 0) return 0;
  return CountBlackFiguresAroundBlackKing();
}

bool TChessboard::IsBlackRookSafelyPlaced() const {
  const TBitboard rooks = FiguresOf(BLACK) & m_abbCodeBit[std::countr_zero(ROOK)] & ~m_abbCodeBit[std::countr_zero(BISHOP)];
  if (!rooks) return false;
  const int rook = std::countr_zero(rooks), king = m_BlackKing.Square(), whiteKing = m_WhiteKing.Square();
  if (SquareDistance(rook, king) == 1 || ShareDiagonal(rook, king) ||
      IsSquareAttackedByWhite(FileOf(rook), RankOf(rook)))
    return false;
  // A white king on the black king's diagonal with the line open skewers the
  // rook once the king moves off, unless a bishop or queen stands behind it.
  if (SquareDistance(rook, king) <= 2 && ShareDiagonal(king, whiteKing) && !(Between(king, whiteKing) & m_bbOccupied)) {
    const int df = Sign(FileOf(king) - FileOf(whiteKing)), dr = Sign(RankOf(king) - RankOf(whiteKing));
    for (int file = FileOf(king) + df, rank = RankOf(king) + dr; IsOnBoard(file, rank); file += df, rank += dr) {
      const TFigureCode figure = m_Board[MakeSquare(file, rank)];
      if (figure == EMPTY) continue;
      if (figure == BLACK_BISHOP || figure == BLACK_QUEEN) return false;
      break;
    }
  }
  // A knight forks king and rook from these distances.
  if (m_aFigureCounts[FC_WHITE_KNIGHTS] != 0) {
    const int files = FileDistance(rook, king), ranks = RankDistance(rook, king);
    if (ShareRankOrFile(rook, king) && (files + ranks == 2 || files + ranks == 4)) return false;
    if (files == 1 && ranks == 3) return false;
  }
  return true;
}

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
