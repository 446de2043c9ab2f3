#pragma once
// The search log of a test's problem, switched on and read back: the log
// file is named by the problem id and the thread's worker id in the current
// folder, so while a capture lives the process works in a folder of the
// test's own (CTest runs the tests of a program as parallel processes that
// share the working folder, and their ids may meet); within the test each
// problem has an id of its own.

#include <string>

#include "board/chessboard.h"

class TSearchLogCapture {
 public:
  // root: the position whose search data owns the log, with its problem.
  TSearchLogCapture(TChessboard& root, int32_t problemId);
  ~TSearchLogCapture();
  TSearchLogCapture(const TSearchLogCapture&) = delete;
  TSearchLogCapture& operator=(const TSearchLogCapture&) = delete;

  // The lines written so far; the file is closed and removed, and the next
  // line opens a new one.
  std::string Take();
  // Whether the log file exists at all.
  bool Exists() const;

 private:
  std::string FileName() const;

  TChessboard& m_Root;
};

// How many lines of the text hold the part.
int CountLinesWith(const std::string& text, const std::string& part);
