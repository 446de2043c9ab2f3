// Small board scans: the stored queen-against-rook pattern of the
// zugzwang-triangle heuristic, line mobility counts of rooks and bishops,
// the first white figure on a square's diagonals, pawn tests on rectangles
// and ranks, a promotion beside a square, and the root of the parent chain.
// Each reads the position and changes nothing.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Squares a line figure of the colour on the square reaches along the steps:
// every empty square, and the first figure when it is of the other colour.
template <size_t N>
uint8_t CountLineMobility(const TChessboard& position, int square, uint8_t colour, const int8_t (&steps)[N][2]) {
  uint8_t count = 0;
  for (const auto& step : steps) {
    for (int file = FileOf(square) + step[0], rank = RankOf(square) + step[1]; IsOnBoard(file, rank);
         file += step[0], rank += step[1]) {
      const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
      if (code == EMPTY) {
        ++count;
        continue;
      }
      if (!(code & colour)) ++count;
      break;
    }
  }
  return count;
}

constexpr int8_t kRookScanSteps[4][2] = {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}};
constexpr int8_t kDiagonalScanSteps[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};

}  // namespace

bool TChessboard::MatchesQueenVersusRookPattern() const {
  if (m_aFigureCounts[FC_WHITE_QUEENS] != 1 || m_aFigureCounts[FC_BLACK_ROOKS] == 0) return false;
  const TQueenRookPattern& pattern = m_pSearchData->m_QueenRookPattern;
  auto listed = [](const TSquare* squares, int count, int square) {
    for (int i = 0; i < count; ++i)
      if (squares[i] == square) return true;
    return false;
  };
  for (int square = 0; square < 64; ++square) {
    const TFigureCode stored = pattern.m_Board[square], present = m_Board[square];
    if (stored == present) continue;
    // Black pawns on either side are wildcards, but the queen never stands
    // where the pattern keeps a black pawn.
    if (stored == BLACK_PAWN && present != WHITE_QUEEN) continue;
    if (stored != BLACK_PAWN && present == BLACK_PAWN) continue;
    // The queen may stand on any of its box squares, the rook on any of its
    // squares; a square listed for both is judged as a queen square.
    if (listed(pattern.m_aQueenSquares, 4, square)) {
      if (stored + present == WHITE_QUEEN) continue;
      return false;
    }
    if (!listed(pattern.m_aRookSquares, 3, square) || stored + present != BLACK_ROOK) return false;
  }
  return true;
}

TSquare TChessboard::FindFirstWhiteFigureOnDiagonals(int square) const {
  for (const auto& step : kDiagonalScanSteps)
    for (int file = FileOf(square) + step[0], rank = RankOf(square) + step[1]; IsOnBoard(file, rank);
         file += step[0], rank += step[1])
      if (IsWhite(m_Board[MakeSquare(file, rank)])) return TSquare(MakeSquare(file, rank));
  return NO_SQUARE;
}

TSquare TChessboard::GetWhiteQueenOrRookSquare() const {
  if (m_bFigureListsValid) {
    if (m_aFigureCounts[FC_WHITE_QUEENS]) return m_WhiteQueen;
    return m_aFigureCounts[FC_WHITE_ROOKS] ? m_aWhiteRooks[0] : NO_SQUARE;
  }
  // Without valid lists the board is scanned; a counted queen that is not
  // found leaves the rooks unexamined.
  const TFigureCode wanted = m_aFigureCounts[FC_WHITE_QUEENS]  ? WHITE_QUEEN
                             : m_aFigureCounts[FC_WHITE_ROOKS] ? WHITE_ROOK
                                                               : EMPTY;
  if (wanted == EMPTY) return NO_SQUARE;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == wanted) return TSquare(square);
  return NO_SQUARE;
}

uint8_t TChessboard::CountWhiteBishopMobility(int square) const {
  return CountLineMobility(*this, square, WHITE, kDiagonalScanSteps);
}
uint8_t TChessboard::CountBlackBishopMobility(int square) const {
  return CountLineMobility(*this, square, BLACK, kDiagonalScanSteps);
}
uint8_t TChessboard::CountWhiteRookMobility(int square) const {
  return CountLineMobility(*this, square, WHITE, kRookScanSteps);
}
uint8_t TChessboard::CountBlackRookMobility(int square) const {
  return CountLineMobility(*this, square, BLACK, kRookScanSteps);
}

bool TChessboard::IsWhitePawnBelowBlockedWithoutCapture(int file, int rank) const {
  if (rank < 1 || m_Board[MakeSquare(file, rank - 1)] != WHITE_PAWN) return false;
  for (int side : {-1, +1}) {
    if (!IsOnBoard(file + side, rank)) continue;
    if (IsWhite(m_Board[MakeSquare(file + side, rank - 1)])) return false;
    if (IsBlack(m_Board[MakeSquare(file + side, rank)])) return false;
  }
  return true;
}

bool TChessboard::HasWhitePawnInRectangle(int fileFrom, int rankFrom, int fileTo, int rankTo) const {
  const int pawns = m_aFigureCounts[FC_WHITE_PAWNS];
  if (pawns == 0) return false;
  if (pawns == 1) {
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == WHITE_PAWN)
        return fileFrom <= FileOf(square) && FileOf(square) <= fileTo && rankFrom <= RankOf(square) &&
               RankOf(square) <= rankTo;
    return false;
  }
  for (int file = fileFrom; file <= fileTo; ++file)
    for (int rank = rankFrom; rank <= rankTo; ++rank)
      if (IsOnBoard(file, rank) && m_Board[MakeSquare(file, rank)] == WHITE_PAWN) return true;
  return false;
}

bool TChessboard::HasBlackPawnInArea(int fileFrom, int rankFrom, int fileTo) const {
  for (int rank = rankFrom; rank <= 6; ++rank)
    for (int file = fileFrom; file <= fileTo; ++file)
      if (IsOnBoard(file, rank) && m_Board[MakeSquare(file, rank)] == BLACK_PAWN) return true;
  return false;
}

TSquare TChessboard::FindPromotingWhitePawnBesideSquare(int square) const {
  if (RankOf(square) < 6) return 0;
  for (int pawn = 48; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    // Beside on its rank or in front on its file: one king step, other colour.
    if (SquareDistance(pawn, square) != 1 || ShareDiagonal(pawn, square)) continue;
    if (m_Board[pawn + 8] != EMPTY && pawn + 8 != square) continue;
    if (FileOf(pawn) > 0 && IsBlack(m_Board[pawn + 7])) continue;
    if (FileOf(pawn) < 7 && IsBlack(m_Board[pawn + 9])) continue;
    return TSquare(pawn);
  }
  return 0;
}

const TChessboard& TChessboard::GetRootPosition() const {
  const TChessboard* position = this;
  while (position->m_pParent) position = position->m_pParent;
  return *position;
}

TSquare TChessboard::FindFirstWhiteOfficerSquare() const {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (IsWhite(code) && KindOf(code) != KING && KindOf(code) != PAWN) return TSquare(square);
  }
  return NO_SQUARE;
}
