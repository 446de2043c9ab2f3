// Board tests of the forced-mate advice: whether a white rook does any work
// against the black king, how crowded the king's surroundings are, how far
// the black king could walk through unattacked squares, the queen-and-bishop
// attack on a nearly bare king, which white pawns can still advance, and
// whether a forced-mate run should open with a threat.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"

namespace {

TBitboard BlackKingBox(const TChessboard& position, int radius) {
  return SquaresWithinKingDistance(position.m_BlackKing.Square(), radius);
}

// Appends the unattacked neighbours of the square free of black figures (the
// king's own square among them) and walks on from each square it appended,
// in that order. The black king is lifted by the caller, so that it hides no
// attack along the lines through its square.
void WalkBlackKingRegion(const TChessboard& position, int square, TBitboard blackFigures, TSquareList64& region) {
  const int first = region.m_nCount;
  for (TBitboard next = g_abbKingAttacks[square] & ~blackFigures; next;) {
    const int neighbour = PopLowestSquare(next);
    if (region.Contains(TSquare(neighbour))) continue;
    if (!position.IsSquareAttackedByWhiteByRays(FileOf(neighbour), RankOf(neighbour)))
      region.AddUnique(TSquare(neighbour));
  }
  const int last = region.m_nCount;
  for (int i = first; i < last; ++i) WalkBlackKingRegion(position, region.m_aSquares[i], blackFigures, region);
}

}  // namespace

bool TChessboard::IsWhiteRookOfLittleUse(int square) {
  if (IsWhiteRookCutOffFromBlackKing(square)) return true;
  // A rook is not written off while the selection found quick searches worth
  // going deeper, nor on a board too empty to crowd the black king.
  if ((m_wFlags & F_QUICK_SEARCH_DEEPER) || CountFiguresBesidesKings(m_aFigureCounts) < 16) return false;
  const uint8_t inner = CountOccupiedSquaresNearBlackKing(1);
  const uint8_t outer = CountOccupiedSquaresNearBlackKing(2);
  if (inner <= 2 || (inner == 3 && outer < 13)) return false;
  return outer >= (BlackKingEdgeDistance() == 0 ? 6 : 7);
}

bool TChessboard::IsWhiteRookCutOffFromBlackKing(int square) {
  if (GetRookLineReachToBlackKingZone(square) != 0) return false;
  TLiftedFigure rook(*this, TSquare(square));
  const int king = m_BlackKing.Square();
  // Every square the rook reaches in one move: one from which it would bear
  // on the king's zone and that Black cannot take, and that is not next to
  // the king unless White covers it, keeps the rook in the game.
  for (TBitboard reach = RookAttacks(square, m_bbOccupied) & ~FiguresOf(WHITE); reach;) {
    const int target = PopLowestSquare(reach);
    const int file = FileOf(target), rank = RankOf(target);
    uint8_t taker;
    if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) continue;
    if (SquareDistance(target, king) <= 1 && !IsSquareAttackedByWhite(file, rank)) continue;
    if (GetRookLineReachToBlackKingZone(target) != 0) return false;
  }
  return true;
}

uint8_t TChessboard::CountOccupiedSquaresNearBlackKing(int radius) const {
  return uint8_t(CountSquares(BlackKingBox(*this, radius) & m_bbOccupied) - 1);
}

bool TChessboard::IsQueenBishopAttackOnBareKing(int16_t whiteMaterial, int16_t blackMaterial) {
  const uint8_t* counts = m_aFigureCounts;
  if (!counts[FC_WHITE_QUEENS] || counts[FC_WHITE_PAWNS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_KNIGHTS] ||
      CountOfficers(counts, WHITE) != 2 || !counts[FC_BLACK_BISHOPS] || blackMaterial < 3 * whiteMaterial / 2)
    return false;
  TSquareSet white{}, black{};
  const uint8_t whiteControllers = AddWhiteNonPawnFiguresControllingBlackKingZone(white);
  if (CollectBlackFiguresControllingBlackKingZone(black) != 0) {
    if (whiteControllers < 2) return false;
    if (CountSquares(BlackKingBox(*this, 3) & FiguresOf(BLACK)) != 1) return false;
  }
  return CountBlackOfficersNearBlackKing() == 0;
}

void TChessboard::CollectBlackKingRegion(int square, TSquareList64& region) {
  const TBitboard blackFigures = FiguresOf(BLACK);
  TLiftedFigure king(*this, TSquare(m_BlackKing.Square()));
  WalkBlackKingRegion(*this, square, blackFigures, region);
}

uint8_t TChessboard::CountWhitePawnsFreeToAdvance() const {
  const TBitboard whitePawns = FiguresWithBits(WHITE, PAWN);
  const TBitboard pawns = whitePawns | FiguresWithBits(BLACK, PAWN);
  // A pawn stopped by a pawn in front still plays when it can take; a piece
  // in front does not count as a stop here.
  TBitboard free = whitePawns & ~(pawns >> 8);
  for (TBitboard stopped = whitePawns & (pawns >> 8); stopped;) {
    const int pawn = PopLowestSquare(stopped);
    if (g_abbPawnAttacks[ColourIndex(WHITE)][pawn] & FiguresOf(BLACK)) free |= SquareBit(pawn);
  }
  return uint8_t(CountSquares(free));
}

bool TChessboard::ShouldForcedMateStartWithThreat() const {
  const TBitboard box = BlackKingBox(*this, 2);
  // A queen against a king with no black figure near it starts with a threat.
  if (m_aFigureCounts[FC_WHITE_QUEENS] && CountSquares(box & FiguresOf(BLACK)) == 1) return true;
  if (CountWhiteNonPawnFiguresNearBlackKing() < 4) return false;
  return (box & FiguresWithBits(WHITE, ROOK)) != 0;
}
