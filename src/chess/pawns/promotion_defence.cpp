// Pawns racing to promote against the figures that stop them: the lone black
// defender of a white promotion square (a target for deflection), the black
// pawns whose removal frees a white passer, whether a black figure can take a
// seventh-rank white pawn or cover its promotion square, and whether a black
// pawn's way to the first rank is shut for good.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

bool IsHeldByBlackKing(TChessboard& position, int square);

constexpr TBitboard SEVENTH_RANK = RankSquares(6);

// The files of a white pawn's way from the rank above it up to the seventh.
TBitboard WayUpToSeventh(int square) {
  TBitboard ranks = 0;
  for (int rank = RankOf(square) + 1; rank <= 6; ++rank) ranks |= RankSquares(rank);
  return ranks & FileSquares(FileOf(square));
}

}  // namespace

TSquare TChessboard::FindLoneDefenderOfPromotionSquare() const {
  TSquare defender = NO_SQUARE;
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN) & SEVENTH_RANK; pawns;) {
    const int pawn = PopLowestSquare(pawns), promotion = pawn + 8;
    if (m_Board[promotion] != EMPTY || IsFigurePinnedForMove<WHITE>(pawn, promotion)) continue;
    uint8_t guards[32];
    const uint8_t guardCount = ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(FileOf(promotion), RankOf(promotion), guards);
    // A promotion square nothing but the king guards: there is no defender
    // to deflect, the promotion is simply free; the node analysis reads 0.
    if (guardCount == 0) return FREE_PROMOTION_SQUARE_GUARD;
    if (guardCount > 1) continue;
    const int guard = guards[0];
    const bool kingHoldsSquare = SquareDistance(m_BlackKing.Square(), promotion) == 1 &&
                                 !IsSquareAttackedByWhite(FileOf(promotion), RankOf(promotion));
    if (kingHoldsSquare || IsSquareAttackedByBlackExceptKing(FileOf(guard), RankOf(guard))) continue;
    if (SquareDistance(m_BlackKing.Square(), guard) != 1 || IsSquareAttackedByWhite(FileOf(guard), RankOf(guard)))
      defender = TSquare(guard);
  }
  return defender;
}

bool TChessboard::IsWhitePawnFreeRunnerWithoutFigure(int pawnSquare, int lifted) {
  TLiftedFigure liftedFigure(*this, TSquare(lifted));
  const TBitboard way = WayUpToSeventh(pawnSquare);
  const TBitboard besideWay = ((way & ~FileSquares(0)) >> 1) | ((way & ~FileSquares(7)) << 1);
  const TBitboard pawns = m_abbCodeBit[std::countr_zero(PAWN)];
  return !(way & pawns) && !(besideWay & FiguresWithBits(BLACK, PAWN));
}

void TChessboard::CollectBlackPawnsStoppingWhitePassers(TSquareSet& stoppers) {
  stoppers.Clear();
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN) & ~(RankSquares(0) | RankSquares(1)); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    int whitePawn = pawn - 8;
    if (m_Board[whitePawn] == EMPTY && whitePawn >= 8) whitePawn -= 8;
    if (m_Board[whitePawn] != WHITE_PAWN || IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn))) continue;
    if (IsWhitePawnFreeRunnerWithoutFigure(whitePawn, pawn)) stoppers.AddUnique(TSquare(pawn));
  }
}

bool TChessboard::CanBlackFigureCaptureSeventhRankWhitePawn(int square) {
  const TFigureCode figure = m_Board[square];
  if (!IsBlack(figure) || figure == BLACK_PAWN) return false;
  const TBitboard pawns = FiguresWithBits(WHITE, PAWN) & SEVENTH_RANK;
  if (figure == BLACK_KING) {
    TEmptiedSquare lifted(*this, square);
    for (TBitboard near = pawns & g_abbKingAttacks[square]; near;) {
      const int pawn = PopLowestSquare(near);
      if (!IsSquareAttackedByWhiteByRays(FileOf(pawn), RankOf(pawn))) return true;
    }
    return false;
  }
  if (figure == BLACK_KNIGHT)
    return (pawns & g_abbKnightAttacks[square]) && !IsBlackFigurePinned(FileOf(square), RankOf(square));
  TBitboard reached = 0;
  if (figure & BISHOP) reached |= BishopAttacks(square, m_bbOccupied);
  if (figure & ROOK) reached |= RookAttacks(square, m_bbOccupied);
  for (TBitboard targets = reached & pawns; targets;)
    if (!IsFigurePinnedForMove<BLACK>(square, PopLowestSquare(targets))) return true;
  return false;
}

bool TChessboard::CanBlackFigureGuardPromotionSquare(int square) {
  if (m_Board[square] == BLACK_PAWN) return false;
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN) & SEVENTH_RANK; pawns;) {
    const int pawn = PopLowestSquare(pawns), promotion = pawn + 8;
    if (m_Board[promotion] != EMPTY) continue;
    TLiftedFigure lifted(*this, TSquare(pawn));
    // Squares Black already holds need no further guard.
    if (IsSquareAttackedByBlackExceptKing(FileOf(promotion), RankOf(promotion)) || IsHeldByBlackKing(*this, promotion))
      continue;
    if (CanBlackFigureGuardSquare(square, promotion)) return true;
  }
  return false;
}

namespace {

// Step of the promotion defence.
// The black king beside the square holds it when White does not cover it
// even with the king gone.
bool IsHeldByBlackKing(TChessboard& position, int square) {
  if (SquareDistance(position.m_BlackKing.Square(), square) != 1) return false;
  TEmptiedSquare kingLifted(position, position.m_BlackKing.Square());
  return !position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
}

}  // namespace

bool TChessboard::IsBlackPawnPathBlocked(int square, bool bMustHoldBlackPawn) const {
  if (bMustHoldBlackPawn && m_Board[square] != BLACK_PAWN) return false;
  if (RankOf(square) == 0) return false;  // the pawn has arrived
  const int file = FileOf(square), below = square - 8;
  if (m_Board[below] == EMPTY && !IsBlackPawnPathBlocked(below, false)) return false;
  // A capture is followed only where no white figure stands beside the pawn
  // on that side (which would be taken first).
  if (file > 0 && IsWhite(m_Board[below - 1]) && !IsWhite(m_Board[square - 1]) &&
      !IsBlackPawnPathBlocked(below - 1, false))
    return false;
  if (file == 7) return true;
  if (IsWhite(m_Board[below + 1]) && !IsWhite(m_Board[square + 1])) return IsBlackPawnPathBlocked(below + 1, false);
  return true;
}

// The way judged from the figures alone: Black's men other than the king and
// the white king stay, other white figures may go or be taken.
bool TChessboard::IsBlackPawnPathBlockedFrom(int file, int rank) const {
  if (rank == 0) return false;
  for (int r = rank - 1; r >= 0; --r) {
    for (const int beside : {file - 1, file + 1}) {
      if (!IsOnBoard(beside, r)) continue;
      const TFigureCode prey = m_Board[MakeSquare(beside, r)];
      if (IsWhite(prey) && prey != WHITE_KING && !IsBlackPawnPathBlockedFrom(beside, r)) return false;
    }
    const TFigureCode ahead = m_Board[MakeSquare(file, r)];
    if ((IsBlack(ahead) && ahead != BLACK_KING) || ahead == WHITE_KING) return true;
  }
  return false;
}

// Releasing a promotion square.

namespace {

// The black figure on `from`, now on `to`, has left its guard of the square
// when a man stands between them or it is off every line through it.
bool HasLeftGuardOfSquare(const TChessboard& position, TFigureCode figure, int to, int square) {
  const bool bStraight = ShareRankOrFile(to, square), bDiagonal = ShareDiagonal(to, square);
  bool bOnLine = false;
  switch (KindOf(figure)) {
    case KNIGHT: return true;
    case BISHOP: bOnLine = bDiagonal; break;
    case ROOK: bOnLine = bStraight; break;
    case QUEEN: bOnLine = bStraight || bDiagonal; break;
    default: return false;
  }
  if (!bOnLine) return true;
  const int step = StepTowards(to, square);
  for (int between = to + step; between != square; between += step)
    if (position.m_Board[between] != EMPTY) return true;
  return false;
}

}  // namespace

bool TChessboard::DoesBlackMoveReleasePromotionSquare(const TMove& move, int pawn) {
  const int file = FileOf(pawn), square = MakeSquare(file, 7);
  const int from = move.m_From, to = move.m_To;
  if (to == square || from == square || from == m_BlackKing.Square() || m_Board[square] != EMPTY) return false;
  {
    // With the pawn gone a rook or queen behind it on the file counts.
    TEmptiedSquare pawnGone(*this, pawn);
    if (!IsSquareAttackedByFigureAt(square, from)) return false;
    uint8_t guards[32];
    const uint8_t found = ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(file, 7, guards);
    for (uint8_t i = 0; i < found; ++i)
      if (guards[i] != from) return false;
    const bool bKingGuards =
        SquareDistance(square, m_BlackKing.Square()) == 1 && !IsSquareAttackedByWhiteByRays(file, 7);
    if (bKingGuards) return false;
  }
  // The pawn back on its square: it stands in the way of a guard from below.
  const TFigureCode mover = m_Board[from];
  TEmptiedSquare moverGone(*this, from);
  return HasLeftGuardOfSquare(*this, mover, to, square);
}
