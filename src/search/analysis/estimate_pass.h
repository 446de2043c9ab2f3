#pragma once
// The values the estimate pass of the node analysis computes once, before it
// looks at any candidate move, and hands to the sub-search of every move, to
// the estimate rules and to the final ordering. Local to one call.

#include <cstdint>

#include "board/move.h"
#include "board/types.h"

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
  // Node features read by the estimate rules.
  bool m_bBlackLastMoveUndefended = false;
  bool m_bWhiteKingAndBishop = false;
  uint8_t m_nBlackKingFlights = 0;
  uint8_t m_nWhiteMaterial = 0;  // queen 9, rook 5, bishop and knight 3, pawn 1
  uint8_t m_nBlackMaterial = 0;

  // What the scoring of the moves leaves for the ordering.
  uint8_t m_nDropped = 0;
  bool m_bMateMoveFound = false;
  TMove m_MateMove{};
};

// The priority bytes of the estimate pass besides the estimates 0..253, read
// unsigned by its sort, so every mark sorts behind the estimates and the
// dropped moves last.
constexpr int8_t ESTIMATE_DROPPED = -1;
constexpr int8_t ESTIMATE_BAD_MOVE = -2;           // kept, tried late
constexpr int8_t ESTIMATE_NOT_PREFERRED = -3;      // a sort indication says so
constexpr int8_t ESTIMATE_KEY_FIGURE_ROOT = -4;    // off the key figure's line at the root
constexpr int ESTIMATE_MAX = 253;

class TChessboard;
struct TNodeAnalysis;

// The node features of the estimate pass that need no sub-search.
void ComputeEstimatePassFeatures(TChessboard& node, const TNodeAnalysis& analysis, TEstimatePass& pass);
// The sub-search retries a move at full depth only this close to the horizon.
int SubSearchRetryPlyLimit(const TChessboard& node);
// The depth of the queen's hunt of the black rooks in a sea-snake ending:
// what the plies left allow after Black's extra pawns, 0 to 9.
int SeaSnakeHuntDepth(int pliesLeft, int blackPawns, int whitePawns);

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

// Equal priority bytes: how many moves from the first share its byte (at
// least 1), and the longest run of consecutive equal bytes among the first
// count (1 below two moves).
uint8_t CountLeadingEqualPriorityMoves(const TMove* moves, uint8_t count);
uint8_t GetLongestEqualPriorityRun(const TMove* moves, uint8_t count);
// A file or rank mapped into the board's inner six lines: 0..7 to 1, 1, 2, 3, 4, 5, 6, 6.
constexpr int ClampToInnerCoordinate(int line) { return line < 1 ? 1 : line > 6 ? 6 : line; }
