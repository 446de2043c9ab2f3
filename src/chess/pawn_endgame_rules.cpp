/*
 * Answers endgame questions from square distances and figure counts, without playing a move. The
 * draw tests look at the first white pawn from a1 and do not check what else is on the board, so
 * the caller must have settled the material. Only lifting the minor figure changes the position.
 */
#include <algorithm>

#include "board/chessboard.h"
#include "board/geometry.h"

namespace {

int KingDistance(int fileA, int rankA, int fileB, int rankB) {
  return std::max(Distance(fileA - fileB), Distance(rankA - rankB));
}

int FirstSquareOf(const TFigureCode* board, TFigureCode figure) {
  for (int square = 0; square < 64; ++square)
    if (board[square] == figure) return square;
  return -1;
}

}  // namespace

bool TChessboard::IsKingAndPawnVersusKingDrawn() const {
  const int pawn = FirstSquareOf(m_Board, WHITE_PAWN);
  if (pawn < 0) return false;
  const int pf = FileOf(pawn), pr = RankOf(pawn);
  const int bf = m_BlackKing.m_File, br = m_BlackKing.m_Rank;
  const int wf = m_WhiteKing.m_File, wr = m_WhiteKing.m_Rank;
  if (pf == 0 || pf == 7) return Distance(bf - pf) <= 1 && br > pr;
  if (pr <= 1) return false;
  if (bf == pf && (br == pr + 1 || br == pr + 2) && br != 7) return true;
  if (pr >= 5) return false;
  if (KingDistance(bf, br, pf, pr + 1) != 1) return false;
  if (wr == pr + 2 && Distance(wf - pf) <= 1) return false;
  // Here the black king stands one file beside the pawn, and the white king must support from the
  // other side. Pawn e4, black king d5: a white king on g4 is near enough to f5, on g3 it is not
  // and the game is drawn.
  const int sideFile = bf == pf - 1 ? pf + 1 : pf - 1;
  const int sideRank = br == pr ? pr : pr + 1;
  if (Distance(wf - sideFile) > 1) return true;
  return !(Distance(wr - sideRank) <= 1 || Distance(wr - (pr + 2)) <= 1);
}

bool TChessboard::IsWrongBishopRookPawnDrawn() const {
  const int pawn = FirstSquareOf(m_Board, WHITE_PAWN);
  if (pawn < 0) return false;
  const int pf = FileOf(pawn), pr = RankOf(pawn);
  const int bf = m_BlackKing.m_File, br = m_BlackKing.m_Rank;
  if ((pf != 0 && pf != 7) || Distance(bf - pf) > 1 || br <= pr) return false;
  if (SquareColour(m_aWhiteBishops[0]) == SquareColour(MakeSquare(pf, 7))) return false;
  if (KingDistance(bf, br, pf, 7) <= 1) return true;
  const int cornerFile = pf == 0 ? 1 : 6;
  // Black must be at least two king steps nearer to b7 or g7: 2 against 4 passes, 2 against 3 does
  // not.
  return KingDistance(bf, br, cornerFile, 6) < KingDistance(m_WhiteKing.m_File, m_WhiteKing.m_Rank, cornerFile, 6) - 1;
}

TFigureCode TChessboard::LiftLoneWhiteMinorFigure(TSquare& square) {
  if (m_aFigureCounts[FC_WHITE_KNIGHTS] + m_aFigureCounts[FC_WHITE_BISHOPS] != 1) return 0;
  // The scan has no bound: it ends only because the count promises a minor figure, so counts and
  // board must agree.
  int minor = 0;
  while (m_Board[minor] != WHITE_BISHOP && m_Board[minor] != WHITE_KNIGHT) ++minor;
  const TFigureCode figure = m_Board[minor];
  // Leaving any line to the black king can uncover a line figure behind: a
  // bishop leaves a diagonal along its other diagonal.
  if (FindLineFigureBehind(WHITE, minor, m_BlackKing.Square()) != NO_SQUARE) return 0;
  // Undoing the lift takes both the returned figure and the square, for the board and the count.
  m_Board[minor] = EMPTY;
  --m_aFigureCounts[FigureCountIndex(figure)];
  square = static_cast<TSquare>(minor);
  return figure;
}

bool TChessboard::AreWhitePawnsOutOfReach() const {
  // White gets the odd ply: 5 plies left give 3 white moves.
  const int whiteMoves = (m_nMoves + 1) / 2;
  const int bf = m_BlackKing.m_File, br = m_BlackKing.m_Rank;
  for (int square = 8; square < 64; ++square) {
    if (m_Board[square] != WHITE_PAWN) continue;
    const int pf = FileOf(square), pr = RankOf(square);
    if (pr == 1 ? whiteMoves >= 5 : whiteMoves >= 7 - pr) return false;
    if (Distance(bf - pf) > whiteMoves + 1) continue;
    if (pr < br) {
      // Moves to the rank below the king's, from where a pawn strikes at it: from the second rank
      // against a king on the sixth 3, or 2 with the double step.
      int steps = Distance(br - pr) - 1;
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
