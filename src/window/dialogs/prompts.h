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
  // A Yes/No question whose Yes lets something leave the machine. The real
  // box starts on No and takes no Yes until it has been up for
  // CONSENT_DELAY_MS, so that a key or a click meant for another window
  // cannot answer it; any answer but Yes counts as No.
  virtual TMessageAnswer AskConsent(const std::string& caption, const std::string& text) {
    return Show(caption, text, TMessageButtons::YesNo, TPromptIcon::Warning);
  }
  // Answers every box still open as its default button would, each box
  // returning once the event loop gets back to it.
  virtual void AnswerOpenBoxesByDefault() {}
};

// What the default button of a box answers: Yes where the box has it, else
// OK.
TMessageAnswer DefaultAnswerOf(TMessageButtons buttons);

constexpr int CONSENT_DELAY_MS = 1000;

// The prompts in force: the real boxes unless a test installed others.
TPrompts& CurrentPrompts();
// Installs prompts (null puts the real boxes back) and returns the previous.
TPrompts* SetCurrentPrompts(TPrompts* prompts);
// The boxes open now, of the prompts installed, answered by their defaults.
void AnswerOpenBoxesByDefault();
// Once the program is told to end by a signal, nobody may be there to
// answer: from then on every box is answered by its default button without
// being shown (a consent by No), and the boxes already open are answered so.
void SetPromptsAnsweredByDefault(bool bOn);
bool ArePromptsAnsweredByDefault();

// The caption "An error occurred" by language (the others: app/host.h).
const char* ErrorOccurredCaption();
