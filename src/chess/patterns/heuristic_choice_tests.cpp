// Tests that read the material and the king geometry to steer a choice made
// elsewhere: whether the edge heuristic gives way to asserting the black king
// surrounded, two pattern tests of the position pattern evaluator, and
// whether a white pawn runs through to promotion.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Answers questions about a position by chains of early returns over the material counts, the
// distances between squares and the attack tests, so the order of the conditions decides which
// rule wins. Two of the methods lift a king from the board for their last step, because a king
// left standing would hide line attacks on the squares behind it. The pawn test first tries an
// immediate promotion, then a race against the moves left, and only then weighs black pawns in the
// way through the two helpers at the end.
bool HasFreeInnerNeighbourOfBlackKing(const TChessboard& position);

// For a king on h8 both the h-file and the eighth rank qualify; for a king on e8 only the eighth
// rank does.
bool IsOnEdgeOfKing(int square, int king) {
  return (FileOf(square) == FileOf(king) && IsEdgeLine(FileOf(king))) ||
         (RankOf(square) == RankOf(king) && IsEdgeLine(RankOf(king)));
}

// Scans upwards from `from`, so with several such figures the one on the lowest square index is
// returned.
TSquare FirstSquareOf(const TChessboard& position, TFigureCode code, int from = 0) {
  for (int square = from; square < 64; ++square)
    if (position.m_Board[square] == code) return TSquare(square);
  return NO_SQUARE;
}

// The white king faces the black king on the edge across one square.
bool DoesWhiteKingFaceEdgeKing(int black, int white) {
  // The first edge that matches decides alone. With the black king on a5, a white king on c5 faces
  // it, but one on b7 does not, though it too is two squares away.
  if (FileOf(black) == 0) return FileOf(white) == 2;
  if (FileOf(black) == 7) return FileOf(white) == 5;
  if (RankOf(black) == 7) return RankOf(white) == 5;
  return RankOf(black) == 0 && RankOf(white) == 2;
}

}  // namespace

bool TChessboard::PrefersAssertBlackKingSurrounded() {
  const uint8_t* counts = m_aFigureCounts;
  const int king = m_BlackKing.Square(), whiteKing = m_WhiteKing.Square();
  const bool bKingOnEdge = BlackKingEdgeDistance() == 0;
  if ((m_SpecialHeuristics & SH_KEYWHITEFIGURE) && bKingOnEdge) {
    // The range check must come before the board lookup, since the record may hold no square.
    const TSquare key = m_pSearchData->m_sqKeyWhiteFigure;
    if (key < 64 && m_Board[key] == WHITE_ROOK && IsOnEdgeOfKing(key, king)) return false;
  }
  bool bStrong = counts[FC_WHITE_QUEENS] > 0 && CountMinorFigures(counts, WHITE) > 0;
  // When a rook is Black's only officer, queen and minor figure count as strong only if that rook
  // does not stand next to its king. The counts guarantee that the search finds a rook.
  if (CountOfficers(counts, BLACK) == 1 && counts[FC_BLACK_ROOKS] == 1)
    bStrong = bStrong && SquareDistance(FirstSquareOf(*this, BLACK_ROOK), king) != 1;
  if ((m_wFlags & F_QUICK_SEARCH_DEEPER) && !bStrong) return false;
  if (CountOfficers(counts, WHITE) <= 2) {
    if (!bStrong) return false;
    if (bKingOnEdge && !HasFreeInnerNeighbourOfBlackKing(*this)) return false;
    if (bKingOnEdge && counts[FC_BLACK_QUEENS] > 0 && SquareDistance(king, whiteKing) == 2) {
      if (IsCornerSquare(king)) return false;
      // At king distance 2, a sum of at most 3 leaves out the pure diagonal offset of two files
      // and two ranks. Black king e8 and white king d6 give 1 + 2 = 3 and pass.
      if (FileDistance(king, whiteKing) + RankDistance(king, whiteKing) <= 3 && DoesWhiteKingFaceEdgeKing(king, whiteKing))
        return false;
    }
  }
  // The material values in eight bits, as the comparison always made them.
  const uint8_t white = uint8_t(CountMaterialPoints(counts, WHITE)), black = uint8_t(CountMaterialPoints(counts, BLACK));
  if (CountHeavyFigures(counts, WHITE) >= 2 && black < white) return false;
  if (IsCornerSquare(king) && CountOfficers(counts, WHITE) >= 4 && IsWhiteHeavyFigureAtBlackKing()) return false;
  TLiftedFigure lifted(*this, TSquare(king));
  return CountBlackKingFlightSquares() <= 2;
}

namespace {

// Steps of the heuristic choice tests.
// A neighbour of the black king off the edge that holds no black figure.
bool HasFreeInnerNeighbourOfBlackKing(const TChessboard& position) {
  for (const auto& step : g_abKingSteps) {
    const int file = position.m_BlackKing.m_File + step[0], rank = position.m_BlackKing.m_Rank + step[1];
    // A white figure does not make the square unfree, and attacks on it are not considered. For a
    // king on g8 only f7 and g7 can qualify, as h7 is itself an edge square.
    if (IsOnBoard(file, rank) && !IsEdgeSquare(MakeSquare(file, rank)) &&
        !IsBlack(position.m_Board[MakeSquare(file, rank)]))
      return true;
  }
  return false;
}

}  // namespace

bool TChessboard::IsBlackRookClearOfKingAndForks() {
  // Only the black rook on the lowest square index is examined, even if there are more.
  const TSquare rook = FirstSquareOf(*this, BLACK_ROOK);
  const int king = m_BlackKing.Square(), whiteKing = m_WhiteKing.Square();
  if (rook == NO_SQUARE) return false;
  const int distance = SquareDistance(rook, king);
  if (distance == 1 || IsSquareAttackedByWhite(FileOf(rook), RankOf(rook)) || ShareDiagonal(rook, king)) return false;
  if (distance <= 2 && ShareDiagonal(king, whiteKing) && IsPathEmpty(king, whiteKing)) {
    // The ray leaves the black king on the side away from the white king. A black bishop or queen
    // found there would give check as soon as the black king stepped off the diagonal.
    const TSquare beyond = FirstFigureOnRay(m_BlackKing.m_File, m_BlackKing.m_Rank, Sign(FileOf(king) - FileOf(whiteKing)),
                                            Sign(RankOf(king) - RankOf(whiteKing)));
    if (beyond != NO_SQUARE && (m_Board[beyond] == BLACK_BISHOP || m_Board[beyond] == BLACK_QUEEN)) return false;
  }
  if (m_aFigureCounts[FC_WHITE_KNIGHTS] > 0) {
    // Squares a white knight could fork the rook and the king from.
    const int files = FileDistance(rook, king), ranks = RankDistance(rook, king);
    // On a shared line a knight can hit both squares when they are two or four apart: a1 and a3
    // from c2, a1 and a5 from b3.
    if (files == 0) return ranks != 2 && ranks != 4;
    if (ranks == 0) return files != 2 && files != 4;
    return !(files == 1 && ranks == 3);
  }
  return true;
}

// Needs a white bishop or queen behind the white king on the open diagonal to the black king, else
// returns 0. The caller's array must have room for six squares: eight neighbours less the two on
// the diagonal.
uint8_t TChessboard::ListWhiteKingStepsUncoveringCheck(TSquare* pOut) {
  const int king = m_BlackKing.Square(), whiteKing = m_WhiteKing.Square();
  if (!ShareDiagonal(king, whiteKing) || !IsPathEmpty(king, whiteKing)) return 0;
  const int fileStep = Sign(FileOf(whiteKing) - FileOf(king)), rankStep = Sign(RankOf(whiteKing) - RankOf(king));
  const TSquare behind = FirstFigureOnRay(m_WhiteKing.m_File, m_WhiteKing.m_Rank, fileStep, rankStep);
  if (behind == NO_SQUARE || !IsBishopOrQueenOf(WHITE, m_Board[behind])) return 0;
  uint8_t count = 0;
  TLiftedFigure lifted(*this, TSquare(whiteKing));
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      // A step along the diagonal, either way, leaves the king between its own figure and the
      // black king, so it uncovers nothing.
      const bool bOnDiagonal = (df == fileStep && dr == rankStep) || (df == -fileStep && dr == -rankStep);
      const int file = m_WhiteKing.m_File + df, rank = m_WhiteKing.m_Rank + dr;
      if ((df == 0 && dr == 0) || bOnDiagonal || !IsOnBoard(file, rank)) continue;
      if (IsWhite(m_Board[MakeSquare(file, rank)]) || IsSquareAttackedByBlack(file, rank)) continue;
      pOut[count++] = TSquare(MakeSquare(file, rank));
    }
  return count;
}

bool TChessboard::IsWhitePawnRunDecisive(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  // Rounds up: m_nMoves of 5 gives 3.
  const int movesLeft = (m_nMoves + 1) / 2;
  if (rank == 6) {
    const auto isTakeable = [&](int f) {
      const TFigureCode code = m_Board[MakeSquare(f, 7)];
      // Only a black figure that no other black figure guards counts, so the pawn can promote by
      // capturing it without being retaken.
      return IsBlack(code) && !IsSquareAttackedByBlack(f, 7);
    };
    if (m_Board[MakeSquare(file, 7)] == EMPTY && !IsSquareAttackedByBlack(file, 7)) return true;
    if ((file > 0 && isTakeable(file - 1)) || (file < 7 && isTakeable(file + 1))) return true;
  }
  const uint8_t* counts = m_aFigureCounts;
  const int freeOfficers = CountOfficers(counts, BLACK) - (CountBlockedListedBlackQueens() + CountBlockedListedBlackRooks() +
                                                           CountBlockedListedBlackBishops() + CountBlockedListedBlackKnights());
  const bool bObstructed = IsWhitePawnObstructedByBlackPawns(file, rank);
  const int blackKing = m_BlackKing.Square();
  if (freeOfficers <= 1 && !bObstructed) {
    // A pawn on rank index 4 needs three steps, so m_nMoves of 5 is enough and 4 is not.
    if (RankOf(blackKing) < rank) return 7 - rank <= movesLeft;
    // The white king must be near enough to help: m_nMoves of 11 is rounded up to 12, a third is
    // 4, so it may stand at most three squares away. With the black king ahead on the same or a
    // neighbouring file, the pawn gets 12 / 4 = 3 steps instead of 6.
    if (CountOfficers(counts, WHITE) > 0 && SquareDistance(m_WhiteKing.Square(), square) < ((m_nMoves + 1) & ~1) / 3) {
      const bool bKingAhead = RankOf(blackKing) > rank && FileDistance(blackKing, square) <= 1;
      return 7 - rank <= (bKingAhead ? (m_nMoves + 1) / 4 : movesLeft);
    }
  }
  if (CountHeavyFigures(counts, BLACK) + counts[FC_BLACK_BISHOPS] > 0 || counts[FC_BLACK_KNIGHTS] >= 2) return false;
  const int halfMoves = std::min(movesLeft, 127) / 2;
  // With m_nMoves of 11, movesLeft is 6, halfMoves 3 and r0 4. A black king ahead near the file
  // raises the bound to 5.
  const int r0 = std::max(7 - halfMoves, 0);
  const int bound = r0 + (FileDistance(blackKing, square) <= 1 && RankOf(blackKing) > rank);
  if (rank < bound) return false;
  if (!bObstructed) return true;
  // An obstructed pawn stands on rank index 5 at most, so this can pass only when r0 is 3 or less,
  // which takes m_nMoves of at least 15.
  if (CountOfficers(counts, WHITE) <= 1 || CountOfficers(counts, BLACK) > 0 || rank < r0 + 2) return false;
  if (file >= 2 && file <= 5) return CountBlackPawnsInFrontSpan(file, rank) <= 1;
  const int others = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_KNIGHTS];
  if (others >= 2) return true;
  if (others != 1 || counts[FC_WHITE_BISHOPS] == 0) return false;
  if (counts[FC_WHITE_BISHOPS] >= 2) return HasWhiteBishopsOfBothColours();
  // Exactly one white bishop is left here, so the list and the board scan name the same figure;
  // the list may be read only while it is marked valid.
  const TSquare bishop = m_bFigureListsValid ? m_aWhiteBishops[0] : FirstSquareOf(*this, WHITE_BISHOP);
  // A black pawn beside the run on squares the bishop cannot reach holds it.
  for (int black = MakeSquare(0, rank); black < 64; ++black)
    if (m_Board[black] == BLACK_PAWN && FileDistance(black, square) <= 1 && SquareColour(black) != SquareColour(bishop))
      return false;
  return true;
}

bool TChessboard::IsWhitePawnObstructedByBlackPawns(int file, int rank) const {
  if (rank >= 6) return false;
  // Stops at rank index 6 because a black pawn cannot stand on its own first rank. For a white
  // pawn on e5 the squares are d6 to f6 and d7 to f7.
  for (int r = rank + 1; r <= 6; ++r)
    for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f)
      if (m_Board[MakeSquare(f, r)] == BLACK_PAWN) return true;
  // A figure in front: only a black pawn that could take there would decide,
  // and every such pawn was found above.
  return false;
}

uint8_t TChessboard::CountBlackPawnsInFrontSpan(int file, int rank) const {
  uint8_t count = 0;
  // Unlike the obstruction test, this leaves out neighbouring-file pawns one rank ahead, which the
  // white pawn could capture. For a pawn on e5, black pawns on e6, d7, e7 and f7 count, those on
  // d6 and f6 do not.
  for (int r = rank + 1; r <= 6; ++r)
    for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f)
      if ((f == file || r >= rank + 2) && m_Board[MakeSquare(f, r)] == BLACK_PAWN) ++count;
  return count;
}
