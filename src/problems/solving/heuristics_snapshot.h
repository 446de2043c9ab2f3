#pragma once
// The special-heuristics settings chosen for a problem's start position,
// kept so that a later analysis of the same problem (the mate search from the
// current position, Black's-defence analysis) starts from the same settings
// instead of choosing them again.

#include <cstdint>

#include "board/chessboard.h"

class TProblem;

// Who stored a snapshot; a stronger one is never replaced by a weaker one.
constexpr int8_t SNAPSHOT_NONE = 0;
constexpr int8_t SNAPSHOT_OF_RUN = 1;
constexpr int8_t SNAPSHOT_OF_AUX_MATE_SEARCH = -1;

struct TProblemHeuristicsSnapshot {
  TFigureCode m_Squares[64] = {};  // the position the settings were chosen for
  int8_t m_nStrength = SNAPSHOT_NONE;
  TSpecialHeuristics m_SpecialHeuristics = 0;
  uint32_t m_HeurParams = 0;

  // Parameters of the special heuristics, named as in the search data.
  uint8_t m_bKeepKingStrict = 0;
  uint8_t m_bKeepKingAllowExceptions = 0;
  uint8_t m_bAssertBKSStrict = 0;
  int8_t m_chKingNearCorner = 0;
  uint8_t m_nDLFUSquares = 0;
  TSquare m_aDLFUSquares[8] = {};        // 255 beyond m_nDLFUSquares
  TSquare m_aDLFUOriginSquares[8] = {};  // 255 beyond m_nDLFUSquares
  uint8_t m_bDLFUEff = 0;
  uint8_t m_nDLFUSquaresSaved = 0;
  TSquare m_sqKeyWhiteFigure = 0;
  uint16_t m_nDeferCheckMoves = 0;
  uint16_t m_nDeferCheckUntil = 0;
  uint8_t m_nRelaxOnCaptures = 0;
  uint8_t m_bRelaxOnCapturesInclPawns = 0;
  uint8_t m_bRelaxOnAdvancedPawn = 0;
  uint8_t m_bRelaxExtEdgeOnly = 0;
  uint8_t m_bSkipDeferIfNoBalanceChange = 0;
  uint8_t m_bAutoDynamicRelax = 0;
  uint8_t m_bExtEdgeStrict = 0;
  uint8_t m_bEdgeInclCorner = 0;
  uint8_t m_nDontLoseFiguresScope = 0;
  uint8_t m_bDLFUDynamic = 0;
  uint8_t m_bPromotedMoveStrict = 0;
  uint8_t m_nFFMLevel = 0;
  uint8_t m_nFFMStartLevel = 0;
  uint8_t m_nFFMRelaxCount = 0;
  uint8_t m_bFFMAddNeighbourCaptures = 0;
  int8_t m_chVerifyHeuristics = 0;
  uint8_t m_bFFMCycleTwice = 0;
  uint8_t m_bFFMPreliminary = 0;
  uint32_t m_nHeuristicsAfterPreliminary = 0;
  uint8_t m_nFFMCustomRelaxCount = 0;
  TSquare m_sqMainDiagonalFigure = 0;
  TSquare m_sqKeyPinnedFigure = 0;
  TSquare m_sqKeySquare = 0;
  uint8_t m_bSaveQueenRookDefer = 0;
  uint16_t m_nSaveQueenRookDeferUntil = 0;

  // Parameters of the problem.
  int8_t m_nKeyLineFile = -1;
  int16_t m_shKeyDiagonal = -1;
  uint8_t m_bSafeMode = 0;
  int16_t m_shLookForQuickerMateDepth = -1;

  // Copies the settings of the position, its search data and the problem.
  void Store(const TChessboard& position, const TProblem& problem, int8_t strength);
  // Applies the kept settings to the position when the problem's start
  // position still has the squares they were chosen for; the problem's safe
  // mode and quicker-mate depth are taken over in any case.
  bool Restore(TChessboard& position, TProblem& problem) const;
};
