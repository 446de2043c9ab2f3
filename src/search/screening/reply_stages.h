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
  // The node's special-heuristics word before the forced-mate narrowing.
  TSpecialHeuristics nSavedSpecialHeuristics = 0;
  // Black's material is enough to hold out; not yet computed, so the
  // lighter pin scoring applies.
  bool bBlackMaterialHolds = false;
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
};

// The working values of one reply on its way through the chain.
struct TScreenedReply {
  TChessboard& child;  // the position after the reply, in the child ply slot
  TMove& entry;        // the reply's list entry, where its priority goes
  const TMove move;    // the reply as played, with the move maker's marks
  // Major points count four priority points each, minor points one.
  int16_t nScoreMajor = 0;
  int16_t nScoreMinor = 0;
  uint8_t nReplyBlackKingFlights = 0;  // the black king lifted; counted far from the horizon
  int8_t nUnblockBalance = 0;          // the DLFU test's value, read by the bishop replies
  bool bKingDistanceScored = false;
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

}  // namespace screening
