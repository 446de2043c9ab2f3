#pragma once
// Messages of the engine to the user, shown by the host: a message box in
// the window, the terminal in console mode.

#include <atomic>
#include <cstdint>
#include <string>

// The interface language: 0 Polish, 1 English, 2 Ukrainian; any other value
// shows the English texts.
extern std::atomic<uint32_t> g_nLanguageId;

// An error message box with the caption "Error" in the interface language.
void ShowErrorMessageBox(const std::string& text);
