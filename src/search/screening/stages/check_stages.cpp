// The reply stages on checks: a reply that checks the white king is scored
// by the kind of check, by what a discovered check wins, by White's answers
// and by the safety of the checking figure; a quiet reply by Black's
// counterplay and by whether White can win the black queen only by a check.
// They only reorder the replies; none of them refutes.

#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/screening/reply_stages.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {

namespace {

constexpr int RESTARTED_CHECK_SCORE = 15;
constexpr int SAFE_CHECKER_SCORE = 5;
constexpr int KING_FORK_SCORE = 3;
constexpr int SLOW_CHECK_MAX_PLIES = 19;
constexpr int THIN_WHITE_ARMY = 2;
constexpr int COUNTERPLAY_MATERIAL = 11;
constexpr uint8_t ROOMY_KING_FLIGHTS = 3;
constexpr uint8_t UNREAD = 255;

bool IsThinWhiteArmy(const TScreeningState& state) { return state.values.nWhiteOfficers <= THIN_WHITE_ARMY; }

// Step 2: what kind of check the reply gives.
void ScoreKindOfCheck(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (reply.move.PromotedKind() == KNIGHT) {
    reply.nScoreMinor -= 2;
  } else if (node.m_wFlags & F_QUICK_SEARCH_DEEPER) {
    reply.nScoreMajor -= 3;
    if (reply.nMovingFigure == BLACK_QUEEN) reply.nScoreMinor -= 1;
  } else if (node.m_nMoves <= SLOW_CHECK_MAX_PLIES || !child.CanSideToMoveWinLastMovedFigure()) {
    reply.nScoreMinor -= 6;
  } else if (node.m_BlackKingChecker != CHECKER_NONE && Material(node, BLACK) > Material(node, WHITE) &&
             child.CanWhiteMoveToSquareWithCheck(to)) {
    reply.nScoreMinor += 1;
  } else {
    // White wins the checker: the dearer it is, the later the reply.
    reply.nScoreMinor += FigureClassOnNode(state, KindOf(reply.nMovingFigure), true) - 5;
    if (child.CanWhiteMoveToSquareWithCheck(to)) reply.nScoreMinor += 1;
  }
}

// Step 3: a check by a figure that did not move, its moved figure out of the
// white king's reach, against a thin white army.
void ScoreDiscoveredCheck(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (child.m_WhiteKingChecker == to) return;
  const bool bKingTakesMover = SquareDistance(child.m_WhiteKing.Square(), to) == 1 &&
                               !child.IsSquareAttackedByBlack(FileOf(to), RankOf(to));
  reply.bDiscoveredCheckReply = !bKingTakesMover;
  if (!reply.bDiscoveredCheckReply || !IsThinWhiteArmy(state)) return;
  if (reply.nCapturedKind != 0) reply.nScoreMinor -= FigureClassOnNode(state, reply.nCapturedKind, false);
  const TSquare heavy = child.GetWhiteQueenOrRookSquare();
  if (heavy != NO_SQUARE && child.IsSquareAttackedByFigureAt(heavy, to))
    reply.nScoreMajor -= FigureClassOnNode(state, KindOf(child.m_Board[heavy]), false);
}

// Step 4.4: the white king next to the checker. exchange: the square of the
// white figure the check wins behind the king.
void ScoreKingTakingChecker(const TScreeningState& state, TScreenedReply& reply, int checker, int exchange) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int white = CountWhiteOfficers(child);
  uint8_t takers[40];
  const uint8_t listed = child.ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(FileOf(checker), RankOf(checker), takers);
  int free = listed;
  if (listed > 1) {
    free = 0;
    for (int i = 0; i < listed; ++i) free += takers[i] < ATTACKER_PINNED;
  }
  const bool bDefended = child.IsSquareAttackedByBlack(FileOf(checker), RankOf(checker));
  if (free == 0 || (free == 1 && bDefended)) {
    reply.nScoreMajor -= white <= THIN_WHITE_ARMY ? 2 : 1;
    return;
  }
  if (free != 1 || node.m_aFigureCounts[FC_BLACK_KNIGHTS] == 0) return;
  const uint8_t lostKind = KindOf(node.m_Board[exchange]);
  if (lostKind != ROOK && lostKind != QUEEN && !IsThinWhiteArmy(state)) return;
  // The king takes the checker: does a loose black knight then fork its way back?
  const int checkerClass = FigureClassOnNode(state, KindOf(child.m_Board[checker]), true);
  TChessboard& after = child.CopyToNextPly();
  TMove capture{TSquare(child.m_WhiteKing.Square()), TSquare(checker), 0, 0};
  if (after.MakeWhiteMove(capture) == MM_NOTMADE || !after.IsUndefendedBlackKnightNearSquare(exchange)) return;
  reply.nScoreMajor -= white <= THIN_WHITE_ARMY ? 2 : 1;
  reply.nScoreMinor -= CaptureWeight(uint8_t(checkerClass), state.values.bBlackMaterialStrong);
}

// Step 4: White's answers to a check that wins a figure behind the king.
// Returns the exchange square (NO_SQUARE when the check wins nothing).
TSquare ScoreAnswersToCheck(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const TSquare exchange = child.GetCheckerExchangeSquare();
  if (exchange == NO_SQUARE) return exchange;
  const int checker = child.m_WhiteKingChecker == CHECKER_DOUBLE ? child.m_LastMove.m_To : child.m_WhiteKingChecker;
  if (child.CanWhiteInterposeAgainstCheck()) return exchange;
  if (SquareDistance(child.m_WhiteKing.Square(), checker) > 1) {
    if (!child.IsSquareAttackedByWhite(FileOf(checker), RankOf(checker)))
      reply.nScoreMajor -= CountWhiteOfficers(child) <= THIN_WHITE_ARMY ? 2 : 1;
    return exchange;
  }
  ScoreKingTakingChecker(state, reply, checker, exchange);
  return exchange;
}

// Step 5: the checking figure stands safely where it attacks something.
void ScoreSafeChecker(const TScreeningState& state, TScreenedReply& reply, TSquare exchange) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  if (!state.values.bBlackMaterialHolds) return;
  if (exchange == NO_SQUARE && !child.DoesBlackFigureAttackWhiteOfficer(to)) return;
  if (child.IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return;
  bool bSafe = !child.IsSquareAttackedByWhite(file, rank) || child.IsSquareAttackedByBlackExceptKing(file, rank);
  if (!bSafe && SquareDistance(state.node.m_BlackKing.Square(), to) == 1) {
    uint8_t attackers[40];
    bSafe = state.node.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) <= 1;
  }
  if (!bSafe) return;
  reply.nScoreMajor -= SAFE_CHECKER_SCORE;
  reply.bSafeCheckingReply = true;
}

// Steps 1 to 6 of the counterplay test.
void ScoreCounterplay(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const uint8_t flights = reply.nReplyBlackKingFlights;
  const bool bForcedMate = state.node.m_SpecialHeuristics & SH_FINDFORCEDMATE;
  int active = int16_t(TChessboard::GetActiveBlackMaterial(child));
  if (active - state.node.m_aFigureCounts[FC_BLACK_PAWNS] >= COUNTERPLAY_MATERIAL && flights >= ROOMY_KING_FLIGHTS)
    active += flights;
  const int white = Material(child, WHITE);
  if (active <= white || flights == 0) return;
  TSquareSet checkers;
  if (child.CountBlackCheckingMoves(checkers, UNREAD) == 0) return;
  if (reply.nMovingFigure == BLACK_QUEEN && !bForcedMate && active >= 3 * white / 2 && flights >= ROOMY_KING_FLIGHTS) {
    reply.nScoreMajor -= 1;
  } else {
    const bool bWhiteHits = !child.CanBlackCaptureSoleHeavyFigure() &&
                            (child.HasWhiteSafeCheckEntry() || child.HasWhiteQuickMateInTwo());
    reply.nScoreMinor -= bWhiteHits ? 1 : 3;
  }
  if (checkers.m_nCount == 0 || active < 4 * white / 3 || bForcedMate || child.CanWhiteWinLastMovedBlackFigure()) return;
  reply.nScoreMajor -= 1;
  if (state.values.bHorizonWithin14) return;
  const TMove safe = child.FindSafeMoveOfFigure(checkers.m_aSquares[0]);
  if (!safe.IsPass() && child.IsMoveTestValueAtLeastFigureValue(safe)) reply.nScoreMinor -= 2;
}

// The black queen after the reply: NO_SQUARE when it is not worth judging.
TSquare QueenToJudge(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  const TSquare centre = values.sqBlackCentreQueen;
  if (centre != NO_SQUARE) return reply.move.m_From == centre ? reply.move.m_To : centre;
  TChessboard& child = reply.child;
  if (values.bHorizonWithin14 || child.m_aFigureCounts[FC_BLACK_QUEENS] != 1) return NO_SQUARE;
  const uint8_t flights = reply.nReplyBlackKingFlights;
  if (flights < ROOMY_KING_FLIGHTS) {
    if ((child.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) || flights == 0) return NO_SQUARE;
    int8_t& nearBlackKing = state.loop.nQueenNearBlackKingCache;
    if (nearBlackKing < 0) nearBlackKing = child.CanBlackQueenReachBlackKingZone();
    const int reach = nearBlackKing + child.CanBlackQueenReachWhiteKingZoneCached(&state.loop.nQueenNearWhiteKingCache);
    if (reach + flights < ROOMY_KING_FLIGHTS) return NO_SQUARE;
  }
  for (int square = 0; square < 64; ++square)
    if (child.m_Board[square] == BLACK_QUEEN) return TSquare(square);
  return NO_SQUARE;
}

// Steps 7 to 9: a queen White cannot take by exchange but can win by a check.
void ScoreQueenWonByCheck(TScreeningState& state, TScreenedReply& reply) {
  const TSquare queen = QueenToJudge(state, reply);
  if (queen == NO_SQUARE) return;
  TChessboard& child = reply.child;
  if (child.CanWhiteWinFigureOnSquare(queen) != NO_SQUARE) return;
  if (!child.CanWhiteWinFigureOnSquareByCheck(queen, 0)) return;
  if (state.node.m_SpecialHeuristics & SH_FINDFORCEDMATE)
    reply.nScoreMinor += 1;
  else if (state.values.sqBlackCentreQueen != NO_SQUARE)
    reply.nScoreMajor += 2;
  else
    reply.nScoreMinor += 3;
}

}  // namespace

void ScoreCheckingReply(TScreeningState& state, TScreenedReply& reply) {
  reply.bDiscoveredCheckReply = false;
  reply.bSafeCheckingReply = false;
  if (state.loop.bRestarted) {
    reply.nScoreMajor -= RESTARTED_CHECK_SCORE;
    return;
  }
  ScoreKindOfCheck(state, reply);
  ScoreDiscoveredCheck(state, reply);
  if (state.values.bHorizonWithin8) return;
  const TSquare exchange = ScoreAnswersToCheck(state, reply);
  ScoreSafeChecker(state, reply, exchange);
  if (!state.values.bHorizonWithin14 && reply.child.HasWhiteKingForkingStep()) reply.nScoreMajor += KING_FORK_SCORE;
}

void ScoreQuietReply(TScreeningState& state, TScreenedReply& reply) {
  reply.bDiscoveredCheckReply = false;
  reply.bSafeCheckingReply = false;
  if (state.values.bHorizonWithin8) return;
  if (!state.values.bBlackFigureHasSafeMove) ScoreCounterplay(state, reply);
  ScoreQueenWonByCheck(state, reply);
}

}  // namespace screening
