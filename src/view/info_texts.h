#pragma once
// The texts of the main window's information boxes: the identifier of a
// position, the main settings of the running analysis, the doubtful verdict
// of the shown position and the help of the thread button.

#include <string>

#include "board/types.h"

class TChessboard;
class TProblem;

// " Id: " and the position identifier, then the identifier as a unique file
// name (Polish wording with LanguageId 0), then "\n FEN code: " and the
// placement when one is given (the shown position; a hovered line has none).
std::string PositionIdText(const TFigureCode* squares, const std::string& fenPlacement);

// The solving modes, safe mode, short-mate depth, threads, levels, scheduler
// and initial heuristics of the problem's run, one "* " line each (English
// in every language).
std::string SolveModesText(const TProblem& problem);

// The special heuristics of the position, a blank, and "Doubtful" or "No":
// with White to move the pattern evaluator's verdict, with Black to move the
// cut the white node applies after White's move. Runs the evaluator on the
// position, which needs its search data.
std::string DoubtfulVerdictText(TChessboard& position);

// How the thread button changes the number of engine threads.
std::string ThreadButtonHelpText();
