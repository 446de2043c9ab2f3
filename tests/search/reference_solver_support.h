#pragma once
// The reference against which the search is checked: plain minimax over the
// legal moves, played with the variant forms of the move makers (no verdicts,
// no registers, no pruning but stopping at the first mate or defence).

#include <string>
#include <vector>

#include "board/chessboard.h"

// White to move: White forces mate within the position's plies left.
bool ReferenceWhiteMates(TChessboard& position);
// Black to move: every legal reply (the pass included while Black may pass)
// is met by a mate within the plies left; no reply is mate only in check.
bool ReferenceBlackIsMated(TChessboard& position);
// White to move: the first moves ("e2e4", "e7e8q") after which Black is
// mated within the plies left less one, in generation order.
std::vector<std::string> ReferenceKeys(TChessboard& position);
