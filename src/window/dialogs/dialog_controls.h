#pragma once
// What the dialogs share: controls found by their numeric ids (each control
// carries its id as its object name), the help tooltips, and the field
// reader that the dialogs' logic reads them through.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "view/dialogs/dialog_fields.h"

class QAbstractButton;
class QLineEdit;

// What a window manager's frame takes around a dialog, by a generous guess:
// the frame is not known before the dialog is shown.
constexpr QSize DIALOG_FRAME_RESERVE(16, 48);

// The room on the screen of the widget for what the reserve leaves of the
// work area; nothing without a screen.
std::optional<QSize> ScreenRoom(const QWidget& widget, const QSize& reserve);
// A dialog Qt would size by its hint starts no larger than its screen's
// work area (less its frame), so that its buttons stay on a small screen.
void FitDialogToScreen(QDialog& dialog);

// The help text of one or more controls.
struct TControlHelp {
  std::vector<int> m_vIds;
  const char* m_szText;
};

// Sets the help of every control named: shown for 32 s, at most 750
// pixels wide.
void ApplyControlHelp(QWidget& dialog, const std::vector<TControlHelp>& help);
void SetControlHelp(QWidget& control, const std::string& text);

// Names the control by its id.
template <class TWidget>
TWidget* Named(TWidget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

// The field reader over a dialog's controls; messages are boxes of the
// program's prompts.
class TWidgetFields final : public TDialogFields {
 public:
  explicit TWidgetFields(QWidget& dialog) : m_Dialog(dialog) {}
  std::string Text(int id) const override;
  bool IsChecked(int id) const override;
  void Message(TDialogNotice notice, const std::string& text) override;

 private:
  QWidget& m_Dialog;
};

QWidget* FindControl(QWidget& dialog, int id);
