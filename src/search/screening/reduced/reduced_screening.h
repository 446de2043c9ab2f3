#pragma once
// The reduced defence screening: the lighter screening of Black's replies at
// the black nodes of the shallow mate searches. It runs at nearly every node
// they visit, so it asks the board little: every reply is played on the
// child ply slot, scored by short rule stages (the global rules, the
// repetition along the line, a pattern verdict, checks, pins, captures, the
// moved figure, White's queen and pawns), and the list comes back ordered so
// that the likeliest refutations are searched first. A reply that refutes
// the white move outright ends the screening with a negative code.
//
// The searches that call it run in every pass, the exact one included; in
// that pass the only cuts are the global rules and the move maker's own
// verdicts, every other stage only orders.
//
// One template body serves every instance; they live in
// search/instances/screen_defences_reduced.cpp.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "search/screening/global_rules/global_rules.h"
#include "search/screening/reply_stages.h"
#include "search/screening/screening_frame.h"
#include "search/screening/stages/early_stages.h"

namespace screening {

// The values of one reduced screening: those of the call, and those of the
// pass, set afresh at the head of each pass (the position is the same in
// both passes, the counters, the latch and the caches start anew).
struct TReducedNode {
  // The node's word and parameters before the narrowing to SH_FINDFORCEDMATE.
  TSpecialHeuristics nSavedSpecialHeuristics = 0;
  uint32_t nSavedHeurParams = 0;
  uint8_t nWhiteOfficers = 0;
  uint8_t nBlackOfficers = 0;
  bool bSecondPass = false;

  uint8_t nKingReplies = 0;
  // A near repetition ends the screening once the pass is over, cut at the
  // lowest repeated ply.
  bool bRepetitionLatch = false;
  uint16_t nLowestRepeatedPly = NO_DEPTH_MARK;
  TLeadWhitePawn LeadWhitePawn;  // under m_wFlags bit 0x8 or without white officers, else none
  int8_t nBlackKingEdgeWeight = 0;
  uint8_t nWhiteLineFigures = 0;  // queens, rooks and bishops
  // How many squares around the white and the black king a black line
  // figure reaches from its square in the node, per square, filled on use.
  std::array<uint8_t, 64> anWhiteKingZoneOnLines = MakeUnknownZoneLines();
  std::array<uint8_t, 64> anBlackKingZoneOnLines = MakeUnknownZoneLines();
  TSquare sqWhitePromotingPawn = 0;  // 0: none
  bool bBlackMaterialStrong = false;
  TSquare sqDiagonalKeyFigure = NO_SQUARE;
  TLastWhitePawn LastWhitePawn;  // m_wFlags2 bit 0x800 only
  uint8_t nWhiteZoneControllers = 0;
};

// The screening's shared state as the stages see it.
struct TReducedState {
  TChessboard& node;
  TSearchData& data;
  TReducedNode& values;
};

// The values of the call and of each pass (reduced_pass.cpp).
void AnalyseReducedNode(TChessboard& node, TReducedNode& values);
void AnalyseReducedPass(TChessboard& node, TReducedNode& values);

// The rule stages in chain order. Each only scores unless it says otherwise.

// A checking reply: how early it is tried; r is the pattern verdict's start
// value of both scores (reduced_line_rules.cpp).
void ScoreReducedOpening(TReducedState& state, TScreenedReply& reply, int16_t r);
// Pins through the white king, White's back rank and the special heuristics
// of the position (reduced_line_rules.cpp).
void ScoreReducedLines(TReducedState& state, TScreenedReply& reply);

// The captures of a white figure (reduced_capture_rules.cpp).
void ScoreReducedCapture(TReducedState& state, TScreenedReply& reply);

// The moved figure: the approach, promotions (with bProbeQuickMate a checking
// promotion is probed for a quick mate, which may end the screening with the
// probe's negated code), king, pawn, bishop, knight, rook and queen replies
// (reduced_figure_rules.cpp).
TStageExit ScoreReducedMovedFigure(TReducedState& state, TScreenedReply& reply, bool bProbeQuickMate);

// White's only queen attacked or cut off, Black's hold on White's lead pawn,
// and a promotion the reply parried (reduced_threat_rules.cpp).
void ScoreReducedThreats(TReducedState& state, TScreenedReply& reply);

// The closing adjustments and the priority byte (reduced_pass.cpp).
void WriteReducedScore(TReducedState& state, TScreenedReply& reply);

// Plain class of a figure kind on the node: pawn 1, knight and bishop 2
// (3 without queens and rooks on the board), rook 3, queen 4, king 5, 0
// none (reduced_pass.cpp).
int ReducedClassOfKind(const TChessboard& node, uint8_t kind);

// One reduced screening of one node.
template <int bLogMoves, int bVerifyHeuristics>
class TReducedScreening {
 public:
  TReducedScreening(TChessboard& node, int count, TMove* moves, uint8_t* pOutFlag)
      : m_Scope(node, !bVerifyHeuristics),
        m_Node(node),
        m_Data(*node.m_pSearchData),
        m_nCount(count),
        m_pMoves(moves),
        m_pOutFlag(pOutFlag) {}
  TReducedScreening(const TReducedScreening&) = delete;
  TReducedScreening& operator=(const TReducedScreening&) = delete;

  int Run() {
    *m_pOutFlag = 0;
    m_Values.nSavedSpecialHeuristics = m_Scope.SavedHeuristics();
    m_Values.nSavedHeurParams = m_Scope.SavedHeurParams();
    AnalyseReducedNode(m_Node, m_Values);
    for (;;) {
      AnalyseReducedPass(m_Node, m_Values);
      if (const std::optional<int> code = ScreenReplies()) return *code;
      if (m_Values.bRepetitionLatch) {
        RaiseDepthMark(m_Data, m_Node.m_nMoves, m_Values.nLowestRepeatedPly);
        return RESULT_REPETITION;
      }
      if (const std::optional<int> kept =
              EndScreeningPass(m_Node, m_pMoves, m_nCount, m_Values.nKingReplies, m_Values.bSecondPass))
        return *kept;
    }
  }

  const TReducedNode& Node() const { return m_Values; }

 private:
  std::optional<int> ScreenReplies() {
    return ScreenPlayedReplies(m_Node, m_pMoves, m_nCount, [this](TChessboard& child, TMove& entry, const TMove& played) {
      // Its scores: the minor one is the base of the priority, the major one
      // weighs four times as much.
      TScreenedReply reply{.child = child, .entry = entry, .move = played};
      return ScreenReply(reply);
    });
  }

  TStageExit ScreenReply(TScreenedReply& reply) {
    if (DoGlobalRulesRefute(m_Node, reply.child)) return TStageExit::EndScreening(SCREENING_NO_MATE);
    const TMove& move = reply.move;
    reply.nMovingFigure = m_Node.m_Board[move.m_From];
    // The kind on the to square: an en-passant capture takes nothing there.
    reply.nCapturedKind = move.IsPass() ? 0 : KindOf(m_Node.m_Board[move.m_To]);
    if (const TStageExit exit = TestRepetition(reply); !exit.GoesOn()) return exit;
    const TPatternJudgement judgement = JudgeByPattern(reply);
    if (judgement.nVerdict > 0) {
      // The one line the logging form writes: the reply a verdict refutes by.
      if constexpr (bLogMoves) reply.child.LogSearchMove(reply.entry, true);
      return VerdictExit(judgement.nVerdict);
    }
    if (judgement.bDropped) {
      reply.entry.m_Priority = MOVE_DROPPED;
      // An empty list of kept replies is then a win for White, not a stalemate.
      *m_pOutFlag = 1;
      return TStageExit::NextReply();
    }
    // Past a near repetition the pass only looks for earlier ends.
    if (m_Values.bRepetitionLatch) return TStageExit::NextReply();
    TReducedState state{m_Node, m_Data, m_Values};
    ScoreReducedOpening(state, reply, judgement.nStart);
    ScoreReducedLines(state, reply);
    if (reply.nCapturedKind != 0) ScoreReducedCapture(state, reply);
    if (const TStageExit exit = ScoreReducedMovedFigure(state, reply, bVerifyHeuristics); exit.EndsScreening())
      return VerdictExit(int8_t(-exit.Code()));
    ScoreReducedThreats(state, reply);
    WriteReducedScore(state, reply);
    return TStageExit::NextReply();
  }

  TStageExit TestRepetition(TScreenedReply& reply) {
    const TReplyRepetition repetition = JudgeReplyRepetition(m_Node, m_Data, reply.child);
    switch (repetition.verdict) {
      case TRepetitionVerdict::NONE: return TStageExit::GoOn();
      case TRepetitionVerdict::CUT_AT_ONCE:
        RaiseDepthMark(m_Data, m_Node.m_nMoves, repetition.nRepeatedPlies);
        return TStageExit::EndScreening(RESULT_REPETITION);
      case TRepetitionVerdict::SEARCH_FIRST: reply.entry.m_Priority = PRIORITY_REPEATED_FAR; break;
      case TRepetitionVerdict::CUT_AFTER_PASS:
        m_Values.bRepetitionLatch = true;
        m_Values.nLowestRepeatedPly = std::min(m_Values.nLowestRepeatedPly, repetition.nRepeatedPlies);
        break;
    }
    return TStageExit::NextReply();
  }

  // The quick verdict on the child: the reply dropped (White mates by the
  // patterns), a positive verdict that ends the screening, or the start
  // value of the reply's scores (-2: screened early).
  struct TPatternJudgement {
    bool bDropped = false;
    int8_t nVerdict = 0;
    int16_t nStart = 0;
  };
  TPatternJudgement JudgeByPattern(TScreenedReply& reply) {
    if (m_Node.m_nPass >= EXACT_PASS) return {};
    if constexpr (bVerifyHeuristics) {
      const int8_t verdict = reply.child.EvaluateMatePatterns<bLogMoves>(&reply.entry);
      if (verdict == PATTERN_NO_MATE || verdict == PATTERN_DOUBTFUL) return {.nVerdict = verdict};
      if (verdict == PATTERN_DROP) return {.bDropped = true};
      if (verdict == PATTERN_RANK_LOWER) return {.nStart = PATTERN_RANK_LOWER_START};
      return {};
    } else {
      if (BreaksSurroundAssertion(m_Node, m_Data, reply.child, reply.move, m_Values.nSavedSpecialHeuristics,
                                  m_Values.nSavedHeurParams))
        return {.nVerdict = PATTERN_DOUBTFUL};
      return {};
    }
  }

  // A positive verdict (pattern, quick-mate probe, the surround assertion)
  // ends the screening with its negation; a problem being stopped (3)
  // passes the node's ply value on to the next ply.
  TStageExit VerdictExit(int8_t verdict) {
    if (verdict == QUICK_MATE_STOPPED) m_Data.m_ashPlyValue[m_Node.m_nMoves + 1] = m_Data.m_ashPlyValue[m_Node.m_nMoves];
    return TStageExit::EndScreening(-verdict);
  }

  static constexpr int16_t PATTERN_RANK_LOWER_START = -2;
  static constexpr int8_t QUICK_MATE_STOPPED = 3;

  const TScreeningScope m_Scope;
  TChessboard& m_Node;
  TSearchData& m_Data;
  const int m_nCount;
  TMove* const m_pMoves;
  uint8_t* const m_pOutFlag;
  TReducedNode m_Values;
};

}  // namespace screening

template <int bLogMoves, int bVerifyHeuristics>
int TChessboard::ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag) {
  return screening::TReducedScreening<bLogMoves, bVerifyHeuristics>(*this, count, moves, pFlag).Run();
}
