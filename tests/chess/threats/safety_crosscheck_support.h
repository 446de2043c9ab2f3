#pragma once
// The safe-check and safe-move tests against brute force: every legal move of
// the side to move is played and every legal reply tried against what is at
// stake, the figure that moved or the checker (a reply taking it must land on
// its square: en passant never counts against a checker here).

#include <cstdint>

#include "board/chessboard.h"

struct TSafetyTally {
  uint64_t m_nWhitePositions = 0;
  uint64_t m_nBlackPositions = 0;
  uint64_t m_nWhiteChecks = 0;  // safe checks of single white figures
  uint64_t m_nBlackChecks = 0;  // safe checks of Black
  uint64_t m_nDifferences = 0;
};

// White to move: per white figure ListWhiteFigureSafeChecks, HasWhiteFigureSafeMove,
// HasWhiteFigureSafeCheckOrCheckThreat and FindSafeCheckingMoveOfFigure; then
// HasWhiteSafeMove and HasWhiteSafeLegalCheck. Black to move: GenerateAllBlackMoves
// and GenerateBlackCheckingMoves filtered against the legal moves and checks,
// CountBlackSafeChecks, HasBlackFigureSafeCheck and FindSafeCheckingMoveOfFigure
// per black figure. Differences are reported as test failures.
void CrossCheckSafety(TChessboard& position, TSafetyTally& tally);
