#pragma once
// Helpers of the problem-file tests.

#include <string>

#include "app/host.h"
#include "problems/files/problem_file.h"

// Every member of a problem that a problem file holds, as text, so that two
// reads of a file can be compared whole.
std::string DumpProblemFileContent(const TProblem& problem);
std::string DumpCollection(const TProblemCollection& collection);

// Reads a file text; the error text, or "" when it was read.
std::string ReadError(const std::string& text, TProblemCollection& collection);

// A host that records the messages and answers with a given answer.
class TRecordingMessageHost : public TEngineHost {
 public:
  explicit TRecordingMessageHost(TMessageAnswer answer = TMessageAnswer::Ok);
  ~TRecordingMessageHost() override;
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer defaultAnswer) override;

  std::string m_sMessages;

 private:
  TMessageAnswer m_Answer;
  TEngineHost* m_pPrevious;
};
