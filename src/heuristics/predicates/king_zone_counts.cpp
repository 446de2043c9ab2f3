// Counts and square lists about the neighbourhood of the two kings and the
// white pawns near promotion, asked by the choice of the special heuristics,
// by the relaxation and, at every node, by the move makers and screenings.

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

// The black king's neighbours in the fixed walking order.
constexpr int kNeighbourOrder[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

// The squares within `radius` files and ranks of the square, clipped to the board.
TBitboard BoxAround(int square, int radius) {
  TBitboard box = 0;
  for (int f = std::max(0, FileOf(square) - radius); f <= std::min(7, FileOf(square) + radius); ++f)
    for (int r = std::max(0, RankOf(square) - radius); r <= std::min(7, RankOf(square) + radius); ++r)
      box |= SquareBit(MakeSquare(f, r));
  return box;
}

// The distinct white figures attacking a neighbour of the black king
// directly and unpinned; pawns left out, line pieces only when asked.
TSquareSet CollectWhiteGuards(const TChessboard& position, bool bLinePiecesOnly) {
  TSquareSet guards{};
  for (TBitboard near = g_abbKingAttacks[position.m_BlackKing.Square()]; near; near &= near - 1) {
    const int square = LowestSquare(near);
    uint8_t attackers[32];
    const int count =
        position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers);
    for (int i = 0; i < count; ++i) {
      if (attackers[i] & (ATTACKER_PINNED | ATTACKER_XRAY)) continue;
      const uint8_t kind = KindOf(position.m_Board[attackers[i]]);
      if (kind == PAWN || (bLinePiecesOnly && kind != BISHOP && kind != ROOK && kind != QUEEN)) continue;
      guards.AddUnique(attackers[i]);
    }
  }
  return guards;
}

int CountDirectBlackAttackers(const TChessboard& position, int square) {
  uint8_t attackers[32];
  const int count = position.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers);
  return int(std::count_if(attackers, attackers + count,
                           [](uint8_t entry) { return !(entry & (ATTACKER_PINNED | ATTACKER_XRAY)); }));
}

}  // namespace

uint8_t TChessboard::CountBlackPawnsNearBlackKing() const {
  return uint8_t(CountSquares(BoxAround(m_BlackKing.Square(), 2) & FiguresWithBits(BLACK, PAWN)));
}

uint8_t TChessboard::CountBlackPawnsBesideBlackKing() const {
  return uint8_t(CountSquares(BoxAround(m_BlackKing.Square(), 1) & FiguresWithBits(BLACK, PAWN)));
}

uint8_t TChessboard::CountWhitePawnsAroundBlackKing() const {
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  // From two ranks below the king, but never below rank 2 (and from rank 2
  // for a king on rank 5), up to one above it, but never above rank 7.
  const int lowest = rank == 4 ? 1 : std::max(1, rank - 2);
  const int highest = std::min(6, rank + 1);
  int count = 0;
  for (int f = std::max(0, file - 2); f <= std::min(7, file + 2); ++f)
    for (int r = lowest; r <= highest; ++r) count += m_Board[MakeSquare(f, r)] == WHITE_PAWN;
  return uint8_t(count);
}

uint8_t TChessboard::CountWhitePawnsOnSeventhRank() const {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return 0;
  return uint8_t(CountSquares(RankSquares(6) & FiguresWithBits(WHITE, PAWN)));
}

uint8_t TChessboard::CountPromotableWhitePawnsOnSeventhRank() const {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return 0;
  int count = 0;
  for (int file = 0; file < 8; ++file) {
    if (m_Board[MakeSquare(file, 6)] != WHITE_PAWN) continue;
    const bool bPush = m_Board[MakeSquare(file, 7)] == EMPTY;
    const bool bLeft = file > 0 && IsBlack(m_Board[MakeSquare(file - 1, 7)]);
    const bool bRight = file < 7 && IsBlack(m_Board[MakeSquare(file + 1, 7)]);
    count += bPush || bLeft || bRight;
  }
  return uint8_t(count);
}

uint8_t TChessboard::CountBlackKingSquaresOnWhiteRookLines() const {
  int count = 0;
  for (TBitboard near = g_abbKingAttacks[m_BlackKing.Square()]; near; near &= near - 1) {
    const int square = LowestSquare(near);
    bool bOnRookLine = false;
    for (const auto& step : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      for (int f = FileOf(square) + step.first, r = RankOf(square) + step.second; IsOnBoard(f, r);
           f += step.first, r += step.second) {
        const TFigureCode code = m_Board[MakeSquare(f, r)];
        if (code == EMPTY) continue;
        bOnRookLine |= code == WHITE_ROOK;
        break;
      }
    }
    count += bOnRookLine;
  }
  return uint8_t(count);
}

uint8_t TChessboard::CountBlackRooksAttackingWhiteKingZone() const {
  TSquareSet rooks{};
  for (TBitboard near = g_abbKingAttacks[m_WhiteKing.Square()]; near; near &= near - 1) {
    const int square = LowestSquare(near);
    uint8_t attackers[32];
    const int count = ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(FileOf(square), RankOf(square), attackers);
    for (int i = 0; i < count; ++i) {
      const TSquare attacker = TSquare(attackers[i] & 63);
      if (m_Board[attacker] == BLACK_ROOK) rooks.AddUnique(attacker);
    }
  }
  return rooks.m_nCount;
}

TSquareSet TChessboard::CollectWhiteGuardsOfBlackKingZone() const { return CollectWhiteGuards(*this, false); }

TSquareSet TChessboard::CollectWhiteLinePiecesGuardingBlackKingZone() const { return CollectWhiteGuards(*this, true); }

bool TChessboard::CanBlackCaptureListedFigure(const TSquareSet& squares) const {
  for (int i = 0; i < squares.m_nCount; ++i) {
    const int square = squares.m_aSquares[i];
    uint8_t attacker = 0;
    if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker)) return true;
    if (SquareDistance(square, m_BlackKing.Square()) == 1 && !IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
      return true;
  }
  return false;
}

void TChessboard::FindCapturableSoleGuardOfBlackKingZone(TSquareSet& guard) {
  guard.Clear();
  const int king = m_BlackKing.Square();
  for (const auto& step : kNeighbourOrder) {
    const int f = m_BlackKing.m_File + step[0], r = m_BlackKing.m_Rank + step[1];
    if (!IsOnBoard(f, r)) continue;
    uint8_t attackers[32];
    if (ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(f, r, attackers) != 1) continue;
    const int square = attackers[0] & 63;
    const int direct = CountDirectBlackAttackers(*this, square);
    bool bCapturable;
    if (SquareDistance(square, king) != 1)
      bCapturable = direct >= 1;
    else if (!IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
      bCapturable = true;  // the king takes it
    else
      bCapturable = direct >= 2;  // the king and another
    // A queen that can step away safely is no guard worth taking.
    if (!bCapturable || (m_Board[square] == WHITE_QUEEN && HasWhiteFigureSafeMoveEntry(square))) continue;
    guard.AddUnique(TSquare(square));
    return;
  }
}
