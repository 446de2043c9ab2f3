#pragma once
// What the window's plugged-in commands act on beyond the current problem:
// the link and the variant a context menu was opened on, and the seam of
// the questions that ask for a name (a tag, a variant's new name, the
// variant to show), which the tests replace.

#include <optional>
#include <set>
#include <string>

class TChoiceAsker {
 public:
  virtual ~TChoiceAsker() = default;
  // One of the choices, or (bEditable) a text typed in; nothing when cancelled.
  virtual std::optional<std::string> AskChoice(const std::string& label, const std::set<std::string>& choices,
                                               bool bEditable) = 0;
};

// The asker in force: an input box on the main window unless a test installed another.
TChoiceAsker& CurrentChoiceAsker();
// Installs an asker (null puts the input box back) and returns the previous.
TChoiceAsker* SetCurrentChoiceAsker(TChoiceAsker* asker);

// The address of the description link a context menu was opened on.
void SetContextLink(const std::string& url);
// The variant a context menu was opened on; empty: the commands ask for one.
void SetContextVariant(const std::string& name);
