#pragma once
// TProblemFile: the open collection, the problems of one problem file by id.
// The problem-file reader fills one; the window keeps the open one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "problems/problem.h"

class TProblemFile {
 public:
  std::map<int32_t, std::unique_ptr<TProblem>> m_mapProblems;  // ordered by id
  std::string m_wsPath;
};

// The collection open in the window.
extern TProblemFile g_ProblemFile;
