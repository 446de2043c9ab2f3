#pragma once
// Moving between the problems of the open file: previous, next, by id, a
// new problem, the history of viewed problems, and the switch between
// playing moves and setting up the start position. Every move away from a
// problem asks about its edits first.

#include <cstdint>
#include <string>
#include <vector>

// The history of viewed problems: ids and the index of the current one.
struct TVisitHistory {
  std::vector<int32_t> m_vIds;
  int m_nIndex = -1;
};
extern TVisitHistory g_VisitHistory;
// Records a visit: later entries are dropped, the id appended.
void PushVisitedProblem(int32_t id);
// Takes every visit of a problem out of the history (a new problem
// discarded): the current index moves down with each entry taken at or
// before it.
void ForgetVisitedProblem(int32_t id);
void ClearVisitHistory();

enum class TNavigation : uint8_t { Previous, Next, ById };
// Previous wraps from the first problem to the last; Next on the last asks
// to create a problem. ById to an id no problem has goes to the next
// problem with a larger id, else the last. False when the user kept the
// problem (a cancelled question) or nothing changed.
bool NavigateToProblem(TNavigation where, int32_t id = 0, bool bRecordVisit = true);
// Back (-1) or forward (+1) through the history of viewed problems.
void StepThroughVisitHistory(int direction);
// A problem with the two kings, after the last regular one, in the
// position-setting mode.
void NewProblem();
// A problem without stipulation from the initial position of a game, in
// which the engine plays the moves, after the last regular one.
void NewEngineMoveProblem();

// Enters or leaves the position-setting mode; leaving checks the position.
// False when the mode could not be left (or was entered).
bool TogglePositionSettingMode();
// The play mode from the host: leaves the setting mode; false when the
// position does not allow it.
bool LeavePositionSettingModeForSolving();

// 123456 -> "123,456".
std::string GroupThousands(uint64_t value);
// The leading integer of a text, or the default when there is none.
int64_t ParseIntOrDefault(const std::string& text, int64_t fallback);
// Trims blanks around a text that reads as a FEN placement.
std::string NormaliseFindText(const std::string& text);
// Whether the text (blanks around it ignored) is a FEN placement of eight
// ranks, perhaps followed by the other fields.
bool IsFenText(const std::string& text);
