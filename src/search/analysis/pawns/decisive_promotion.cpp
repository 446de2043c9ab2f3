// After a capture has changed the material: does a white pawn of the sixth or
// seventh rank still decide by promoting? Only the negative answer is kept,
// as F_QUICK_SEARCH_DEEPER in the position; positions are copied by value
// into the ply stack, so the subtree inherits it and never asks again.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool AreAllBlackRepliesAnsweredByPromotion(TChessboard& position);

constexpr int SMALL_MATERIAL_FIGURES = 5;
constexpr int MINOR_MATERIAL_MAX_MEN = 12;
constexpr int MINOR_MATERIAL_MAX_OFFICERS = 2;
constexpr int SIXTH_RANK = 5, SEVENTH_RANK = 6, EIGHTH_RANK = 7;
constexpr uint16_t SHALLOW_REPLY_PLIES = 3;

// The figure the move took, read in the position before it; EMPTY for none
// and for a pass.
TFigureCode CapturedBy(const TChessboard& after) {
  const TMove& move = after.m_LastMove;
  if (!after.m_pParent || move.IsPass()) return EMPTY;
  return after.m_pParent->m_Board[move.m_To];
}

bool IsOfficerCode(TFigureCode code) { return code != EMPTY && KindOf(code) != PAWN && KindOf(code) != KING; }

}  // namespace

// A pawn move that keeps its own king safe. Cheap line tests first: a pawn
// on no line with its king, or on the edge file beyond which no pinning line
// can run, or moving along its king's line, cannot be pinned off it.
template <uint8_t Colour>
bool TChessboard::IsPawnMoveSafeForKing(int from, int to) const {
  const int king = Colour == WHITE ? m_WhiteKing.Square() : m_BlackKing.Square();
  if (!ShareLine(from, king)) return true;
  const int file = FileOf(from);
  if (IsEdgeLine(file) && (!IsEdgeSquare(king) || FileOf(king) != file)) return true;
  if (ShareLine(to, king) && StepTowards(king, from) == StepTowards(king, to)) return true;
  if constexpr (Colour == WHITE)
    return !WouldVacatingSquareExposeWhiteKing(file, RankOf(from));
  else
    return !WouldVacatingSquareExposeBlackKing(file, RankOf(from));
}
template bool TChessboard::IsPawnMoveSafeForKing<WHITE>(int, int) const;
template bool TChessboard::IsPawnMoveSafeForKing<BLACK>(int, int) const;

void TChessboard::AnalyseDecisivePromotion() {
  if ((m_wFlags & F_QUICK_SEARCH_DEEPER) || m_nMoves >= m_nRootMoves || !m_pParent) return;
  TFigureCode captured = CapturedBy(*this);
  if (captured == EMPTY) captured = CapturedBy(*m_pParent);
  if (captured == EMPTY) return;
  if (CountFiguresBesidesKings(m_aFigureCounts) > SMALL_MATERIAL_FIGURES) {
    if (!IsOfficerCode(captured) || CountMen(*this) > MINOR_MATERIAL_MAX_MEN) return;
    if (CountOfficers(m_aFigureCounts, WHITE) > MINOR_MATERIAL_MAX_OFFICERS ||
        CountOfficers(m_aFigureCounts, BLACK) > MINOR_MATERIAL_MAX_OFFICERS)
      return;
    if (CountHeavyFigures(m_aFigureCounts, WHITE) || CountHeavyFigures(m_aFigureCounts, BLACK)) return;
  }
  if (!HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return;
  if (!DoesWhitePromotionDecide()) m_wFlags |= F_QUICK_SEARCH_DEEPER;
}

bool TChessboard::DoesWhitePromotionDecide() {
  const TBitboard sixthRankAndAbove = ~(SquareBit(MakeSquare(0, SIXTH_RANK)) - 1);
  if (!(FiguresWithBits(WHITE, PAWN) & sixthRankAndAbove)) return false;
  if (m_nMoves % 2 == 0) return AreAllBlackRepliesAnsweredByPromotion(*this);
  if (FindSafePromotionPawn() != NO_SQUARE) return true;
  if (m_WhiteKingChecker != CHECKER_NONE) return HasWhiteUnstoppablePawn();
  return m_nMoves != 1 && IsSixthRankAdvanceDecisive();
}

// The lifted pawn's promotion onto target (the square ahead, or a black
// figure's square) keeps its king covered and leaves the new figure where
// Black cannot take it, or where Black's last defender falls to a second
// pawn.
bool TChessboard::PromotesSafelyOnto(int pawn, int target) {
  const int file = FileOf(target);
  if (!IsPawnMoveSafeForKing<WHITE>(pawn, target)) return false;
  if (!CanBlackTakeOn(file, EIGHTH_RANK)) return true;
  if (target == pawn + 8) return false;
  // A second pawn beside covers a defended capture square: with both pawns
  // lifted, whatever x-rays through them included, Black's defenders must
  // be one at most.
  const int secondFile = file + (file - FileOf(pawn));
  if (secondFile < 0 || secondFile > 7) return false;
  const int secondPawn = MakeSquare(secondFile, SEVENTH_RANK);
  if (m_Board[secondPawn] != WHITE_PAWN || !IsSquareAttackedByUnpinnedWhitePawn(file, EIGHTH_RANK)) return false;
  TEmptiedSquare second(*this, secondPawn);
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  return ListBlackAttackersOfSquare<King, SkipPinned, XRay>(file, EIGHTH_RANK, attackers) <= 1;
}

// White to move: the first seventh-rank pawn (a7 to h7) that promotes
// safely; in check only by taking the checker. The estimate pass watches
// that pawn.
TSquare TChessboard::FindSafePromotionPawn() {
  for (int file = 0; file < 8; ++file) {
    const int pawn = MakeSquare(file, SEVENTH_RANK);
    if (m_Board[pawn] != WHITE_PAWN) continue;
    // The promotion square is judged as after the move: the pawn has left.
    TEmptiedSquare lifted(*this, pawn);
    const uint8_t checker = m_WhiteKingChecker;
    if (checker != CHECKER_NONE) {
      if (checker != CHECKER_DOUBLE && RankOf(checker) == EIGHTH_RANK && FileDistance(checker, pawn) == 1 &&
          PromotesSafelyOnto(pawn, checker))
        return TSquare(pawn);
      continue;
    }
    const int push = pawn + 8;
    if (m_Board[push] == EMPTY && PromotesSafelyOnto(pawn, push)) return TSquare(pawn);
    for (int side : {-1, +1}) {
      const int targetFile = file + side;
      if (targetFile < 0 || targetFile > 7) continue;
      const int target = MakeSquare(targetFile, EIGHTH_RANK);
      if (IsBlack(m_Board[target]) && PromotesSafelyOnto(pawn, target)) return TSquare(pawn);
    }
  }
  return NO_SQUARE;
}

// White to move: a sixth-rank pawn next to a black king on the eighth rank
// whose way White holds, or an advance after which the promotion square is
// out of Black's reach and Black has no move.
bool TChessboard::IsSixthRankAdvanceDecisive() {
  for (int file = 0; file < 8; ++file) {
    const int pawn = MakeSquare(file, SIXTH_RANK);
    if (m_Board[pawn] != WHITE_PAWN) continue;
    const int front = pawn + 8, promotion = pawn + 16;
    if (m_BlackKing.m_Rank == EIGHTH_RANK && LineDistance(m_BlackKing.m_File, file) == 1) {
      TEmptiedSquare lifted(*this, pawn);
      uint8_t attacker = 0;
      if (IsSquareAttackedByWhite(file, SEVENTH_RANK) && IsSquareAttackedByWhite(file, EIGHTH_RANK) &&
          IsPawnMoveSafeForKing<WHITE>(pawn, front) &&
          !FindBlackAttackerOfSquare<NoKing, MarkPinned>(file, SEVENTH_RANK, attacker) &&
          !FindBlackAttackerOfSquare<NoKing, MarkPinned>(file, EIGHTH_RANK, attacker))
        return true;
    }
    TSquare targets[3];
    int candidates = 0;
    for (int side : {-1, +1}) {
      const int targetFile = file + side;
      if (targetFile < 0 || targetFile > 7) continue;
      const int target = MakeSquare(targetFile, SEVENTH_RANK);
      if (IsBlack(m_Board[target]) && m_Board[target + 8] == EMPTY) targets[candidates++] = TSquare(target);
    }
    if (m_Board[front] == EMPTY && m_Board[promotion] == EMPTY) targets[candidates++] = TSquare(front);
    for (int i = 0; i < candidates; ++i) {
      const int target = targets[i];
      if (IsSquareAttackedByBlack(FileOf(target), SEVENTH_RANK)) continue;
      TChessboard& child = CopyToNextPly();
      TMove advance{TSquare(pawn), TSquare(target), 0, 0};
      if (child.MakeWhiteMove(advance) == MM_NOTMADE) continue;
      const int square = target + 8;
      if (child.IsSquareAttackedByBlack(FileOf(square), EIGHTH_RANK) ||
          child.CanAnyBlackFigureGuardSquare(FileOf(square), EIGHTH_RANK))
        continue;
      if (!child.HasBlackLegalMove()) return true;
    }
  }
  return false;
}

namespace {

// Black to move: every legal reply is answered by a promotion that still
// decides (at least one reply must be legal).
bool AreAllBlackRepliesAnsweredByPromotion(TChessboard& position) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  bool bAnswered = false;
  for (auto [child, reply, made] : PlayedBlackReplies(position, count, replies)) {
    if (made != MM_MADE) return false;
    bAnswered = true;
    if (child.IsWhitePawnPromotionUnstoppable()) continue;
    if (child.m_nMoves <= SHALLOW_REPLY_PLIES) return false;
    const int target = reply.m_To;
    const int file = FileOf(target), rank = RankOf(target);
    if (child.CanWhiteCaptureOnSquareSafely(file, rank)) {
      if (child.CanWhiteMoveOntoSquareAndPromote(target)) continue;
      return false;
    }
    if (child.CanBlackTakeOn(file, rank) || child.CanWhiteTakeOn(file, rank)) return false;
    if (!child.CanWhiteWinFigureOnSquareByCheck(target, 0) || !child.IsWhitePawnDecisiveWithoutFigure(target))
      return false;
  }
  return bAnswered;
}

}  // namespace
