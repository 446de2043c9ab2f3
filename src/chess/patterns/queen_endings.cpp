// Queen endings: the single-queen-mate pattern, in which White has or is about
// to have a single queen and, with that queen off the board, no black figure
// but the king can ever move while the other white figures are stuck under
// guarded black pawns.

#include <initializer_list>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Helpers of the single-queen-mate pattern. The display's and the search's
// forms differ in a ply gate, in the blockade test of the black figures
// (mode 0: blocked now, else for good) and in what stops a pawn two moves
// from promotion (any legal black move, or only a black check).
struct TSingleQueenPatternRules {
  bool bNeedsEightPlies = false;
  uint8_t blockadeMode = 1;
  bool bOnlyCheckStopsPawn = false;
};

bool IsSafeForNewWhiteQueen(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square), king = position.m_BlackKing.Square();
  if (AreAdjacentOrEqual(square, king) && !position.IsSquareAttackedByWhiteWithSquareEmptied(file, rank, king))
    return false;
  uint8_t taker;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}

bool CanSeventhRankPawnPromote(TChessboard& position) {
  const uint8_t checker = position.m_WhiteKingChecker;
  for (int pawn = 48; pawn < 56; ++pawn) {
    if (position.m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    if (checker != CHECKER_NONE) {
      // In check only the capture of a checker in front of the pawn helps.
      if (checker == CHECKER_DOUBLE || RankOf(checker) != 7 || LineDistance(FileOf(checker), file) != 1) continue;
      if (position.IsFigurePinnedForMove<WHITE>(pawn, checker)) continue;
      TLiftedFigure lifted(position, static_cast<TSquare>(pawn));
      if (IsSafeForNewWhiteQueen(position, checker)) return true;
      continue;
    }
    // Pins are judged with the pawn in place, safety with the pawn lifted.
    bool pinned[3];
    for (int side : {-1, 0, +1}) pinned[side + 1] = position.IsFigurePinnedForMove<WHITE>(pawn, pawn + 8 + side);
    TLiftedFigure lifted(position, static_cast<TSquare>(pawn));
    if (position.m_Board[pawn + 8] == EMPTY && !pinned[1] && IsSafeForNewWhiteQueen(position, pawn + 8)) return true;
    for (int side : {-1, +1}) {
      if (file + side < 0 || file + side > 7) continue;
      const int target = pawn + 8 + side;
      if (!IsBlack(position.m_Board[target]) || pinned[side + 1]) continue;
      if (IsSafeForNewWhiteQueen(position, target)) return true;
      // A second white pawn covering the square lets one black taker through.
      const int cover = pawn + 2 * side;
      if (file + 2 * side < 0 || file + 2 * side > 7 || position.m_Board[cover] != WHITE_PAWN ||
          !position.IsSquareAttackedByUnpinnedWhitePawn(FileOf(target), RankOf(target)))
        continue;
      TLiftedFigure coverLifted(position, static_cast<TSquare>(cover));
      uint8_t takers[40];
      if (position.ListBlackAttackersOfSquare<King, SkipPinned, XRay>(FileOf(target), RankOf(target), takers) < 2)
        return true;
    }
  }
  return false;
}

bool CanSixthRankPawnPromoteSoon(TChessboard& position, bool bOnlyCheckStopsPawn) {
  if (position.m_nMoves <= 1) return false;
  for (int pawn = 40; pawn < 48; ++pawn) {
    if (position.m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    if (position.m_BlackKing.m_Rank == 7 && LineDistance(position.m_BlackKing.m_File, file) == 1 &&
        !position.IsFigurePinnedForMove<WHITE>(pawn, pawn + 8)) {
      TLiftedFigure lifted(position, static_cast<TSquare>(pawn));
      uint8_t found;
      const int seventh = pawn + 8, eighth = pawn + 16;
      if (position.IsSquareAttackedByWhite(file, 6) && position.IsSquareAttackedByWhite(file, 7) &&
          !position.FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(seventh), 6, found) &&
          !position.FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(eighth), 7, found))
        return true;
    }
    int advances[3], count = 0;
    if (file > 0 && IsBlack(position.m_Board[pawn + 7])) advances[count++] = pawn + 7;
    if (file < 7 && IsBlack(position.m_Board[pawn + 9])) advances[count++] = pawn + 9;
    if (position.m_Board[pawn + 8] == EMPTY) advances[count++] = pawn + 8;
    for (int index = 0; index < count; ++index) {
      const int target = advances[index], promotion = target + 8;
      if (position.m_Board[promotion] != EMPTY || position.IsSquareAttackedByBlack(FileOf(target), RankOf(target)))
        continue;
      TChessboard& child = position.CopyToNextPly();
      TMove move{static_cast<TSquare>(pawn), static_cast<TSquare>(target), 0, 0};
      if (child.MakeWhiteMove(move) != MM_MADE) continue;
      if (!child.IsSquareAttackedByBlack(FileOf(promotion), 7) &&
          !child.CanAnyBlackFigureGuardSquare(FileOf(promotion), 7) &&
          !(bOnlyCheckStopsPawn ? child.HasBlackCheckingMove() : child.HasBlackLegalMove()))
        return true;
    }
  }
  return false;
}

bool AreBlackFiguresFrozenWithoutWhiteQueen(TChessboard& position, uint8_t blockadeMode) {
  int queen = 0;
  while (queen < 64 && position.m_Board[queen] != WHITE_QUEEN) ++queen;
  auto frozen = [&] {
    TSquareSet squares;
    const bool blocked = blockadeMode == 0 ? position.AreBlackFiguresBlocked(squares)
                                           : position.AreBlackFiguresPermanentlyBlocked(squares);
    return blocked && position.AreWhiteFiguresBlockedByGuardedBlackPawns();
  };
  if (queen == 64) return frozen();
  TLiftedFigure lifted(position, static_cast<TSquare>(queen));
  return frozen();
}

bool MatchesSingleQueenMatePattern(TChessboard& position, const TSingleQueenPatternRules& rules) {
  if (rules.bNeedsEightPlies && position.m_nMoves < 8) return false;
  const uint8_t* counts = position.m_aFigureCounts;
  if (CountBlackOfficers(position) < 2) return false;
  const int queens = counts[FC_WHITE_QUEENS];
  if (queens == 1) return AreBlackFiguresFrozenWithoutWhiteQueen(position, rules.blockadeMode);
  const bool whiteToMove = position.m_nMoves & 1;
  if (queens == 0 && whiteToMove) {
    bool advancedPawn = false;
    for (int square = 40; square < 64 && !advancedPawn; ++square) advancedPawn = position.m_Board[square] == WHITE_PAWN;
    if (advancedPawn && (CanSeventhRankPawnPromote(position) ||
                         (position.m_WhiteKingChecker != CHECKER_NONE
                              ? position.HasWhiteUnstoppablePawn()
                              : CanSixthRankPawnPromoteSoon(position, rules.bOnlyCheckStopsPawn))))
      return AreBlackFiguresFrozenWithoutWhiteQueen(position, rules.blockadeMode);
  }
  const bool lonePawn = counts[FC_WHITE_PAWNS] == 1 && !counts[FC_WHITE_KNIGHTS] && !counts[FC_WHITE_BISHOPS] &&
                        !counts[FC_WHITE_ROOKS] && !queens;
  return lonePawn && AreBlackFiguresFrozenWithoutWhiteQueen(position, rules.blockadeMode);
}

}  // namespace

bool TChessboard::IsSingleQueenMatePattern_Ctl(uint8_t) {
  return MatchesSingleQueenMatePattern(*this,
                                       {.bNeedsEightPlies = false, .blockadeMode = 1, .bOnlyCheckStopsPawn = false});
}

bool TChessboard::IsSingleQueenMatePattern(uint8_t mode) {
  return MatchesSingleQueenMatePattern(*this,
                                       {.bNeedsEightPlies = true, .blockadeMode = mode, .bOnlyCheckStopsPawn = true});
}
