#pragma once
// The solved mark of a position, read from its solved-problems summary on
// disk without a register: the problem search asks it of every problem.
// Defined in solved_problems_db.cpp.

#include "board/types.h"

// Whether the summary file of the position holds a result (either mark
// set); false when it is missing or cannot be read. Nothing is told to the
// user.
bool HasSolvedProblemsSummary(const TFigureCode* squares);
