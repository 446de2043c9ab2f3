// Which figures take part in the fight near a king, by plain geometry: a
// queen that can come next to a king in one move, White's figures bearing on
// the black king's zone, loose white minor figures on a square's lines, a free
// black knight near the white king, and the line and zone tests that node
// analysis weighs candidate moves by. Nothing here changes the position.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

bool HasBlackKnightCheck(const TChessboard& position, int knight);

// A black line figure that moves along the direction (rook or queen on a
// rank or file, bishop or queen on a diagonal).
bool IsBlackLineFigureFor(TFigureCode code, int fileStep, int rankStep) {
  return (fileStep && rankStep) ? IsBishopOrQueenOf(BLACK, code) : IsRookOrQueenOf(BLACK, code);
}

}  // namespace

// Figures reaching the king zones.

bool TChessboard::DoesDiagonalWalkReachKingZone(int from, int king, int reach) const {
  // The walk succeeds at the first square within reach of the king, even an
  // occupied one; a figure before it or the edge stops it.
  const int fileStep = Sign(FileOf(king) - FileOf(from)), rankStep = Sign(RankOf(king) - RankOf(from));
  for (int step = 1; step < 8; ++step) {
    const int file = FileOf(from) + step * fileStep, rank = RankOf(from) + step * rankStep;
    if (!IsOnBoard(file, rank)) return false;
    if (SquareDistance(file, rank, FileOf(king), RankOf(king)) <= reach) return true;
    if (m_Board[MakeSquare(file, rank)] != EMPTY) return false;
  }
  return false;
}

bool TChessboard::DoesStraightWalkReachKingZone(int from, int king) const {
  // Along the figure's file (rank) up to the line next to the king's rank
  // (file) on the figure's side; that square itself may hold anything.
  const int fileDistance = FileDistance(from, king), rankDistance = RankDistance(from, king);
  if (fileDistance <= 1 && rankDistance >= 2)
    return IsPathEmpty(from, MakeSquare(FileOf(from), RankOf(king) + Sign(RankOf(from) - RankOf(king))));
  if (rankDistance <= 1 && fileDistance >= 2)
    return IsPathEmpty(from, MakeSquare(FileOf(king) + Sign(FileOf(from) - FileOf(king)), RankOf(from)));
  return false;
}

bool TChessboard::DoesQueenReachKingZone(int queen, int king) const {
  if (SquareDistance(queen, king) <= 2 || DoesStraightWalkReachKingZone(queen, king)) return true;
  return std::abs(FileDistance(queen, king) - RankDistance(queen, king)) <= 2 && DoesDiagonalWalkReachKingZone(queen, king, 1);
}

uint8_t TChessboard::CountWhiteQueensReachingBlackKingZone() const {
  if (!m_aFigureCounts[FC_WHITE_QUEENS]) return 0;
  const int king = m_BlackKing.Square();
  if (m_bFigureListsValid) return DoesQueenReachKingZone(m_WhiteQueen, king);
  uint8_t count = 0;
  for (TBitboard queens = FiguresWithBits(WHITE, QUEEN); queens;) count += DoesQueenReachKingZone(PopLowestSquare(queens), king);
  return count;
}

bool TChessboard::CanBlackQueenReachKingZone(int king) const {
  for (TBitboard queens = FiguresWithBits(BLACK, QUEEN); queens;)
    if (DoesQueenReachKingZone(PopLowestSquare(queens), king)) return true;
  return false;
}

bool TChessboard::CanBlackQueenReachBlackKingZone() const { return CanBlackQueenReachKingZone(m_BlackKing.Square()); }
bool TChessboard::CanBlackQueenReachWhiteKingZone() const { return CanBlackQueenReachKingZone(m_WhiteKing.Square()); }

bool TChessboard::CanBlackQueenReachWhiteKingZoneCached(int8_t* pCache) const {
  if (*pCache < 0) *pCache = CanBlackQueenReachWhiteKingZone();
  return *pCache != 0;
}

bool TChessboard::IsFigureNearBlackKingZone(int square) const {
  const int king = m_BlackKing.Square();
  const int fileDistance = FileDistance(square, king), rankDistance = RankDistance(square, king);
  const int distance = SquareDistance(square, king);
  switch (KindOf(m_Board[square])) {
    case BISHOP:
      if (distance <= 2) return true;
      return std::abs(fileDistance - rankDistance) <= 2 && DoesDiagonalWalkReachKingZone(square, king, 1);
    case ROOK:
      return distance <= 1 || DoesStraightWalkReachKingZone(square, king);
    case QUEEN:
      return DoesQueenReachKingZone(square, king);
    case KNIGHT:
      return distance <= 3 && fileDistance + rankDistance <= 5;
    default:
      return false;
  }
}

namespace {

uint8_t CountWhiteFiguresNearBlackKingZone(const TChessboard& position, TFigureCode first, TFigureCode second) {
  uint8_t count = 0;
  for (const TFigureCode figure : {first, second})
    for (int square = 0; square < 64; ++square)
      if (position.m_Board[square] == figure) count += position.IsFigureNearBlackKingZone(square);
  return count;
}

}  // namespace

uint8_t TChessboard::CountWhiteHeavyFiguresNearBlackKing() const {
  return CountWhiteFiguresNearBlackKingZone(*this, WHITE_QUEEN, WHITE_ROOK);
}
uint8_t TChessboard::CountWhiteMinorFiguresNearBlackKing() const {
  return CountWhiteFiguresNearBlackKingZone(*this, WHITE_BISHOP, WHITE_KNIGHT);
}

bool TChessboard::SeesUndefendedWhiteMinorFigureOnRookLines(int square) const {
  static constexpr int8_t directions[4][2] = {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}};
  for (const auto& direction : directions) {
    const TSquare first = FirstFigureOnRay(FileOf(square), RankOf(square), direction[0], direction[1]);
    if (first == NO_SQUARE) continue;
    const TFigureCode figure = m_Board[first];
    if ((figure == WHITE_BISHOP || figure == WHITE_KNIGHT) && !IsSquareAttackedByWhite(FileOf(first), RankOf(first)))
      return true;
  }
  return false;
}

bool TChessboard::IsUndefendedBlackKnightNearSquare(int square) const {
  const int king = m_WhiteKing.Square();
  const int steps = FileDistance(square, king) + RankDistance(square, king);
  if ((steps & 1) || steps > 6 || (m_Board[square] & KNIGHT)) return false;
  for (TBitboard knights = FiguresWithBits(BLACK, KNIGHT); knights;) {
    const int knight = PopLowestSquare(knights);
    if (IsKnightJump(knight, square) && HasBlackKnightCheck(*this, knight) &&
        !IsSquareAttackedByWhite(FileOf(knight), RankOf(knight)))
      return true;
  }
  return false;
}

namespace {

bool HasBlackKnightCheck(const TChessboard& position, int knight) {
  // The squares from which the knight would check, reachable in one jump;
  // a pinned knight cannot jump at all.
  const TBitboard checks =
      g_abbKnightAttacks[knight] & g_abbKnightAttacks[position.m_WhiteKing.Square()] & ~position.FiguresOf(BLACK);
  return checks && !position.IsFigurePinnedForMove<BLACK>(knight, LowestSquare(checks));
}

}  // namespace

// Line and king-zone tests of node analysis.

bool TChessboard::DoesMoveCutTwoBlackLines(const TMove& move) const {
  const int target = move.m_To;
  if (IsBlack(m_Board[target])) return false;
  int recorded[8];
  int count = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const TSquare first = FirstFigureOnRay(FileOf(target), RankOf(target), fileStep, rankStep);
      const int oppositeFile = FileOf(target) - fileStep, oppositeRank = RankOf(target) - rankStep;
      // The black line runs on past the target onto the opposite square.
      if (first != NO_SQUARE && IsBlackLineFigureFor(m_Board[first], fileStep, rankStep) &&
          IsOnBoard(oppositeFile, oppositeRank))
        recorded[count++] = MakeSquare(oppositeFile, oppositeRank);
    }
  if (count != 2) return count > 2;
  const int c = recorded[0], d = recorded[1];
  const bool oneFile = FileOf(c) == FileOf(d) && FileOf(d) == FileOf(target);
  const bool oneRank = RankOf(c) == RankOf(d) && RankOf(d) == RankOf(target);
  const bool oneDiagonal = ShareDiagonal(c, d) && ShareDiagonal(c, target) && ShareDiagonal(d, target);
  return !(oneFile || oneRank || oneDiagonal);
}

bool TChessboard::IsBlackSliderBehindSquareFromMoveTarget(const TMove& move, int square) const {
  const int target = move.m_To;
  if (target == square || !ShareLine(target, square) || !IsPathEmpty(target, square)) return false;
  const int fileStep = Sign(FileOf(square) - FileOf(target)), rankStep = Sign(RankOf(square) - RankOf(target));
  const TSquare behind = FirstFigureOnRay(FileOf(square), RankOf(square), fileStep, rankStep);
  return behind != NO_SQUARE && IsBlackLineFigureFor(m_Board[behind], fileStep, rankStep);
}

bool TChessboard::HasPathViaBlackKingDiagonalSquare(int x, int y) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const bool onFile = FileOf(x) == kingFile;
  if (!onFile && RankOf(x) != kingRank) return false;
  // The bend square on x's rank (king's file) or x's file (king's rank)
  // lies on a diagonal through the king and on one through y.
  for (int line = 0; line < 8; ++line) {
    const int bend = onFile ? MakeSquare(line, RankOf(x)) : MakeSquare(FileOf(x), line);
    if (!ShareDiagonal(bend, m_BlackKing.Square()) || !ShareDiagonal(bend, y)) continue;
    if (IsPathEmpty(x, bend) && IsPathEmpty(bend, y)) return true;
  }
  return false;
}

TSquare TChessboard::FindFirstBlackOfficerSquare() const {
  TFigureCode officer = BLACK_QUEEN;
  if (m_aFigureCounts[FC_BLACK_BISHOPS]) officer = BLACK_BISHOP;
  else if (m_aFigureCounts[FC_BLACK_KNIGHTS]) officer = BLACK_KNIGHT;
  else if (m_aFigureCounts[FC_BLACK_ROOKS]) officer = BLACK_ROOK;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == officer) return TSquare(square);
  return NO_SQUARE;
}

namespace {

bool HasUnattackedKingNeighbourWithEdgeDistance(const TChessboard& position, int minimum) {
  for (TBitboard neighbours = g_abbKingAttacks[position.m_BlackKing.Square()]; neighbours;) {
    const int square = PopLowestSquare(neighbours);
    if (EdgeDistance(square) >= minimum && !position.IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
      return true;
  }
  return false;
}

}  // namespace

bool TChessboard::HasUnattackedInnerKingNeighbour() const {
  return HasUnattackedKingNeighbourWithEdgeDistance(*this, 1);
}
bool TChessboard::HasUnattackedCentralKingNeighbour() const {
  return HasUnattackedKingNeighbourWithEdgeDistance(*this, 2);
}

uint8_t TChessboard::CountWhiteHeavyFiguresBearingOnBlackKing() const {
  if (!m_aFigureCounts[FC_WHITE_ROOKS] && !m_aFigureCounts[FC_WHITE_QUEENS]) return 0;
  const int king = m_BlackKing.Square();
  TSquare heavy[16];
  int rooks = 0, count = 0;
  if (m_bFigureListsValid) {
    for (int i = 0; i < std::min<int>(m_aFigureCounts[FC_WHITE_ROOKS], 2); ++i) heavy[count++] = m_aWhiteRooks[i];
    rooks = count;
    if (m_aFigureCounts[FC_WHITE_QUEENS]) heavy[count++] = m_WhiteQueen;
  } else {
    for (TBitboard squares = FiguresOf(WHITE) & ~FiguresWithBits(WHITE, BISHOP) & FiguresWithBits(WHITE, ROOK); squares;)
      heavy[count++] = TSquare(PopLowestSquare(squares));
    rooks = count;
    for (TBitboard squares = FiguresWithBits(WHITE, QUEEN); squares;) heavy[count++] = TSquare(PopLowestSquare(squares));
  }
  uint8_t bearing = 0;
  for (int i = 0; i < count; ++i) {
    const int square = heavy[i];
    const int fileDistance = FileDistance(square, king), rankDistance = RankDistance(square, king);
    // Within one line of the king, two squares away or with the line open
    // up to the king's neighbourhood.
    bearing += (fileDistance <= 1 && rankDistance <= 2) || (rankDistance <= 1 && fileDistance <= 2) ||
               DoesStraightWalkReachKingZone(square, king);
    // A queen counts once more by its diagonals.
    if (i >= rooks)
      bearing += SquareDistance(square, king) <= 2 ||
                 (std::abs(fileDistance - rankDistance) <= 2 && DoesDiagonalWalkReachKingZone(square, king, 1));
  }
  return bearing;
}
