#pragma once
// The values of one call of the node analysis
// (TChessboard::ScoreAndFilterAttackerMoves): its arguments, what the
// endgame gate learnt from the tablebase, and the node values the set-up
// computes before any move is looked at. The phases of the call read and
// write them; nothing outlives the call.

#include <cstdint>

#include "board/chessboard.h"

struct TNodeAnalysis {
  // The call's arguments.
  uint8_t m_nCount = 0;
  TMove* m_pMoves = nullptr;
  uint8_t* m_pMarkedMoves = nullptr;  // raised by the estimate pass per move it singles out
  bool m_bCallerFlag = false;
  bool* m_pSwitchedOnDLFU = nullptr;  // null when the caller does not ask

  // The tablebase narrowed the list; each kept move's distance to zeroing
  // (255 none), paired with the move's index in the list. The moves it put
  // behind wait from the narrowed list's end on, out of the analysis's way.
  bool m_bTablebaseUsed = false;
  uint8_t m_aTablebaseEntries[256] = {};
  uint8_t m_nTablebaseListEnd = 0;
  uint8_t m_nTablebaseBehind = 0;

  // Key figure of SH_KEYWHITEFIGURE, NO_SQUARE without the bit.
  TSquare m_sqKeyFigure = NO_SQUARE;
  uint8_t m_nKeyFigureFlag = 0;
  bool m_bKeyFigureAttacked = false;
  // The exact rules of the final pass, safe mode, or the strict edge rule.
  bool m_bStrict = false;
  uint16_t m_nMoveNumber = 1;
  // The problem's sort indications and how strongly they bias the scores.
  bool m_bSortIndicationsApply = false;
  uint8_t m_nSortBias = 0;
  bool m_bSortIndicationHit = false;
  // The white king's walk toward the black king.
  uint16_t m_nKingWalkMode = 0;
  TSquare m_sqKingStep = NO_SQUARE;
  TMove m_RouteOpeningMove{};
  // Material.
  int m_nUsableQueens = 0;
  int m_nWhiteOfficers = 0;
  int m_nBlackOfficers = 0;
  // SH_DONTLETFIGUREUNBLOCK switched on here and kept.
  bool m_bDynamicBlockingSet = false;
  // -1, 0 or 1: how the queen ending looks for White.
  int8_t m_nQueenEndingMark = 0;
  // The black king shuttling in a locked position; -1 while not asked.
  int8_t m_nLockedShuttle = -1;
  // The king-and-pawns verdict with a loss folded to 0, and the loss.
  int8_t m_nPawnEndingVerdict = 0;
  bool m_bPawnEndingLost = false;
  bool m_bLastOfficerCapture = false;
  bool m_bSplitPawnsRook = false;
  bool m_bBishopShield = false;
};

// The custom register of the no-move data, made for the material of the
// first position that needs it and never released; null when its file could
// not be loaded, and then for good. Loaded at most once per process, whatever
// the number of probing threads; the count says how often it was
// (pawns/no_move_probe.cpp).
class TGlobalRegister;
TGlobalRegister* GetNoMoveRegister(TPositionTypeCode code);
uint32_t CountNoMoveRegisterLoads();
