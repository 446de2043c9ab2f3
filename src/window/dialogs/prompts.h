#pragma once
// The window's message boxes behind one seam: the real ones show a QMessageBox
// on the main window; the tests put in a fake that records the question and
// answers as told.

#include <string>

#include "app/host.h"

// The icon of a box, as the caption says: question, information or error.
enum class TPromptIcon { Question, Information, Warning };

class TPrompts {
 public:
  virtual ~TPrompts() = default;
  virtual TMessageAnswer Show(const std::string& caption, const std::string& text, TMessageButtons buttons,
                              TPromptIcon icon) = 0;
};

// The prompts in force: the real boxes unless a test installed others.
TPrompts& CurrentPrompts();
// Installs prompts (null puts the real boxes back) and returns the previous.
TPrompts* SetCurrentPrompts(TPrompts* prompts);

// The captions by language: "Question", "Information", "Error", "An error
// occurred".
const char* QuestionCaption();
const char* InformationCaption();
const char* ErrorCaption();
const char* ErrorOccurredCaption();
