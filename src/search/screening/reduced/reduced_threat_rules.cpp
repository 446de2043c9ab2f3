// The last rule stages of the reduced screening, on what White attacks
// with: a black figure that attacks White's only queen, a line opened onto
// that queen when it has nowhere safe to go, Black's hold on White's lead
// pawn and the square in front of it, and a reply that parries a promotion.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/screening/reduced/reduced_screening.h"

namespace screening {
namespace {

constexpr int16_t QUEEN_LINE_OPENED = 7;
constexpr int16_t LAST_PAWN_TAKEN = 10;
constexpr int16_t SEVENTH_RANK_LEAD_TAKEN = 5;
constexpr int LATE_PROMOTION_PLIES = 19;
constexpr int SIXTH_RANK_FIRST = 40;
constexpr int SEVENTH_RANK_FIRST = 48;
constexpr uint8_t ATTACKER_SQUARE_BITS = 0x3F;

int Sign(int value) { return (value > 0) - (value < 0); }

TSquare FindWhiteQueen(const TChessboard& position) {
  if (position.m_bFigureListsValid) return position.m_WhiteQueen;
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_QUEEN) return TSquare(square);
  return NO_SQUARE;
}

bool IsLineEmptyBetween(const TChessboard& position, int a, int b) {
  return !(Between(a, b) & position.m_bbOccupied);
}

// The figure on `to` may not take on the queen's square: taking would
// expose its king along a line the queen is not on.
bool IsAttackerPinned(TChessboard& child, int to, int queen) {
  const int king = child.m_BlackKing.Square();
  if (!ShareLine(to, king)) return false;
  if (IsSquareBetween(queen, to, king) || IsSquareBetween(to, queen, king) || IsSquareBetween(king, to, queen))
    return false;
  return child.WouldVacatingSquareExposeBlackKing(FileOf(to), RankOf(to));
}

class TQueenAttackRewards {
 public:
  TQueenAttackRewards(const TChessboard& node, TScreenedReply& reply)
      : m_bDeeper(node.m_wFlags & F_QUICK_SEARCH_DEEPER), m_Reply(reply) {}
  void Strong() { m_Reply.nScoreMinor -= m_bDeeper ? 4 : 2; }
  void Weak() { m_Reply.nScoreMinor -= m_bDeeper ? 2 : 1; }
  // A new attack of a knight or pawn.
  void NewAttack() { (m_bDeeper ? m_Reply.nScoreMajor : m_Reply.nScoreMinor) -= m_bDeeper ? 1 : 2; }
  void Check(int16_t weight) {
    const TChessboard& child = m_Reply.child;
    if (child.m_WhiteKingChecker == CHECKER_NONE) return;
    m_Reply.nScoreMajor -= weight;
    if (CountWhiteOfficers(child) <= 2) m_Reply.nScoreMajor -= 1;
  }

 private:
  const bool m_bDeeper;
  TScreenedReply& m_Reply;
};

// A black line figure that now attacks the queen along a free line.
void ScoreLineAttackOnQueen(TChessboard& node, TScreenedReply& reply, int queen, bool bStraight) {
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  const bool bOnLine = bStraight ? ShareRankOrFile(to, queen) : ShareDiagonal(to, queen);
  if (!bOnLine || !IsLineEmptyBetween(child, to, queen) || IsAttackerPinned(child, to, queen)) return;
  const bool bWasOnLine =
      bStraight ? (FileOf(to) == FileOf(queen) && FileOf(from) == FileOf(queen)) ||
                      (RankOf(to) == RankOf(queen) && RankOf(from) == RankOf(queen))
                : Sign((RankOf(from) - RankOf(to)) * (FileOf(from) - FileOf(to))) ==
                      Sign((RankOf(queen) - RankOf(to)) * (FileOf(queen) - FileOf(to)));
  TQueenAttackRewards rewards(node, reply);
  if (bWasOnLine) {
    if (reply.nCapturedKind == 0) return;
    // Taking a figure that blocked the line opens it.
    IsSquareBetween(to, from, queen) ? rewards.Strong() : rewards.Weak();
  } else {
    rewards.Strong();
  }
  rewards.Check(2);
}

// A black knight or pawn that now attacks the queen: new unless Black could
// take the queen already before the reply.
void ScoreJumpAttackOnQueen(TChessboard& node, TScreenedReply& reply, int queen, int16_t checkWeight) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  const bool bAttacks = reply.nMovingFigure == BLACK_KNIGHT
                            ? IsKnightJump(to, queen)
                            : RankOf(to) == RankOf(queen) + 1 && FileDistance(to, queen) == 1;
  if (!bAttacks || IsAttackerPinned(child, to, queen)) return;
  TQueenAttackRewards rewards(node, reply);
  if (!node.CanBlackTakeOnPromotionSquare(queen)) rewards.NewAttack();
  rewards.Check(checkWeight);
}

// The white king's side of the counterplay: a sixth-rank pawn that runs
// through, beside a black king on the back rank or by two free moves.
bool HasSixthRankPawnCounterplay(TChessboard& child) {
  if (child.m_nMoves == 1) return false;
  const int king = child.m_BlackKing.Square();
  for (int pawn = SIXTH_RANK_FIRST; pawn < SEVENTH_RANK_FIRST; ++pawn) {
    if (child.m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    if (RankOf(king) == 7 && FileDistance(king, pawn) == 1) {
      TLiftedFigure lifted(child, TSquare(pawn));
      uint8_t attacker = 0;
      const auto heldByWhite = [&](int square) {
        return child.IsSquareAttackedByWhite(FileOf(square), RankOf(square)) &&
               !child.FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(square), RankOf(square), attacker);
      };
      if (heldByWhite(pawn + 8) && heldByWhite(pawn + 16) && child.IsPawnMoveFreeOfPin(pawn, pawn + 8)) return true;
    }
    const int routes[3][2] = {{file > 0 && IsBlack(child.m_Board[pawn + 7]) && child.m_Board[pawn + 15] == EMPTY, pawn + 15},
                              {file < 7 && IsBlack(child.m_Board[pawn + 9]) && child.m_Board[pawn + 17] == EMPTY, pawn + 17},
                              {child.m_Board[pawn + 8] == EMPTY && child.m_Board[pawn + 16] == EMPTY, pawn + 16}};
    for (const auto& [bOpen, target] : routes) {
      const int step = target - 8;
      if (!bOpen || child.IsSquareAttackedByBlack(FileOf(step), RankOf(step))) continue;
      TChessboard& after = child.CopyToNextPly();
      TMove move{TSquare(pawn), TSquare(step), 0, 0};
      if (after.MakeWhiteMove(move) != MM_MADE) continue;
      if (!after.IsSquareAttackedByBlack(FileOf(target), RankOf(target)) &&
          !after.CanAnyBlackFigureGuardSquare(FileOf(target), RankOf(target)) && !after.HasBlackLegalMove())
        return true;
    }
  }
  return false;
}

// White's pawns answer the lost queen. The child of a black reply has White
// to move; a child with Black to move is given the benefit of the doubt.
bool HasPawnCounterplay(TChessboard& child) {
  if (child.m_nMoves % 2 == 0) return true;
  if (child.CanWhitePromoteSeventhRankPawn() != 0) return true;
  if (child.m_WhiteKingChecker != CHECKER_NONE) return child.HasWhiteUnstoppablePawn();
  return HasSixthRankPawnCounterplay(child);
}

// The reply opens a line onto the queen, which has no safe square and
// almost no officers beside it: it is likely lost.
void ScoreQueenLine(TScreenedReply& reply, int queen) {
  TChessboard& child = reply.child;
  const int from = reply.move.m_From;
  if (!ShareLine(from, queen) || !IsLineEmptyBetween(child, from, queen)) return;
  if (child.FindSliderUncoveredByLastMove(FileOf(queen), RankOf(queen)) & 0x80) return;
  const uint8_t* counts = child.m_aFigureCounts;
  if (counts[FC_WHITE_ROOKS] != 0 || CountMinorFigures(counts, WHITE) > 1) return;
  if (child.HasWhiteQueenSafeMoveFromSquare(queen)) return;
  bool bAdvancedPawn = false;
  for (int square = SIXTH_RANK_FIRST; square < 64 && !bAdvancedPawn; ++square)
    bAdvancedPawn = child.m_Board[square] == WHITE_PAWN;
  if (!bAdvancedPawn || !HasPawnCounterplay(child)) reply.nScoreMajor -= QUEEN_LINE_OPENED;
}

void ScoreWhiteQueen(TChessboard& node, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  if (child.m_aFigureCounts[FC_WHITE_QUEENS] != 1) return;
  const TSquare queen = FindWhiteQueen(child);
  if (queen == NO_SQUARE) return;
  switch (reply.nMovingFigure) {
    case BLACK_ROOK: ScoreLineAttackOnQueen(node, reply, queen, true); break;
    case BLACK_BISHOP: ScoreLineAttackOnQueen(node, reply, queen, false); break;
    case BLACK_KNIGHT: ScoreJumpAttackOnQueen(node, reply, queen, 3); break;
    case BLACK_PAWN: ScoreJumpAttackOnQueen(node, reply, queen, 2); break;
    default: break;
  }
  ScoreQueenLine(reply, queen);
}

// The black figure on the square holds it: no white attacker, or a single
// one beside the white king while Black defends the square.
bool DoesFigureHoldSquare(TChessboard& node, TChessboard& child, int square) {
  uint8_t attackers[16];
  const uint8_t count = child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers);
  if (count == 0) return true;
  uint8_t defender = 0;
  return count == 1 && child.FindBlackAttackerOfSquare<King, MarkPinned>(FileOf(square), RankOf(square), defender) &&
         SquareDistance(square, node.m_WhiteKing.Square()) == 1;
}

// Under the selection's pawn-material flag: how the reply changes Black's
// hold on the lead pawn and on the square in front of it.
void ScoreLeadPawn(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TReducedNode& v = state.values;
  const TSquare lead = v.LeadWhitePawn.sqPawn;
  if (!(node.m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) || lead == NO_SQUARE) return;
  const int from = reply.move.m_From, to = reply.move.m_To;
  const int file = FileOf(lead), rank = RankOf(lead), stop = lead + 8;
  if (child.m_Board[lead] != WHITE_PAWN) {
    if (node.m_aFigureCounts[FC_WHITE_PAWNS] == 1) {
      reply.nScoreMajor -= LAST_PAWN_TAKEN;
    } else if (rank == 6 && !(from == stop && child.IsSquareAttackedByWhite(file, 6))) {
      reply.nScoreMajor -= SEVENTH_RANK_LEAD_TAKEN;
    }
    return;
  }
  const bool bWalker = reply.nMovingFigure == BLACK_KING || reply.nMovingFigure == BLACK_KNIGHT;
  const int d = bWalker ? SquareDistance(to, stop) - SquareDistance(from, stop) : 0;
  const int a = child.IsSquareAttackedByBlack(file, rank);
  int g;
  {
    TLiftedFigure lifted(child, lead);
    g = child.IsSquareAttackedByBlackExceptKing(file, rank + 1);
  }
  if (g == 0 && SquareDistance(child.m_BlackKing.Square(), stop) <= 1) {
    const bool bKingMayStand = (!v.LeadWhitePawn.bNextSquareAttacked || reply.nMovingFigure == BLACK_KING) &&
                               child.m_WhiteKingChecker == CHECKER_NONE &&
                               child.IsWhiteKingBesideFileOnUpperRanks(file, rank);
    if (!bKingMayStand) g = 1;
  }
  const int8_t s = int8_t(d + 4 * (2 * (int(v.LeadWhitePawn.bNextSquareAttacked) - g) +
                                   (int(v.LeadWhitePawn.bSquareAttacked) - a)));
  if (s >= 0 || DoesFigureHoldSquare(node, child, to)) reply.nScoreMinor += s;
}

// A promotion White threatened before the reply, parried by it: tried early
// unless White keeps a promotion by answering a check, or can take the one
// black guard of the promotion square with check.
void ScoreParriedPromotion(const TReducedState& state, TScreenedReply& reply) {
  const TReducedNode& v = state.values;
  TChessboard& child = reply.child;
  const TSquare pawn = v.sqWhitePromotingPawn;
  if (pawn == 0 || child.CanWhitePromoteSeventhRankPawn() != 0) return;
  const int square = pawn + 8;
  const uint8_t checker = child.m_WhiteKingChecker;
  if (reply.move.m_To != pawn && child.m_Board[square] == EMPTY && child.IsPawnMoveFreeOfPin(pawn, square) &&
      checker != CHECKER_NONE && checker != CHECKER_DOUBLE && child.CanWhiteMoveToSquareWithCheck(checker) &&
      child.CanWhitePromoteSeventhRankPawnAfterCheck() != 0)
    return;
  uint8_t guards[16];
  const int file = FileOf(square), rank = RankOf(square);
  const uint8_t count =
      SquareDistance(child.m_WhiteKing.Square(), square) == 1
          ? child.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, MarkPinned, XRay>(file, rank, guards, pawn)
          : child.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, SkipPinned, NoXRay>(file, rank, guards, pawn);
  if (count == 1 && child.CanWhiteMoveToSquareWithCheck(guards[0] & ATTACKER_SQUARE_BITS)) return;
  const uint8_t officers = v.nWhiteOfficers;
  const TSpecialHeuristics word = child.m_SpecialHeuristics;
  reply.nScoreMajor -= 4;
  if ((child.m_wFlags & F_QUICK_SEARCH_DEEPER) || officers <= 1) reply.nScoreMajor -= 2;
  if (child.m_nMoves >= LATE_PROMOTION_PLIES) reply.nScoreMinor -= 2;
  if (word & (SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE)) reply.nScoreMajor -= officers <= 2 ? 3 : 1;
  reply.nScoreMajor -= (word & SH_SAVEQUEENROOK) ? 8 : 1;
  if (child.m_aFigureCounts[FC_WHITE_QUEENS] == 0) reply.nScoreMajor -= 1;
}

}  // namespace

void ScoreReducedThreats(TReducedState& state, TScreenedReply& reply) {
  ScoreWhiteQueen(state.node, reply);
  ScoreLeadPawn(state, reply);
  ScoreParriedPromotion(state, reply);
}

}  // namespace screening
