#pragma once
// The main window's commands on the precalculated data: the verification
// and the check of the data on disk, the register memory report, and the
// browsing of the shown position's register. Each works on the shown
// position and repaints the window.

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

// The clipboard's text, empty when it holds none.
std::string ReadClipboardIndexText();
