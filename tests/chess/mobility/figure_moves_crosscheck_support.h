#pragma once
// The figure moves found without move lists against the legal moves of the
// move makers: with Black to move, the legal black moves onto every square
// (as sets; promoting captures queen first), every move a per-kind test or the
// capture list reports (Black not in check), and the colour-swapped mirror
// (twice gives the squares back; without castling or en-passant rights, the
// mirror's legal white moves are the mirrored black moves, castling aside);
// with White to move, the capture list, the pawn move onto each square (White
// not in check) and the first legal move of each figure are legal moves.
// Differences are reported as test failures.

#include <cstdint>

#include "board/chessboard.h"

struct TFigureMovesTally {
  int m_nBlackPositions = 0;
  int m_nWhitePositions = 0;
};

void CrossCheckFigureMoves(TChessboard& position, TFigureMovesTally& tally);
