// The white moves that stop a black pawn (or any black move from A to B that
// Black threatens): taking the pawn, blocking or covering its way, pinning it
// where it cannot sidestep, or a check when nothing else helps. Each answer
// is graded in its priority byte: 0 a sound answer, 1 one Black can punish
// while it still has real counterplay, 2 a check that only buys time. The
// defence screening and node analysis read the grade of the first answer.

#include <algorithm>
#include <cassert>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool DoesKingStepLeaveBlackNoSafeMove(TChessboard& position, int target);
void AppendCapturesOfCheckerBearingOn(TChessboard& position, int target, TMove* pMoves, uint8_t& count);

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
    if (!IsSquareAttackedByBlackWithWhiteKingLifted(target) && DoesKingStepLeaveBlackNoSafeMove(*this, target))
      AppendMove(pMoves, count, king, target);
  } else if (SquareDistance(king, target) == 2) {
    AppendKingStepsTowardPromotionSquare(pawn, target, pMoves, count);
  }
  if (m_WhiteKingChecker < CHECKER_DOUBLE) AppendCapturesOfCheckerBearingOn(*this, target, pMoves, count);
  const uint8_t unmasking = ListWhiteKingStepsUnmaskingLine(targetFile, targetRank, pMoves + count);
  for (int i = count; i < count + unmasking; ++i) pMoves[i].m_Priority = 0;
  return uint8_t(count + unmasking);
}

bool TChessboard::IsSquareAttackedByBlackWithWhiteKingLifted(int square) {
  TEmptiedSquare lifted(*this, m_WhiteKing.Square());
  return IsSquareAttackedByBlack(FileOf(square), RankOf(square));
}

namespace {

// The king's step onto the promotion square is kept only when Black, after
// it, has no figure move that gets anywhere.
bool DoesKingStepLeaveBlackNoSafeMove(TChessboard& position, int target) {
  TMove step{TSquare(position.m_WhiteKing.Square()), TSquare(target), 0, 0};
  TChessboard& child = position.CopyToNextPly();
  return child.MakeWhiteMove(step) == MM_MADE && !child.HasBlackFigureSafeMove(NO_SQUARE);
}

}  // namespace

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

namespace {

// Taking the single checker helps against the pawn only when the taker then
// bears on the promotion square from the checker's square.
void AppendCapturesOfCheckerBearingOn(TChessboard& position, int target, TMove* pMoves, uint8_t& count) {
  const int checker = position.m_WhiteKingChecker;
  uint8_t kindBits;
  if (IsKnightJump(checker, target)) kindBits = KNIGHT;
  else if (ShareRankOrFile(checker, target) && position.IsPathEmpty(checker, target)) kindBits = ROOK;
  else if (ShareDiagonal(checker, target) && position.IsPathEmpty(checker, target)) kindBits = BISHOP;
  else return;
  uint8_t takers[32];
  const uint8_t takerCount =
      position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(checker), RankOf(checker), takers);
  for (int i = 0; i < takerCount; ++i)
    if (position.m_Board[takers[i]] & kindBits) AppendMove(pMoves, count, takers[i], checker);
}

}  // namespace

uint8_t TChessboard::ListWhiteRepliesStoppingBlackMove(int fromFile, int fromRank, int toFile, int toRank,
                                                       TMove* pMoves) {
  return ListWhiteMovesStoppingBlackMoveVariant<TStopList::RepliesToMove>(fromFile, fromRank, toFile, toRank, pMoves);
}

uint8_t TChessboard::ListWhiteMovesStoppingBlackPawn(int pawnFile, int pawnRank, int targetFile, int targetRank,
                                                     TMove* pMoves) {
  return ListWhiteMovesStoppingBlackMoveVariant<TStopList::PawnStoppers>(pawnFile, pawnRank, targetFile, targetRank,
                                                                         pMoves);
}

// One body for both lists. The replies to a black move also count a pin
// Black cannot sidestep, and judge a punishable reply by what Black takes
// back; the pawn stoppers judge it by the moved figure being loose.
template <TChessboard::TStopList List>
uint8_t TChessboard::ListWhiteMovesStoppingBlackMoveVariant(int fromFile, int fromRank, int toFile, int toRank,
                                                            TMove* pMoves) {
  if (m_WhiteKingChecker != CHECKER_NONE)
    return ListWhiteMovesAgainstPromotionInCheck(fromFile, fromRank, toFile, toRank, pMoves);
  const int a = MakeSquare(fromFile, fromRank), b = MakeSquare(toFile, toRank);
  const bool strong = HasBlackStrongCounterplay();
  TMove moves[MAX_SIDE_MOVES];
  uint8_t generated = 0;
  for (int square = 0; square < 64; ++square) generated += GenerateWhiteFigureMoves(square, moves + generated);
  uint8_t count = 0;
  for (int i = 0; i < generated; ++i) {
    TMove move = moves[i];
    move.m_Priority = 0;
    const uint8_t legality = GetWhiteMoveQuickLegality(move);
    if (legality == QUICK_LEGALITY_ILLEGAL) continue;
    int8_t grade;
    if (legality == QUICK_LEGALITY_UNDECIDED && List == TStopList::RepliesToMove) {
      grade = GradeCastlingOrEnPassantReply(move, a, b, strong);
    } else {
      if (legality == QUICK_LEGALITY_UNDECIDED) {
        TMove played = move;
        if (CopyToNextPly().MakeWhiteMove(played) != MM_MADE) continue;
      }
      grade = GradeStoppingMove<List>(move, a, b, strong);
    }
    if (grade == STOP_NONE) continue;
    assert(count < PAWN_STOP_LIST_SIZE);
    move.m_Priority = grade;
    pMoves[count++] = move;
  }
  StableSortMoves(pMoves, pMoves + count);
  return count;
}

// The grade of a legal white move against the black move from a to b: the
// first way it stops the move decides, a check only when nothing else helps.
template <TChessboard::TStopList List>
int8_t TChessboard::GradeStoppingMove(const TMove& move, int a, int b, bool bStrongCounterplay) {
  const bool replies = List == TStopList::RepliesToMove;
  auto punished = [&](auto&& test) { return bStrongCounterplay && test() ? STOP_PUNISHABLE : STOP_SOUND; };
  auto loose = [&] { return IsWhiteMoveLooseWithoutDiscoveredCheck(move); };
  if (move.m_To == a || (move.m_To == b && b == a - 8))
    return punished([&] { return replies ? CanBlackTakeWhiteMoverAfter(move) : loose(); });
  bool attacks;
  {
    TEmptiedSquare pawnGone(*this, a);
    attacks = DoesWhiteMoveAttackSquare(move, b);
  }
  if (attacks)
    return punished([&] {
      if (!replies) return loose();
      return CanBlackTakeWhiteMoverAfter(move) || IsSquareAttackedByBlackExceptKingWithSquareEmptied(FileOf(b), RankOf(b), a) ||
             (SquareDistance(m_BlackKing.Square(), b) == 1 &&
              !IsSquareAttackedByWhiteByRaysWithSquareEmptied(b, move.m_From));
    });
  const int to = move.m_To;
  if constexpr (List == TStopList::RepliesToMove) {
    if (DoesWhiteMovePinBlackFigure(move, a, b) && !CanBlackSidestepPinOfPromotingPawn(move, a, b))
      return punished([&] {
        return CanBlackTakeWhiteMoverAfter(move) ||
               IsSquareAttackedByBlackExceptKingWithSquareEmptied(FileOf(to), RankOf(to), a) ||
               (SquareDistance(m_BlackKing.Square(), to) == 1 && !IsSquareAttackedByWhite(FileOf(to), RankOf(to)));
      });
  }
  if (!DoesWhiteMoveGiveCheck(move)) return STOP_NONE;
  if (!replies || !bStrongCounterplay) return STOP_CHECK;
  // A check whose figure Black simply takes is punished rather than a delay.
  const bool taken = IsSquareAttackedByBlackExceptKingWithSquareEmptied(FileOf(to), RankOf(to), move.m_From) ||
                     (SquareDistance(m_BlackKing.Square(), to) == 1 &&
                      !IsSquareAttackedByWhiteByRaysWithSquareEmptied(to, move.m_From));
  return taken ? STOP_PUNISHABLE : STOP_CHECK;
}

// Castling and en passant are played to be judged: they stop the black move
// when White then covers b with a emptied; a check that does not is kept
// as a delay.
int8_t TChessboard::GradeCastlingOrEnPassantReply(const TMove& move, int a, int b, bool bStrongCounterplay) {
  TMove played = move;
  TChessboard& child = CopyToNextPly();
  if (child.MakeWhiteMove(played) != MM_MADE) return STOP_NONE;
  bool covers;
  {
    TEmptiedSquare emptied(child, a);
    covers = child.IsSquareAttackedByWhiteByRays(FileOf(b), RankOf(b));
  }
  if (covers) return bStrongCounterplay && child.CanBlackPunishPlayedReply(move.m_To, b) ? STOP_PUNISHABLE : STOP_SOUND;
  return child.m_BlackKingChecker != CHECKER_NONE ? STOP_CHECK : STOP_NONE;
}

// On the position after a castling or en-passant reply landing on `to`.
bool TChessboard::CanBlackPunishPlayedReply(int to, int b) {
  const int blackKing = m_BlackKing.Square();
  auto kingTakes = [&](int square, int lifted) {
    return SquareDistance(blackKing, square) == 1 && !IsSquareAttackedByWhiteByRaysWithSquareEmptied(square, lifted);
  };
  if (kingTakes(to, blackKing)) return true;
  uint8_t taker;
  const bool discovered = m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != to;
  if (!discovered && FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), taker)) return true;
  return IsSquareAttackedByBlackExceptKingWithSquareEmptied(FileOf(b), RankOf(b), to) || kingTakes(b, to);
}

bool TChessboard::IsSquareAttackedByWhiteByRaysWithSquareEmptied(int square, int emptied) {
  TEmptiedSquare lifted(*this, emptied);
  return IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
}

// Played on the next ply: Black takes the figure that arrived.
bool TChessboard::CanBlackTakeWhiteMoverAfter(const TMove& move) {
  TMove played = move;
  const TFigureCode moved = m_Board[move.m_From];
  TChessboard& child = CopyToNextPly();
  return child.MakeWhiteMove(played) == MM_MADE && child.CanBlackTakeMovedWhiteFigure(move, moved);
}
