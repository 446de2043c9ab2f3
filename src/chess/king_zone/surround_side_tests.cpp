// Side tests of the black-king-surrounded rules: whether a white king step
// leaves Black without a move, and how strongly Black's officers cover the
// squares next to their king.

#include <bit>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

bool TChessboard::CanWhiteKingStepLeaveBlackWithoutMoves() {
  const int whiteKing = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  if (SquareDistance(whiteKing, blackKing) != 3) return false;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = m_WhiteKing.m_File + df, rank = m_WhiteKing.m_Rank + dr;
      if (!(df || dr) || !IsOnBoard(file, rank)) continue;
      const int target = MakeSquare(file, rank);
      if (SquareDistance(target, blackKing) != 2 || IsWhite(m_Board[target])) continue;
      {
        TLiftedFigure lifted(*this, static_cast<TSquare>(whiteKing));
        if (IsSquareAttackedByBlackExceptKing(file, rank)) continue;
      }
      TChessboardRestorer restorer(this);
      TTrialMove step(*this, static_cast<TSquare>(whiteKing), static_cast<TSquare>(target), 0);
      m_WhiteKingChecker = CHECKER_NONE;
      uint8_t flights;
      {
        TLiftedFigure lifted(*this, static_cast<TSquare>(blackKing));
        flights = CountBlackKingFlightSquares();
      }
      // One flight is no escape when the king just came from there and the
      // white king now guards it.
      const TMove& last = m_LastMove;
      const bool bCameBack = !last.IsPass() && m_Board[last.m_To] == BLACK_KING &&
                             IsSquareAttackedByWhite(FileOf(last.m_From), RankOf(last.m_From));
      if (flights > 1 || (flights == 1 && bCameBack)) continue;
      --m_nMoves;  // Black's turn for the question
      if (!HasBlackLegalMove()) return true;
    }
  return false;
}

uint8_t TChessboard::CountBlackOfficerGuardsNextToBlackKing() const {
  uint8_t guards = 0;
  for (TBitboard zone = g_abbKingAttacks[m_BlackKing.Square()]; zone; zone &= zone - 1) {
    const int square = std::countr_zero(zone);
    uint8_t attackers[32];
    const int count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(square), RankOf(square), attackers);
    for (int i = 0; i < count; ++i) guards += KindOf(m_Board[attackers[i] & 63]) != PAWN;
  }
  return guards;
}

namespace {

// Black holds the figure on the square: its king beside it where White does
// not cover it with the king gone, or an unpinned black figure.
bool DoesBlackDefendSquare(TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(square, king) == 1 &&
      !position.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(square), RankOf(square), king))
    return true;
  uint8_t attacker;
  return position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker);
}

// White takes the black figure on the square at once: by its king when Black
// does not cover the square, or, unless another check binds it, by an unpinned
// figure or by a pawn en passant that does not expose its king.
bool CanWhiteTakeAtOnce(TChessboard& position, int square) {
  const int king = position.m_WhiteKing.Square();
  if (SquareDistance(square, king) == 1) {
    TLiftedFigure lifted(position, static_cast<TSquare>(king));
    if (!position.IsSquareAttackedByBlack(FileOf(square), RankOf(square))) return true;
  }
  const uint8_t checker = position.m_WhiteKingChecker;
  if (checker == CHECKER_DOUBLE ||
      (checker != CHECKER_NONE && checker != square && !HasSquare(Between(checker, king), square)))
    return false;
  uint8_t attacker;
  if (position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker)) return true;
  const TMove& last = position.m_LastMove;
  if (position.m_Board[square] != BLACK_PAWN || last.m_To != square || RankOf(last.m_From) != 6 || RankOf(square) != 4)
    return false;
  for (int side : {-1, 1}) {
    const int file = FileOf(square) + side;
    if (!IsOnBoard(file, 4) || position.m_Board[MakeSquare(file, 4)] != WHITE_PAWN) continue;
    const TMove capture{static_cast<TSquare>(MakeSquare(file, 4)), static_cast<TSquare>(square + 8), 0, 0};
    if (!position.DoesWhiteMoveExposeKing(capture)) return true;
  }
  return false;
}

// After Black's reply (to-square D) the white pawn still promotes: at once
// unstoppably, or with more than three plies left by taking on D safely on
// the way to promotion, or by winning the undefended figure on D with a check
// when the pawn decides without it.
bool DoesPawnStillPromote(TChessboard& child, int target) {
  if (child.IsWhitePawnPromotionUnstoppable()) return true;
  if (child.m_nMoves <= 3) return false;
  if (child.CanWhiteCaptureOnSquareSafely(FileOf(target), RankOf(target)))
    return child.CanWhiteMoveOntoSquareAndPromote(target);
  return !DoesBlackDefendSquare(child, target) && !CanWhiteTakeAtOnce(child, target) &&
         child.CanWhiteWinFigureOnSquareByCheck(target, 0) && child.IsWhitePawnDecisiveWithoutFigure(target);
}

}  // namespace

bool TChessboard::CanWhitePromoteAfterCapturingChecker(int checker) {
  if (!(FiguresWithBits(WHITE, PAWN) & RankSquares(6))) return false;
  TMove captures[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMovesOntoSquare(static_cast<TSquare>(checker), captures);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(captures[i]) != MM_MADE) continue;
    if (!(child.FiguresWithBits(WHITE, PAWN) & (RankSquares(5) | RankSquares(6)))) continue;
    // Black's replies all answered, and there is one: a capture that mates or
    // stalemates is no promotion.
    int answered = 0;
    const bool bHolds = SweepBlackReplies(child, [&](TChessboard& after, const TMove& reply) {
      ++answered;
      return DoesPawnStillPromote(after, reply.m_To);
    });
    if (bHolds && answered) return true;
  }
  return false;
}
