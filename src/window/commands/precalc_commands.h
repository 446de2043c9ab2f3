#pragma once
// The main window's commands on the precalculated data: the verification
// and the check of the data on disk, the register memory report, the
// browsing of the shown position's register, and the generation of the
// data. Each works on the shown position and repaints the window.

#include <cstdint>
#include <string>

// 188 (complete data) and 206 (partially generated data).
void OnVerifyShownPositionType(bool bPartial);
// 189 (from the first type, after asking whether to verify) and 199 (from
// the shown position's type on).
void OnVerifyPrecalculatedDataOnDisk(bool bResume);
// 180.
void OnShowGlobalRegisterStatus();
// 181 (+1) and 182 (-1): the adjacent position of the type and its value.
void OnStepToAdjacentPositionOfType(int step);
// 175.
void OnShowPositionRegisterInfo();
// 205: the index on the clipboard.
void OnPastePositionByIndex();
// 173 (forward) and 174 (backward); only on the start position of the
// shown problem.
void OnStepLongestMatePositions(bool bBackward);

// 172: generates the precalculated data of the shown problem's position
// type on this thread, as the running problem, the progress in the status
// line; tells the result.
void OnGeneratePrecalculatedData();
// The workers of a generation for the engine's thread settings: the threads
// of all levels, as far as the physical cores go.
uint64_t ClampThreadCountToCores(uint64_t threads, int levels);

// The clipboard's text, empty when it holds none.
std::string ReadClipboardIndexText();
