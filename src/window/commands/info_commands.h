#pragma once
// The main window's commands that inform about the shown position, the
// open file and the running analysis: each shows its box on the window's
// thread and changes nothing of the problem.

#include <string>

#include "view/progress_panel.h"

// 183: the identifier of the shown position (and its FEN placement), or of
// the progress panel's hovered move (without a FEN), copied to the
// clipboard and shown.
void ShowPositionId(const TMovePreview& preview = {});
// 218: asks for a text file of any kind and scans it for the FEN
// placements the open file lacks, after the user agreed to the report file
// (the path with ".FENNotFound.txt" appended).
void AskAndScanTextFileForMissingFens();
void ScanTextFileForMissingFens(const std::string& path);
// 223: the main settings of the analysis that runs for the shown problem.
void GetSolveModesText();
// 695: whether the shown position counts as doubtful under its special
// heuristics.
void ShowDoubtfulVerdict();
// 165: the help box of the thread button.
void ShowThreadButtonHelp();
