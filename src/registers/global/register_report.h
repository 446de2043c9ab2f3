#pragma once
// The report of the global registers in memory: their total size, the loads
// under way and, register by register, its size and its users or how long
// ago it was last used.

#include <string>

class TGlobalRegisterContainer;

// The report's text in the interface language; ages from the container's
// clock.
std::string FormatGlobalRegisterStatus(TGlobalRegisterContainer& container);
// Shows the report of the process's container in a message box.
void ShowGlobalRegisterStatus();
