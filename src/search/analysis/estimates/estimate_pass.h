#pragma once
// The values the estimate pass of the node analysis computes once, before it
// looks at any candidate move, and hands to the sub-search of every move, to
// the estimate rules and to the final ordering. Local to one call.

#include <bitset>
#include <cstdint>

#include "board/moves/move.h"
#include "board/types.h"
#include "chess/patterns/candidate_analysis.h"

class TChessboard;
struct TNodeAnalysis;

struct TEstimatePass {
  uint8_t m_nPinnedWhiteOfficers = 0;   // white rooks, bishops, knights pinned to their king
  int8_t m_nFirstBlackPawn = -1;        // lowest square of a black pawn
  uint8_t m_nFirstBlackPawnRank = 8;    // its rank, 8 without black pawns
  // Black's last move took on the target of White's previous move, which the
  // analysis above had marked.
  bool m_bRecaptureOfMarkedMove = false;
  int8_t m_nSafePromotionPawn = -1;     // a white pawn on the 7th rank that promotes safely now
  // Node features handed to every sub-search of the pass.
  bool m_bSafeCheckInList = false;
  bool m_bCaptureAnswersCheck = false;  // in check: some listed capture is legal
  bool m_bSubSearchRetry = false;       // cheap first round, the full one only for two escapes
  // Node features read by the estimate rules.
  bool m_bBlackLastMoveUndefended = false;
  bool m_bWhiteKingAndBishop = false;
  uint8_t m_nBlackKingZoneAttacks = 0;  // unpinned white attacks on the squares next to the black king
  // SH_DONTLEAVEMAINDIAGONAL: the traced figure on a diagonal with the black
  // king, and the empty squares on that line.
  int8_t m_nTracedFigure = -1;
  uint8_t m_nTracedFigureRoom = 0;
  uint16_t m_nBlackShuttleRookSquares = 0;  // a white rook's shuttle while Black shuttles back
  // SH_SWEEPINGWHITEROOK.
  int8_t m_nSweepingRookValue = 0;
  bool m_bWhiteCanWinBlackOfficer = false;
  int8_t m_nWhiteKingRoute = -1;  // SH_AREKINGSNEAR with SH_ONECOLORPLAYPOSSIBLE: the king's route length
  // Two rooks and a minor against a minor in the corner: the cutting lines
  // and how well White's minor reaches them.
  bool m_bRookNet = false;
  int8_t m_nRookNetRank = 0;
  int8_t m_nRookNetFile = 0;
  int8_t m_nRookNetRating = 0;
  uint8_t m_nBlackKingCrowding = 0;  // white attacks and black figures around the king, more on the edge
  uint8_t m_nBlackKingFlights = 0;
  uint8_t m_nWhiteMaterial = 0;  // queen 9, rook 5, bishop and knight 3, pawn 1
  uint8_t m_nBlackMaterial = 0;
  int16_t m_shKingZonePressure = 0;
  // A sea-snake ending with a black rook: the move found to win the rooks,
  // or else the sea-snake's own win, each with its depth (0: none).
  bool m_bSeaSnakeRook = false;
  int16_t m_shQueenWinsRooksDepth = 0;
  TMove m_QueenWinsRooksMove{};
  int16_t m_shSeaSnakeDepth = 0;
  TMove m_SeaSnakeMove{};

  // What the scoring of the moves leaves for the ordering.
  std::bitset<256> m_Dropped;  // by list index
  uint8_t m_nDropped = 0;
  bool m_bMateMoveFound = false;
  TMove m_MateMove{};
  // The rook net was found on a move: the pass starts over with it.
  bool m_bRestart = false;
};

// What the estimate pass knows of the move it scores: the move and its
// figures, the sub-search's record with the position after the move, the
// estimate E and its companion T2, and the single-escape marks.
struct TEstimatedMove {
  TMove& m_Move;
  uint8_t m_nIndex;
  int m_From, m_To;
  TFigureCode m_Figure, m_Captured;
  uint8_t m_nCaptureClass;  // 0 quiet, pawn 1, minor 2 (3 without heavy figures), rook 3, queen 4, king 5
  uint8_t m_nFigureValue;
  TCandidateMoveAnalysis m_Record;
  TChessboard* m_pChild = nullptr;
  int m_E = 0, m_T2 = 0;
  bool m_bMarked = false, m_bQueenCheckHit = false, m_bSingleEscape = false, m_bSingleEscapeOk = true;
  bool m_bSingleEdgeEscape = false;
  int m_nBoxedIn = -1;       // IsBlackFigureBoxedIn of the captured figure, -1 while not asked
  bool m_bMobileCaptured = true;  // the captured officer could move, pins aside

  bool GivesCheck() const { return m_Record.m_bCheck; }
  bool IsCapture() const { return m_Captured != EMPTY; }
};

// The estimate rules see the node, the call's values, the pass's values, the
// move and the position after it.
struct TEstimateRuleContext {
  TChessboard& node;
  TNodeAnalysis& analysis;
  TEstimatePass& pass;
  TEstimatedMove& mv;
  TChessboard& child;
};

// On a white move: its sub-search left Black at most one escaping reply.
constexpr uint8_t PROMOTION_MARK_FEW_ESCAPES = 0x80;
// On the king-state word: the rook net of two rooks and a minor holds here.
constexpr uint16_t F2_ROOK_NET = 0x0200;
// A selection bit of the flag word that the first estimate and the rook's
// rules before blocked pawns read.
constexpr uint16_t F_SELECTION_BIT_14 = 0x4000;
// The class of a capture, or of a loss, by the figure's kind: pawn 1, minor
// 2, rook 3, queen 4, king 5; a minor counts as a rook once no side has a
// heavy figure left (estimate_rules.cpp).
uint8_t EstimateClassOfKind(const TChessboard& node, uint8_t kind);
// The re-estimate of the tied leaders runs its cheap first round only this
// close to the horizon.
constexpr int REESTIMATE_RETRY_PLIES = 41;

// The priority bytes of the estimate pass besides the estimates 0..253, read
// unsigned by its sort, so every mark sorts behind the estimates and the
// dropped moves last.
constexpr int8_t ESTIMATE_DROPPED = -1;
constexpr int8_t ESTIMATE_BAD_MOVE = -2;           // kept, tried late
constexpr int8_t ESTIMATE_NOT_PREFERRED = -3;      // a sort indication says so
constexpr int8_t ESTIMATE_KEY_FIGURE_ROOT = -4;    // off the key figure's line at the root
constexpr int ESTIMATE_MAX = 253;


// The node features of the estimate pass that need no sub-search.
void ComputeEstimatePassFeatures(TChessboard& node, const TNodeAnalysis& analysis, TEstimatePass& pass);
// The sub-search retries a move at full depth only this close to the horizon.
int SubSearchRetryPlyLimit(const TChessboard& node);
// The depth of the queen's hunt of the black rooks in a sea-snake ending:
// what the plies left allow after Black's extra pawns, 0 to 9.
int SeaSnakeHuntDepth(int pliesLeft, int blackPawns, int whitePawns);

// The record of one move's sub-search, with the node's values it needs
// (candidate_estimates.cpp).
TCandidateMoveAnalysis MakeEstimateRecord(const TMove& move, const TEstimatePass& pass);
// The estimate rules of the endings each special heuristic guards, the rook net and the
// short threat searches (estimate_late_rules.cpp), in their order. A move the
// sub-search left without escape enters at the late rules.
void ApplySweepingRookRule(TEstimateRuleContext& c);
void ApplyRookBeforePawnsRule(TEstimateRuleContext& c);
void ApplyTracedFigureRule(TEstimateRuleContext& c);
bool CapsQueenEndingCapture(TEstimateRuleContext& c);  // true: the rules end here
void ApplyLateEstimateRules(TEstimateRuleContext& c);
// The first square of a long diagonal through the square (a1-h8 from a1,
// else h1-a8 from h1) that holds a black figure; NO_SQUARE when none
// (estimate_board_tests.cpp).
TSquare GetFirstBlackFigureOnLongDiagonal(const TFigureCode* squares, int square);

// Steps of the estimate rules (estimate_rules.cpp).
// The final estimate as the move's priority byte: the sort bias added, a
// tablebase entry's scale applied, at most 253, a negative value as its low byte.
int8_t FinalEstimateByte(int estimate, int sortBias, bool bTablebaseUsed, uint8_t tablebaseEntry);
// A capture in a queen ending the heuristics guard is tried among the first.
int CapQueenEndingCapture(int estimate, bool bCapturesPawn);
// The move found to win the black rooks or the sea-snake's pawn.
int EstimateOfSeaSnakeMove(int estimate);
// The change of White's attacks around the black king (d), when the move
// gives no check; never below 1 where it lowers.
int AdjustForKingZoneAttacks(int estimate, int d, bool bTargetExposed);

// Equal priority bytes (estimate_ordering.cpp): how many moves from the first
// share its byte (at least 1), and the longest run of consecutive equal bytes
// among the first count (1 below two moves).
uint8_t CountLeadingEqualPriorityMoves(const TMove* moves, uint8_t count);
uint8_t GetLongestEqualPriorityRun(const TMove* moves, uint8_t count);
// A file or rank mapped into the board's inner six lines: 0..7 to 1, 1, 2, 3, 4, 5, 6, 6.
constexpr int ClampToInnerCoordinate(int line) { return line < 1 ? 1 : line > 6 ? 6 : line; }
