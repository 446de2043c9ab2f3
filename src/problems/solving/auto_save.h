#pragma once
// Auto-save of a long analysis: while a problem is solved its temporary
// register saves itself at intervals into the register folder, so that an
// analysis cut short by a forced end of the program can be resumed. Beside
// the register lie a settings file (section "AutoSave": the problem, its
// solving mode, memory settings and the writing process) and a one-problem
// file holding the position.
//
// Every file operation here fails silently: the previous files then stay.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class TProblem;

// "SavedTmpRegisterData" below the start-up directory; saved registers, the
// auto-save files and the register files that problem files name lie here.
std::filesystem::path GetTmpRegisterFolder();
// Where the register file a problem names lies: its plain name in the
// register folder.
std::filesystem::path GetProblemTmpRegPath(const std::string& fileName);

std::filesystem::path GetAutoSaveTmpRegPath();    // "AutoSave.tmpReg"
std::filesystem::path GetAutoSavePendingPath();   // "AutoSavePending.tmp", the register while written
std::filesystem::path GetAutoSaveProblemPath();   // "AutoSave.cp"
// The settings file of a register file: its name with ".ini" appended.
std::filesystem::path GetAutoSaveIniPath(const std::filesystem::path& tmpRegPath);

// Writes the problem's temporary register (see SaveToFile); the size is
// AutoSaveMB when quiet, else the save dialog's.
uint8_t SaveTemporaryRegisterToFile(TProblem& problem, const std::string& path, bool bCompress, bool bQuiet);

// Writes the section "AutoSave" of the settings file and, when the problem
// path is not empty, the one-problem file (Windows-1250, no "UTF-8" marker).
void WriteAutoSaveIni(const TProblem& problem, const std::filesystem::path& iniPath,
                      const std::filesystem::path& problemPath);

// The description the settings file holds, unescaped.
std::string ReadAutoSaveDescription(const std::filesystem::path& iniPath);

// Moves "AutoSave.tmpReg" to its backup name (".BAK" appended, an older one
// replaced). With bOnlyIfOwn only when the settings file names this process.
void MoveAutoSaveTmpRegToBackup(bool bOnlyIfOwn);

// The program file of a running process; empty when it cannot be had.
std::string GetProcessProgramPath(uint32_t processId);

// Profile values lose outer blanks and quotes and end at a line end; a text
// is therefore written in quotes with '\' written "\\", a line feed "\n" and
// a carriage return "\r".
std::string EscapeIniText(std::string_view text);
std::string UnescapeIniText(std::string_view value);
