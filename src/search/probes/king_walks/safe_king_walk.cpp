// The white king's safe walk toward the black king: the first step of a
// route over squares where the king stands safe, neither attacked by a black
// figure nor coverable by one black move, with the black king's own square as
// the goal; and the king's way the node analysis reads, which falls back on
// a looser map when the strict one has no route: a square Black could cover
// stays open when every covering move lets a seventh-rank pawn promote.

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool CanPinnedBlackPawnStillGuard(const TChessboard& position, int pawn, int blackKing);

// The black king's steps next to the square are no guard against a white
// king standing there: kings never meet.
uint8_t RemoveBlackKingMovesNextToSquare(TMove* pMoves, uint8_t count, int blackKing, int square) {
  uint8_t kept = 0;
  for (uint8_t i = 0; i < count; ++i)
    if (pMoves[i].m_From != blackKing || SquareDistance(pMoves[i].m_To, square) > 1) pMoves[kept++] = pMoves[i];
  return kept;
}

}  // namespace

uint8_t TChessboard::IsSinglyAttackedUnsupportedPromotionSquare(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (rank != 7 || m_Board[square] != EMPTY || m_Board[square - 8] != WHITE_PAWN) return 0;
  TLiftedFigure pawn(*this, TSquare(square - 8));
  uint8_t attacker;
  if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return 0;
  uint8_t attackers[32];
  return ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) == 1 ? 1 : 0;
}

uint8_t TChessboard::ListBlackMovesGuardingSquare(int file, int rank, TMove* pMoves) {
  const int target = MakeSquare(file, rank);
  const int blackKing = m_BlackKing.Square();
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsBlack(figure) || square == target) continue;
    if (KindOf(figure) != KING && IsBlackFigurePinned(FileOf(square), RankOf(square)) &&
        !(KindOf(figure) == PAWN && CanPinnedBlackPawnStillGuard(*this, square, blackKing)))
      continue;
    if (IsSquareAttackedByFigureAt(target, square)) continue;
    count += GenerateBlackFigureMovesGuardingSquare(square, target, pMoves + count);
  }
  return count;
}

namespace {

// A pinned black pawn that can still come to guard.
// A pinned black pawn keeps guarding by a push on its king's file, or by a
// capture along a diagonal pin from a king diagonally above it when the line
// beyond the pawn ends off the board or on a white figure.
bool CanPinnedBlackPawnStillGuard(const TChessboard& position, int pawn, int blackKing) {
  if (FileOf(pawn) == FileOf(blackKing)) return position.m_Board[pawn - 8] == EMPTY;
  if (RankOf(blackKing) != RankOf(pawn) + 1 || FileDistance(pawn, blackKing) != 1) return false;
  const int beyondFile = 2 * FileOf(pawn) - FileOf(blackKing), beyondRank = RankOf(pawn) - 1;
  return !IsOnBoard(beyondFile, beyondRank) || IsWhite(position.m_Board[MakeSquare(beyondFile, beyondRank)]);
}

// How a square Black could guard with one move is judged: barred, or, with
// White's pawns on the seventh rank, still open when every such move lets
// one of them promote.
enum class TGuardRule : uint8_t { Barred, OpenWhenPromotionReleased };

bool DoesEveryMoveReleasePromotion(TChessboard& position, TMove* pMoves, uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) {
    bool bReleased = false;
    for (int pawn = 48; pawn < 56 && !bReleased; ++pawn)
      bReleased = position.m_Board[pawn] == WHITE_PAWN && position.DoesBlackMoveReleasePromotionSquare(pMoves[i], pawn);
    if (!bReleased) return false;
  }
  return true;
}

// The first step of the white king's route to the black king over the
// squares the rule allows; NO_SQUARE when none.
template <TGuardRule Rule>
TSquare FindWhiteKingStepUnderRule(TChessboard& position) {
  const int blackKing = position.m_BlackKing.Square(), whiteKing = position.m_WhiteKing.Square();
  const TSquareList64& barred = position.m_pSearchData->m_aQueenManoeuvreSquares;
  int8_t table[64];
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = position.m_Board[square];
    table[square] = KING_ROUTE_BARRED;
    if (IsWhite(figure) && square != whiteKing) continue;
    if (square == blackKing) {
      table[square] = KING_ROUTE_OPEN;
      continue;
    }
    if (barred.Contains(TSquare(square))) continue;
    if (position.IsSquareAttackedByBlackExceptKing(FileOf(square), RankOf(square)) &&
        !position.IsSinglyAttackedUnsupportedPromotionSquare(square))
      continue;
    TMove guards[MAX_SIDE_MOVES];
    uint8_t count = position.ListBlackMovesGuardingSquare(FileOf(square), RankOf(square), guards);
    count = RemoveBlackKingMovesNextToSquare(guards, count, blackKing, square);
    if (count == 0) table[square] = KING_ROUTE_OPEN;
    if constexpr (Rule == TGuardRule::OpenWhenPromotionReleased) {
      if (count && DoesEveryMoveReleasePromotion(position, guards, count)) table[square] = KING_ROUTE_OPEN;
    }
  }
  TSquare route[64];
  const uint8_t length = position.FindKingRoute(FileOf(whiteKing), RankOf(whiteKing), FileOf(blackKing),
                                                RankOf(blackKing), table, route, 0, nullptr, KING_ROUTE_NONE);
  if (length == 0 || (length & 0x80) || length < 2) return NO_SQUARE;
  return route[1];
}

bool HasWhitePawnOnSeventh(const TChessboard& position) {
  for (int pawn = 48; pawn < 56; ++pawn)
    if (position.m_Board[pawn] == WHITE_PAWN) return true;
  return false;
}

}  // namespace

TSquare TChessboard::FindSafeWhiteKingStepTowardBlackKing() {
  return FindWhiteKingStepUnderRule<TGuardRule::Barred>(*this);
}

TSquare TChessboard::FindWhiteKingPathStepTowardBlackKing() {
  const TSquare strict = FindSafeWhiteKingStepTowardBlackKing();
  if (strict != NO_SQUARE || !HasWhitePawnOnSeventh(*this)) return strict;
  // Without pawns on the seventh rank the looser map would be the same.
  return FindWhiteKingStepUnderRule<TGuardRule::OpenWhenPromotionReleased>(*this);
}
