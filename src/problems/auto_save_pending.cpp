// Not yet built: the auto-save files of the solved problem; neutral behaviour: the fixed file names, the previous AutoSave.tmpReg kept as .BAK without the process check, no settings or problem file written.
#include "problems/auto_save.h"

#include "app/file_backup.h"

std::string GetAutoSavePendingPath() { return "SavedTmpRegisterData/AutoSavePending.tmp"; }
std::string GetAutoSaveTmpRegPath() { return "SavedTmpRegisterData/AutoSave.tmpReg"; }
std::string GetAutoSaveProblemPath() { return "SavedTmpRegisterData/AutoSave.cp"; }

void MoveAutoSaveTmpRegToBackup(bool) { BackupFileAsBak(GetAutoSaveTmpRegPath(), true); }

void WriteAutoSaveIni(TProblem&, const std::string&, const std::string&) {}
