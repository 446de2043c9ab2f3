// The white moves that stop a black pawn (or any black move from A to B that
// Black threatens): taking the pawn, blocking or covering its way, pinning it
// where it cannot sidestep, or a check when nothing else helps. Each answer
// is graded in its priority byte: 0 a sound answer, 1 one Black can punish
// while it still has real counterplay, 2 a check that only buys time. The
// defence screening and node analysis read the grade of the first answer.

#include <algorithm>
#include <cassert>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"
#include "board/search_data.h"

namespace {

// Appends a king move; the lists never hold more than a byte counts.
void AppendMove(TMove* pMoves, uint8_t& count, int from, int to) {
  assert(count < TChessboard::PAWN_STOP_LIST_SIZE);
  pMoves[count++] = TMove{TSquare(from), TSquare(to), 0, 0};
}

}  // namespace

uint8_t TChessboard::GetWhiteMoveQuickLegality(const TMove& move) const {
  const TFigureCode figure = m_Board[move.m_From];
  if (figure == WHITE_KING) {
    if (SquareDistance(move.m_From, move.m_To) > 1) return QUICK_LEGALITY_UNDECIDED;  // castling
    return IsSquareAttackedByBlack(FileOf(move.m_To), RankOf(move.m_To)) ? QUICK_LEGALITY_ILLEGAL
                                                                          : QUICK_LEGALITY_LEGAL;
  }
  if (figure == WHITE_PAWN && FileOf(move.m_From) != FileOf(move.m_To) && m_Board[move.m_To] == EMPTY)
    return QUICK_LEGALITY_UNDECIDED;  // en passant
  return IsFigurePinnedForMove<WHITE>(move.m_From, move.m_To) ? QUICK_LEGALITY_ILLEGAL : QUICK_LEGALITY_LEGAL;
}

bool TChessboard::DoesWhiteMoveAttackSquare(const TMove& move, int square) {
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  if (from == square && figure != WHITE_PAWN) return true;
  // A queen leaving a line was the line's own attacker: nothing opens behind her.
  if (figure != WHITE_QUEEN && from != square && !HasSquare(LineThrough(from, square), to) &&
      FindLineFigureBehind(WHITE, from, square) != NO_SQUARE)
    return true;
  TLiftedFigure lifted(*this, TSquare(from));
  uint8_t kind = KindOf(figure);
  if (kind == PAWN) {
    if (RankOf(to) != 7) return RankOf(square) == RankOf(to) + 1 && FileDistance(square, to) == 1;
    kind = move.PromotedKind() ? move.PromotedKind() : QUEEN;
  }
  if (kind == KING)
    return SquareDistance(to, square) <= 1 && !IsSquareAttackedByBlack(FileOf(square), RankOf(square));
  if (kind == KNIGHT) return IsKnightJump(to, square);
  if (to == square) return kind & (ROOK | BISHOP);
  return DoesLineFigureReach(to, square, kind);
}

bool TChessboard::IsWhiteMoveLooseWithoutDiscoveredCheck(const TMove& move) {
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  const int blackKing = m_BlackKing.Square();
  const bool besideBlackKing = SquareDistance(to, blackKing) == 1;
  {
    TLiftedFigure lifted(*this, TSquare(from));
    // Only the black king could take: not from afar, nor a defended figure.
    if (!IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to)) &&
        (!besideBlackKing || (figure != WHITE_KING && IsSquareAttackedByWhiteByRays(FileOf(to), RankOf(to)))))
      return false;
  }
  if (besideBlackKing) return true;
  // A discovered check keeps Black busy: the figure is not lost at once.
  if (figure == WHITE_PAWN && FileOf(from) != FileOf(to) && m_Board[to] == EMPTY) return !DoesWhiteMoveDiscoverCheck(move);
  return HasSquare(LineThrough(from, blackKing), to) || FindLineFigureBehind(WHITE, from, blackKing) == NO_SQUARE;
}

uint8_t TChessboard::ListWhiteMovesAgainstPromotionInCheck(int pawnFile, int pawnRank, int targetFile, int targetRank,
                                                           TMove* pMoves) {
  const int pawn = MakeSquare(pawnFile, pawnRank), target = MakeSquare(targetFile, targetRank);
  const int king = m_WhiteKing.Square();
  uint8_t count = 0;
  if (SquareDistance(king, pawn) == 1 && !IsSquareAttackedByBlackWithWhiteKingLifted(pawn)) AppendMove(pMoves, count, king, pawn);
  if (SquareDistance(king, target) == 1) {
    if (!IsSquareAttackedByBlackWithWhiteKingLifted(target) && DoesKingStepLeaveBlackNoSafeMove(target))
      AppendMove(pMoves, count, king, target);
  } else if (SquareDistance(king, target) == 2) {
    AppendKingStepsTowardPromotionSquare(pawn, target, pMoves, count);
  }
  if (m_WhiteKingChecker < CHECKER_DOUBLE) AppendCapturesOfCheckerBearingOn(target, pMoves, count);
  const uint8_t unmasking = ListWhiteKingStepsUnmaskingLine(targetFile, targetRank, pMoves + count);
  for (int i = count; i < count + unmasking; ++i) pMoves[i].m_Priority = 0;
  return uint8_t(count + unmasking);
}

bool TChessboard::IsSquareAttackedByBlackWithWhiteKingLifted(int square) {
  TEmptiedSquare lifted(*this, m_WhiteKing.Square());
  return IsSquareAttackedByBlack(FileOf(square), RankOf(square));
}

// The king's step onto the promotion square is kept only when Black, after
// it, has no figure move that gets anywhere.
bool TChessboard::DoesKingStepLeaveBlackNoSafeMove(int target) {
  TMove step{TSquare(m_WhiteKing.Square()), TSquare(target), 0, 0};
  TChessboard& child = CopyToNextPly();
  return child.MakeWhiteMove(step) == MM_MADE && !child.HasBlackFigureSafeMove(NO_SQUARE);
}

// Two steps away, the king heads for a square beside both itself and the
// promotion square, as long as nothing of Black's but the pawn holds that
// square and the black king is not beside it.
void TChessboard::AppendKingStepsTowardPromotionSquare(int pawn, int target, TMove* pMoves, uint8_t& count) {
  const int king = m_WhiteKing.Square();
  {
    TLiftedFigure pawnLifted(*this, TSquare(pawn));
    TEmptiedSquare kingLifted(*this, king);
    if (IsSquareAttackedByBlackExceptKing(FileOf(target), RankOf(target)) ||
        SquareDistance(target, m_BlackKing.Square()) <= 1)
      return;
  }
  for (TBitboard common = g_abbKingAttacks[king] & g_abbKingAttacks[target]; common;) {
    const int square = PopLowestSquare(common);
    if (!IsSquareAttackedByBlackWithWhiteKingLifted(square)) AppendMove(pMoves, count, king, square);
  }
}

// Taking the single checker helps against the pawn only when the taker then
// bears on the promotion square from the checker's square.
void TChessboard::AppendCapturesOfCheckerBearingOn(int target, TMove* pMoves, uint8_t& count) {
  const int checker = m_WhiteKingChecker;
  uint8_t kindBits;
  if (IsKnightJump(checker, target)) kindBits = KNIGHT;
  else if (ShareRankOrFile(checker, target) && IsPathEmpty(checker, target)) kindBits = ROOK;
  else if (ShareDiagonal(checker, target) && IsPathEmpty(checker, target)) kindBits = BISHOP;
  else return;
  uint8_t takers[32];
  const uint8_t takerCount = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(checker), RankOf(checker), takers);
  for (int i = 0; i < takerCount; ++i)
    if (m_Board[takers[i]] & kindBits) AppendMove(pMoves, count, takers[i], checker);
}
