#pragma once
// TProblemFile: the open collection, the problems of one problem file by id.
// The problem-file reader fills one; the window keeps the open one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/critical_section.h"
#include "problems/problem.h"

using TProblemCollection = std::map<int32_t, std::unique_ptr<TProblem>>;

class TProblemFile {
 public:
  TProblemCollection m_mapProblems;  // ordered by id
  std::string m_wsPath;
};

// The collection open in the window.
extern TProblemFile g_ProblemFile;
// Guards a collection while a problem is put into it against the window's
// moves between problems.
extern TCriticalSection g_csProblemCollection;
