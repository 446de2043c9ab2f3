#pragma once
// Auto-save of a long analysis: the temporary register is written to
// "SavedTmpRegisterData/AutoSavePending.tmp", which then becomes
// "SavedTmpRegisterData/AutoSave.tmpReg" (the older one kept as ".BAK"),
// with a settings file and a one-problem file beside it so that the analysis
// can be resumed.

#include <string>

class TProblem;

std::string GetAutoSavePendingPath();
std::string GetAutoSaveTmpRegPath();
std::string GetAutoSaveProblemPath();

// Keeps the previous "AutoSave.tmpReg" as ".BAK"; with bOwnProcessOnly only
// when its settings file names this process.
void MoveAutoSaveTmpRegToBackup(bool bOwnProcessOnly);
// Writes the [AutoSave] settings and the one-problem file of the problem.
void WriteAutoSaveIni(TProblem& problem, const std::string& iniPath, const std::string& problemPath);
