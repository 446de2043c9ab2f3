#include "problems/problem_file.h"

TProblemFile g_ProblemFile;
TCriticalSection g_csProblemCollection{4000};
