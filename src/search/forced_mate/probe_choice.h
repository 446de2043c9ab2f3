#pragma once
// The depth-9 form's weighing of the position for its probe before the list:
// how far signs of a short mate let the probe reach.

#include <cstdint>

#include "board/chessboard.h"

namespace forced_mate {

// The probe's bound at a node of the depth-9 form far from the forced-mate
// depth and not at 11 plies left, read under the probe heuristics: 9 at 9
// plies left or fewer; 13 when the node's list reaches further near the
// stored position (bListMatch), after White took Black's last queen with its
// previous move, or when White can win the black queen checking its king; 11
// after any other check of the white king, or at White's second move after
// the black king left a corner for a square off the edge; 9 otherwise.
uint16_t ChooseProbePliesByPosition(TChessboard& node, bool bListMatch);

// The black queen on queen checking the white king can be won: by a cheaper
// attacker, by the king when nothing guards the square (a pinned guard
// counts), or by an exchange of queens that the guards of its square do not
// make good. Under SH_SWEEPINGWHITEROOK only rooks win it. The position is
// the same afterwards.
bool CanWinCheckingQueen(TChessboard& position, int queen);

}  // namespace forced_mate
