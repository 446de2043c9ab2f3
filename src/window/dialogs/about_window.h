#pragma once
// The about window: our picture on the left, the about text on the right with
// its web links underlined and opened in the user's browser.

#include <QDialog>

class AboutWindow final : public QDialog {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);
};

// Shows the window (not modal, closed with Escape); when it cannot be made,
// the text in a message box.
int ShowAboutWindow(QWidget* parent);
int ShowAboutMessageBox();
// The about text as rich text: plain pieces escaped, links as anchors.
QString AboutMarkup(const std::string& text);
