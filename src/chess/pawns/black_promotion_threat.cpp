// The black pawn about to promote, as the defence screening sees it at a
// black-to-move node: a 2nd-rank pawn whose promotion White cannot take at
// once and no pin forbids (the colour mirror of White's 7th-rank test), an
// unstoppable pawn when Black is in check, or a 3rd-rank pawn the white king
// cannot stop. Figures lifted for a test are put back; the position is
// unchanged on return.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

constexpr int SECOND_RANK_FIRST = 8;
constexpr int SECOND_RANK_END = 16;
constexpr int THIRD_RANK_FIRST = 16;
constexpr int THIRD_RANK_END = 24;
constexpr int FIRST_RANK = 0;

// White takes on the target at once (the pawn already lifted): the king where
// Black does not guard the square with the king lifted, or an unpinned figure.
bool CanWhiteTakeOnBlackPromotionSquare(TChessboard& position, int target) {
  const int whiteKing = position.m_WhiteKing.Square();
  if (SquareDistance(whiteKing, target) == 1 &&
      !position.IsSquareAttackedByBlackWithSquareEmptied(FileOf(target), RankOf(target), whiteKing))
    return true;
  uint8_t attacker = 0;
  return position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), attacker);
}

// No pin on the black king forbids the pawn's move: off the king's lines, on
// an edge file, a push along the king's file, or nothing behind it.
bool IsBlackPawnMoveFreeOfPin(const TChessboard& position, int pawn, int target) {
  const int king = position.m_BlackKing.Square();
  if (!ShareLine(pawn, king) || IsEdgeLine(FileOf(pawn))) return true;
  if (FileOf(target) == FileOf(pawn) && FileOf(pawn) == FileOf(king)) return true;
  return !position.WouldVacatingSquareExposeBlackKing(FileOf(pawn), RankOf(pawn));
}

bool CanBlackPawnPromoteTo(TChessboard& position, int pawn, int target) {
  return !CanWhiteTakeOnBlackPromotionSquare(position, target) && IsBlackPawnMoveFreeOfPin(position, pawn, target);
}

bool CanSecondRankPawnPromote(TChessboard& position, int pawn) {
  const int file = FileOf(pawn);
  TLiftedFigure lifted(position, TSquare(pawn));
  if (position.m_BlackKingChecker != CHECKER_NONE) {
    // In check only the capture of a checker on the first rank promotes.
    const int checker = position.m_BlackKingChecker;
    if (checker == CHECKER_DOUBLE || RankOf(checker) != FIRST_RANK) return false;
    const bool bTakes = (file > 0 && checker == pawn - 9) || (file < 7 && checker == pawn - 7);
    return bTakes && CanBlackPawnPromoteTo(position, pawn, checker);
  }
  if (position.m_Board[pawn - 8] == EMPTY && CanBlackPawnPromoteTo(position, pawn, pawn - 8)) return true;
  if (file > 0 && IsWhite(position.m_Board[pawn - 9]) && CanBlackPawnPromoteTo(position, pawn, pawn - 9)) return true;
  return file < 7 && IsWhite(position.m_Board[pawn - 7]) && CanBlackPawnPromoteTo(position, pawn, pawn - 7);
}

// A 3rd-rank pawn beside the white king on the first rank: Black guards both
// squares ahead and no white figure but the king reaches them.
bool CanThirdRankPawnOutrunWhiteKing(TChessboard& position, int pawn) {
  const int whiteKing = position.m_WhiteKing.Square();
  if (RankOf(whiteKing) != FIRST_RANK || FileDistance(whiteKing, pawn) != 1) return false;
  TLiftedFigure lifted(position, TSquare(pawn));
  for (const int ahead : {pawn - 8, pawn - 16}) {
    if (!position.IsSquareAttackedByBlack(FileOf(ahead), RankOf(ahead))) return false;
    uint8_t attacker = 0;
    if (position.FindWhiteAttackerOfSquare<NoKing, MarkPinned>(FileOf(ahead), RankOf(ahead), attacker)) return false;
  }
  return IsBlackPawnMoveFreeOfPin(position, pawn, pawn - 8);
}

// A step of the 3rd-rank pawn to the 2nd rank after which White, without any
// legal move, can neither hold nor reach its promotion square.
bool DoesPawnStepLeaveWhiteHelpless(TChessboard& position, int pawn, int target) {
  if (position.IsSquareAttackedByWhite(FileOf(target), RankOf(target))) return false;
  TChessboard& child = position.CopyToNextPly();
  TMove step{TSquare(pawn), TSquare(target), 0, 0};
  if (child.MakeBlackMove(step, false) != MM_MADE) return false;
  const int promotion = target - 8;
  return !child.IsSquareAttackedByWhite(FileOf(promotion), RankOf(promotion)) &&
         !child.CanWhiteGuardSquareInOneMove2(FileOf(promotion), RankOf(promotion), 0) && !child.HasWhiteLegalMove();
}

bool CanThirdRankPawnStepToPromote(TChessboard& position, int pawn) {
  const int file = FileOf(pawn);
  for (const int target : {pawn - 9, pawn - 7}) {
    if ((target == pawn - 9 && file == 0) || (target == pawn - 7 && file == 7)) continue;
    if (IsWhite(position.m_Board[target]) && position.m_Board[target - 8] == EMPTY &&
        DoesPawnStepLeaveWhiteHelpless(position, pawn, target))
      return true;
  }
  return position.m_Board[pawn - 8] == EMPTY && position.m_Board[pawn - 16] == EMPTY &&
         DoesPawnStepLeaveWhiteHelpless(position, pawn, pawn - 8);
}

}  // namespace

TSquare TChessboard::FindBlackPromotingPawn() {
  for (int pawn = SECOND_RANK_FIRST; pawn < SECOND_RANK_END; ++pawn)
    if (m_Board[pawn] == BLACK_PAWN && CanSecondRankPawnPromote(*this, pawn)) return TSquare(pawn);
  if (m_BlackKingChecker != CHECKER_NONE) return FindBlackUnstoppablePawn();
  if (m_nMoves <= 1) return NO_SQUARE;
  for (int pawn = THIRD_RANK_FIRST; pawn < THIRD_RANK_END; ++pawn)
    if (m_Board[pawn] == BLACK_PAWN && CanThirdRankPawnOutrunWhiteKing(*this, pawn)) return TSquare(pawn);
  for (int pawn = THIRD_RANK_FIRST; pawn < THIRD_RANK_END; ++pawn)
    if (m_Board[pawn] == BLACK_PAWN && CanThirdRankPawnStepToPromote(*this, pawn)) return TSquare(pawn);
  return NO_SQUARE;
}
