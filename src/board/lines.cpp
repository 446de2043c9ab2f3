/*
 * Answers questions about lines on the board, mainly whether a figure shields its king from a
 * rook, bishop or queen. The pin test for a move rejects cheap cases first and then asks
 * WouldVacatingSquareExposeKing, which consults the figure counts before a ray is walked. Board,
 * king squares and counts must therefore agree. The last method stands apart and switches the mate
 * heuristics.
 */
#include "board/chessboard.h"
#include "board/geometry.h"
#include "search/search_data.h"

template <uint8_t KingColour>
bool TChessboard::WouldVacatingSquareExposeKing(int file, int rank) const {
  const TKingSquare& king = KingColour == WHITE ? m_WhiteKing : m_BlackKing;
  const int square = MakeSquare(file, rank);
  if (square == king.Square() || !ShareLine(square, king.Square())) return false;
  constexpr uint8_t enemy = Opponent(KingColour);
  const int queens = m_aFigureCounts[CountIndex(enemy, FC_WHITE_QUEENS)];
  const bool straight = file == king.m_File || rank == king.m_Rank;
  // Only enemy figures able to use this line count: for a white king on a straight line, entries 1
  // and 3, black queens and rooks. A zero sum saves the walk.
  const int liners = queens + m_aFigureCounts[CountIndex(enemy, straight ? FC_WHITE_ROOKS : FC_WHITE_BISHOPS)];
  return liners && FindLineFigureBehind(enemy, square, king.Square()) != NO_SQUARE;
}

template bool TChessboard::WouldVacatingSquareExposeKing<WHITE>(int, int) const;
template bool TChessboard::WouldVacatingSquareExposeKing<BLACK>(int, int) const;

bool TChessboard::WouldVacatingSquareExposeBlackKing(int file, int rank) const {
  return WouldVacatingSquareExposeKing<BLACK>(file, rank);
}
bool TChessboard::WouldVacatingSquareExposeWhiteKing(int file, int rank) const {
  return WouldVacatingSquareExposeKing<WHITE>(file, rank);
}

template <uint8_t Side>
bool TChessboard::IsFigurePinnedForMove(int from, int to) const {
  const TKingSquare& king = Side == WHITE ? m_WhiteKing : m_BlackKing;
  const int fromFile = FileOf(from), fromRank = RankOf(from);
  if (!ShareLine(from, king.Square())) return false;
  bool onEdge = IsEdgeLine(fromFile) || IsEdgeLine(fromRank);
  bool edgeShared =
      (IsEdgeLine(fromFile) && fromFile == king.m_File) || (IsEdgeLine(fromRank) && fromRank == king.m_Rank);
  // From an edge the king is not on, the ray away from the king leaves the board at once, so
  // nothing can stand behind the figure.
  if (onEdge && !edgeShared) return false;
  // A move along the line keeps the king covered or takes the attacker. With the king on 4, a
  // figure going from 20 to 44 has the parallel offsets (0, 2) and (0, 3).
  if (IsAlongLine(king.Square(), from, FileOf(to) - fromFile, RankOf(to) - fromRank)) return false;
  return WouldVacatingSquareExposeKing<Side>(fromFile, fromRank);
}

template bool TChessboard::IsFigurePinnedForMove<WHITE>(int, int) const;
template bool TChessboard::IsFigurePinnedForMove<BLACK>(int, int) const;

bool TChessboard::IsWhiteFigurePinned(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  const int king = m_WhiteKing.Square();
  if (square == king || !ShareLine(square, king)) return false;
  const bool straight = file == m_WhiteKing.m_File || rank == m_WhiteKing.m_Rank;
  const TFigureCode figure = m_Board[square];
  // A figure that slides along this line itself does not count as pinned; a queen has both bits
  // and so is never reported.
  if (figure & (straight ? ROOK : BISHOP)) return false;
  if (!IsPathEmpty(m_Board, king, square)) return false;
  TSquare beyond =
      FirstFigureOnRay(m_Board, file, rank, Sign(file - m_WhiteKing.m_File), Sign(rank - m_WhiteKing.m_Rank));
  if (beyond == NO_SQUARE) return false;
  return straight ? IsRookOrQueenOf(BLACK, m_Board[beyond]) : IsBishopOrQueenOf(BLACK, m_Board[beyond]);
}

namespace {

uint8_t FindOnRay(const TFigureCode* board, int file, int rank, int fileStep, int rankStep, uint8_t mask) {
  TSquare square = FirstFigureOnRay(board, file, rank, fileStep, rankStep);
  // The first figure alone decides, as it blocks what lies beyond. The mask holds colour and slide
  // bit, so a black queen, 0x8C, matches both 0x88 and 0x84.
  return square != NO_SQUARE && HasAllBits(board[square], mask) ? square : NO_SQUARE;
}

}  // namespace

uint8_t TChessboard::FindWhiteRookOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindOnRay(m_Board, file, rank, fileStep, rankStep, WHITE | ROOK);
}
uint8_t TChessboard::FindBlackRookOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindOnRay(m_Board, file, rank, fileStep, rankStep, BLACK | ROOK);
}
uint8_t TChessboard::FindWhiteBishopOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindOnRay(m_Board, file, rank, fileStep, rankStep, WHITE | BISHOP);
}
uint8_t TChessboard::FindBlackBishopOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindOnRay(m_Board, file, rank, fileStep, rankStep, BLACK | BISHOP);
}

bool TChessboard::IsLineFreeWithFigureOnSquare(int fromFile, int fromRank, int toFile, int toRank, TFigureCode figure,
                                               int square) {
  // The square must be empty before the call, because it is emptied afterwards, not restored. The
  // two ends must share a line for the path walk to stop.
  m_Board[square] = figure;
  bool free = IsPathEmpty(m_Board, MakeSquare(fromFile, fromRank), MakeSquare(toFile, toRank));
  m_Board[square] = EMPTY;
  return free;
}

bool TChessboard::IsBlackRookOrQueenOnAnySquare(int count, const uint8_t* pSquares) const {
  for (int i = 0; i < count; ++i)
    if (IsRookOrQueenOf(BLACK, m_Board[pSquares[i]])) return true;
  return false;
}

bool TChessboard::SwitchFindForcedMateToExtEdge() {
  if (!m_pSearchData || !m_pSearchData->m_bAllowExtEdgeSwitch) return false;
  if (!(m_SpecialHeuristics & SH_FINDFORCEDMATE)) return false;
  // The old mask is saved before its bits change, and the parameters are computed after the
  // change. When a test above refuses, nothing is altered.
  m_pSearchData->m_SavedSpecialHeuristics = m_SpecialHeuristics;
  m_SpecialHeuristics &= ~(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  m_SpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
  m_HeurParams = ComputeHeurParams();
  return true;
}
