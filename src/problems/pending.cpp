// Stand-ins for the problem operations of the window's file commands, each
// with the neutral behaviour their callers rely on.

#include "problems/problem.h"

// Not yet built: reading a saved temporary register into the problem; neutral behaviour: nothing read, the analysis starts afresh.
bool TProblem::LoadTmpRegFile(const std::string& /*path*/, bool /*bQuiet*/) { return false; }
