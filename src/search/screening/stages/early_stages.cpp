// The early stages of the reply chain: a reply that runs into a repetition
// of the line, and the stage that opens the scoring. The first may end the
// screening (a repetition in quick mode, or a near one once every reply is
// screened); the second ends it only in the partial verification of a
// forced-mate run, where a black king that broke free of the assertion makes
// the run doubtful. Neither ends the screening in the exact pass.

#include <algorithm>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/screening/stages/early_stages.h"

namespace screening {
namespace {

constexpr int16_t NO_RECORD_DISTANCE = -1;
constexpr int16_t HEAVY_FIGURE_CHECKS = 1;
constexpr int16_t HEAVY_FIGURE_WINS_ROOK_OR_QUEEN = 4;
constexpr int16_t HEAVY_FIGURE_WINS_MINOR = 2;
constexpr uint8_t CRAMPED_WHITE_KING_FLIGHTS = 1;

// How far up the repeated position lies. While a deepening probe runs the
// plies of the line do not fall by one a ply, and the parent steps count.
int16_t RepetitionDistance(const TSearchData& data, const TChessboard& reply, uint16_t repeatedPlies) {
  if (data.m_nProbeNesting == 0) return int16_t(repeatedPlies - reply.m_nMoves);
  int16_t steps = 0;
  for (const TChessboard* record = &reply; record; record = record->m_pParent, ++steps)
    if (record->m_nMoves == repeatedPlies) return steps;
  return NO_RECORD_DISTANCE;
}

// The white queen after the reply, else the first white rook: White's heavy
// figure that Black threatened to take.
TSquare FindWhiteHeavyFigure(const TChessboard& position) {
  for (const TFigureCode heavy : {WHITE_QUEEN, WHITE_ROOK})
    for (int square = 0; square < 64; ++square)
      if (position.m_Board[square] == heavy) return TSquare(square);
  return NO_SQUARE;
}

// The black officer that moved stays lost: one of the heavy figure's safe
// checks leaves White able to take it whatever Black answers.
int16_t ScoreOfficerLostToCheck(TChessboard& child, const TMove* checks, uint8_t count, int officer) {
  for (int i = 0; i < count; ++i) {
    TChessboard& grandchild = child.CopyToNextPly();
    TMove check = checks[i];
    if (grandchild.MakeWhiteMove(check) != MM_MADE) continue;
    if (!grandchild.CanWhiteStillCaptureFigureAfterEveryBlackMove(officer)) continue;
    return (child.m_Board[officer] & ROOK) ? HEAVY_FIGURE_WINS_ROOK_OR_QUEEN : HEAVY_FIGURE_WINS_MINOR;
  }
  return 0;
}

// Black in check could take White's single heavy figure: does the figure
// keep a safe check after the reply, and does it then win the black officer
// that moved? Returns true when the scoring is to skip the king's danger.
bool ScoreHeavyFigureSafety(const TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  const TMove& move = reply.move;
  const TChessboard& node = state.node;
  if (!v.bBlackTakesHeavyFigure) return false;
  const bool bTookChecker = move.m_To == node.m_BlackKingChecker && KindOf(node.m_Board[move.m_To]) != PAWN;
  if (bTookChecker) return false;
  TChessboard& child = reply.child;
  const TSquare heavy = FindWhiteHeavyFigure(child);
  if (v.bHorizonWithin14) {
    if (heavy == NO_SQUARE || !child.HasWhiteFigureSafeCheckEntry(heavy)) return false;
    reply.nScoreMajor = HEAVY_FIGURE_CHECKS;
    return true;
  }
  TMove checks[MAX_FIGURE_CHECKS];
  const uint8_t count = child.ListSafeMovesOfWhiteFigure(heavy, checks);
  if (count == 0) return false;
  reply.nScoreMajor = HEAVY_FIGURE_CHECKS;
  const int officer = move.m_To;
  const bool bQuietOfficerMove = reply.nMovingFigure != BLACK_KING && reply.nCapturedKind == 0 &&
                                 child.m_Board[officer] >= BLACK_BISHOP &&
                                 !child.CanWhiteCaptureOnSquareSafely(FileOf(officer), RankOf(officer));
  if (bQuietOfficerMove) reply.nScoreMinor = ScoreOfficerLostToCheck(child, checks, count, officer);
  return false;
}

// A black figure that reaches the zone of a white king held on the edge,
// with no room and every neighbour guarded: when White can neither take it
// nor make a safe move, the reply is a threat worth searching early.
void ScoreWhiteKingDanger(TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (!IsEdgeSquare(child.m_WhiteKing.Square())) return;
  if (!child.CanBlackFigureReachWhiteKingZone(FileOf(to), RankOf(to))) return;
  if (child.CountSafeFlightSquaresOfWhiteKing() > CRAMPED_WHITE_KING_FLIGHTS || child.HasWhiteKingUnguardedNeighbour())
    return;
  if (child.CanWhiteCaptureFigureOn(to)) return;
  if (child.m_WhiteKingChecker == CHECKER_NONE && !child.HasBlackFigureSafeMove(TChessboard::ALL_FIGURES)) return;
  if (!child.HasWhiteSafeMove()) --reply.nScoreMinor;
}

}  // namespace

TReplyRepetition JudgeReplyRepetition(const TChessboard& node, const TSearchData& data, const TChessboard& child) {
  const bool bQuickMode = node.IsInQuickMode();
  if (!bQuickMode && (node.m_nMoves < REPETITION_MIN_PLIES || node.m_nPass >= EXACT_PASS)) return {};
  // The stipulation bounds the repetitions that count; a position searched
  // without a problem is bounded by its search root.
  const uint16_t limit = node.m_pProblem ? node.m_pProblem->SearchPlies() : node.m_nRootMoves;
  const TChessboard* repeated = child.FindRepeatedAncestor(limit);
  if (!repeated) return {};
  const uint16_t repeatedPlies = repeated->m_nMoves;
  if (bQuickMode) return {TRepetitionVerdict::CUT_AT_ONCE, repeatedPlies};
  const int16_t distance = RepetitionDistance(data, child, repeatedPlies);
  // Close to the horizon a far repetition counts only the third time.
  const bool bNearEnough = distance <= REPETITION_NEAR_PLIES && data.m_nProbeNesting == 0;
  if (!bNearEnough && node.m_nMoves <= REPETITION_THIRD_TIME_PLIES && !repeated->FindRepeatedAncestor(limit)) return {};
  if (distance > REPETITION_NEAR_PLIES) return {TRepetitionVerdict::SEARCH_FIRST, repeatedPlies};
  return {TRepetitionVerdict::CUT_AFTER_PASS, repeatedPlies};
}

TStageExit TestReplyRepetition(TScreeningState& state, TScreenedReply& reply) {
  const TReplyRepetition repetition = JudgeReplyRepetition(state.node, state.data, reply.child);
  switch (repetition.verdict) {
    case TRepetitionVerdict::NONE: return TStageExit::GoOn();
    case TRepetitionVerdict::CUT_AT_ONCE:
      reply.bRepetitionCut = true;
      RaiseDepthMark(state.data, state.node.m_nMoves, repetition.nRepeatedPlies);
      return TStageExit::EndScreening(RESULT_REPETITION);
    case TRepetitionVerdict::SEARCH_FIRST: reply.entry.m_Priority = PRIORITY_REPEATED_FAR; return TStageExit::NextReply();
    case TRepetitionVerdict::CUT_AFTER_PASS: break;
  }
  TScreeningLoop& loop = state.loop;
  reply.bRepetitionCut = true;
  loop.bDepthCut = true;
  loop.nDepthMark = std::min(loop.nDepthMark, repetition.nRepeatedPlies);
  loop.nDepthMarkMax = std::max(loop.nDepthMarkMax, repetition.nRepeatedPlies);
  return TStageExit::NextReply();
}

bool BreaksSurroundAssertion(const TChessboard& node, const TSearchData& data, TChessboard& child, const TMove& reply,
                             TSpecialHeuristics savedWord, uint32_t savedParams) {
  if (node.m_nPass >= EXACT_PASS || !(node.m_SpecialHeuristics & SH_FINDFORCEDMATE)) return false;
  if (data.m_chVerifyHeuristics >= 0 || data.m_bFFMCycleTwice) return false;  // only the unverified modes assert
  const uint32_t narrowedParams = child.m_HeurParams;
  child.m_SpecialHeuristics = savedWord;
  child.m_HeurParams = savedParams;
  const uint8_t index = child.FindUnblockListIndex(reply.m_From);
  if (index != TChessboard::NO_LIST_INDEX) child.m_aDLFUSquares[index] = reply.m_To;
  const bool bFree = child.IsBlackKingFreeWithoutQuickMate();
  child.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  child.m_HeurParams = narrowedParams;
  return bFree;
}

TStageExit OpenReplyScores(TScreeningState& state, TScreenedReply& reply, int16_t startScore) {
  if (state.loop.bDepthCut) return TStageExit::NextReply();
  reply.nScoreMajor = reply.nScoreMinor = startScore;
  const TScreenedNode& v = state.values;
  if (v.bHorizonWithin8) return TStageExit::GoOn();
  if (ScoreHeavyFigureSafety(state, reply) || v.bHorizonWithin14) return TStageExit::GoOn();
  ScoreWhiteKingDanger(reply);
  return TStageExit::GoOn();
}

}  // namespace screening
