/*
 * Answers questions about single moves and captures from the board, the pins, the checker and the
 * figure counts. The black pawn count adds up moves pawn by pawn when Black is not in check, and
 * otherwise picks the pawn moves out of the legal evasions. Tests of the last move look up its
 * target square on the parent's board, where a captured figure still stands, so they return false
 * without a parent. Officer totals, which omit kings and pawns, narrow the later tests by
 * material.
 */
#include <algorithm>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"

namespace {

int BlackOfficers(const uint8_t* counts) {
  return counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] + counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS];
}
int WhiteOfficers(const uint8_t* counts) {
  return counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS];
}

}  // namespace

bool TChessboard::CanWhiteOfficerMoveTo(int from, int to) const {
  if (from == to || IsWhite(m_Board[to])) return false;
  const bool straight = FileOf(from) == FileOf(to) || RankOf(from) == RankOf(to);
  bool reaches;
  switch (m_Board[from]) {
    case WHITE_BISHOP: reaches = ShareDiagonal(from, to); break;
    case WHITE_ROOK: reaches = straight; break;
    case WHITE_QUEEN: reaches = straight || ShareDiagonal(from, to); break;
    case WHITE_KNIGHT:
      // Only steps of 1 and 2 multiply to 2, so 1 * 2 passes while 2 * 2 and 0 * 2 fail.
      return Distance(FileOf(from) - FileOf(to)) * Distance(RankOf(from) - RankOf(to)) == 2 &&
             !IsWhiteFigurePinned(FileOf(from), RankOf(from));
    default: return false;
  }
  return reaches && IsPathEmpty(m_Board, from, to) && !IsFigurePinnedForMove<WHITE>(from, to);
}

uint8_t TChessboard::CountBlackPawnMovesFrom(int file, int rank) const {
  const int from = MakeSquare(file, rank);
  const int weight = rank == 1 ? 4 : 1;  // a promotion weighs four moves
  int count = 0;
  // The pawn must stand above rank 0, or this index falls below the board.
  const int ahead = from - 8;
  if (m_Board[ahead] == EMPTY && !IsFigurePinnedForMove<BLACK>(from, ahead)) {
    count += weight;
    // Nested in the single push because a double push needs both squares empty. A free pawn on
    // rank 6 with one capture scores 1 + 1 + 1 = 3.
    if (rank == 6 && m_Board[ahead - 8] == EMPTY) ++count;
  }
  for (int side : {-1, +1}) {
    const int target = ahead + side;
    if (file + side >= 0 && file + side <= 7 && IsWhite(m_Board[target]) && !IsFigurePinnedForMove<BLACK>(from, target))
      count += weight;
  }
  return static_cast<uint8_t>(count);
}

uint8_t TChessboard::CountBlackPawnMoves() {
  // Against a double check only the king can move, so no pawn move counts.
  if (m_BlackKingChecker == CHECKER_DOUBLE) return 0;
  if (m_BlackKingChecker == CHECKER_NONE) {
    int count = 0;
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == BLACK_PAWN) count += CountBlackPawnMovesFrom(FileOf(square), RankOf(square));
    return static_cast<uint8_t>(count);
  }
  TMove evasions[MAX_SIDE_MOVES];
  // Each evasion counts once here; the promotion weight of four is not applied.
  const uint8_t legal = FilterLegalBlackMoves(evasions, GenerateBlackCheckEvasions(evasions));
  return static_cast<uint8_t>(
      std::count_if(evasions, evasions + legal, [&](const TMove& move) { return m_Board[move.m_From] == BLACK_PAWN; }));
}

bool TChessboard::WasLastBlackQueenJustCaptured() const {
  return m_pParent && m_LastMove.m_To < 64 && m_pParent->m_Board[m_LastMove.m_To] == BLACK_QUEEN &&
         m_aFigureCounts[FC_BLACK_QUEENS] == 0;
}

bool TChessboard::CanBlackCaptureLastMovedWhiteFigure() {
  if (!m_pParent) return false;
  const int target = m_LastMove.m_To;
  const TFigureCode moved = m_Board[target];
  const uint8_t* counts = m_aFigureCounts;
  if (moved == WHITE_KING || moved == WHITE_PAWN) return false;
  // Queen, rook and two minor officers give 2 and 4, which ends the test; with one minor officer
  // fewer it goes on.
  if (counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] >= 2 && WhiteOfficers(counts) > 3) return false;
  const TFigureCode captured = m_pParent->m_Board[target];
  const bool kingBeside = AreAdjacentOrEqual(target, m_BlackKing.Square());
  if (IsBlack(captured) && KindOf(captured) != PAWN && KindOf(captured) != KING) return false;
  if (captured == BLACK_PAWN && !m_LastMove.IsPass() && kingBeside) return false;
  auto kingTakes = [&] {
    if (!kingBeside) return false;
    // With the king off its square, a white line running through that square still reaches the
    // target.
    TLiftedFigure king(*this, static_cast<TSquare>(m_BlackKing.Square()));
    return !IsSquareAttackedByWhiteByRays(FileOf(target), RankOf(target));
  };
  // Taking a figure that is not the checker leaves the check standing, so only the king's own
  // capture is tried.
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != target) return kingTakes();
  uint8_t attacker;
  return kingTakes() || FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), attacker);
}

bool TChessboard::IsSquareHeldByWhiteWithRunningPawn(int square) {
  const uint8_t* counts = m_aFigureCounts;
  if (BlackOfficers(counts) > 1 || WhiteOfficers(counts) == 0) return false;
  const int file = FileOf(square), rank = RankOf(square);
  if (!IsSquareAttackedByWhite(file, rank) || IsSquareAttackedByBlack(file, rank)) return false;
  // Squares 8 to 55 leave out the first and last ranks, where no pawn can stand.
  for (int pawn = 8; pawn < 56; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN && DoesWhitePawnWinPromotionRace(pawn)) return true;
  return false;
}
