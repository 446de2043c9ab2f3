#pragma once
// The values of the main analysis of the node analysis: the node values it
// computes once, before its move loop, and the values of the one move the
// loop is scoring. The loop's first half fills the move record and settles
// the cheap verdicts; the scoring rules of the second half read both records
// and end by writing the move's score byte. Local to one call; a restart of
// the loop recomputes nothing of the node values but m_bRestarted.

#include <cstdint>
#include <map>
#include <vector>

#include "board/chessboard.h"

// White moves a short search of the node values singles out (at most 255);
// the loop's rules look a move up in them. Filled only at nodes far from
// the horizon, so the record stays small on the stack of every other call.
struct TListedMoves {
  static constexpr int CAPACITY = 255;
  std::vector<TMove> m_Moves;

  uint8_t Count() const { return uint8_t(m_Moves.size()); }
  bool Contains(const TMove& move) const { return IsMoveAmong(m_Moves.data(), int(m_Moves.size()), move); }
};

// The main analysis's depth codes of the queen-net test after White has
// just promoted to a queen: the net was found at once, or not.
constexpr uint8_t QUEEN_NET_FOUND_DEPTH = 1;
constexpr uint8_t QUEEN_NET_DEFAULT_DEPTH = 3;

struct TMainAnalysis {
  // Pawns, promotions and the queen ending.

  // Queen ending only: the square in front of a black pawn running to
  // promotion (NO_SQUARE none), whether only its king defends it, whether
  // White can win it.
  TSquare m_nRunningBlackPawn = NO_SQUARE;
  bool m_bRunningPawnUndefended = false;
  bool m_bRunningPawnWinnable = false;
  // Queen ending only: Black's knight (else bishop) while its second-rank
  // pawns cannot move; -1 none.
  int8_t m_nLoneBlackMinor = -1;
  bool m_bLoneBlackMinorUnprotected = false;
  bool m_bBlackKingInCorner = false;
  uint8_t m_nBlackKingEdgeDistance = 0;  // 0..3
  bool m_bTwoKnightsOnly = false;
  // The black pawns that pass the black-pawn test, and those that fail it
  // with the test's flag set; their union; the listed and passed ones.
  TSquareSet m_lstTargetBlackPawns;
  TSquareSet m_lstFlaggedBlackPawns;
  TSquareSet m_lstAllBlackPawnTargets;
  TSquareSet m_lstRunningBlackPawns;
  // The dangerous black pawn (NO_SQUARE none) and what holds it.
  TSquare m_nDangerousBlackPawn = NO_SQUARE;
  uint8_t m_nDangerousPawnFile = 0;
  uint8_t m_nDangerousPawnRank = 0;
  bool m_bBlackPawnRaceDangerous = false;
  bool m_bDangerousPawnFree = false;
  bool m_bDangerousPawnStopped = false;
  bool m_bDangerousPawnAttacked = false;
  // The promotion verdict of the node and what follows from it.
  bool m_bPromotionNow = false;
  bool m_bPromotionWins = false;
  bool m_bPromotionOrMinorWin = false;
  bool m_bNoOfficers = false;
  bool m_bPawnEndingWon = false;
  // Only with m_bNoOfficers: the pawn-race lists. The first holds the black
  // pawns the black king does not stand by and no black pawn guards, with
  // the key of the nearest from the white king (127 empty) and the black
  // king's key to that pawn (the race limit); the second the white pawns no
  // white pawn guards, with the key of the farthest (255 empty). A key is
  // 16 x king distance + file distance + rank distance.
  TSquareList64 m_lstBlackPawnRace;
  TSquareList64 m_lstWhitePawnRace;
  uint8_t m_nBlackPawnRaceSteps = 127;
  uint8_t m_nBlackPawnRaceLimit = 127;
  uint8_t m_nWhitePawnRaceSteps = 255;
  // The leading white pawn (NO_SQUARE none; its rank -1 and file 255 then).
  // The promotion values are defined only with the pawn on the seventh rank.
  TSquare m_nLeadingWhitePawn = NO_SQUARE;
  uint8_t m_nLeadingPawnFile = 255;
  int8_t m_nLeadingPawnRank = -1;
  bool m_bOtherWhitePawnSafeMove = false;
  bool m_bLeadingPawnPromotionContested = false;
  TSquare m_sqLeadingPawnPromotionAttacker = NO_SQUARE;  // the first black attacker found
  bool m_bLeadingPawnPromotionCovered = false;
  bool m_bLeadingPawnCovered = false;
  bool m_bLeadingPawnAttacked = false;
  bool m_bLeadingPawnBlockedByOwn = false;
  bool m_bBlackKingFewOwnNeighbours = false;
  // A lone white rook against a black pawn pair, with the pair's files.
  bool m_bRookAgainstPawnPair = false;
  uint8_t m_anRookPawnPairFiles[2] = {0, 0};
  bool m_bTwoPawnsStoppable = false;
  // By square: whether a white figure stops the listed running black pawn
  // there (0 everywhere else).
  uint8_t m_abPawnStopVerdicts[64] = {};
  bool m_bBlackPawnsHeld = false;
  uint8_t m_nRookFileBetweenPawns = 0;  // 0 none
  // The black officer White watches in an ending without white pawns.
  bool m_bWatchedOfficer = false;
  TSquare m_nWatchedOfficerSquare = NO_SQUARE;
  uint8_t m_nWatchedOfficerKingDistance = 0;
  bool m_bWatchedOfficerAttacked = false;
  TFigureCode m_nWatchedOfficerFigure = 0;
  // Locked shuttle only: the undefended black pawns White stops and those
  // that run free; from a pawn to the next square of the white king's route
  // to it, and of the route avoiding a black figure on that square; the
  // pawns whose column an officer guards.
  TSquareSet m_lstStoppedBlackPawns;
  TSquareSet m_lstFreeBlackPawns;
  std::map<TSquare, TSquare> m_mapPawnStopSquare;
  std::map<TSquare, TSquare> m_mapPawnStopSquareAlt;
  TSquareSet m_setGuardedPawnColumns;

  // The black knight to win and the root pre-search (SH_CAPTUREKNIGHT).
  TSquare m_nCaptureKnightSquare = NO_SQUARE;  // NO_SQUARE when the step did not run
  uint8_t m_nCaptureKnightFile = 0;
  uint8_t m_nCaptureKnightRank = 0;
  bool m_bCaptureKnightDefended = false;
  int8_t m_nRookTargetSquare = -1;
  bool m_bPreSearchMate = false;
  TMove m_mvPreSearchMove{};

  // Kings, threats and move lists.

  // The black figure checking the white king (0 none), with its square.
  TFigureCode m_nWhiteKingChecker = 0;
  uint8_t m_nWhiteKingCheckerFile = 0;
  uint8_t m_nWhiteKingCheckerRank = 0;
  // By square, filled on first use: the diagonal mobility of the board (255
  // not yet computed).
  uint8_t m_abDiagonalMobility[64];
  // A white figure Black can win (-1 none) and its value (0 none).
  int8_t m_nHangingWhiteFigure = -1;
  uint8_t m_nHangingWhiteValue = 0;
  // The loop has been restarted once; a second restart cannot happen. The
  // request is what the scoring rules raise to have the loop start again.
  bool m_bRestarted = false;
  bool m_bRestartRequested = false;
  uint8_t m_nBlackFiguresAroundWhiteKing = 0;
  uint8_t m_nKingDistance = 0;
  uint8_t m_nKingManhattanDistance = 0;
  int8_t m_nRouteLengthBefore = -1;
  // Only with a pawn-ending verdict: the census of White's attacks on the
  // black pawns, its count and its counters.
  uint8_t m_nPawnCensus = 0;
  TChessboard::TBlackPawnCensus m_PawnCensus;
  // By square: each white knight's rating against the black pawns.
  uint8_t m_abKnightRatings[64] = {};
  TListedMoves m_lstMateThreatMoves;
  TListedMoves m_lstBreakMovesWithRooks;
  TListedMoves m_lstBreakMovesNoRooks;
  uint8_t m_nQueenNetDepth = QUEEN_NET_DEFAULT_DEPTH;
  TSquare m_nPromotionGuardSquare = NO_SQUARE;
  // Black pawns in front of white pawns.
  TSquareSet m_lstSqueezeSquares;
  uint8_t m_nClosedWhiteOfficers = 0;
  int8_t m_nBishopVerdictBefore = -1;
  uint8_t m_nWhiteKingStepsBefore = 255;
  uint8_t m_nBlackKingRegionWidth = 0;
  bool m_bQueenSqueeze = false;
  bool m_bPassTracking = false;
  bool m_bSqueezeSquareWeak = false;
  uint8_t m_nBlackPawnEscape = 0;
  bool m_bSafePromotion = false;
  bool m_bPassVerdict = false;
  // Scratch of the black pawn-list verdicts of the scoring rules.
  TSquareSet m_lstPawnListWork;
};

// The values of the move the loop is scoring. Both scores accumulate in 8
// bits and wrap, as the score byte's arithmetic expects: they are kept
// unsigned, so the wrap is defined, and read back signed.
struct TMainAnalysisMove {
  const TMove* m_pMove = nullptr;
  uint8_t m_nIndex = 0;  // in the list, for the tablebase entry
  TChessboard* m_pChild = nullptr;
  uint8_t m_nPrimary = 0;    // weight 4 in the score byte
  uint8_t m_nSecondary = 0;  // weight 1
  TFigureCode m_nMovingFigure = 0;
  uint8_t m_nFromFile = 0, m_nFromRank = 0, m_nToFile = 0, m_nToRank = 0;
  bool m_bQueenPromotion = false;
  TFigureCode m_nCapturedFigure = 0;  // 0 for a non-capture and en passant
  int8_t m_nCaptureGain = 0;
  uint8_t m_nRecaptureValue = 0;
  bool m_bPromotionRace = false;
  int8_t m_nExchangeBalance = 0;
  uint8_t m_nWhiteKingStepsAfter = 255;
  uint32_t m_nBishopVerdict = 255;  // the low byte is read

  int8_t Primary() const { return int8_t(m_nPrimary); }
  int8_t Secondary() const { return int8_t(m_nSecondary); }
  void AddToPrimary(int value) { m_nPrimary = uint8_t(m_nPrimary + value); }
  void AddToSecondary(int value) { m_nSecondary = uint8_t(m_nSecondary + value); }
  void SetPrimary(int value) { m_nPrimary = uint8_t(value); }
  void SetSecondary(int value) { m_nSecondary = uint8_t(value); }
};

// The early verdicts of the loop's first half, as score bytes.
// A dropped move gets MOVE_DROPPED.
constexpr int8_t MAIN_SCORE_REPETITION = 126;   // kept, sorted behind every scored move
constexpr int8_t MAIN_SCORE_NO_MATE = 125;      // the registers prove an escape; also the highest score
constexpr int8_t MAIN_SCORE_MATE = -127;        // the registers prove a mate; also the lowest score
constexpr int8_t MAIN_SCORE_SORT_INDICATED = -128;
