// The endgame rules of the move makers: the drawn king-and-pawn and
// wrong-bishop endings that the black move maker asks after a reply, and the
// material and pawn tests those rules and the white move maker build on.

#include <initializer_list>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"

// Drawn endings.

namespace {

// Scans from a1 upwards, so among several figures the one on the lowest rank is found; -1 means
// none.
int FirstSquareOf(const TFigureCode* board, TFigureCode figure) {
  for (int square = 0; square < 64; ++square)
    if (board[square] == figure) return square;
  return -1;
}

}  // namespace

// True only where the rule is sure of the draw; false also covers undecided positions. It expects
// a single white pawn and White to move.
bool TChessboard::IsKingAndPawnVersusKingDrawn() const {
  const int pawn = FirstSquareOf(m_Board, WHITE_PAWN);
  if (pawn < 0) return false;
  const int pf = FileOf(pawn), pr = RankOf(pawn);
  const int bf = m_BlackKing.m_File, br = m_BlackKing.m_Rank;
  const int wf = m_WhiteKing.m_File, wr = m_WhiteKing.m_Rank;
  if (IsEdgeLine(pf)) return LineDistance(bf, pf) <= 1 && br > pr;
  if (pr <= 1) return false;
  // The king blocks the pawn from one or two squares ahead: against e4 he stands on e5 or e6. The
  // last rank is excluded.
  if (bf == pf && (br == pr + 1 || br == pr + 2) && br != 7) return true;
  if (pr >= 5) return false;
  if (SquareDistance(bf, br, pf, pr + 1) != 1) return false;
  // A white king two ranks ahead of his pawn and within one file of it leads it through, so no
  // draw is claimed.
  if (wr == pr + 2 && LineDistance(wf, pf) <= 1) return false;
  // The black king is now beside the pawn's file, and what counts is whether White can come up on
  // the other side. With the pawn on e4 and the black king on d6 that square is f5: a white king
  // on h5 is too far away and it is drawn, one on g4 is near enough and it stays open.
  const int sideFile = bf == pf - 1 ? pf + 1 : pf - 1;
  const int sideRank = br == pr ? pr : pr + 1;
  if (LineDistance(wf, sideFile) > 1) return true;
  return !(LineDistance(wr, sideRank) <= 1 || LineDistance(wr, pr + 2) <= 1);
}

// Expects one pawn and one bishop. The draw needs a rook pawn, a bishop that does not control its
// promotion corner, and the black king ahead of the pawn within one file.
bool TChessboard::IsWrongBishopRookPawnDrawn() const {
  const int pawn = FirstSquareOf(m_Board, WHITE_PAWN);
  if (pawn < 0) return false;
  const int pf = FileOf(pawn), pr = RankOf(pawn);
  const int bf = m_BlackKing.m_File, br = m_BlackKing.m_Rank;
  if (!IsEdgeLine(pf) || LineDistance(bf, pf) > 1 || br <= pr) return false;
  if (SquareColour(m_aWhiteBishops[0]) == SquareColour(MakeSquare(pf, 7))) return false;
  if (AreAdjacentOrEqual(bf, br, pf, 7)) return true;
  // Not yet beside the corner, the king must win the race to b7 or g7 by a clear margin, as White
  // moves next. At distance 2 he needs the white king at least 4 away: 2 < 4 - 1.
  const int cornerFile = pf == 0 ? 1 : 6;
  return SquareDistance(bf, br, cornerFile, 6) <
         SquareDistance(m_WhiteKing.m_File, m_WhiteKing.m_Rank, cornerFile, 6) - 1;
}

// Takes the figure off the board and out of its count but leaves the square lists alone, so the
// caller must put it back. 0 means nothing was changed.
TFigureCode TChessboard::LiftLoneWhiteMinorFigure(TSquare& square) {
  if (CountMinorFigures(m_aFigureCounts, WHITE) != 1) return 0;
  int minor = 0;
  while (m_Board[minor] != WHITE_BISHOP && m_Board[minor] != WHITE_KNIGHT) ++minor;
  const TFigureCode figure = m_Board[minor];
  // Leaving any line to the black king can uncover a line figure behind: a
  // bishop leaves a diagonal along its other diagonal.
  if (FindLineFigureBehind(WHITE, minor, m_BlackKing.Square()) != NO_SQUARE) return 0;
  SetSquare(minor, EMPTY);
  --m_aFigureCounts[FigureCountIndex(figure)];
  square = static_cast<TSquare>(minor);
  return figure;
}

bool TChessboard::AreWhitePawnsOutOfReach() const {
  // White is to move, so an odd count rounds up: 5 plies hold 3 white moves.
  const int whiteMoves = (m_nMoves + 1) / 2;
  const int bf = m_BlackKing.m_File, br = m_BlackKing.m_Rank;
  for (int square = 8; square < 64; ++square) {
    if (m_Board[square] != WHITE_PAWN) continue;
    const int pf = FileOf(square), pr = RankOf(square);
    // A pawn that can promote in time is within reach. From e5 it takes 7 - 4 = 3 moves, from the
    // second rank five thanks to the double step.
    if (pr == 1 ? whiteMoves >= 5 : whiteMoves >= 7 - pr) return false;
    if (LineDistance(bf, pf) > whiteMoves + 1) continue;
    // A pawn gives check from one rank below the king. From e2 against a king on the sixth rank
    // that is 4 - 1 = 3 steps, less one for the double step, so two white moves are enough.
    if (pr < br) {
      int steps = LineDistance(br, pr) - 1;
      if (pr == 1 && steps != 0) --steps;
      if (whiteMoves >= steps) return false;
    } else if (m_nMoves == 1 || whiteMoves >= pr - br + 3) {
      return false;
    }
  }
  return true;
}

bool TChessboard::HasBlackPawnOnFile(int file) const {
  if (!m_aFigureCounts[FC_BLACK_PAWNS]) return false;
  for (int rank = 1; rank <= 6; ++rank)
    if (m_Board[MakeSquare(file, rank)] == BLACK_PAWN) return true;
  return false;
}

// Material and pawn tests.

bool TChessboard::IsPawnMaterialWithFreeBlackKing() const {
  if (m_aFigureCounts[FC_WHITE_ROOKS] || m_aFigureCounts[FC_WHITE_QUEENS] || !m_aFigureCounts[FC_WHITE_PAWNS] ||
      CountMinorFigures(m_aFigureCounts, WHITE) > 1)
    return false;
  int neighbours = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = m_BlackKing.m_File + fileStep, rank = m_BlackKing.m_Rank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank)) neighbours += IsBlack(m_Board[MakeSquare(file, rank)]);
    }
  const bool corner = IsCornerSquare(m_BlackKing.Square());
  // One black figure beside the king is tolerated, but none in the corner, where he has fewer
  // flight squares to lose.
  return neighbours <= (corner ? 0 : 1);
}

// Also true when there are no white pawns, so a caller that needs one must check the count itself.
bool TChessboard::AreWhitePawnsOnOneRookFile() const {
  int rookFile = -1;
  for (int square = 8; square < 56; ++square) {
    if (m_Board[square] != WHITE_PAWN) continue;
    if (rookFile < 0) {
      rookFile = FileOf(square);
      if (!IsEdgeLine(rookFile)) return false;
    } else if (FileOf(square) != rookFile) {
      return false;
    }
  }
  return true;
}

bool TChessboard::CanWhitePawnCapture() const {
  if (!m_aFigureCounts[FC_WHITE_PAWNS]) return false;
  const TMove& last = m_LastMove;
  // En passant is possible only right after a double step, which covers 16 squares: e7-e5 goes
  // from 52 to 36. The victim then stands beside the white pawn and not diagonally ahead of it.
  const bool doubleStep = m_pParent && m_Board[last.m_To] == BLACK_PAWN && last.m_From == last.m_To + 16;
  for (int square = 8; square < 56; ++square) {
    if (m_Board[square] != WHITE_PAWN) continue;
    for (int side : {-1, +1}) {
      const int file = FileOf(square) + side;
      if (file < 0 || file > 7) continue;
      if (IsBlack(m_Board[square + 8 + side])) return true;
      if (doubleStep && last.m_To == square + side) return true;
    }
  }
  return false;
}

bool TChessboard::IsWhitePawnUnstoppable(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  const int kingDistance = SquareDistance(m_BlackKing.m_File, m_BlackKing.m_Rank, file, rank);
  // The king stops the pawn only if he is within two squares and at most one rank below it.
  // Against e7, a king on g6 counts and one on g5 does not.
  if (kingDistance <= 2 && m_BlackKing.m_Rank >= rank - 1) return false;
  if (!CountBlackOfficers(*this)) return true;
  return !IsSquareAttackedByBlackExceptKing(file, 7) && !IsSquareAttackedByBlackExceptKing(file, rank);
}

bool TChessboard::HasWhiteUnstoppablePawn() const {
  for (int square = 48; square < 64; ++square)
    if (m_Board[square] == WHITE_PAWN && IsWhitePawnUnstoppable(square)) return true;
  return false;
}

// Asks whether the white figure on this square is the sole guard against a promotion. Figures are
// lifted off the board during the tests and put back, which is why the method is not const.
bool TChessboard::DoesWhiteFigureStopBlackPromotion(int square) {
  for (int pawn = 8; pawn < 16; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    int promotions[3], count = 0;
    if (m_Board[pawn - 8] == EMPTY) promotions[count++] = pawn - 8;
    if (FileOf(pawn) > 0 && IsWhite(m_Board[pawn - 9])) promotions[count++] = pawn - 9;
    if (FileOf(pawn) < 7 && IsWhite(m_Board[pawn - 7])) promotions[count++] = pawn - 7;

    // The promoting pawn leaves its square, so lines running through it must count as open.
    TLiftedFigure liftedPawn(*this, static_cast<TSquare>(pawn));
    auto isOnlyGuard = [&](int target) {
      if (!IsSquareAttackedByFigureAt(target, square)) return false;
      const TFigureCode guard = m_Board[square];
      // Capturing on the target would take the guard off its square, so a black defender whose
      // line runs through that square has to be seen. If Black defends the target, the guard does
      // not stop the promotion.
      SetSquare(square, EMPTY);
      uint8_t found;
      const bool defended = FindBlackAttackerOfSquare<King, SkipPinned>(FileOf(target), RankOf(target), found);
      SetSquare(square, guard);
      if (defended) return false;
      TLiftedFigure liftedGuard(*this, static_cast<TSquare>(square));
      return !FindWhiteAttackerOfSquare<King, SkipPinned>(FileOf(target), RankOf(target), found);
    };
    for (int index = 0; index < count; ++index) {
      if (!isOnlyGuard(promotions[index])) continue;
      bool othersCovered = true;
      // The other promotion squares must be covered as well, attacked by White and not defended by
      // a black figure; otherwise the pawn simply promotes there and this guard makes no
      // difference.
      for (int other = 0; other < count && othersCovered; ++other) {
        if (other == index) continue;
        uint8_t found;
        const int target = promotions[other];
        othersCovered = IsSquareAttackedByWhite(FileOf(target), RankOf(target)) &&
                        !FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), found);
      }
      if (othersCovered) return true;
      break;
    }
  }
  return false;
}
