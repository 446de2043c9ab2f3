#pragma once
// The engine threads the window starts: the main solving thread, the mate
// search from the shown position, Black's best defence and the move of a
// problem of type 4. Each reads what it works on from the run state
// (g_pSolvingProblem, g_pAuxMateChessboard, the shown position).

void EngineThreadProc();
void EngineThreadProc_AuxMate();
void EngineThreadProc_BlackMoves();
void EngineMoveThreadProc();
