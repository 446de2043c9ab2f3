#pragma once
// The second half of the main analysis's scoring of one White move: the
// rule groups every kept move passes after the first half, each lowering
// the move's scores to bring it forward or raising them to push it back,
// and the score byte the final ordering sorts by. The groups read the node
// values computed once before the loop and the move's own values of the
// first half; they may lift a figure of the child for a test and always put
// it back.

#include <cstdint>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "search/analysis/scoring/main_analysis.h"

struct TNodeAnalysis;

// What the second half asks of the per-move loop besides the score byte: the
// dangerous-pawn guard rule may ask once per call for the whole loop to run
// again (it raises the node values' restart request and restart mark).
enum class TScoringOutcome : uint8_t { Scored, RestartLoop };

// The score byte of a kept move: the secondary score and the sort bias added
// in 8 bits and read as signed, four times the primary score (read as signed)
// added, a tablebase entry (255 none) moving it by entry - 5, and the result
// kept within -127..125 (126 and 127 mark repetitions and dropped moves).
int8_t ComposeMainAnalysisScore(uint8_t primary, uint8_t secondary, uint8_t sortBias, uint8_t tablebaseEntry);
constexpr uint8_t NO_TABLEBASE_ENTRY = 255;

// What a mate of the precalculated no-move data within the plies (0 not
// covered) adds to the scores of a move against split black pawns: the
// shorter the mate, the more; a mate longer than the data score by length
// counts as the longest they do (pawn_ending_rules.cpp).
struct TNoMoveProbeScore {
  int8_t m_nPrimary;
  int8_t m_nSecondary;
};
TNoMoveProbeScore ScoreNoMoveProbe(uint16_t plies);

// The kind of the figure moved, by its code in the node.
enum class TMovedFigure : uint8_t { King, Pawn, Bishop, Rook, Queen, Knight };

class TMoveScoring {
 public:
  TMoveScoring(TChessboard& board, TNodeAnalysis& analysis, TMainAnalysis& values, TMainAnalysisMove& move);
  // Runs the rule groups in their order; the move's score byte is written
  // unless the loop is to restart.
  TScoringOutcome Score();

  // The groups, in the order they run; each may be asked alone. Besides
  // move_scoring.cpp they are defined in figure_move_rules.cpp (the rook,
  // bishop, knight and pawn moves), king_move_rules.cpp (the king move and the
  // rook check), black_pawn_rules.cpp (the queen ending, the dangerous black
  // pawn and the black pawn replies) and pawn_ending_rules.cpp (the locked
  // shuttle, the census and the split-pawns probe).
  void ScoreNodeWideSignals();
  void ScoreRookOrQueenMove();
  void ScoreTrackedPawnAndKingRoute();
  void ScoreBishopOrQueenMove();
  void ScoreKnightMove();
  void ScorePawnMove();
  void ScoreKingMove();
  void ScorePassAndPawnShape();
  void ScoreLeadingWhitePawn();
  void ScoreQueenEnding();
  void ScoreTwoRooksAgainstEdgeKing();
  TScoringOutcome ScoreDangerousBlackPawn();
  void ScoreLockedShuttleKingMove();
  void ScoreBlackPawnReplies();
  void ScoreListedMoves();
  void ScoreBlackPawnCensus();
  void ScoreSplitPawnsProbe();
  // The white king out of a lone black rook's check, a part of the king rules.
  void ScoreRookCheck();

 private:
  // Parts of the groups: the watched officer, the two knights and the pass
  // tracking in move_scoring.cpp; from the checker capture to the promotion
  // run in figure_move_rules.cpp; from the rook against the pawn pair to the
  // racing ending, and the king distance, in king_move_rules.cpp; from the
  // running pawn to the pawn-list verdict in black_pawn_rules.cpp; the last
  // three in pawn_ending_rules.cpp.
  void ScoreWatchedBlackOfficer();
  void ScoreTwoKnightsAgainstKing();
  void ScoreCheckerCaptureNextToBlackKing();
  bool ScoreKnightHuntByLine();
  void ScoreRookApproach();
  bool ScoreKnightHuntByDiagonal();
  void ScoreBishopCentreAndMobility();
  void ScorePromotionRun();
  void ScoreRookAgainstPawnPair();
  bool IsRookCheckCornerOpen(int corner);
  void ScoreRacingPawnEnding();
  void ScorePassTracking(int8_t difference);
  void ScoreKingDistance(int8_t difference);
  bool IsOpenForKingDistance() const;
  void ScoreRunningPawnByQueen();
  void ScoreLoneBlackMinor();
  void ScoreBlackKingRegion();
  void ScoreCheckNearPromotion();
  TScoringOutcome ScoreDangerousPawnThreats();
  int DangerousPawnThreatLevel(bool& bPushPinned);
  bool IsDangerousPawnCaptureThreat(int targetFile);
  TScoringOutcome ScorePromotionSquareGuard(bool bPushPinned);
  void ScoreOtherBlackPawnsBehind();
  void ScoreFlaggedBlackPawns();
  void ScorePawnListVerdict();
  template <bool bFreePawns>
  bool ScorePawnStopTargets(const TSquareSet& pawns, int guardedPawns, int& primary, int& secondary);
  void ScoreRookAgainstPawnPairEnding();
  void ScoreKingStepBesidePawnPair();

  // Small readers.
  bool IsCapture() const { return m_Board.m_Board[m_Move.m_To] != EMPTY; }
  bool ChildGivesCheck() const { return m_Child.m_BlackKingChecker != CHECKER_NONE; }
  bool IsMoveOf(TSquare square) const { return square != NO_SQUARE && m_Move.m_From == square; }
  int BlackKingSquare() const { return m_Board.m_BlackKing.Square(); }
  int WhiteKingSquare() const { return m_Board.m_WhiteKing.Square(); }
  void AddPrimary(int delta) { m_nPrimary = uint8_t(m_nPrimary + delta); }
  void AddSecondary(int delta) { m_nSecondary = uint8_t(m_nSecondary + delta); }

  TChessboard& m_Board;
  TChessboard& m_Child;
  TNodeAnalysis& m_Analysis;
  TMainAnalysis& m_Values;
  TMainAnalysisMove& m_MoveValues;
  const TMove& m_Move;
  uint8_t& m_nPrimary;
  uint8_t& m_nSecondary;
  TMovedFigure m_Figure;
  int m_nFromFile, m_nFromRank, m_nToFile, m_nToRank;
  // Group B found the moved pawn lost: its own rules stay silent.
  bool m_bSkipPawnRules = false;
};
