#include "board/chessboard.h"

// The mate-in-one test builds only checking moves, figure by figure, and
// records the mating move it finds; the instances without the global register
// and the sub-searches read that move.
bool TChessboard::HasWhiteMateInOneByFigureMoves() { return HasWhiteMateInOne(); }
