#pragma once
// What the window's plugged-in commands act on beyond the current problem:
// the link a context menu was opened on.

#include <string>

// The address of the description link a context menu was opened on.
void SetContextLink(const std::string& url);
