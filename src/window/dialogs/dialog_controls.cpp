/*
 * Finds dialog controls by number, reads their values and sets up their help and size. The object
 * name is the link between them: it holds the id in decimal, and FindControl serves both the help
 * and the field reader. An id without a control is no error: help skips it, and reading gives
 * empty text or unchecked.
 */
#include "window/dialogs/dialog_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include "window/dialogs/prompts.h"

std::optional<QSize> ScreenRoom(const QWidget& widget, const QSize& reserve) {
  const QScreen* shownOn = widget.screen();
  if (!shownOn) return std::nullopt;
  return shownOn->availableGeometry().size() - reserve;
}

void FitDialogToScreen(QDialog& dialog) {
  const std::optional<QSize> room = ScreenRoom(dialog, DIALOG_FRAME_RESERVE);
  if (!room) return;
  const QSize hint = dialog.sizeHint();
  // On a work area of 1280 by 1024 the room is 1264 by 976, so a hint of 900 by 1100 becomes 900
  // by 976. The minimum size is applied last and wins over the room.
  if (hint.width() > room->width() || hint.height() > room->height())
    dialog.resize(hint.boundedTo(*room).expandedTo(dialog.minimumSizeHint()));
}

namespace {

// Long texts become rich text in a table of fixed width, which Qt wraps;
// short ones stay on one line.
constexpr int HELP_WIDTH = 750;
constexpr int HELP_DURATION_MS = 32000;

QString HelpMarkup(const std::string& text) {
  const QString plain = QString::fromStdString(text);
  if (plain.size() < 90 && !plain.contains('\n')) return plain;
  QString html = plain.toHtmlEscaped();
  html.replace('\n', "<br>");
  // The width is filled in first and the text last, so that a "%1" inside the help text is not
  // taken for a place to fill.
  return QString("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(HELP_WIDTH).arg(html);
}

}  // namespace

void SetControlHelp(QWidget& control, const std::string& text) {
  control.setToolTip(HelpMarkup(text));
  control.setToolTipDuration(HELP_DURATION_MS);
}

void ApplyControlHelp(QWidget& dialog, const std::vector<TControlHelp>& help) {
  for (const TControlHelp& entry : help)
    for (const int id : entry.m_vIds)
      if (QWidget* control = FindControl(dialog, id)) SetControlHelp(*control, entry.m_szText);
}

QWidget* FindControl(QWidget& dialog, int id) { return dialog.findChild<QWidget*>(QString::number(id)); }

std::string TWidgetFields::Text(int id) const {
  // A cast of a null or differently typed control gives null, so the tests fall through to the
  // empty text.
  QWidget* control = FindControl(m_Dialog, id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
  if (auto* text = qobject_cast<QPlainTextEdit*>(control)) return text->toPlainText().toStdString();
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText().toStdString();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text().toStdString();
  return {};
}

bool TWidgetFields::IsChecked(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(FindControl(m_Dialog, id));
  return button && button->isChecked();
}

void TWidgetFields::Message(TDialogNotice notice, const std::string& text) {
  CurrentPrompts().Show(DialogNoticeCaption(notice), text, TMessageButtons::Ok,
                        notice == TDialogNotice::Warning ? TPromptIcon::Warning : TPromptIcon::Information);
}
