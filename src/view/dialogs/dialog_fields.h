#pragma once
// What the logic of a dialog sees of its window: the text of a field, the
// state of a check box or radio button, and a message box owned by the
// dialog. The Qt dialogs implement it over their controls, found by their
// numeric ids; the tests implement it over a table of values.

#include <string>

// The caption and icon of a dialog's message: "Information" or "Warning" in
// the user's language.
enum class TDialogNotice { Information, Warning };

class TDialogFields {
 public:
  virtual ~TDialogFields() = default;
  // The control's text; empty for a control the dialog does not have.
  virtual std::string Text(int id) const = 0;
  virtual bool IsChecked(int id) const = 0;
  // Shows the message and returns once the user has closed it.
  virtual void Message(TDialogNotice notice, const std::string& text) = 0;
};

// "Information" or "Warning" in the user's language.
const char* DialogNoticeCaption(TDialogNotice notice);

// The decimal number that leads the text (an optional sign, then digits),
// after leading blanks; 0 when there is none. Larger values saturate.
long long LeadingInteger(const std::string& text);
