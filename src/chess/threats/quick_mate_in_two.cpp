// The quick mate in two and the helpless-Black tests: cheap one-sided
// answers the search asks in place of a real search. The quick mate in two
// follows a check against every evasion but judges a quiet move only by the
// mate it threatens after a pass, so it is optimistic for quiet moves.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

enum class TQuietMoveRule : uint8_t { FIGURE_KEPT, THREAT_ONLY };

bool HasWhiteMateInTwoWithQuietRule(TChessboard& position, TQuietMoveRule rule);
bool AreEvasionsMatedInOne(TChessboard& position);
bool IsQuietMateThreatUnanswered(TChessboard& position);

// Black's legal moves (the pass too while Black may pass).
uint8_t ListLegalBlackMoves(TChessboard& position, TMove* moves) {
  return position.FilterLegalBlackMoves(moves, GenerateBlackReplyList(position, moves));
}

bool IsBlackRookOrQueen(TFigureCode code) { return IsBlack(code) && (code & ROOK); }

}  // namespace

bool TChessboard::HasWhiteQuickMateInTwo() {
  return HasWhiteMateInTwoWithQuietRule(*this, TQuietMoveRule::FIGURE_KEPT);
}

bool TChessboard::HasWhiteMateInTwo() { return m_nMoves > 1 && (HasWhiteMateInOne() || HasWhiteQuickMateInTwo()); }

bool TChessboard::HasWhiteMateInTwoOrMateThreat() {
  return HasWhiteMateInTwoWithQuietRule(*this, TQuietMoveRule::THREAT_ONLY);
}

namespace {

// A check must leave no evasion without a mate in one; a quiet move must
// threaten mate in one after a pass, and with FIGURE_KEPT Black must not be
// able to take the figure that moved.
bool HasWhiteMateInTwoWithQuietRule(TChessboard& position, TQuietMoveRule rule) {
  if (position.m_nMoves <= 1) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (child.m_BlackKingChecker != CHECKER_NONE) {
      if (AreEvasionsMatedInOne(child)) return true;
    } else if (rule == TQuietMoveRule::FIGURE_KEPT ? IsQuietMateThreatUnanswered(child)
                                                   : child.PlayBlackPassOnNextPly().HasWhiteMateInOne()) {
      return true;
    }
  }
  return false;
}

// Steps of the quick mate in two.
// Black in check: every evasion the move maker plays is met by a mate in
// one; one it judges hopeless for White refutes.
bool AreEvasionsMatedInOne(TChessboard& position) {
  TMove evasions[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position.GenerateBlackCheckEvasions(evasions);
  for (auto [reply, move, made] : PlayedBlackReplies(position, count, evasions)) {
    if (made != MM_MADE || !reply.HasWhiteMateInOne()) return false;
  }
  return true;
}

// Black not in check: White mates in one after a pass, and Black cannot take
// the figure that moved.
bool IsQuietMateThreatUnanswered(TChessboard& position) {
  return position.PlayBlackPassOnNextPly().HasWhiteMateInOne() && !position.CanBlackCaptureLastMovedWhiteFigure();
}

}  // namespace

bool TChessboard::DoesEveryBlackMoveLoseHeavyFigureOrAllowMate() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = ListLegalBlackMoves(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const TFigureCode mover = m_Board[moves[i].m_From];
    TChessboard& reply = CopyToChildSlot(*this);
    const uint8_t made = reply.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;
    const int to = moves[i].m_To;
    const bool bLosing = mover == BLACK_KING       ? reply.HasWhiteMateInOne()
                         : IsBlackRookOrQueen(mover) ? reply.CanWhiteCaptureOnSquareSafely(FileOf(to), RankOf(to))
                                                     : false;
    if (!bLosing) return false;
  }
  return true;
}

bool TChessboard::DoesEveryBlackMoveLeaveHeavyFigureUnguarded() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = ListLegalBlackMoves(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const int from = moves[i].m_From, to = moves[i].m_To;
    if (!IsBlackRookOrQueen(m_Board[from])) return false;
    {
      TLiftedFigure mover(*this, TSquare(from));
      if (IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to))) return false;
    }
    // Beside its own king the figure is guarded unless White hits it twice.
    uint8_t attackers[32];
    if (AreAdjacentOrEqual(to, m_BlackKing.Square()) &&
        ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(to), RankOf(to), attackers) <= 1)
      return false;
  }
  return true;
}
