#pragma once
// The checking-move predicates against the move makers: every legal move of
// the side to move is played, and what the predicates said beforehand is
// compared with the check the move maker finds.

#include <cstdint>

#include "board/chessboard.h"

struct TCheckTally {
  uint64_t m_nPositions = 0;
  uint64_t m_nMoves = 0;
  uint64_t m_nChecks = 0;
  uint64_t m_nDifferences = 0;
};

// For the side to move: DoesWhite/BlackMoveGiveCheck of each legal move; the
// checking-move existence tests (the officer test, which looks at the
// officers' own checks only, with Black not in check); the in-place capture
// tests on each move's target against the other side's legal moves onto it
// (en passant aside); for White also DoesWhiteMoveDiscoverCheck against a
// check by another figure than the moved ones, CanWhiteFigureGiveCheck of
// each figure with a checking move, CountMobileWhitePawns out of check, and
// DoesWhiteMoveExposeKing of every generated move against the move
// maker's refusal. Differences are reported as test failures (the first few).
// The position is the same afterwards.
void CrossCheckCheckingQueries(TChessboard& position, TCheckTally& tally);
