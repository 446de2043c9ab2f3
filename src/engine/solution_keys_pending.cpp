#include "problems/problem.h"

// Not yet built: the solving driver's solution list; neutral behaviour: nothing recorded (the caller's key list holds the keys).
void TProblem::AddSolutionKeyMove(const TMove&) {}
