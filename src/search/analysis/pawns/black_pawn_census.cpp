// The census of White's attacks on the black pawns: how many White attacks,
// how many it can really take, how many of the low ones are stuck and
// beyond help, and how near the white king is to an undefended pawn. The
// node analysis compares the census before and after a candidate move.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

constexpr int LOW_PAWN_LAST_SQUARE = 23;  // the second and third ranks

bool IsWhitePawnTakingFromBelow(const TChessboard& position, int pawn) {
  for (int file : {FileOf(pawn) - 1, FileOf(pawn) + 1})
    if (IsOnBoard(file, RankOf(pawn) - 1) && position.m_Board[MakeSquare(file, RankOf(pawn) - 1)] == WHITE_PAWN)
      return true;
  return false;
}

// A black figure pinned to its king may still guard along its pin line:
// the king itself, a pawn on the king's file with its step free, or a pawn
// diagonally below the king whose capture away from the king is open to it.
bool MayPinnedBlackFigureHelp(const TChessboard& position, int square) {
  const TFigureCode code = position.m_Board[square];
  if (code == BLACK_KING) return true;
  if (code != BLACK_PAWN) return false;
  const TKingSquare& king = position.m_BlackKing;
  if (FileOf(square) == king.m_File) return RankOf(square) > 0 && position.m_Board[square - 8] == EMPTY;
  if (RankOf(square) != king.m_Rank - 1 || LineDistance(FileOf(square), king.m_File) != 1) return false;
  const int farFile = 2 * FileOf(square) - king.m_File;
  return !IsOnBoard(farFile, RankOf(square) - 1) || IsWhite(position.m_Board[MakeSquare(farFile, RankOf(square) - 1)]);
}

// No black figure but the pawn itself can come to guard its square.
bool IsBeyondBlackHelp(TChessboard& position, int pawn) {
  for (int square = 0; square < 64; ++square) {
    if (square == pawn || !IsBlack(position.m_Board[square])) continue;
    if (position.IsBlackFigurePinned(FileOf(square), RankOf(square)) && !MayPinnedBlackFigureHelp(position, square))
      continue;
    if (position.CanBlackFigureGuardSquare(square, pawn)) return false;
  }
  return true;
}

// A low capturable pawn that can neither take nor advance safely.
bool IsStuck(TChessboard& position, int pawn) {
  const int file = FileOf(pawn), rank = RankOf(pawn);
  for (int f : {file - 1, file + 1}) {
    if (!IsOnBoard(f, rank - 1)) continue;
    const int capture = MakeSquare(f, rank - 1);
    if (IsWhite(position.m_Board[capture]) && !position.IsFigurePinnedForMove<BLACK>(pawn, capture)) return false;
  }
  if (file != position.m_BlackKing.m_File && position.WouldVacatingSquareExposeBlackKing(file, rank)) return true;
  const int below = pawn - 8;
  if (position.m_Board[below] != EMPTY) return true;
  bool held;
  {
    TEmptiedSquare lifted(position, pawn);
    held = position.IsSquareAttackedByWhiteByRays(file, rank - 1);
  }
  return held && !position.IsSquareAttackedByBlack(file, rank - 1);
}

}  // namespace

uint8_t TChessboard::CountWhiteAttacksOnBlackPawns(TBlackPawnCensus& census, const TSquareSet* pPawns) {
  census = TBlackPawnCensus{};
  TSquareSet pawns;
  if (pPawns) {
    for (int i = 0; i < pPawns->m_nCount; ++i)
      if (m_Board[pPawns->m_aSquares[i]] == BLACK_PAWN) pawns.AddUnique(pPawns->m_aSquares[i]);
  } else {
    for (int square = 8; square < 56 && pawns.m_nCount < TSquareSet::CAPACITY; ++square)
      if (m_Board[square] == BLACK_PAWN) pawns.AddUnique(TSquare(square));
  }
  const int whiteKing = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  uint8_t total = 0;
  for (int i = 0; i < pawns.m_nCount; ++i) {
    const int pawn = pawns.m_aSquares[i];
    const int file = FileOf(pawn), rank = RankOf(pawn);
    const bool low = pawn <= LOW_PAWN_LAST_SQUARE;
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
    if (SquareDistance(whiteKing, pawn) <= 1) attackers[count++] = TSquare(whiteKing);
    total = uint8_t(total + count);
    const bool defended = IsDefendedByFreeBlackPawn(*this, pawn);
    if (count > 0) {
      ++census.m_nAttacked;
      if (low) ++census.m_nLowAttacked;
      // A single attacker may not take when the black king retakes or when
      // it would give up the guard of a black promotion.
      const bool capturable =
          (IsWhitePawnTakingFromBelow(*this, pawn) && rank > 1) ||
          (!defended && !(count == 1 && (SquareDistance(blackKing, pawn) <= 1 ||
                                         !DoesWhiteMoveStillCoverBlackPromotions(attackers[0], pawn))));
      if (capturable) {
        ++census.m_nCapturable;
        if (low) {
          ++census.m_nLowCapturable;
          if (IsStuck(*this, pawn) && IsBeyondBlackHelp(*this, pawn)) ++census.m_nLowStuck;
        }
      }
    }
    const uint8_t distance = uint8_t(SquareDistance(whiteKing, pawn));
    if (distance < census.m_nNearestKingDistance && !defended && SquareDistance(blackKing, pawn) > 1)
      census.m_nNearestKingDistance = distance;
    if (distance < census.m_nNearestUndefendedKingDistance && !defended) census.m_nNearestUndefendedKingDistance = distance;
  }
  return total;
}
