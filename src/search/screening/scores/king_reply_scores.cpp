// Black king replies in the defence screening: where the king goes against
// the last white pawn, off or onto the edge under the edge heuristics, how
// many flight squares it keeps, whether White still has safe checks, and
// under the forced-mate heuristic how many forcing answers White keeps. The
// squares around the new king square are judged in
// king_neighbourhood_scores.cpp. Replies of other figures only meet the test
// of a listed black pawn's free run.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr uint8_t MANY_FLIGHTS = 3;
constexpr uint8_t FEW_FLIGHTS_AFTER_DISCOVERY = 4;  // a single forcing answer leaving this many is no answer
constexpr uint16_t TWO_LOOSE_OFFICERS = 0x202;
constexpr int FORCED_MATE_NO_ANSWER = 3;
constexpr int EDGE_STEP_BASE = 4;
constexpr int NEXT_EDGE_STEP_BASE = 2;
constexpr int EDGE_SCORE_STEP = 8;

int Sign(int value) { return (value > 0) - (value < 0); }
uint8_t EdgeDistanceSum(int square) { return g_abEdgeDistance[FileOf(square)] + g_abEdgeDistance[RankOf(square)]; }

// Step 3: under the edge heuristics the king leaving the edge, or moving
// away from it, is a defence to try early, the more the nearer the centre it
// stood.
void ScoreEdgeHeuristics(const TScreeningState& state, TScreenedReply& reply) {
  const TSpecialHeuristics word = state.node.m_SpecialHeuristics;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (word & SH_KEEPKINGONTHEEDGE) {
    if (reply.child.BlackKingEdgeDistance() != 0) reply.nScoreMinor -= int16_t(EDGE_STEP_BASE + EdgeDistanceSum(from));
  } else if ((word & SH_KEEPKINGWITHINEXTEDGE) && EdgeDistance(from) < EdgeDistance(to)) {
    reply.nScoreMinor -= int16_t(NEXT_EDGE_STEP_BASE + EdgeDistanceSum(from));
  }
}

// Step 4: the surrounded king gaining room moves forward, losing it back;
// a loss bought by a capture or a check on the white king counts nothing.
void ScoreSurroundedKing(const TScreeningState& state, TScreenedReply& reply) {
  if (!(state.node.m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED) || state.values.bHorizonWithin8) return;
  const int lost = int(state.values.nBlackKingFlights) - int(reply.nReplyBlackKingFlights);
  if (lost > 0 && (reply.nCapturedKind != 0 || reply.child.m_WhiteKingChecker != CHECKER_NONE)) return;
  reply.nScoreMinor += int16_t(2 * lost);
}

// Step 5: against a lone white pawn the black king heads for the square in
// front of it; taking it is best. False when the rule does not apply.
bool ScoreLoneWhitePawn(const TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  const uint8_t* counts = node.m_aFigureCounts;
  if (!(node.m_wFlags & F_BLACK_BARE_KING) || counts[FC_WHITE_PAWNS] != 1 || CountHeavyFigures(counts, WHITE) != 0)
    return false;
  int pawn = 0;
  while (node.m_Board[pawn] != WHITE_PAWN) ++pawn;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (to == pawn) {
    reply.nScoreMajor -= CountMinorFigures(counts, WHITE) <= 1 ? 3 : 1;
    return true;
  }
  const int front = pawn + 8;
  const auto distance = [front](int square) {
    const int files = FileDistance(square, front), ranks = RankDistance(square, front);
    return std::max(files, ranks) + files + ranks;
  };
  reply.nScoreMinor += int16_t(distance(to) - distance(from));
  return true;
}

// Step 6, third rule: on the edge with room, and Black clearly ahead while
// White has neither a safe move nor a quick mate, the edge weighs little.
bool IsEdgeHarmless(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  if (state.values.bHorizonWithin14 || reply.nReplyBlackKingFlights <= 1 || child.m_aFigureCounts[FC_WHITE_QUEENS] != 0)
    return false;
  if (Material(child, BLACK) <= 3 * Material(child, WHITE) / 2) return false;
  return !child.HasWhiteSafeMove() && !child.HasWhiteMateInTwo();
}

// Step 6: how the king's new square weighs against its old one.
int EdgeScore(const TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TScreenedNode& values = state.values;
  if (node.m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING)
    return BlackKingEdgeWeight(child, node.m_wFlags) - values.nBlackKingEdgeWeight;
  if (values.bBlackPawnPlay) {
    const uint8_t limit = KingDistance(child) <= 3 && CountWhiteOfficers(child) > 1 ? 2 : 1;
    if (values.bHorizonWithin8 || reply.nReplyBlackKingFlights > limit) return 0;
  }
  const bool bDeeper = node.m_wFlags & F_QUICK_SEARCH_DEEPER;
  const bool bOnEdge = child.BlackKingEdgeDistance() == 0;
  const int weight = !bDeeper && bOnEdge && IsEdgeHarmless(state, reply) ? 1 : BlackKingEdgeWeight(child, node.m_wFlags);
  int score = weight - values.nBlackKingEdgeWeight;
  if (!bDeeper) return score;
  if (score != 0) score += EDGE_SCORE_STEP * Sign(score / 4);
  if (score > 0 && reply.nCapturedClass >= 2) score = 0;
  if (score == 0 && bOnEdge && CountHeavyFigures(node.m_aFigureCounts, WHITE) < 2) reply.nScoreMajor -= 2;
  return score;
}

// Step 7 is left out where White's heavy material holds a king with little
// room anyway, and under the forced-mate heuristic.
bool IsNeighbourhoodScanned(const TScreeningState& state) {
  const TChessboard& node = state.node;
  if ((node.m_SpecialHeuristics & SH_FINDFORCEDMATE) || state.values.bHorizonWithin8) return false;
  const uint8_t* counts = node.m_aFigureCounts;
  const bool bHeavyAttack =
      counts[FC_WHITE_QUEENS] > 0 || (counts[FC_WHITE_ROOKS] > 0 && CountOfficers(counts, WHITE) >= 2);
  return !(state.values.nBlackKingFlights <= 1 && bHeavyAttack);
}

// Step 10: under the forced-mate heuristic the new king square is judged by
// White's forcing answers: loose officers beside the king, White's checks
// Black cannot simply take, what they take, and pawn runs from the 6th rank.
void ScoreForcingAnswers(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const TScreenedNode& values = state.values;
  if (child.TestWhiteOfficersAdjacentToBlackKing() >= TWO_LOOSE_OFFICERS) reply.nScoreMajor -= 1;
  if (child.m_WhiteKingChecker != CHECKER_NONE) {
    reply.nScoreMajor += child.FindWhiteKingDiscoveredCheckMove();
  } else {
    TMove checks[MAX_SIDE_MOVES], kept[MAX_SIDE_MOVES];
    const uint8_t count = child.FilterLegalWhiteMoves(checks, child.GenerateWhiteCheckingMoves(checks));
    const uint8_t forcing = child.FindWhiteKingDiscoveredCheckInPresetList(checks, count, kept);
    const bool bNoQueen = state.node.m_aFigureCounts[FC_WHITE_QUEENS] == 0;
    if (forcing == 0 ||
        (forcing == 1 && bNoQueen && child.CountBlackKingFlightSquaresAfterMoveOnPly(kept[0]) >= FEW_FLIGHTS_AFTER_DISCOVERY)) {
      reply.nScoreMajor -= child.CanWhitePawnCaptureBeforeBlackKing() ? 1 : FORCED_MATE_NO_ANSWER;
    } else {
      const bool bHalved = CountHeavyFigures(child.m_aFigureCounts, WHITE) == 0 &&
                           reply.nReplyBlackKingFlights > values.nBlackKingFlights;
      reply.nScoreMajor += bHalved ? forcing / 2 : forcing;
      reply.nScoreMajor += child.GetBestCaptureValueInPresetList(kept, forcing, uint8_t(values.bBlackPromotionThreat));
    }
  }
  TMove pawnMoves[MAX_SIDE_MOVES];
  if (child.AppendWhitePawnMovesFromSixthRank(0, pawnMoves, MAX_SIDE_MOVES) > 0) reply.nScoreMajor += 1;
}

void ScoreKingMove(TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TScreenedNode& values = state.values;
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  reply.nScoreMajor += LastWhitePawnPathGain(node, child, values.LastWhitePawn);
  ScoreEdgeHeuristics(state, reply);
  ScoreSurroundedKing(state, reply);
  if (!ScoreLoneWhitePawn(state, reply)) {
    int8_t edgeScore = int8_t(EdgeScore(state, reply));
    const bool bApplied =
        !(word & SH_ASSERTBLACKKINGSURROUNDED) || edgeScore < 0 || IsEdgeSquare(reply.move.m_To);
    if (bApplied)
      reply.nScoreMinor += edgeScore;
    else
      edgeScore = 0;
    if (IsNeighbourhoodScanned(state)) ScoreKingNeighbourhood(state, reply, edgeScore);
  }
  if (values.bHorizonWithin14) return;
  if ((word & SH_SAVEQUEENROOK) && !child.HasWhiteSafeCheck()) {
    if (child.m_aFigureCounts[FC_BLACK_QUEENS] == 0)
      reply.nScoreMinor -= 3;
    else
      reply.nScoreMajor -= 2;
  }
  if (word & SH_FINDFORCEDMATE) ScoreForcingAnswers(state, reply);
  if (values.nBlackKingFlights >= MANY_FLIGHTS && reply.nReplyBlackKingFlights >= MANY_FLIGHTS &&
      !values.bWhiteTakesOfficerBesideKing && child.CanWhiteCaptureBlackOfficerBesideBlackKing())
    reply.nScoreMinor -= 1;
  if (word == 0) {
    const int gained = int(reply.nReplyBlackKingFlights) - int(values.nBlackKingFlights);
    reply.nScoreMinor -= int16_t(values.bBlackKingZoneWeak ? gained : gained / 2);
  }
}

}  // namespace

void ScoreKingReply(TScreeningState& state, TScreenedReply& reply) {
  if (reply.nMovingFigure != BLACK_KING) {
    const TScreenedNode& values = state.values;
    if (!values.bHorizonWithin14 && values.BlackPawnsB.m_nCount != 0 &&
        reply.child.HasListedBlackPawnWithFreePath(values.BlackPawnsB) && !reply.child.CanSideToMoveWinLastMovedFigure())
      reply.nScoreMinor -= 1;
    return;
  }
  ++state.loop.nKingReplies;
  if (!reply.bKingDistanceScored) ScoreKingMove(state, reply);
}

}  // namespace screening
