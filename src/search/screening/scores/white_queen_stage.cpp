// The white-queen stage of the defence screening. A reply that threatens
// White's single queen is a serious defence: the moved black figure attacks
// it (the attack counts when the attacker is not pinned and White cannot
// simply take it), the same reply also checks the white king, or the reply
// uncovers a black line piece onto the queen. Such replies are moved up the
// list; where White would lose the queen for nothing, far up. The stage only
// lowers the two scores.

#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int16_t LOST_QUEEN = 7;

// Where the direct attack leads: nowhere (the attack does not count), or on
// to the check follow-up of its kind.
enum class TQueenAttack : uint8_t { NONE, LINE_OR_PAWN, KNIGHT };

struct TQueenStage {
  TScreeningState& state;
  TScreenedReply& reply;
  const int queen;

  TChessboard& Node() const { return state.node; }
  TChessboard& Child() const { return reply.child; }
  bool Near() const { return state.values.bHorizonWithin8; }
  int From() const { return reply.move.m_From; }
  int To() const { return reply.move.m_To; }
  bool RootHasFewMen() const { return Node().m_wFlags & F_QUICK_SEARCH_DEEPER; }

  // Collinear squares: (a - b) and (a - c) are parallel.
  static bool OnOneLine(int a, int b, int c) {
    return (FileOf(a) - FileOf(b)) * (RankOf(a) - RankOf(c)) == (RankOf(a) - RankOf(b)) * (FileOf(a) - FileOf(c));
  }

  // The attacker on the square is pinned to its king, so that taking the
  // queen would be illegal; not when the queen stands on the pin line. A line
  // from the king that leaves the board right behind the attacker pins
  // nothing, which the exposure test sees for itself.
  bool IsBlackAttackerPinned(int attacker) const {
    const int king = Child().m_BlackKing.Square();
    if (!ShareLine(attacker, king) || OnOneLine(attacker, queen, king)) return false;
    return Child().WouldVacatingSquareExposeBlackKing(FileOf(attacker), RankOf(attacker));
  }

  // The queen is pinned to the white king by a black line piece other than
  // the attacker.
  bool IsWhiteQueenPinned(int attacker) const {
    const int king = Child().m_WhiteKing.Square();
    if (!ShareLine(queen, king) || OnOneLine(queen, attacker, king)) return false;
    return Child().WouldVacatingSquareExposeWhiteKing(FileOf(queen), RankOf(queen));
  }

  // The queen takes the attacker and Black cannot take back.
  bool DoesQueenTakeAttackerFree() const {
    return !Child().CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(To()), RankOf(To()), queen);
  }

  // White has no rook, one minor figure at most, no safe queen move and no
  // unstoppable promotion: the attacked queen is simply lost.
  bool IsWhiteQueenLostWithoutCompensation() const {
    const uint8_t* counts = Child().m_aFigureCounts;
    if (counts[FC_WHITE_ROOKS] != 0 || counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] > 1) return false;
    return !Child().HasWhiteQueenSafeMoveFromSquare(queen) && !Child().IsWhitePawnPromotionUnstoppable();
  }

  // Near the horizon a line piece that moved along the line to the queen is
  // taken to have attacked it already, unless it took on the way to it.
  bool MovedAlongQueenLine() const {
    const int from = From(), to = To();
    bool bAlong;
    if (KindOf(reply.nMovingFigure) == ROOK)
      bAlong = (FileOf(to) == FileOf(queen) && FileOf(from) == FileOf(queen)) ||
               (RankOf(to) == RankOf(queen) && RankOf(from) == RankOf(queen));
    else
      bAlong = Sign((RankOf(from) - RankOf(to)) * (FileOf(from) - FileOf(to))) ==
               Sign((FileOf(queen) - FileOf(to)) * (RankOf(queen) - RankOf(to)));
    return bAlong && !(reply.nCapturedKind != 0 && IsSquareBetween(to, from, queen));
  }

  bool AttacksQueen() const {
    const int to = To();
    switch (KindOf(reply.nMovingFigure)) {
      case ROOK: return ShareRankOrFile(to, queen) && Child().IsPathEmpty(to, queen);
      case BISHOP: return ShareDiagonal(to, queen) && Child().IsPathEmpty(to, queen);
      case KNIGHT: return IsKnightJump(to, queen);
      default: return RankOf(to) == RankOf(queen) + 1 && FileDistance(to, queen) == 1;  // a pawn
    }
  }

  // The moved rook, bishop, knight or pawn attacks the queen: whether the
  // attack counts, its scores, and which check follow-up comes next.
  TQueenAttack ScoreDirectAttack() {
    const uint8_t kind = KindOf(reply.nMovingFigure);
    if (!AttacksQueen() || IsBlackAttackerPinned(To())) return TQueenAttack::NONE;
    const bool bLine = kind == ROOK || kind == BISHOP;
    const TQueenAttack next = kind == KNIGHT ? TQueenAttack::KNIGHT : TQueenAttack::LINE_OR_PAWN;
    if (!Near()) {
      if (kind == KNIGHT) {
        if (Child().CanWhiteTakeOnSquare(To())) return TQueenAttack::NONE;
      } else if (!IsWhiteQueenPinned(To())) {
        if (DoesQueenTakeAttackerFree()) return TQueenAttack::NONE;
      }
      if (bLine && Child().FindWhiteCapturerWinningFigureOn(FileOf(To()), RankOf(To()), queen) != NO_SQUARE)
        return TQueenAttack::NONE;
    }
    const bool bWasCapturable = bLine && Near() ? MovedAlongQueenLine() : Node().CanBlackTakeOnSquare(queen);
    if (bLine) {
      if (bWasCapturable && reply.nCapturedKind == 0) return TQueenAttack::NONE;
      const int16_t amount = int16_t((bWasCapturable ? 1 : 2) * (RootHasFewMen() ? 2 : 1));
      reply.nScoreMinor -= amount;
    } else {
      // A knight or pawn that already reached the queen only gives the check a chance.
      if (bWasCapturable) return next;
      if (RootHasFewMen())
        reply.nScoreMajor -= 1;
      else
        reply.nScoreMinor -= 2;
    }
    if (!Near() && IsWhiteQueenLostWithoutCompensation()) reply.nScoreMajor -= LOST_QUEEN;
    return next;
  }

  // The attack on the queen checks the white king too: worth more unless
  // White has an answer that keeps the queen.
  void ScoreCheckWithAttack(TQueenAttack attack) {
    TChessboard& child = Child();
    if (child.m_WhiteKingChecker == CHECKER_NONE) return;
    const int to = To();
    int16_t cost = 3;
    if (attack == TQueenAttack::KNIGHT) {
      if (!Near() && child.CanWhiteFigureMoveWithoutLoss(queen)) return;
    } else {
      cost = 2;
      if (!Near()) {
        // The white king takes an unguarded attacker beside it.
        if (SquareDistance(to, child.m_WhiteKing.Square()) <= 1 && !child.CanBlackTakeOnSquare(to)) return;
        if (child.m_WhiteKingChecker == to && !IsWhiteQueenPinned(to) && DoesQueenTakeAttackerFree()) return;
        if (child.CanWhiteFigureMoveWithoutLoss(queen)) return;
      }
    }
    reply.nScoreMajor -= cost;
    if (CountOfficers(child.m_aFigureCounts, WHITE) <= 2) reply.nScoreMajor -= 1;
  }

  // The reply left a square between a black line piece and the queen.
  void ScoreDiscoveredAttack() {
    TChessboard& child = Child();
    const int from = child.m_LastMove.m_From;
    if (!ShareLine(from, queen) || !child.IsPathEmpty(queen, from)) return;
    if (child.FindSliderUncoveredByLastMove(FileOf(queen), RankOf(queen)) == NO_SQUARE) return;
    if (IsWhiteQueenLostWithoutCompensation()) reply.nScoreMajor -= LOST_QUEEN;
  }
};

// The square of White's one queen after the reply; NO_SQUARE unless there
// is exactly one.
TSquare SingleWhiteQueen(const TChessboard& child) {
  if (child.m_aFigureCounts[FC_WHITE_QUEENS] != 1) return NO_SQUARE;
  const TBitboard queens = child.FiguresWithBits(WHITE, QUEEN);
  return queens ? TSquare(LowestSquare(queens)) : NO_SQUARE;
}

}  // namespace

void ScoreWhiteQueenThreats(TScreeningState& state, TScreenedReply& reply) {
  const TSquare queen = SingleWhiteQueen(reply.child);
  if (queen == NO_SQUARE) return;
  TQueenStage stage{state, reply, queen};
  switch (KindOf(reply.nMovingFigure)) {
    case ROOK:
    case BISHOP:
    case KNIGHT:
    case PAWN:
      if (const TQueenAttack attack = stage.ScoreDirectAttack(); attack != TQueenAttack::NONE)
        stage.ScoreCheckWithAttack(attack);
      break;
    default: break;  // the king and the queen attack by no direct rule here
  }
  stage.ScoreDiscoveredAttack();
}

}  // namespace screening
