// Queen endings: the single-queen-mate pattern, in which White has or is about
// to have a single queen and, with that queen off the board, no black figure
// but the king can ever move while the other white figures are stuck under
// guarded black pawns.

#include <initializer_list>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"
#include "board/material.h"
#include "board/search_data.h"

// The black king is judged apart from the other takers: next to the square it can take the new
// queen unless White guards it, and that guard is sought with the king's square emptied so that a
// white line running through the king counts. Callers lift the promoting pawn first, otherwise its
// own diagonal would pass for a guard.
bool TChessboard::IsSafeForNewWhiteQueen(int square) {
  const int file = FileOf(square), rank = RankOf(square), king = m_BlackKing.Square();
  if (AreAdjacentOrEqual(square, king) && !IsSquareAttackedByWhiteWithSquareEmptied(file, rank, king)) return false;
  uint8_t taker;
  return !FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}

// Tries each white pawn on squares 48 to 55 until one can promote on a square where the new queen
// survives, or where a second pawn makes up for a single taker.
bool TChessboard::CanSeventhRankPawnPromote() {
  const uint8_t checker = m_WhiteKingChecker;
  for (int pawn = 48; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    if (checker != CHECKER_NONE) {
      // In check only the capture of a checker in front of the pawn helps.
      if (checker == CHECKER_DOUBLE || RankOf(checker) != 7 || LineDistance(FileOf(checker), file) != 1) continue;
      if (IsFigurePinnedForMove<WHITE>(pawn, checker)) continue;
      // With the pawn still standing, its own attack on the checker's square would count as cover
      // for the queen that lands there.
      TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
      if (IsSafeForNewWhiteQueen(checker)) return true;
      continue;
    }
    // Pins are judged with the pawn in place, safety with the pawn lifted.
    bool pinned[3];
    for (int side : {-1, 0, +1}) pinned[side + 1] = IsFigurePinnedForMove<WHITE>(pawn, pawn + 8 + side);
    TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
    if (m_Board[pawn + 8] == EMPTY && !pinned[1] && IsSafeForNewWhiteQueen(pawn + 8)) return true;
    for (int side : {-1, +1}) {
      if (file + side < 0 || file + side > 7) continue;
      const int target = pawn + 8 + side;
      if (!IsBlack(m_Board[target]) || pinned[side + 1]) continue;
      if (IsSafeForNewWhiteQueen(target)) return true;
      // A second white pawn covering the square lets one black taker through.
      const int cover = pawn + 2 * side;
      // For a pawn on 51 capturing on 60, the covering pawn stands on 53. The first pawn is
      // already lifted, so the attack found here must come from the second one.
      if (file + 2 * side < 0 || file + 2 * side > 7 || m_Board[cover] != WHITE_PAWN ||
          !IsSquareAttackedByUnpinnedWhitePawn(FileOf(target), RankOf(target)))
        continue;
      // Lifting the second pawn too lets black line figures behind it show up among the takers.
      TLiftedFigure coverLifted(*this, static_cast<TSquare>(cover));
      uint8_t takers[40];
      // The king counts as a taker here. With two takers Black could capture again after the
      // second pawn has retaken.
      if (ListBlackAttackersOfSquare<King, SkipPinned, XRay>(FileOf(target), RankOf(target), takers) < 2) return true;
    }
  }
  return false;
}

// Looks one pawn move ahead from the sixth rank, so it needs at least two plies left.
bool TChessboard::CanSixthRankPawnPromoteSoon(bool bOnlyCheckStopsPawn) {
  if (m_nMoves <= 1) return false;
  for (int pawn = 40; pawn < 48; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    // A king on the eighth rank beside the pawn's file touches both squares ahead of the pawn, so
    // White must guard both without the pawn's help, and no other black figure, even a pinned one,
    // may bear on them.
    if (m_BlackKing.m_Rank == 7 && LineDistance(m_BlackKing.m_File, file) == 1 &&
        !IsFigurePinnedForMove<WHITE>(pawn, pawn + 8)) {
      TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
      uint8_t found;
      const int seventh = pawn + 8, eighth = pawn + 16;
      if (IsSquareAttackedByWhite(file, 6) && IsSquareAttackedByWhite(file, 7) &&
          !FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(seventh), 6, found) &&
          !FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(eighth), 7, found))
        return true;
    }
    int advances[3], count = 0;
    if (file > 0 && IsBlack(m_Board[pawn + 7])) advances[count++] = pawn + 7;
    if (file < 7 && IsBlack(m_Board[pawn + 9])) advances[count++] = pawn + 9;
    if (m_Board[pawn + 8] == EMPTY) advances[count++] = pawn + 8;
    for (int index = 0; index < count; ++index) {
      const int target = advances[index], promotion = target + 8;
      // After the advance the pawn must go straight on: from 44 a capture on 51 needs 59 empty, a
      // push to 52 needs 60 empty.
      if (m_Board[promotion] != EMPTY || IsSquareAttackedByBlack(FileOf(target), RankOf(target))) continue;
      // The advance is played in the next ply's record, so leaving the loop early needs no undoing
      // here.
      TChessboard& child = CopyToNextPly();
      TMove move{static_cast<TSquare>(pawn), static_cast<TSquare>(target), 0, 0};
      if (child.MakeWhiteMove(move) != MM_MADE) continue;
      // Black to move must be unable to bring a guard to the promotion square. Beyond that, either
      // checks alone are ruled out, or, in the stricter form, Black may have no legal move at all.
      if (!child.IsSquareAttackedByBlack(FileOf(promotion), 7) &&
          !child.CanAnyBlackFigureGuardSquare(FileOf(promotion), 7) &&
          !(bOnlyCheckStopsPawn ? child.HasBlackCheckingMove() : child.HasBlackLegalMove()))
        return true;
    }
  }
  return false;
}

// Mode 0 asks whether Black is blocked now, any other mode whether it is blocked permanently. The
// white figures are examined only once the black test has passed.
bool TChessboard::AreBlackFiguresFrozenWithoutWhiteQueen(uint8_t blockadeMode) {
  int queen = 0;
  while (queen < 64 && m_Board[queen] != WHITE_QUEEN) ++queen;
  auto frozen = [&] {
    TSquareSet squares;
    const bool blocked =
        blockadeMode == 0 ? AreBlackFiguresBlocked(squares) : AreBlackFiguresPermanentlyBlocked(squares);
    return blocked && AreWhiteFiguresBlockedByGuardedBlackPawns();
  };
  // Also reached when a pawn is merely about to promote; that pawn then stays on the board during
  // the test.
  if (queen == 64) return frozen();
  TLiftedFigure lifted(*this, static_cast<TSquare>(queen));
  return frozen();
}

// Whichever way White gets its single queen, the frozen-figures test has the last word; two or
// more white queens never match.
bool TChessboard::MatchesSingleQueenMatePattern(const TSingleQueenPatternRules& rules) {
  if (rules.bNeedsEightPlies && m_nMoves < 8) return false;
  const uint8_t* counts = m_aFigureCounts;
  if (CountBlackOfficers(*this) < 2) return false;
  const int queens = counts[FC_WHITE_QUEENS];
  if (queens == 1) return AreBlackFiguresFrozenWithoutWhiteQueen(rules.blockadeMode);
  const bool whiteToMove = m_nMoves & 1;
  if (queens == 0 && whiteToMove) {
    bool advancedPawn = false;
    for (int square = 40; square < 64 && !advancedPawn; ++square) advancedPawn = m_Board[square] == WHITE_PAWN;
    // The seventh rank is tried first. When White is in check, the sixth-rank search gives way to
    // the unstoppable-pawn test.
    if (advancedPawn && (CanSeventhRankPawnPromote() ||
                         (m_WhiteKingChecker != CHECKER_NONE ? HasWhiteUnstoppablePawn()
                                                             : CanSixthRankPawnPromoteSoon(rules.bOnlyCheckStopsPawn))))
      return AreBlackFiguresFrozenWithoutWhiteQueen(rules.blockadeMode);
  }
  // A lone white pawn beside the king qualifies on any rank and with either side to move, without
  // proof that it can promote.
  const bool lonePawn = counts[FC_WHITE_PAWNS] == 1 && !counts[FC_WHITE_KNIGHTS] && !counts[FC_WHITE_BISHOPS] &&
                        !counts[FC_WHITE_ROOKS] && !queens;
  return lonePawn && AreBlackFiguresFrozenWithoutWhiteQueen(rules.blockadeMode);
}

// Ignores its argument: it demands the permanent blockade and, for a sixth-rank pawn, a Black
// without legal moves, but sets no eight-ply minimum.
bool TChessboard::IsSingleQueenMatePattern_Ctl(uint8_t) {
  return MatchesSingleQueenMatePattern({.bNeedsEightPlies = false, .blockadeMode = 1, .bOnlyCheckStopsPawn = false});
}

bool TChessboard::IsSingleQueenMatePattern(uint8_t mode) {
  return MatchesSingleQueenMatePattern({.bNeedsEightPlies = true, .blockadeMode = mode, .bOnlyCheckStopsPawn = true});
}
