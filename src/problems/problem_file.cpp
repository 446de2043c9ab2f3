#include "problems/problem_file.h"

TProblemFile g_ProblemFile;
