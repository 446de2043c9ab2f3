#pragma once
// The main window's commands on the temporary register of the current
// problem: saving it to a ".tmpReg" file (its default file, a chosen one, or
// a chosen one pinned to the problem), reading a file back into it, and its
// statistics. Register files lie in the register folder by default, named
// after the problem's start position.

#include <cstdint>
#include <filesystem>

class QWidget;
class TProblem;

// The default register file of the problem: its start position's id in the
// register folder, the id's letter case in the name ("<id>.<case>.tmpReg").
std::filesystem::path DefaultTmpRegPath(const TProblem& problem);

enum class TRegisterSave : uint8_t { DefaultFile, ChosenFile, ChosenFileAndPin };
// A save while the analysis runs unpaused is told first, then goes on: the
// save reads the register while the search writes it. The save dialog sets
// the size and the packing; an existing file is replaced only after asking.
void SaveRegisterFromMenu(QWidget* window, TRegisterSave how);
// Reads the default or a chosen file into the register; refused while the
// problem is solved.
void LoadRegisterFromMenu(bool bChooseFile);
// The register's statistics, with the thread counters and the allocator's
// report when ExtendedTempRegDetails is on.
void ShowRegisterStatus();
