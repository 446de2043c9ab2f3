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
  // Parameters of the position's search data.
  uint8_t m_bKeepKingOnEdgeStrict = 0;
  uint8_t m_bKeepKingOnEdgeAlmostStrict = 0;
  uint8_t m_bAssertBKSStrict = 0;
  int8_t m_nKeepKingNearCorner = 0;
  uint8_t m_nDLFUSquares = 0;
  uint8_t m_aDLFUSquares[8] = {};
  uint8_t m_aDLFUOriginSquares[8] = {};
  uint8_t m_aDLFUState[2] = {};
  uint8_t m_KeyWhiteFigureSquare = 0;
  // Parameters of the problem.
  int8_t m_nKeyLineFile = -1;
  int16_t m_shKeyDiagonal = -1;
  // Further parameters of the search data.
  int16_t m_shExtEdgeD = 0;
  int16_t m_shExtEdgeM = 0;
  int16_t m_shExtEdgeParam = 0;
  uint8_t m_nExtEdgeParamByte = 0;
  uint8_t m_aExtEdge[6] = {};  // C value, its flag, A flag, three further bytes
  uint8_t m_bKeepKingOnEdgeInclCorner = 0;
  uint8_t m_nDontLoseAnyFiguresPawnMode = 0;  // 1 incl.pawns, 2 incl.pawnsBeforePromo
  uint8_t m_nFurtherByte1 = 0;
  uint8_t m_aFurtherParams[3] = {};
  uint8_t m_bDLFUDynamic = 0;
  uint8_t m_bPromotedFigureStrict = 0;
  uint8_t m_aFindForcedMate[7] = {};  // level, two bytes, one byte, VerifyHeuristics, custom, preliminary
  int32_t m_nFindForcedMateValue = 0;
  uint8_t m_nFurtherByte2 = 0;
  uint8_t m_MainDiagonalSquare = 0;
  uint8_t m_KeyWhiteFigureSecond = 0;
  uint8_t m_nFurtherByte3 = 0;
  // Settings of the problem.
  uint8_t m_bSafeMode = 0;
  int16_t m_shLookForQuickerMateDepth = -1;

  // Copies the settings of the position, its search data and the problem.
  void Store(const TChessboard& position, const TProblem& problem, bool bFromAuxMateSearch);
  // Applies the kept settings to the position when it is the problem's start
  // position; the problem's safe mode and quicker-mate depth are taken over
  // in any case.
  bool Restore(TChessboard& position, TProblem& problem) const;
};
