#pragma once
// What the reply stages of the defence screening share: the values about
// the screened node, the loop-level values, the working values of one reply
// and the way a stage leaves the chain. The stages that do not depend on the
// screening's instance are plain functions over these, so that they compile
// once; the chain itself is in defence_screening.h. Defined in
// screened_node.cpp, but for the stages at the end.

#include <array>
#include <cstdint>
#include <optional>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"

namespace screening {

// The material points of one side.
inline int Material(const TChessboard& position, uint8_t colour) {
  return CountMaterialPoints(position.m_aFigureCounts, colour);
}

// Far enough from the horizon the screening also lists the attacked black
// officers; the heuristics that hold the black king need them earlier.
constexpr int ATTACKED_OFFICER_PLY_LIMIT = 19;
constexpr int ATTACKED_OFFICER_PLY_LIMIT_HELD_KING = 33;
constexpr int NEAR_HORIZON = 8;
constexpr int FAR_HORIZON = 14;
constexpr uint16_t NO_DEPTH_MARK = 599;
constexpr int MAX_ATTACKED_OFFICERS = 16;
constexpr int MAX_MATERIAL_WINNING_REPLIES = 64;

// How exposed Black's only officer is: attacked at all, or attacked where
// Black cannot hold it (no defender, or the king too far, or more attackers).
enum class TLoneOfficerState : uint8_t { SAFE = 0, ATTACKED = 1, LOSABLE = 2 };

// A repetition cuts the line up to the repeated position: the node's depth
// mark, which the black node reads on the repetition code, is raised to its
// plies left.
inline void RaiseDepthMark(TSearchData& data, uint16_t plies, uint16_t mark) {
  int16_t& value = data.m_ashPlyValue[plies];
  if (value < int16_t(mark)) value = int16_t(mark);
}

constexpr uint8_t ZONE_LINES_UNKNOWN = 255;
constexpr std::array<uint8_t, 64> MakeUnknownZoneLines() {
  std::array<uint8_t, 64> lines{};
  lines.fill(ZONE_LINES_UNKNOWN);
  return lines;
}

// White's lead pawn: among the most advanced white pawns the one with the
// freest path, and whether Black attacks its square and the square in front
// of it. Looked for only under m_wFlags bit 0x8 or without white officers.
struct TLeadWhitePawn {
  TSquare sqPawn = NO_SQUARE;
  bool bSquareAttacked = false;
  bool bNextSquareAttacked = false;
};
TLeadWhitePawn FindLeadWhitePawn(TChessboard& node, uint8_t nWhiteOfficers);

// Under m_wFlags2 bit 0x800: the white pawn on the highest square and the
// black king's distance to its path.
struct TLastWhitePawn {
  uint8_t nFile = 0;
  uint8_t nRank = 0;
  uint8_t nDistance = 0;
};
TLastWhitePawn FindLastWhitePawn(const TChessboard& node);
// A black king reply under bit 0x800: how much farther the king stands from
// that pawn's path after the reply; 0 when White has no pawn, whose zero
// record names no path.
int16_t LastWhitePawnPathGain(const TChessboard& node, const TChessboard& child, const TLastWhitePawn& pawn);

// SH_DONTLEAVEMAINDIAGONAL: where the key figure went, when it still stands
// on a diagonal through the black king; NO_SQUARE otherwise.
TSquare FindDiagonalKeyFigure(const TChessboard& node);

// How many more squares around the kings a black line figure reaches after
// its move from `from` to `to`: around the white king, and around the black
// king too when White has three or more line figures to use the opened
// lines. The node's counts are kept per from square in the caches (filled
// on first use; the node does not change while they live). Measure is the
// screening's count of the zone squares the figure reaches.
template <uint8_t (TChessboard::*Measure)(int centre, int figureSquare) const>
int CountZoneLinesGain(const TChessboard& node, const TChessboard& child, int from, int to, uint8_t whiteLineFigures,
                       std::array<uint8_t, 64>& whiteCache, std::array<uint8_t, 64>& blackCache) {
  uint8_t& whiteCached = whiteCache[from];
  if (whiteCached == ZONE_LINES_UNKNOWN) whiteCached = (node.*Measure)(node.m_WhiteKing.Square(), from);
  int before = whiteCached;
  int after = (child.*Measure)(child.m_WhiteKing.Square(), to);
  if (whiteLineFigures >= 3) {
    uint8_t& blackCached = blackCache[from];
    if (blackCached == ZONE_LINES_UNKNOWN) blackCached = (node.*Measure)(node.m_BlackKing.Square(), from);
    before += blackCached;
    after += (child.*Measure)(child.m_BlackKing.Square(), to);
  }
  return after - before;
}

// The values about the screened node that the reply stages read, computed
// once before the loop (and again at the restart for the restart-point
// values). Every value has its "not computed" default: near the horizon the
// costly analyses are left out.
struct TScreenedNode {
  // The node's word and parameters before the screening narrowed them to
  // SH_FINDFORCEDMATE; the partial verification judges by the full word.
  TSpecialHeuristics nSavedSpecialHeuristics = 0;
  uint32_t nSavedHeurParams = 0;
  // SH_KEYWHITEFIGURE: the white slider behind a black figure on the key line.
  TSquare sqKeyLineSlider = NO_SQUARE;
  uint8_t nKeyLineSliderFlag = 0;

  int nPliesLeft = 0;
  int nAttackedOfficerPlyLimit = ATTACKED_OFFICER_PLY_LIMIT;
  bool bInQuickMateSearch = false;
  bool bHorizonWithin8 = false;
  bool bHorizonWithin14 = false;

  // Material; an officer is a queen, rook, bishop or knight.
  uint8_t nWhiteOfficers = 0;
  uint8_t nBlackOfficers = 0;
  bool bBlackMaterialStrong = false;
  bool bBlackCounterplay = false;

  // The black king.
  uint8_t nBlackKingFlights = 0;         // the king lifted
  uint8_t nBlackKingCentreDistance = 0;  // SH_KEEPKINGWITHINEXTEDGE only

  // A black pawn about to promote; NO_SQUARE when none.
  TSquare sqBlackPromotingPawn = NO_SQUARE;
  bool bBlackPromotionThreat = false;

  // Black officers.
  TSquare sqWinnableBlackFigure = NO_SQUARE;
  TSquare sqWinnableBlackFigure2 = NO_SQUARE;  // a second winnable figure: not computed yet
  TSquare sqLoneBlackOfficer = NO_SQUARE;
  TLoneOfficerState nLoneOfficerState = TLoneOfficerState::SAFE;
  bool bWhiteTakesOfficerBesideKing = false;
  TSquare sqBlackCentreQueen = NO_SQUARE;
  uint8_t nAttackedBlackOfficers = 0;  // the lists are read only up to this count
  TSquare AttackedBlackOfficers[MAX_ATTACKED_OFFICERS] = {};
  uint8_t AttackedOfficerFlags[MAX_ATTACKED_OFFICERS] = {};

  // Black pawns: the two lists of the node analysis, or of White's captures.
  TSquareSet BlackPawnsA{};
  TSquareSet BlackPawnsB{};
  uint8_t BlackPawnFlags[16] = {};
  bool bPawnListsByCapture = false;
  bool bBlackPawnPlay = false;

  // Restart-point values.
  TLeadWhitePawn LeadWhitePawn;  // read only under m_wFlags bit 0x8
  int8_t nBlackKingEdgeWeight = 0;
  uint8_t nWhiteLineFigures = 0;
  TSquare sqWhitePromotingPawn = 0;  // 0: none (square 0 cannot hold a 7th-rank pawn)
  uint16_t nWhiteMaterial = 0;
  uint16_t nBlackMaterial = 0;
  bool bBlackMaterialHolds = false;
  TSquare sqDiagonalKeyFigure = NO_SQUARE;
  uint8_t nMaterialWinningReplies = 0;
  TMove MaterialWinningReplies[MAX_MATERIAL_WINNING_REPLIES] = {};
  TLastWhitePawn LastWhitePawn;  // m_wFlags2 bit 0x800 only
  bool bBlackTakesHeavyFigure = false;
  TSquare sqBlackOfficerWhiteCanTake = NO_SQUARE;
  bool bBlackTakesSoleHeavyFigure = false;
  bool bBlackFigureHasSafeMove = false;
  bool bWhiteBatteryOnBlackKing = false;
  uint8_t nWhiteZoneControllers = 0;
  bool bBlackKingZoneWeak = false;
};

// The node values of the entry, and those of the restart point, which the
// restart computes anew (screened_node.cpp).
void AnalyseScreenedNode(TChessboard& node, TScreenedNode& values);
void AnalyseScreenedNodeAtRestartPoint(TChessboard& node, TScreenedNode& values);
// Black has play of its own in the position: White attacks with too little,
// Black runs pawns to promotion under the edge heuristic, or Black's active
// officers outweigh White's and its king has room (the king's lifted flights
// when known, else counted).
bool HasBlackCounterplay(TChessboard& position, std::optional<uint8_t> kingFlights);
// How much the black king of the position weighs for where it stands: below
// 0 off the edge, more in a corner, most where the node's flag word says the
// edge is where the mate is expected.
int8_t BlackKingEdgeWeight(const TChessboard& position, uint16_t wFlags);

// The loop-level values that live across the replies of one call.
struct TScreeningLoop {
  uint8_t nMaxReplyFlights = 0;  // kept by the restart
  bool bDepthCut = false;
  uint16_t nDepthMark = NO_DEPTH_MARK;
  uint16_t nDepthMarkMax = 0;
  uint8_t nKingReplies = 0;
  bool bSomeReplyStopsChecks = false;
  bool bRestarted = false;
  // Per-square memories of the knight replies, NO_SQUARE-filled per pass.
  uint8_t aSquareMemoryA[64];
  uint8_t aSquareMemoryB[64];
  uint8_t aSquareMemoryC[64];
  // Whether the black queen reaches either king's zone: asked once, on first
  // use, and kept by the restart (negative: not yet known).
  int8_t nQueenNearBlackKingCache = -1;
  int8_t nQueenNearWhiteKingCache = -1;
  // The one-entry memory of the rescue of a threatened figure.
  TSquare sqEnPriseTestedFrom = NO_SQUARE;
  bool bMovedFigureWasEnPrise = false;
  // How many squares around the white and the black king a black line
  // figure reaches from its square in the node, per square; kept by the restart.
  std::array<uint8_t, 64> anWhiteKingZoneOnLines = MakeUnknownZoneLines();
  std::array<uint8_t, 64> anBlackKingZoneOnLines = MakeUnknownZoneLines();
};

// The working values of one reply on its way through the chain.
struct TScreenedReply {
  TChessboard& child;  // the position after the reply, in the child ply slot
  TMove& entry;        // the reply's list entry, where its priority goes
  const TMove move;    // the reply as played, with the move maker's marks
  // Major points count four priority points each, minor points one.
  int16_t nScoreMajor = 0;
  int16_t nScoreMinor = 0;
  // The moving black figure, the kind taken (0 none) and its class, and the
  // black king's flight squares after the reply (king lifted).
  TFigureCode nMovingFigure = EMPTY;
  uint8_t nCapturedKind = 0;
  uint8_t nCapturedClass = 0;
  uint8_t nReplyBlackKingFlights = 0;
  // The black king's capture wins outright; the king's way to the centre is
  // already scored.
  bool bKingCaptureWins = false;
  bool bKingDistanceScored = false;
  // The moved black queen holds its square against White's attackers.
  bool bQueenSafe = false;
  // The reply runs into a repetition that cuts the white move.
  bool bRepetitionCut = false;
  // A checking promotion against a white king short of safe flights.
  bool bPromotionChecksCrampedKing = false;
  // White could win the moved figure on its origin (asked by the rescue of a
  // threatened figure, clear where it does not run); the reply checks
  // through another figure and the king cannot take the mover; the reply
  // checks with a figure that stands safe (the checking-reply stage).
  bool bMovedFigureWasEnPrise = false;
  bool bDiscoveredCheckReply = false;
  bool bSafeCheckingReply = false;
  int8_t nUnblockBalance = 0;  // the blocked-figure test's value, read by the bishop replies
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
// (stages/black_material_stages.cpp, stages/check_stages.cpp).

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
