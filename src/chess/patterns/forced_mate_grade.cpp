// The relaxation grade of the forced-mate advice: once a forced-mate run is
// judged worth it, how often its level may be raised (grade 0 to 4; the
// advice adds 1). A lone black defender of a cornered king weighs in: the
// square through which it would come next to its king, and whether White
// can stop it there.

#include <optional>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"

namespace {

std::optional<uint8_t> GradeMinorFigureAttack(TChessboard& position);
uint8_t GradeAttackByDefence(TChessboard& position, int attack, int blackMaterial);

bool HasWhitePawnOnRanks(const TChessboard& position, int fromRank) {
  TBitboard ranks = 0;
  for (int rank = fromRank; rank < 8; ++rank) ranks |= RankSquares(rank);
  return (position.FiguresWithBits(WHITE, PAWN) & ranks) != 0;
}

// The step-7 grade: a rook too few for the cornered king's box.
uint8_t GradeForMinorFigureAttack(const TChessboard& position) {
  return position.m_aFigureCounts[FC_WHITE_ROOKS] <= 1 ? 3 : 2;
}

// The first square along the line from `from` (excluded) in the direction
// that holds a figure, or `to` when none stands before it.
int FirstOccupiedUpTo(const TFigureCode* squares, int from, int to) {
  const int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (squares[square] != EMPTY) return square;
  return to;
}

// The rook's way to a square next to its king: along its file to the king's
// rank, or along its rank to the king's file; a figure in the way one line
// short of the king's line is where it stops.
TSquare FindRookRouteSquare(const TFigureCode* squares, int figure, int king) {
  const int df = FileOf(king) - FileOf(figure), dr = RankOf(king) - RankOf(figure);
  if (LineDistance(df, 0) > 1 && LineDistance(dr, 0) > 1) return NO_SQUARE;
  const bool alongFile = df == 0 || (LineDistance(df, 0) == 1 && dr != 0);
  const int target = alongFile ? MakeSquare(FileOf(figure), RankOf(king)) : MakeSquare(FileOf(king), RankOf(figure));
  const int stop = FirstOccupiedUpTo(squares, figure, target);
  if (stop == target) return TSquare(target);
  const int short_ = alongFile ? LineDistance(RankOf(stop), RankOf(king)) : LineDistance(FileOf(stop), FileOf(king));
  return short_ == 1 ? TSquare(stop) : NO_SQUARE;
}

TSquare FindBishopRouteSquare(const TFigureCode* squares, int figure, int king) {
  const int df = FileOf(king) - FileOf(figure), dr = RankOf(king) - RankOf(figure);
  const int file = FileOf(figure), rank = RankOf(figure);
  if (LineDistance(df, 0) - LineDistance(dr, 0) > 2) return NO_SQUARE;
  if (df == 0) return TSquare(MakeSquare(file == 0 ? file + 1 : file - 1, rank + Sign(dr)));
  if (dr == 0) return TSquare(MakeSquare(file + Sign(df), rank == 0 ? rank + 1 : rank - 1));
  for (int f = file + Sign(df), r = rank + Sign(dr); IsOnBoard(f, r); f += Sign(df), r += Sign(dr)) {
    if (SquareDistance(f, r, FileOf(king), RankOf(king)) <= 1) return TSquare(MakeSquare(f, r));
    if (squares[MakeSquare(f, r)] != EMPTY) return NO_SQUARE;
  }
  return NO_SQUARE;
}

TSquare FindKnightRouteSquare(int figure, int king) {
  const int df = FileOf(king) - FileOf(figure), dr = RankOf(king) - RankOf(figure);
  const int adf = LineDistance(df, 0), adr = LineDistance(dr, 0);
  const int file = FileOf(figure), rank = RankOf(figure);
  if (adf >= 4 || adr >= 4 || adf + adr == 6) return NO_SQUARE;
  // Sharing a line with its king, the knight turns toward the board.
  const int sideRank = dr != 0 ? Sign(dr) : rank == 0 ? +1 : -1;
  const int sideFile = df != 0 ? Sign(df) : file == 0 ? +1 : -1;
  if (adf == 3 || (adf == 2 && adr != 3)) return TSquare(MakeSquare(file + 2 * Sign(df), rank + sideRank));
  if (adr == 3 || adr == 2) return TSquare(MakeSquare(file + sideFile, rank + 2 * Sign(dr)));
  if (IsOnBoard(file + Sign(df), rank + 2 * Sign(dr))) return TSquare(MakeSquare(file + Sign(df), rank + 2 * Sign(dr)));
  if (IsOnBoard(file + 2 * Sign(df), rank + Sign(dr))) return TSquare(MakeSquare(file + 2 * Sign(df), rank + Sign(dr)));
  return NO_SQUARE;
}

}  // namespace

uint8_t TChessboard::GradeForcedMateRelaxation(int16_t attack, int16_t blackMaterial, uint8_t rookFlag) {
  const uint8_t* counts = m_aFigureCounts;
  const int m = attack, bp = blackMaterial;
  const bool queen = counts[FC_WHITE_QUEENS] != 0;
  const int rooks = counts[FC_WHITE_ROOKS], minors = CountMinorFigures(counts, WHITE);

  // Minor figures alone, unless a pawn is about to decide.
  if (!queen && !rooks && !(HasWhitePawnOnRanks(*this, 5) && IsWhitePawnDecisive()))
    return minors >= 3 || 5 * m / 2 > bp || HasWhitePawnOnRanks(*this, 6) ? 2 : 4;

  // A lone rook with few minor figures; with pawns only against a heavy
  // black army and a king on its first rank.
  const bool loneRookCase = !counts[FC_WHITE_PAWNS] ||
                            (BlackKingEdgeDistance() == 0 && m_BlackKing.m_Rank == 0 && counts[FC_BLACK_QUEENS] &&
                             CountHeavyFigures(counts, BLACK) >= 3 && bp > 3 * m / 2);
  if (loneRookCase && (!queen || IsCorneredBlackKingShieldedByRook()) && rooks == 1 && minors <= 2)
    return minors + counts[FC_WHITE_QUEENS] >= 2 || 5 * m / 2 > bp ? 2 : 4;

  if (bp > 2 * m && CountOfficers(counts, WHITE) <= 3) return queen ? 2 : 3;

  // Black's material without its blocked figures beside the king is no
  // match, or White has a queen: the attack is graded by the defence.
  const int blockedBesideKing = SumValueOfListedFiguresNextToSquare(m_BlackKing.Square());
  const bool byDefence = (blockedBesideKing != 0 && bp - blockedBesideKing <= m) || (rooks <= 2 && queen);
  if (!byDefence) {
    if (rooks <= 2 && minors + (KingDistance(*this) == 2) >= 3)
      if (const std::optional<uint8_t> grade = GradeMinorFigureAttack(*this)) return *grade;
    if (!queen && rookFlag) return 2;
  }
  return bp < 2 * m - 2 ? GradeAttackByDefence(*this, m, bp) : 1;
}

namespace {

std::optional<uint8_t> GradeMinorFigureAttack(TChessboard& position) {
  const uint8_t grade = GradeForMinorFigureAttack(position);
  if (!IsCornerSquare(position.m_BlackKing.Square())) return grade;
  if (position.CountBlackOfficersNearBlackKing() > 0) return std::nullopt;
  TSquareSet defenders{};
  const uint8_t count = position.CollectBlackNonPawnFiguresControllingBlackKingZone(defenders);
  if (count == 0) return grade;
  if (count > 1) return std::nullopt;
  // A single defender that White can stop on its way to the king.
  const TSquare defender = defenders.m_aSquares[0];
  const TSquare route = TChessboard::FindDefenderRouteSquare(position.m_Board, defender, position.m_BlackKing.Square());
  if (position.CanWhiteStopDefenderOnSquare(defender, route)) return grade;
  return std::nullopt;
}

uint8_t GradeAttackByDefence(TChessboard& position, int attack, int blackMaterial) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int m = attack, bp = blackMaterial;
  if (KingDistance(position) == 2 && position.CountSafeFlightSquaresOfWhiteKing() < 3) return 1;
  if (bp >= 37) return 1;
  if (bp >= 35) {
    // White's guards of the squares around the black king, few or many.
    int guards = 0;
    for (TBitboard ring = g_abbKingAttacks[position.m_BlackKing.Square()]; ring;) {
      const int square = PopLowestSquare(ring);
      uint8_t attackers[32];
      guards +=
          position.ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(square), RankOf(square), attackers);
    }
    if (guards <= 3) return 1;
  }
  const bool queen = counts[FC_WHITE_QUEENS] != 0;
  const int rooks = counts[FC_WHITE_ROOKS], minors = CountMinorFigures(counts, WHITE);
  if (!queen && !rooks) return 1;
  if (3 * m / 2 > bp) return 0;
  if (rooks != 1 || queen) return 0;
  if (rooks + minors + counts[FC_WHITE_PAWNS] <= 3) return 1;
  if (rooks + minors != 3) return 0;
  return position.CountWhiteFiguresInPlay() <= 2 ? 1 : 0;
}

}  // namespace

uint8_t TChessboard::CountWhiteFiguresInPlay() const {
  const int king = m_BlackKing.Square();
  int count = KingDistance(*this) <= 4;
  count += CountSquares(FiguresWithBits(WHITE, BISHOP) | FiguresWithBits(WHITE, ROOK));
  for (TBitboard knights = FiguresWithBits(WHITE, KNIGHT); knights;)
    count += SquareDistance(PopLowestSquare(knights), king) <= 5;
  return uint8_t(count);
}

bool TChessboard::IsCorneredBlackKingShieldedByRook() {
  const uint8_t* counts = m_aFigureCounts;
  if (!IsCornerSquare(m_BlackKing.Square()) || KingDistance(*this) < 4 || CountOfficers(counts, WHITE) > 3 ||
      CountOfficers(counts, BLACK) < 2 || !counts[FC_BLACK_ROOKS])
    return false;
  for (TBitboard rooks = FiguresWithBits(BLACK, ROOK) & ~FiguresWithBits(BLACK, QUEEN); rooks;) {
    if (!CanBlackRookReachBlackKingLine(PopLowestSquare(rooks))) continue;
    TSquareSet guards{};
    return DoBlackPawnsControlCentre() && CollectWhiteFiguresControllingBlackKingZone(guards) <= 1;
  }
  return false;
}

bool TChessboard::CanBlackRookReachBlackKingLine(int square) const {
  const int king = m_BlackKing.Square();
  if (SquareDistance(square, king) == 1) return true;
  if (ShareRankOrFile(square, king)) return false;
  if (IsPathEmpty(square, MakeSquare(FileOf(square), RankOf(king)))) return true;
  return IsPathEmpty(square, MakeSquare(FileOf(king), RankOf(square)));
}

TSquare TChessboard::FindDefenderRouteSquare(const TFigureCode* squares, int figure, int king) {
  switch (KindOf(squares[figure])) {
    case ROOK:
      return FindRookRouteSquare(squares, figure, king);
    case QUEEN:
      if (const TSquare route = FindRookRouteSquare(squares, figure, king); route != NO_SQUARE) return route;
      return FindBishopRouteSquare(squares, figure, king);
    case BISHOP:
      return FindBishopRouteSquare(squares, figure, king);
    case KNIGHT:
      return FindKnightRouteSquare(figure, king);
    default:
      return NO_SQUARE;
  }
}

bool TChessboard::CanWhiteStopDefenderOnSquare(int square, int route) {
  const int file = FileOf(square), rank = RankOf(square);
  if (IsSquareAttackedByUnpinnedWhitePawn(file, rank) || CanWhiteCaptureOnSquareSafely(file, rank)) return true;
  const uint8_t kind = KindOf(m_Board[square]);
  if (!(kind & (BISHOP | ROOK)) || route == NO_SQUARE) return false;
  // On its way a line figure can be blocked by a pawn pushed in front of it
  // where another pawn covers the square.
  for (int f = file, r = rank;;) {
    f += Sign(FileOf(route) - f);
    r += Sign(RankOf(route) - r);
    const int step = MakeSquare(f, r);
    if (step == route) return false;
    if (r == 0 || !IsSquareAttackedByUnpinnedWhitePawn(f, r) || m_Board[step - 8] != WHITE_PAWN) continue;
    if (!IsFigurePinnedForMove<WHITE>(step - 8, step)) return true;
  }
}
