// The queen box of the queen-against-rook ending: with the white queen on a
// diagonal of the black king, the square beyond the queen (the king's
// reflection through it), the corners of the box that king and reflection
// span, and the black rook pinned on that diagonal with its squares on the
// king's lines. The queen-pin test of the search keeps the record and takes
// its key square from it.

#include <algorithm>
#include <iterator>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/search_data.h"

bool TChessboard::HasBlackKingFlightSquareWithWhiteQueenOn(int square) {
  const int queen = m_WhiteQueen;
  const TFigureCode held = m_Board[square];
  SetSquare(queen, EMPTY);
  SetSquare(square, WHITE_QUEEN);
  m_WhiteQueen = static_cast<TSquare>(square);
  bool flight = false;
  for (const auto &step : g_abKingSteps) {
    const int file = m_BlackKing.m_File + step[0], rank = m_BlackKing.m_Rank + step[1];
    if (IsOnBoard(file, rank) && !IsBlack(m_Board[MakeSquare(file, rank)]) && !IsSquareAttackedByWhite(file, rank)) {
      flight = true;
      break;
    }
  }
  m_WhiteQueen = static_cast<TSquare>(queen);
  SetSquare(square, held);
  SetSquare(queen, WHITE_QUEEN);
  return flight;
}

bool TChessboard::IsQueenBoxCornerHeld(int corner, int queen, int reflection, int lineEnd) {
  // The queen steps to the corner along its diagonal and holds the king's box
  // from there: the corner free of white figures, the lines to it open, and
  // the king without a flight once the queen stands there.
  return !IsWhite(m_Board[corner]) && IsPathEmpty(queen, corner) && IsPathEmpty(corner, reflection) &&
         IsPathEmpty(corner, lineEnd) && !HasBlackKingFlightSquareWithWhiteQueenOn(corner);
}

void TChessboard::ComputeQueenPinRecord(int queen) {
  TQueenRookPattern &record = m_pSearchData->m_QueenRookPattern;
  std::fill(std::begin(record.m_aQueenSquares), std::end(record.m_aQueenSquares), NO_SQUARE);
  std::fill(std::begin(record.m_aRookSquares), std::end(record.m_aRookSquares), NO_SQUARE);
  const int king = m_BlackKing.Square();
  if (queen == king || ShareRankOrFile(queen, king) || !ShareDiagonal(queen, king)) return;
  const int reflectedFile = 2 * FileOf(queen) - FileOf(king), reflectedRank = 2 * RankOf(queen) - RankOf(king);
  if (!IsOnBoard(reflectedFile, reflectedRank)) return;
  const int reflection = MakeSquare(reflectedFile, reflectedRank);
  if (IsWhite(m_Board[reflection]) || !IsPathEmpty(reflection, queen)) return;

  record.m_aQueenSquares[3] = static_cast<TSquare>(queen);
  const int onKingsFile = MakeSquare(FileOf(king), reflectedRank),
            onKingsRank = MakeSquare(reflectedFile, RankOf(king));
  if (IsQueenBoxCornerHeld(onKingsFile, queen, reflection, king)) record.m_aQueenSquares[1] = TSquare(onKingsFile);
  if (IsQueenBoxCornerHeld(onKingsRank, queen, reflection, king)) record.m_aQueenSquares[2] = TSquare(onKingsRank);

  // The first black figure from the queen toward the king: a rook there is
  // pinned.
  const TSquare rook = FirstOccupiedOnRay(FiguresOf(BLACK), queen, Sign(FileOf(king) - FileOf(queen)),
                                          Sign(RankOf(king) - RankOf(queen)));
  if (rook == NO_SQUARE || m_Board[rook] != BLACK_ROOK) return;
  record.m_aQueenSquares[0] = static_cast<TSquare>(reflection);
  record.m_aRookSquares[0] = rook;
  record.m_aRookSquares[1] = static_cast<TSquare>(MakeSquare(FileOf(king), RankOf(rook)));
  record.m_aRookSquares[2] = static_cast<TSquare>(MakeSquare(FileOf(rook), RankOf(king)));
}
