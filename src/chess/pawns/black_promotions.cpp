// A black pawn on the second rank is the defender's strongest resource: once
// it promotes the mate usually fails. Whether such a pawn is free to
// promote, how well White can answer its promotion, and whether a white pin
// of the pawn holds or the black king steps out of it in time.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

bool IsBlockedPromotionSquareLostForWhite(TChessboard& position, int file);
uint8_t KeepAnswersCommonToPromotion(TChessboard& position, TMove* pAnswers, uint8_t count, int pawn, int target);
bool CanBlackKingStepOutOfPin(TChessboard& position, int pawn, int target);

}  // namespace

bool TChessboard::HasBlackPawnFreeToPromote() {
  const bool blackToMove = !(m_nMoves & 1);
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN) & RankSquares(1); pawns;) {
    const int pawn = PopLowestSquare(pawns), promotion = pawn - 8;
    if (m_Board[promotion] != EMPTY) continue;
    if (blackToMove ? !IsFigurePinnedForMove<BLACK>(pawn, promotion) : IsBlackPawnFreeAgainstWhiteMove(pawn))
      return true;
  }
  return false;
}

// White to move: the pawn is free when White can neither take it nor cover
// its promotion square safely.
bool TChessboard::IsBlackPawnFreeAgainstWhiteMove(int pawn) {
  const int king = m_WhiteKing.Square(), checker = m_WhiteKingChecker;
  const bool kingTakes = SquareDistance(king, pawn) == 1 && !IsSquareAttackedByBlackWithWhiteKingLifted(pawn);
  // In check from elsewhere only the king's capture of the pawn parries it.
  const bool onlyKingTakes =
      checker != CHECKER_NONE && checker != pawn && (checker == CHECKER_DOUBLE || !IsSquareBetween(pawn, king, checker));
  uint8_t taker;
  if (kingTakes || (!onlyKingTakes && FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(pawn), RankOf(pawn), taker)))
    return false;
  if (CanWhiteCaptureOnPromotionSquare(pawn)) return false;
  TLiftedFigure lifted(*this, TSquare(pawn));
  return !CanWhiteControlSquareSafely(FileOf(pawn), 0);
}

bool TChessboard::CanWhiteCaptureOnPromotionSquare(int pawn) {
  const int promotion = pawn - 8, file = FileOf(promotion);
  TLiftedFigure lifted(*this, TSquare(pawn));
  if (SquareDistance(m_WhiteKing.Square(), promotion) == 1 && !IsSquareAttackedByBlack(file, 0)) return true;
  return IsSquareAttackedByWhiteExceptKing(file, 0);
}

int8_t TChessboard::EvaluateBlackPawnPromotionOnFile(int file, int rank) {
  const int promotion = MakeSquare(file, 0), pawn = MakeSquare(file, 1);
  if (IsWhite(m_Board[promotion]) && IsBlockedPromotionSquareLostForWhite(*this, file)) return PROMOTION_DOUBTFUL;
  if (rank != 1 || m_Board[pawn] != BLACK_PAWN) return PROMOTION_ANSWERED;
  // The promotion moves no pin forbids: the push, then the captures toward
  // file - 1 and file + 1.
  int targets[3], targetCount = 0;
  if (m_Board[promotion] == EMPTY && !IsFigurePinnedForMove<BLACK>(pawn, promotion)) targets[targetCount++] = promotion;
  for (const int side : {-1, +1}) {
    const int target = promotion + side;
    if (FileDistance(target, promotion) == 1 && IsWhite(m_Board[target]) && !IsFigurePinnedForMove<BLACK>(pawn, target))
      targets[targetCount++] = target;
  }
  if (!targetCount) return PROMOTION_ANSWERED;
  TMove answers[PAWN_STOP_LIST_SIZE];
  uint8_t answerCount = ListWhiteRepliesStoppingBlackMove(file, 1, FileOf(targets[0]), 0, answers);
  for (int i = 1; i < targetCount && answerCount; ++i)
    answerCount = KeepAnswersCommonToPromotion(*this, answers, answerCount, pawn, targets[i]);
  if (!answerCount) return PROMOTION_UNANSWERED;
  // The lists come sorted by grade, and the common answers keep the first list's order.
  if (answers[0].m_Priority == STOP_SOUND) return PROMOTION_ANSWERED;
  return answers[answerCount - 1].m_Priority == STOP_CHECK ? PROMOTION_ANSWERED_BY_CHECK : PROMOTION_DOUBTFUL;
}

namespace {

// Keeps, in order, the answers that also answer the pawn's move to the target.
uint8_t KeepAnswersCommonToPromotion(TChessboard& position, TMove* pAnswers, uint8_t count, int pawn, int target) {
  TMove others[TChessboard::PAWN_STOP_LIST_SIZE];
  const uint8_t otherCount =
      position.ListWhiteRepliesStoppingBlackMove(FileOf(pawn), RankOf(pawn), FileOf(target), 0, others);
  uint8_t kept = 0;
  for (int i = 0; i < count; ++i)
    if (std::any_of(others, others + otherCount, [&](const TMove& other) { return other.IsSameMove(pAnswers[i]); }))
      pAnswers[kept++] = pAnswers[i];
  return kept;
}

// A white figure on the promotion square: with Black's counterplay, when
// Black can take it and keeps the pawn's square, and White has no other way
// to hold the square, the promotion is in doubt.
bool IsBlockedPromotionSquareLostForWhite(TChessboard& position, int file) {
  if (!position.HasBlackStrongCounterplay()) return false;
  const int promotion = MakeSquare(file, 0), pawnSquare = MakeSquare(file, 1);
  const int blackKing = position.m_BlackKing.Square();
  const bool blackTakes = (SquareDistance(blackKing, promotion) == 1 && !position.IsSquareAttackedByWhite(file, 0)) ||
                          position.IsSquareAttackedByBlackExceptKing(file, 0);
  const bool pawnSquareCovered = SquareDistance(blackKing, pawnSquare) == 1 ||
                                 position.IsSquareAttackedByBlackExceptKing(file, 1) ||
                                 !position.IsSquareAttackedByWhite(file, 1);
  if (!blackTakes || !pawnSquareCovered) return false;
  TMove controls[TChessboard::MAX_SIDE_GUARD_MOVES];
  const uint8_t count = position.ListWhiteMovesControllingSquare(file, 0, controls);
  return std::all_of(controls, controls + count, [&](const TMove& move) { return move.m_From == promotion; });
}

}  // namespace

bool TChessboard::DoesWhiteMovePinBlackFigure(const TMove& move, int square, int target) {
  const int blackKing = m_BlackKing.Square();
  const TBitboard pinLine = LineThrough(square, blackKing);
  const bool linePiece = m_Board[move.m_From] & (BISHOP | ROOK);
  const bool createsPin = (HasSquare(pinLine, move.m_To) && linePiece && IsPathEmpty(move.m_To, square)) ||
                          (HasSquare(pinLine, move.m_From) && IsPathEmpty(move.m_From, square));
  if (!createsPin) return false;
  TTrialMove played(*this, move.m_From, move.m_To, move.PromotedKind());
  return IsFigurePinnedForMove<BLACK>(square, target);
}

bool TChessboard::CanBlackSidestepPinOfPromotingPawn(const TMove& move, int pawn, int target) {
  constexpr uint16_t SIDESTEP_MIN_PLIES = 14;
  const int blackKing = m_BlackKing.Square();
  if (m_nMoves < SIDESTEP_MIN_PLIES || SquareDistance(pawn, blackKing) != 1 || SquareDistance(target, blackKing) > 1 ||
      !HasBlackStrongCounterplay())
    return false;
  if (DoesWhiteMoveDiscoverCheck(move)) return false;
  TMove played = move;
  TChessboard& child = CopyToNextPly();
  if (child.MakeWhiteMove(played) != MM_MADE) return true;
  // A pin that only repeats an earlier position gains White nothing.
  if (child.FindRepeatedAncestor(m_pProblem ? m_pProblem->SearchPlies() : m_nRootMoves)) return true;
  if (child.m_BlackKingChecker != CHECKER_NONE) return false;
  return CanBlackKingStepOutOfPin(child, pawn, target);
}

namespace {

// Black to move, the pawn pinned: a king step beside the target square after
// which White has no sound answer to the pawn's move.
bool CanBlackKingStepOutOfPin(TChessboard& position, int pawn, int target) {
  const int king = position.m_BlackKing.Square();
  if (position.CountBlackKingFlightSquaresFrom(FileOf(king), RankOf(king)) <= 1) return false;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = FileOf(king) + fileStep, rank = RankOf(king) + rankStep;
      if ((!fileStep && !rankStep) || !IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      if (IsBlack(position.m_Board[square]) || SquareDistance(square, target) != 1) continue;
      {
        TEmptiedSquare pawnLifted(position, pawn);
        if (position.IsSquareAttackedByWhiteByRays(file, rank)) continue;
      }
      TMove step{TSquare(king), TSquare(square), 0, 0};
      TChessboard& child = position.CopyToNextPly();
      const uint8_t made = child.MakeBlackMove(step, false);
      if (made == MM_NOTMADE) continue;
      if (made == MM_DEFENDS) return true;
      TMove answers[TChessboard::PAWN_STOP_LIST_SIZE];
      const uint8_t count = child.ListWhiteRepliesStoppingBlackMove(FileOf(pawn), RankOf(pawn), FileOf(target),
                                                                    RankOf(target), answers);
      if (std::all_of(answers, answers + count,
                      [](const TMove& answer) { return answer.m_Priority == TChessboard::STOP_PUNISHABLE; }))
        return true;
    }
  return false;
}

}  // namespace
