#pragma once
// Messages of the engine to the user, shown by the host: a message box in
// the window, the terminal in console mode.

#include <string>

#include "app/language_setting.h"

// An error message box with the caption "Error" in the interface language.
void ShowErrorMessageBox(const std::string& text);
