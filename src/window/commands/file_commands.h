#pragma once
// The problem-file commands of the window: asking to save the changes of
// the current problem, saving, saving under a new name, opening a file or a
// new one, appending another file's problems and removing those whose
// positions another file holds. No command loses an edit: a save that did
// not happen never counts as one.

#include <string>

enum class TSaveAnswer : uint8_t { GoOn, Cancel, NewProblemDiscarded };
// Nothing changed: GoOn. Otherwise asks Yes/No/Cancel (OK/Cancel with
// bNoNoButton): Yes saves (a failed save cancels), No reverts the edits.
TSaveAnswer AskToSaveChanges(bool bNoNoButton);

// Writes the open file, a ".BAK" of the old one kept; a file without a path
// asks for one. False when nothing was saved (a failure, a cancelled
// dialog, or No to saving a position the file already holds).
bool SaveProblemFile();
bool SaveProblemFileAs();

// Opens the file at the path, or one chosen in a dialog when the path is
// empty; bNewFile makes a new file. Searches are stopped first, after asking.
void OpenProblemFile(const std::string& path, bool bNewFile);
void NewProblemFile();
// The problems of another file: appended under new ids, or the open file's
// problems with the same start positions removed, after asking.
void AppendProblemsFromFile(const std::string& path = "");
void RemoveProblemsPresentInFile(const std::string& path = "");

// A problem with the two kings on e1 and e8 in a file without problems; the
// file then has no path.
void CreateFirstProblemIfFileEmpty();
// Whether the window may close: the edits asked about, a running search
// confirmed.
bool QueryCloseMainWindow();
