// The rule block of the kings-near heuristic. Without a queen that decides
// on its own, White's mate needs its king beside the black king; a white
// king too far away to arrive in the moves left makes the line doubtful,
// unless a pawn runs through against a bare king, pawns shelter a king on
// the edge, or a mate is at hand.

#include <algorithm>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool CanWhiteKingArriveInTime(const TChessboard& position);
bool IsEdgeKingHeldOverPawnShelter(const TChessboard& position);
bool IsBlackForceALoneRook(const TChessboard& position);

}  // namespace

int8_t TChessboard::ApplyKingsNearRules(TPatternCall&) {
  // Right after a white promotion the new figure may be all White needs.
  if (m_pParent && m_pParent->m_LastMove.PromotedKind() != 0) return PATTERN_GO_ON;
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS];
  if (queens > 1 || (queens == 1 && CountWhiteOfficers(*this) > 1)) return PATTERN_GO_ON;
  if (queens == 1 && FindSafeWhitePromotion() != NO_SQUARE) return PATTERN_GO_ON;
  if (CanWhiteKingArriveInTime(*this) || CanWhitePromoteAgainstBareKing() || IsEdgeKingHeldOverPawnShelter(*this))
    return PATTERN_GO_ON;
  const int king = m_BlackKing.Square();
  const bool bCornered = IsCornerSquare(king), bOnEdge = BlackKingEdgeDistance() == 0;
  if (queens == 1 && IsBlackForceALoneRook(*this) && (bOnEdge || bCornered)) {
    const bool bMateInOne = !bCornered && HasWhiteMateInOne();
    if (!bCornered && !bMateInOne) return PATTERN_DOUBTFUL;
    // The rook beside its king: in the corner a stalemate trap, on the
    // edge a mate in one settles it.
    const int rook = LowestSquare(FiguresWithBits(BLACK, ROOK) & ~FiguresWithBits(BLACK, BISHOP));
    if (SquareDistance(rook, king) == 1) return bMateInOne ? PATTERN_DROP : PATTERN_GO_ON;
  }
  if (!bCornered && HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return PATTERN_DOUBTFUL;
  return HasWhiteMateInOne() ? PATTERN_DROP : PATTERN_DOUBTFUL;
}

namespace {

// Steps of the kings-near rules: the white king reaches the black king in
// the moves left (plus the additional-moves allowance); a black king on the
// edge above a white pawn with three white figures on its zone; Black's
// only officer is a rook.
bool CanWhiteKingArriveInTime(const TChessboard& position) {
  const int allowance = std::max<int>(position.m_pSearchData->m_shProbeExtraMoves, 0);
  return KingDistance(position) <= (position.m_nMoves + 1) / 2 + allowance + 1;
}

bool IsEdgeKingHeldOverPawnShelter(const TChessboard& position) {
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  if (position.BlackKingEdgeDistance() != 0 || rank < 2) return false;
  const int lowestRank = rank <= 5 ? 1 : rank - 3;
  return position.HasWhitePawnInRectangle(std::max(file - 1, 0), lowestRank, std::min(file + 1, 7), rank - 1) &&
         position.CollectWhiteFiguresControllingBlackKingZone() >= 3;
}

bool IsBlackForceALoneRook(const TChessboard& position) {
  return CountBlackOfficers(position) == 1 && position.m_aFigureCounts[FC_BLACK_ROOKS] == 1;
}

}  // namespace

// Pawn races against a bare king.

bool TChessboard::CanWhitePawnOutrunBareKing() const {
  if (!m_aFigureCounts[FC_WHITE_PAWNS] || CountWhiteOfficers(*this) < 2) return false;
  if (CountFiguresBesidesKing(m_aFigureCounts, BLACK) != 0) return false;
  const int movesLeft = (m_nMoves + 1) / 2;
  for (int square = 8; square < 56; ++square)
    if (m_Board[square] == WHITE_PAWN && 7 - RankOf(square) <= movesLeft) return true;
  return false;
}

bool TChessboard::CanWhitePromoteAgainstBareKing() {
  if (CanWhitePawnOutrunBareKing()) return true;
  if (!m_aFigureCounts[FC_WHITE_PAWNS] || CountWhiteOfficers(*this) < 2) return false;
  // Black's last man taken first, then the race.
  if (CountFiguresBesidesKing(m_aFigureCounts, BLACK) != 1) return false;
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square])) continue;
    TMove captures[MAX_FIGURE_MOVES];
    const uint8_t count = GenerateWhiteFigureCaptures(square, captures);
    for (uint8_t i = 0; i < count; ++i) {
      TChessboard& child = CopyToChildSlot(*this);
      if (child.MakeWhiteMove(captures[i]) == MM_MADE && child.CanWhitePawnOutrunBareKing()) return true;
    }
  }
  return false;
}
