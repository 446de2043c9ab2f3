#pragma once
// What the reply stages of the defence screening share: the values about
// the screened node, the loop-level values, the working values of one reply
// and the way a stage leaves the chain. The stages that do not depend on the
// screening's instance are plain functions over these, so that they compile
// once; the chain itself is in defence_screening.h.

#include <cstdint>

#include "board/chessboard.h"
#include "board/search_data.h"

namespace screening {

// Far enough from the horizon the screening also lists the attacked black
// officers; the heuristics that hold the black king need them earlier.
constexpr int ATTACKED_OFFICER_PLY_LIMIT = 19;
constexpr int ATTACKED_OFFICER_PLY_LIMIT_HELD_KING = 33;
constexpr int NEAR_HORIZON = 8;
constexpr int FAR_HORIZON = 14;
constexpr uint8_t WHITE_OFFICERS_NOT_COUNTED = 255;

// The values about the screened node that the reply stages read, computed
// once before the loop (and again at the restart for the restart-point
// values). Every value has its "not computed" default.
struct TScreenedNode {
  int nPliesLeft = 0;
  int nAttackedOfficerPlyLimit = ATTACKED_OFFICER_PLY_LIMIT;
  bool bInQuickMateSearch = false;
  bool bHorizonWithin8 = false;
  bool bHorizonWithin14 = false;
  uint8_t nBlackKingFlights = 0;
  uint8_t nBlackKingCentreDistance = 0;
  // Restart-point values.
  TSquare sqWhitePromotingPawn = 0;  // 0: none (square 0 cannot hold a 7th-rank pawn)
  uint8_t nWhiteZoneControllers = 0;
  // Node values the black-material and check stages read. Until the node
  // analysis computes them they hold their neutral values: no black figure
  // in danger, no promoting pawn, no winnable figure, Black's material
  // neither strong nor holding, White's officers not counted (so no gate on
  // a thin white army opens) and a black figure with a safe move (so the
  // counterplay test stays quiet).
  TSquare sqBlackOfficerWhiteCanTake = NO_SQUARE;
  TSquare sqBlackPromotingPawn = NO_SQUARE;
  TSquare sqWinnableBlackFigure = NO_SQUARE;
  TSquare sqWinnableBlackFigure2 = NO_SQUARE;
  TSquare sqBlackCentreQueen = NO_SQUARE;
  bool bBlackMaterialStrong = false;
  bool bBlackMaterialHolds = false;
  bool bBlackPromotionThreat = false;
  bool bBlackFigureHasSafeMove = true;
  uint8_t nWhiteOfficers = WHITE_OFFICERS_NOT_COUNTED;
};

// The loop-level values that live across the replies of one call.
struct TScreeningLoop {
  uint8_t nMaxReplyFlights = 0;  // kept by the restart
  bool bDepthCut = false;
  uint16_t nDepthMark = 599;
  uint16_t nDepthMarkMax = 0;
  uint8_t nKingReplies = 0;
  bool bSomeReplyStopsChecks = false;
  bool bRestarted = false;
  // Several replies of one figure share its en-prise test; cleared at the
  // start of every pass over the replies.
  TSquare sqEnPriseTestedFrom = NO_SQUARE;
  bool bMovedFigureWasEnPrise = false;
  // Whether the black queen reaches either king's zone, filled by the first
  // reply that asks (negative: not asked yet).
  int8_t nQueenNearBlackKingCache = -1;
  int8_t nQueenNearWhiteKingCache = -1;
};

// The working values of one reply on its way through the chain.
struct TScreenedReply {
  TChessboard& child;  // the position after the reply, in the child ply slot
  TMove& entry;        // the reply's list entry, where its priority goes
  const TMove move;    // the reply as played, with the move maker's marks
  // Major points count four priority points each, minor points one.
  int16_t nScoreMajor = 0;
  int16_t nScoreMinor = 0;
  TFigureCode nMovingFigure = EMPTY;  // as it stood in the screened position
  uint8_t nCapturedKind = 0;          // kind of the white figure taken, 0 for none
  uint8_t nReplyBlackKingFlights = 0;
  bool bDiscoveredCheckReply = false;
  bool bSafeCheckingReply = false;
};

// The screening's shared state as the stages see it.
struct TScreeningState {
  TChessboard& node;
  TSearchData& data;
  const TScreenedNode& values;
  TScreeningLoop& loop;
};

// How a stage leaves the chain: on to the next stage, on to the next reply
// (the stage has written the reply's priority, or leaves it as it stands),
// or out of the whole screening with a result code.
class TStageExit {
 public:
  static constexpr TStageExit GoOn() { return TStageExit(TKind::GO_ON, 0); }
  static constexpr TStageExit NextReply() { return TStageExit(TKind::NEXT_REPLY, 0); }
  static constexpr TStageExit EndScreening(int code) { return TStageExit(TKind::END_SCREENING, code); }

  constexpr bool GoesOn() const { return m_Kind == TKind::GO_ON; }
  constexpr bool EndsScreening() const { return m_Kind == TKind::END_SCREENING; }
  constexpr int Code() const { return m_nCode; }

 private:
  enum class TKind : uint8_t { GO_ON, NEXT_REPLY, END_SCREENING };
  constexpr TStageExit(TKind kind, int code) : m_Kind(kind), m_nCode(code) {}
  TKind m_Kind;
  int m_nCode;
};

// The reply stages on black material and on checks, in chain order
// (black_material_stages.cpp, check_stages.cpp).

// A figure's class in the screening's terms: pawn 1, knight and bishop 2,
// rook 3, queen 4, king 5, nothing 0. Minor figures weigh 3 on a board
// without queens and rooks; with bPromotionThreatCounts a black promotion
// threat keeps them at 2.
int FigureClassOnNode(const TScreeningState& state, uint8_t kind, bool bPromotionThreatCounts);
// What White could take, the promoting black pawn, White's safe checks and
// the best black promotion candidate: scores only.
void ScoreBlackMaterial(TScreeningState& state, TScreenedReply& reply);
// A reply that takes a black officer out of White's reach, its own figure or
// another one, is screened earlier.
void ScoreRescueOfThreatenedFigure(TScreeningState& state, TScreenedReply& reply);
// A checking reply: the kind of check, discovered checks, White's answers
// and the safety of the checking figure.
void ScoreCheckingReply(TScreeningState& state, TScreenedReply& reply);
// A quiet reply: Black's counterplay and the black queen's safety.
void ScoreQuietReply(TScreeningState& state, TScreenedReply& reply);

}  // namespace screening
