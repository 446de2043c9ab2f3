#pragma once
// Look-ups over the problems of a collection: problems with the same
// position, a problem by its position, all problems by their placement.

#include <string>
#include <unordered_map>

#include "problems/problem_file.h"

// "id. #n description" of the first other problem (in id order) whose start
// position has the same squares as the problem with the given id; "" when
// there is none or the id is not in the collection.
std::string DescribeOtherProblemWithSamePosition(int32_t id, const TProblemFile& file = g_ProblemFile);

// The id of the first problem (in id order) whose start position has
// exactly these squares; -1 when none has.
int32_t FindProblemIdByPosition(const TFigureCode* squares, const TProblemFile& file = g_ProblemFile);

// Every problem by the FEN placement of its start position; of problems
// with one placement the last in id order.
std::unordered_map<std::string, TProblem*> BuildProblemsByPlacementIndex(const TProblemFile& file = g_ProblemFile);

std::string IntToString(int n);
