#pragma once
// The defence screening: at a black-to-move node of the mate searches every
// black reply is played on the child ply slot, judged, given a priority and
// the list comes back ordered so that the likeliest refutation of the white
// move is searched first. A reply that refutes the white move outright ends
// the screening with a negative code, and the caller abandons the white move.
//
// One template body serves every instance; the instances themselves live in
// search/instances/screen_defences*.cpp.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "registers/temporary/temp_register_gate.h"
#include "search/screening/global_rules/global_rules.h"
#include "search/screening/reply_stages.h"
#include "search/screening/scores/reply_score_stages.h"
#include "search/screening/screening_frame.h"
#include "search/screening/screening_switches.h"
#include "search/screening/stages/closing_stages.h"
#include "search/screening/stages/early_stages.h"
#include "search/screening/stages/pins_and_unblocking.h"

namespace screening {

// The check-survival pass: Black in check with room to run, and no reply
// yet shown to give the king room, looks once more for replies after which
// Black survives White's checks.
constexpr int CHECK_SURVIVAL_MIN_PLIES = 17;
constexpr uint8_t CHECK_SURVIVAL_PLIES = 3;
constexpr int CHECK_SURVIVAL_BONUS = 5;
constexpr int8_t PRIORITY_REVIVED = 122;  // a dropped reply that survives the checks
// A check on the white king is searched for Black's mates only this far from
// the horizon, and only against a king with little room.
constexpr int CHECK_MATE_SEARCH_MIN_PLIES = 17;
constexpr int CHECK_MATE_IN_TWO_MIN_PLIES = 29;
constexpr uint8_t ROOMY_WHITE_KING_FLIGHTS = 3;
constexpr uint8_t CRAMPED_WHITE_KING_FLIGHTS = 2;
// The register is asked below 3 plies only by a deepening probe granted
// extra moves.
constexpr uint16_t REGISTER_MIN_PLIES = 3;
constexpr uint16_t PROMOTION_QUICK_MATE_DEPTH = 2;

// A reply the pattern evaluator wants tried early starts below 0.
constexpr int16_t EARLY_REPLY_START_SCORE = -2;

// One screening of one node. The reply stages of the chain plug into
// ScreenReply in their fixed order.
template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
class TDefenceScreening {
 public:
  // The entry bookkeeping holds for the life of the screening.
  TDefenceScreening(TChessboard& node, int count, TMove* moves)
      : m_Scope(node, !bVerifyHeuristics), m_Node(node), m_Data(*node.m_pSearchData), m_nCount(count), m_pMoves(moves) {}
  TDefenceScreening(const TDefenceScreening&) = delete;
  TDefenceScreening& operator=(const TDefenceScreening&) = delete;

  int Run() {
    AnalyseNode();
    for (;;) {
      AnalyseNodeAtRestartPoint();
      if (const std::optional<int> code = ScreenReplies()) return *code;
      if (m_Loop.bDepthCut) return CutAtDepthMark();
      if (IsCheckSurvivalPassDue()) RunCheckSurvivalPass();
      if (const std::optional<int> kept =
              EndScreeningPass(m_Node, m_pMoves, m_nCount, m_Loop.nKingReplies, m_Loop.bRestarted))
        return FinishWithKeptReplies(*kept);
    }
  }

  // A reply was dropped on the pattern evaluator's word: it was legal, so
  // Black is not stalemated even when every reply is gone.
  bool DroppedByPatterns() const { return m_bDroppedByPatterns; }
  const TScreenedNode& Node() const { return m_Values; }
  const TScreeningLoop& Loop() const { return m_Loop; }

 private:
  // Steps 4 and 5 of the entry: the values computed once per call.
  void AnalyseNode() {
    m_Values.nSavedSpecialHeuristics = m_Scope.SavedHeuristics();
    m_Values.nSavedHeurParams = m_Scope.SavedHeurParams();
    AnalyseScreenedNode(m_Node, m_Values);
  }

  // Step 6 of the entry, where the restart comes back to: the loop-level
  // values start afresh, but for the reply flights and the queen caches.
  void AnalyseNodeAtRestartPoint() {
    m_Loop.nKingReplies = 0;
    m_Loop.bDepthCut = false;
    m_Loop.nDepthMark = NO_DEPTH_MARK;
    m_Loop.nDepthMarkMax = 0;
    m_Loop.sqEnPriseTestedFrom = NO_SQUARE;
    m_Loop.bMovedFigureWasEnPrise = false;
    std::fill(std::begin(m_Loop.aSquareMemoryA), std::end(m_Loop.aSquareMemoryA), NO_SQUARE);
    std::fill(std::begin(m_Loop.aSquareMemoryB), std::end(m_Loop.aSquareMemoryB), NO_SQUARE);
    std::fill(std::begin(m_Loop.aSquareMemoryC), std::end(m_Loop.aSquareMemoryC), NO_SQUARE);
    AnalyseScreenedNodeAtRestartPoint(m_Node, m_Values);
    m_Loop.bSomeReplyStopsChecks = false;
    m_Loop.sqEnPriseTestedFrom = NO_SQUARE;
  }

  // The reply loop: a code when the screening ends early.
  std::optional<int> ScreenReplies() {
    return ScreenPlayedReplies(m_Node, m_pMoves, m_nCount, [this](TChessboard& child, TMove& entry, const TMove& reply) {
      TScreenedReply screened{.child = child,
                              .entry = entry,
                              .move = reply,
                              .nMovingFigure = m_Node.m_Board[reply.m_From],
                              .nCapturedKind = CapturedKindOf(reply)};
      return ScreenReply(screened);
    });
  }

  // The stage chain on the played reply, in its fixed order:
  //   the global rules (with UseGlobalRules and 5 or more plies on the child),
  //   the repetition along the line, a check on the white king, the register
  //   probe with the reply's king flights, the forced-mate partial
  //   verification or the pattern evaluator's verdict (which give both
  //   scores their start), the black figures and
  //   promotion; the rescue of a threatened figure, checks or no checks,
  //   pins, promotion-square unblocking, the special-heuristic scores; the
  //   capture group; promotion, king, listed-pawn and moved-figure replies;
  //   the white queen; the lead white pawn, White's promotion stopped or
  //   allowed, the square vacated beside an edge-bound black king; Black's
  //   lone officer while White is about to win it, or else the threats to
  //   the attacked black officers; the closing adjustments; the score write.
  // Near the horizon (bHorizonWithin8) the scoring from the black figures
  // up to the rescue is skipped; the rescue is asked only for replies of a
  // bishop, rook, queen or knight.
  TStageExit ScreenReply(TScreenedReply& reply) {
    if (const TStageExit exit = ApplyGlobalRules(m_State, reply); !exit.GoesOn()) {
      // The reporting form names a global rule's refutation before the screening ends on it.
      if constexpr (bReportDefences) Report(reply.move);
      return exit;
    }
    const TStageExit repetition = TestReplyRepetition(m_State, reply);
    if constexpr (bReportDefences) {
      if (reply.bRepetitionCut) Report(reply.move);
    }
    if (!repetition.GoesOn()) return repetition;
    if (const TStageExit exit = TestCheckOnWhiteKing(reply); !exit.GoesOn()) return exit;
    if (!m_Values.bHorizonWithin8) {
      if (const TStageExit exit = ProbeRegister(reply); !exit.GoesOn()) return exit;
      CountReplyFlights(reply);
    }
    int16_t startScore = 0;
    if (const TStageExit exit = VerifyReply(reply, startScore); !exit.GoesOn()) return exit;
    if (const TStageExit exit = OpenReplyScores(m_State, reply, startScore); !exit.GoesOn()) return exit;
    if (!m_Values.bHorizonWithin8) {
      ScoreBlackMaterial(m_State, reply);
      if (reply.nMovingFigure > BLACK_PAWN) ScoreRescueOfThreatenedFigure(m_State, reply);
    }
    if (reply.child.m_WhiteKingChecker != CHECKER_NONE)
      ScoreCheckingReply(m_State, reply);
    else
      ScoreQuietReply(m_State, reply);
    if (const TStageExit exit = ScorePinsOfReply(m_State, reply); !exit.GoesOn()) return exit;
    if (const TStageExit exit = ScorePromotionSquareUnblocking(m_State, reply); !exit.GoesOn()) return exit;
    constexpr TUnblockTest UNBLOCK_TEST = bVerifyHeuristics ? TUnblockTest::PLAIN : TUnblockTest::FOLLOWING_LIST;
    if (const TStageExit exit = ScoreDLFUTest(m_State, reply, UNBLOCK_TEST); !exit.GoesOn()) return exit;
    ScoreSpecialHeuristics(m_State, reply);
    ScoreCaptureGroup(m_State, reply);
    ScorePromotion(m_State, reply);
    if (const TStageExit exit = ProbePromotionQuickMate(reply); !exit.GoesOn()) return exit;
    ScoreKingReply(m_State, reply);
    ScoreListedPawns(m_State, reply);
    if (reply.nMovingFigure == BLACK_PAWN) {
      ScorePawnReply(m_State, reply);
    } else {
      ScoreBishopReply(m_State, reply);
      ScoreOfficerReply(m_State, reply);
    }
    ScoreWhiteQueenThreats(m_State, reply);
    ScoreLeadWhitePawn(m_State, reply);
    ScoreWhitePromotion(m_State, reply);
    ScoreSquareVacatedBesideEdgeKing(m_State, reply);
    if (m_Values.nLoneOfficerState == TLoneOfficerState::LOSABLE)
      ScoreLoneOfficerKeptFromCapture(m_State, reply);
    else
      ScoreThreatsToAttackedOfficers(m_State, reply);
    if (const TStageExit exit = ScoreClosingAdjustments(m_State, reply); !exit.GoesOn()) {
      // The reporting form shows this refutation too, though it still ends the screening.
      if constexpr (bReportDefences) Report(reply.move);
      return exit;
    }
    reply.entry.m_Priority = PriorityOfScores(reply.nScoreMajor, reply.nScoreMinor);
    return TStageExit::NextReply();
  }

  // Where the forced-mate partial verification stands in the chain: the
  // searches that verify the heuristics ask the pattern evaluator instead,
  // outside the exact pass. Its verdict refutes the white move (the
  // reporting form reports the reply and screens it on), drops the reply,
  // or has it tried early.
  TStageExit VerifyReply(TScreenedReply& reply, int16_t& startScore) {
    if constexpr (!bVerifyHeuristics) {
      if (!BreaksSurroundAssertion(m_Node, m_Data, reply.child, reply.move, m_Values.nSavedSpecialHeuristics,
                                   m_Values.nSavedHeurParams))
        return TStageExit::GoOn();
      if constexpr (bLogMoves) {
        m_Data.m_nDoubtfulReason = int32_t(SH_ASSERTBLACKKINGSURROUNDED);
        reply.child.LogSearchMove(reply.move, true);
      }
      return TStageExit::EndScreening(RESULT_DOUBTFUL);
    } else {
      if (m_Node.m_nPass >= EXACT_PASS) return TStageExit::GoOn();
      const int8_t verdict = reply.child.EvaluateMatePatterns<bLogMoves>(&reply.entry);
      if (verdict == PATTERN_DROP) {
        reply.entry.m_Priority = MOVE_DROPPED;
        m_bDroppedByPatterns = true;
        return TStageExit::NextReply();
      }
      if (verdict < 0) startScore = EARLY_REPLY_START_SCORE;
      if (verdict <= 0) return TStageExit::GoOn();
      return RefuteByQuickResult(reply, uint8_t(verdict), TQuickResultLog::LOGGED);
    }
  }

  // A checking promotion against a cramped white king: the searches that
  // verify the heuristics look for a quick mate first.
  TStageExit ProbePromotionQuickMate(TScreenedReply& reply) {
    if constexpr (!bVerifyHeuristics) return TStageExit::GoOn();
    if (!reply.bPromotionChecksCrampedKing || m_Node.m_nPass >= EXACT_PASS) return TStageExit::GoOn();
    const uint8_t result = reply.child.FindQuickMateByDeepening(PROMOTION_QUICK_MATE_DEPTH, PROMOTION_QUICK_MATE_DEPTH, true);
    return result == 0 ? TStageExit::GoOn() : RefuteByQuickResult(reply, result, TQuickResultLog::UNLOGGED);
  }

  // Whether the search log shows the reply a quick result refutes by: the
  // pattern evaluator's verdict is logged, the promotion's quick mate is not.
  enum class TQuickResultLog { LOGGED, UNLOGGED };

  // A verdict or quick search result r > 0 on the reply: the screening ends
  // with -r, after the node's depth mark went to the next ply on a depth
  // bound. The reporting form reports the reply and screens it on; the log
  // line is written either way.
  TStageExit RefuteByQuickResult(TScreenedReply& reply, uint8_t result, TQuickResultLog log) {
    if (result == QUICK_MATE_DEPTH_BOUND) CopyDepthMarkToNextPly(m_Data, m_Node.m_nMoves);
    if constexpr (bLogMoves) {
      if (log == TQuickResultLog::LOGGED) reply.child.LogSearchMove(reply.move, true);
    }
    if constexpr (bReportDefences) {
      Report(reply.move);
      return TStageExit::GoOn();
    }
    return TStageExit::EndScreening(-int(result));
  }

  // A refutation by Black's check: logged; the reporting form reports it and
  // screens the reply on instead of ending the screening.
  bool RefutesByCheck(const TScreenedReply& reply) {
    if constexpr (bLogMoves) reply.child.LogSearchMove(reply.move, true);
    if constexpr (bReportDefences) Report(reply.move);
    return !bReportDefences;
  }

  // Reports a refuting defence once per screening: several tests (and the
  // restart) may find the same reply refuting.
  void Report(const TMove& reply) {
    if (IsMoveAmong(m_ReportedReplies.data(), int(m_ReportedReplies.size()), reply)) return;
    m_ReportedReplies.push_back(reply);
    ReportDefence(m_Node, reply);
  }

  // The kept replies; the searches that verify the heuristics first try
  // quick mates on them.
  int FinishWithKeptReplies(int kept) {
    if constexpr (!bVerifyHeuristics) return kept;
    return TryQuickMatesOnKeptReplies(m_State, m_pMoves, kept,
                                      {.bLogMoves = bLogMoves != 0, .bCollectRefutations = bReportDefences != 0});
  }

  // A check on the white king refutes the white move when White has no
  // answer, or, far from the horizon with the white king short of room,
  // when every answer lets Black mate.
  TStageExit TestCheckOnWhiteKing(const TScreenedReply& screened) {
    TChessboard& child = screened.child;
    const TMove& reply = screened.move;
    if (m_Values.bHorizonWithin14 || child.m_WhiteKingChecker == CHECKER_NONE) return TStageExit::GoOn();
    if (!child.HasWhiteAnswerToCheck() && RefutesByCheck(screened)) return TStageExit::EndScreening(SCREENING_NO_MATE);
    if (m_Values.nPliesLeft < CHECK_MATE_SEARCH_MIN_PLIES) return TStageExit::GoOn();
    const uint8_t checker = child.m_WhiteKingChecker;
    const bool bDoubleCheck = checker == CHECKER_DOUBLE;
    if (!bDoubleCheck) {
      const bool bQueenClose = child.m_Board[checker] == BLACK_QUEEN &&
                               SquareDistance(checker, child.m_WhiteKing.Square()) <= 2;
      if (!bQueenClose && m_Node.CountWhiteKingFlightSquares() > ROOMY_WHITE_KING_FLIGHTS) return TStageExit::GoOn();
    }
    const bool bCapture = reply.m_From != reply.m_To && m_Node.m_Board[reply.m_To] != EMPTY;
    if (!bDoubleCheck && !bCapture && child.CanWhiteCaptureFigureOn(checker)) return TStageExit::GoOn();
    const bool bBlackMates = !child.HasWhiteMoveWithoutBlackMateInOne() ||
                             (m_Values.nPliesLeft >= CHECK_MATE_IN_TWO_MIN_PLIES &&
                              m_Node.CountWhiteKingFlightSquares() <= CRAMPED_WHITE_KING_FLIGHTS &&
                              !child.HasWhiteMoveWithoutBlackMateInTwo());
    return bBlackMates && RefutesByCheck(screened) ? TStageExit::EndScreening(SCREENING_NO_MATE) : TStageExit::GoOn();
  }

  // A reply position the temporary register knows as no mate refutes the
  // white move; a doubtful record under these parameters ends the screening
  // as doubtful, except in the exact pass.
  TStageExit ProbeRegister(const TScreenedReply& screened) {
    TChessboard& child = screened.child;
    if (m_Values.bHorizonWithin14 || !IsTempRegisterInUse(child.m_nRootMoves)) return TStageExit::GoOn();
    const bool bProbeWithExtraMoves = m_Data.m_nProbeNesting != 0 && m_Data.m_shProbeExtraMoves != 0;
    if (child.m_nMoves < REGISTER_MIN_PLIES && !bProbeWithExtraMoves) return TStageExit::GoOn();
    // Lookup keys only positions their squares identify (no en-passant
    // capture open, castling rights as the kings and rooks suggest).
    const uint8_t known = child.LookupInTempRegister(child.m_nMoves, child.m_nMoves);
    int code = 0;
    if (known == REGISTER_NO_MATE) code = SCREENING_NO_MATE;
    if (known == REGISTER_DOUBTFUL_NO_MATE && child.m_nPass != EXACT_PASS) code = RESULT_DOUBTFUL;
    if (code == 0) return TStageExit::GoOn();
    if constexpr (bReportDefences) ReportRegisterDefence(m_Node, screened.move);
    return TStageExit::EndScreening(code);
  }

  // How much room the black king has after the reply, lifted so that squares
  // behind it on a checking line count as attacked.
  void CountReplyFlights(TScreenedReply& reply) {
    TChessboard& child = reply.child;
    TLiftedFigure king(child, TSquare(child.m_BlackKing.Square()));
    reply.nReplyBlackKingFlights = child.CountBlackKingFlightSquares();
    m_Loop.nMaxReplyFlights = std::max(m_Loop.nMaxReplyFlights, reply.nReplyBlackKingFlights);
  }

  // The kind of white figure the reply takes, en passant included; 0 none.
  uint8_t CapturedKindOf(const TMove& reply) const {
    if (reply.m_From == reply.m_To) return 0;
    const TFigureCode target = m_Node.m_Board[reply.m_To];
    if (IsWhite(target)) return KindOf(target);
    const bool bEnPassant = m_Node.m_Board[reply.m_From] == BLACK_PAWN && FileOf(reply.m_From) != FileOf(reply.m_To);
    return bEnPassant ? PAWN : 0;
  }

  int CutAtDepthMark() {
    RaiseDepthMark(m_Data, m_Node.m_nMoves, m_Loop.nDepthMark);
    return RESULT_REPETITION;
  }

  bool IsCheckSurvivalPassDue() {
    return !m_Values.bHorizonWithin14 && m_Values.nPliesLeft >= CHECK_SURVIVAL_MIN_PLIES &&
           !m_Loop.bSomeReplyStopsChecks && !m_Values.bInQuickMateSearch &&
           m_Node.m_BlackKingChecker != CHECKER_NONE && m_Values.nBlackKingFlights >= 2 &&
           m_Loop.nMaxReplyFlights < 2;
  }

  // Replies after which Black survives White's checks for a while are moved
  // forward: they are the likelier refutations of a checking attack.
  void RunCheckSurvivalPass() {
    for (int index = 0; index < m_nCount; ++index) {
      TMove& entry = m_pMoves[index];
      TMove reply = entry;
      TChessboard& child = m_Node.CopyToNextPly();
      if (child.MakeBlackMove(reply, false) != MM_MADE) continue;
      if (!child.CanBlackSurviveWhiteChecksForPlies(CHECK_SURVIVAL_PLIES)) continue;
      entry.m_Priority = entry.m_Priority == MOVE_DROPPED
                             ? PRIORITY_REVIVED
                             : int8_t(std::max(int(PRIORITY_LOWEST), entry.m_Priority - CHECK_SURVIVAL_BONUS));
    }
  }

  const TScreeningScope m_Scope;
  TChessboard& m_Node;
  TSearchData& m_Data;
  const int m_nCount;
  TMove* const m_pMoves;
  TScreenedNode m_Values;
  TScreeningLoop m_Loop;
  TScreeningState m_State{m_Node, m_Data, m_Values, m_Loop};
  bool m_bDroppedByPatterns = false;
  std::vector<TMove> m_ReportedReplies;  // the reporting form's, this call
};

}  // namespace screening

// Never cloned for constant arguments: under some profiles of the training
// run, GCC 12 crashes (a segmentation fault in its RTL expansion) on that
// clone when it links a program of the profile-guided core.
template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
[[gnu::noclone]] int TChessboard::ScreenDefences(uint8_t count, TMove* moves, uint8_t* pDropped) {
  assert(m_nMoves >= 4 && "the mate searches screen only with four plies or more left");
  *pDropped = 0;
  screening::TDefenceScreening<bLogMoves, bVerifyHeuristics, bReportDefences> screening(*this, count, moves);
  const int result = screening.Run();
  *pDropped = screening.DroppedByPatterns();
  return result;
}
