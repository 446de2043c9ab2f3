// The material rules of the evaluator's tail: with little white material a
// mate needs the black king on or near the edge, the white king close by and
// enough moves to bring them together. When the moves left cannot cover the
// distances, the position is given up without a search. These rules know no
// special heuristic, so they also judge the positions of the exact pass:
// their "no mate" answers must hold in every position they accept (the
// cross-check test compares them with an exhaustive search).
//
// The rules run in material groups: A a lone rook or bare pawns, B a single
// minor figure, C bishops and knights, D the minor endings left over, E queen
// against queen. A group that does not decide hands over to a later one.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

// What the rules measure once per call; the lifted flight count (the black
// king's flight squares counted with the king off its square, so that a line
// through it covers the squares behind) only when a rule asks for it.
struct TChessboard::TMaterialFacts {
  int n, m;  // plies left, White's moves left
  int d;     // the king distance of the two kings
  int e;     // the black king's distance to the nearest edge
  bool bPawnInWindow;  // a white pawn could promote within m single steps
  int wQ, wR, wB, wN, wP, bQ, bR, bP, blackOfficers;
  int liftedFlights = -1;

  // A rule decides: the logging instance names it.
  static int8_t Decide(TPatternCall& call, int32_t reason, int8_t verdict) {
    call.nReason = reason;
    return verdict;
  }
  int LiftedFlights(TChessboard& position) {
    if (liftedFlights < 0) liftedFlights = position.CountBlackKingFlightSquaresKingLifted();
    return liftedFlights;
  }
};

namespace {

// A white pawn on a rank from max(2, 8 - m) to 7 (counted 1 to 8 from White's
// side) could promote within m single steps.
bool HasWhitePawnInPromotionWindow(const TChessboard& position, int movesLeft) {
  for (int rank = std::max(2, 8 - movesLeft) - 1; rank <= 6; ++rank)
    if (position.FiguresWithBits(WHITE, PAWN) & RankSquares(rank)) return true;
  return false;
}

}  // namespace

int8_t TChessboard::ApplyMaterialRules(TPatternCall& call) {
  const uint8_t* counts = m_aFigureCounts;
  const int n = m_nMoves, m = (n + 1) / 2;
  TMaterialFacts facts{.n = n,
                       .m = m,
                       .d = KingDistance(*this),
                       .e = BlackKingEdgeDistance(),
                       .bPawnInWindow = HasWhitePawnInPromotionWindow(*this, m),
                       .wQ = counts[FC_WHITE_QUEENS],
                       .wR = counts[FC_WHITE_ROOKS],
                       .wB = counts[FC_WHITE_BISHOPS],
                       .wN = counts[FC_WHITE_KNIGHTS],
                       .wP = counts[FC_WHITE_PAWNS],
                       .bQ = counts[FC_BLACK_QUEENS],
                       .bR = counts[FC_BLACK_ROOKS],
                       .bP = counts[FC_BLACK_PAWNS],
                       .blackOfficers = CountBlackOfficers(*this)};
  const TMaterialFacts& f = facts;
  // Group A: a rook at most, and no pawn near promotion. The rook mates only
  // with the black king on the edge and its own king close: the black king
  // has e steps to the edge, each costing White a move, and the white king
  // d - 2 steps to come close, unless black figures or white pawns near the
  // king can stand in for the missing guards.
  if (f.wR <= 1 && f.wB + f.wN + f.wQ == 0 && !f.bPawnInWindow) {
    const bool bHelpersNear =
        IsBlackFigureWithinBlackKingRange(n / 2 + 1) || CountWhitePawnsWithinBlackKingRange(m + 1) > 1;
    if (!bHelpersNear && f.d + 2 * f.e - 2 > f.m)
      return f.Decide(call, REASON_LONE_ROOK_TOO_FAR, PATTERN_NO_MATE);
    return ApplyMinorEndingRules(call, facts);
  }
  return ApplySingleMinorRules(call, facts);
}

// Group B: one bishop or knight (and pawns that cannot promote in time)
// mates only with black figures blocking the king's flights.
int8_t TChessboard::ApplySingleMinorRules(TPatternCall& call, TMaterialFacts& f) {
  if (f.wQ + f.wR != 0) return ApplyMinorEndingRules(call, f);
  if (f.wB + f.wN != 1 || f.n < 2) return ApplyBishopsAndKnightsRules(call, f);
  if (f.wP != 0 && !AreWhitePawnsOutOfReach()) return ApplyBishopsAndKnightsRules(call, f);
  const bool bBlackPawnsNear = f.bP != 0 && CountBlackPawnsWithinBlackKingRange(f.n / 2) != 0;
  if (!bBlackPawnsNear && (f.blackOfficers == 0 || CountBlackOfficersNextToBlackKing() == 0))
    return f.Decide(call, REASON_SINGLE_MINOR, PATTERN_NO_MATE);
  // The box test: too many flights for a lone minor figure to take away.
  if (f.e != 0 && f.LiftedFlights(*this) > (f.d == 3 ? 5 : 4))
    return f.Decide(call, REASON_SINGLE_MINOR_WIDE_BOX, PATTERN_DOUBTFUL);
  const bool bCorner = IsCornerSquare(m_BlackKing.Square());
  if (f.blackOfficers != 0 && !AreBlackOfficersWalledInByOwnFigures() && !bCorner &&
      f.LiftedFlights(*this) > (f.d <= 3 ? 3 : 2)) {
    if (f.blackOfficers <= 1) {
      const TSquare officer = FindNextBlackOfficerSquare(m_Board, NO_SQUARE);
      if (officer != NO_SQUARE && CanWhiteCaptureOnSquareSafely(FileOf(officer), RankOf(officer)))
        return ApplyBishopsAndKnightsRules(call, f);
    }
    if (CountFreeSquaresTwoFromBlackKingKingLifted() >= 8)
      return f.Decide(call, REASON_SINGLE_MINOR_OPEN_RING, PATTERN_DOUBTFUL);
  }
  return ApplyBishopsAndKnightsRules(call, f);
}

// Group C: bishops and knights without queen or rook mate a king far from
// the edge only with black figures or white pawns close to it.
int8_t TChessboard::ApplyBishopsAndKnightsRules(TPatternCall& call, TMaterialFacts& f) {
  const bool bNoPawnHelp = !f.bPawnInWindow && CountWhitePawnsWithinBlackKingRange(f.m + 1) == 0;
  if (f.wB <= 2 && f.wN < 2 && f.e >= f.m && bNoPawnHelp && !IsBlackFigureWithinBlackKingRange(f.n / 2 + 1))
    return f.Decide(call, REASON_MINORS_KING_FAR_FROM_EDGE, PATTERN_NO_MATE);
  // Two knights cannot force mate; they mate only a king hemmed in by its
  // own figures, and only with their king close enough.
  if (f.wB == 0 && f.wN == 2 && bNoPawnHelp) {
    const int around = CountBlackFiguresAroundBlackKing();
    if ((around == 0 || (around <= 1 && f.e != 0)) && f.d > f.m + 1)
      return f.Decide(call, REASON_TWO_KNIGHTS, PATTERN_NO_MATE);
  }
  return ApplyMinorEndingRules(call, f);
}

// Group D: the endings of two minor figures; with a queen, group E.
int8_t TChessboard::ApplyMinorEndingRules(TPatternCall& call, TMaterialFacts& f) {
  if (f.wP + f.wR != 0) return PATTERN_GO_ON;
  if (f.wQ != 0) return ApplyQueenAgainstQueenRule(call, f);
  // Bishop and knight drive the king along the edge: the king walk and the
  // black king's way to the edge take more moves than are left, less one
  // for each black figure that may block a flight.
  if (f.wN == 1 && f.wB == 1 && f.e >= 1) {
    const int beside = CountBlackFiguresNextToBlackKing();
    if (beside <= 1 && f.d + f.e > f.m + beside &&
        (f.d + f.e > f.m + beside + 1 || AreTwoBlackFiguresMobile()))
      return f.Decide(call, REASON_BISHOP_AND_KNIGHT, PATTERN_NO_MATE);
  }
  if (f.wB == 2 && f.wN == 0 && f.bP <= 1 && f.e >= f.m && f.LiftedFlights(*this) >= 3)
    return f.Decide(call, REASON_TWO_BISHOPS, PATTERN_DOUBTFUL);
  if (f.wN + f.wB == 2 && f.bR != 0 && f.e != 0 && f.bP <= 1 && CountBlackFiguresNextToBlackKing() == 0 &&
      IsBlackRookSafelyPlaced())
    return f.Decide(call, REASON_TWO_MINORS_AGAINST_ROOK, PATTERN_DOUBTFUL);
  return PATTERN_GO_ON;
}

// Group E: a lone white queen against a black queen that neither shields its
// king nor stands where White can take it, with the kings far apart.
int8_t TChessboard::ApplyQueenAgainstQueenRule(TPatternCall& call, TMaterialFacts& f) {
  if (f.wQ != 1 || f.wN != 0 || f.wB != 0 || f.bQ == 0 || f.d < 4) return PATTERN_GO_ON;
  const int queen = std::countr_zero(FiguresWithBits(BLACK, QUEEN)), king = m_BlackKing.Square();
  const int flights = f.LiftedFlights(*this);
  if (SquareDistance(queen, king) > 1 && (flights < 4 || ShareLine(queen, king))) return PATTERN_GO_ON;
  if (flights < 3 || f.e == 0) return PATTERN_GO_ON;
  if (CountBlackFiguresAroundBlackKing() >= 3) return PATTERN_GO_ON;
  if (!AreAllLineSquaresCoveredByWhite(queen) && !IsSquareAttackedByWhite(FileOf(queen), RankOf(queen)))
    return f.Decide(call, REASON_QUEEN_AGAINST_QUEEN, PATTERN_DOUBTFUL);
  return PATTERN_GO_ON;
}

bool TChessboard::AreAllLineSquaresCoveredByWhite(int square) {
  for (const auto& step : g_abQueenDirections)
    for (int file = FileOf(square) + step[0], rank = RankOf(square) + step[1]; IsOnBoard(file, rank);
         file += step[0], rank += step[1]) {
      const TFigureCode figure = m_Board[MakeSquare(file, rank)];
      if (IsBlack(figure)) break;
      if (!IsSquareAttackedByUnpinnedWhitePawn(file, rank)) {
        if (!IsSquareAttackedByWhite(file, rank)) return false;
        TEmptiedSquare emptied(*this, square);
        if (IsSquareAttackedByBlack(file, rank)) return false;
      }
      if (figure != EMPTY) break;  // the first white figure ends the line
    }
  return true;
}
