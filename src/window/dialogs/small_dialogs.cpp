/*
 * Builds three small modal dialogs around one text field each and carries what was typed to its
 * place. A launcher creates the dialog on the stack and runs it with exec(); pressing OK calls the
 * dialog's own OnOk through the button box made by OkCancel. OnOk takes the trimmed text from
 * FieldText, checks or parses it, and stores the result before accept() ends the dialog. When the
 * text is refused, Inform shows the reason and OnOk returns without accept(), so nothing has been
 * stored and the user can correct the entry.
 */
#include "window/dialogs/small_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings.h"
#include "app/string_utils.h"
#include "board/chessboard.h"
#include "problems/problem.h"
#include "view/dialogs/dialog_fields.h"
#include "window/dialogs/dialog_controls.h"
#include "window/dialogs/prompts.h"

namespace {

constexpr int DEFAULT_SAVE_SIZE_MB = 32;

void Inform(const std::string& text) {
  CurrentPrompts().Show(InformationCaption(), text, TMessageButtons::Ok, TPromptIcon::Information);
}

// The dialog's OK and Cancel, with OK handled by the dialog itself. Only the
// save dialog names Cancel in the language in force; the others are English.
template <class TDialog>
QDialogButtonBox* OkCancel(TDialog* dialog, void (TDialog::*onOk)(), const char* cancelText = "&Cancel") {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = Named(buttons->addButton(QDialogButtonBox::Ok), 1);
  QPushButton* cancel = Named(buttons->addButton(QDialogButtonBox::Cancel), 2);
  ok->setText("&OK");
  cancel->setText(cancelText);
  ok->setDefault(true);
  // The box's accepted signal is left unconnected, so OK closes the dialog only through the
  // accept() in onOk. Connecting it to QDialog::accept as well would close the dialog on a refused
  // entry.
  QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// The cut to 1023 UTF-16 units comes before the trimming, so leading blanks count: 1023 blanks
// followed by "32" read as empty. The result is UTF-8 and can be longer than 1023 bytes.
std::string FieldText(const QLineEdit& edit) { return TrimBlanks(edit.text().left(1023).toStdString()); }

}  // namespace

SaveTmpRegDialog::SaveTmpRegDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(SelectLangText("Zapisz dane tymczasowe na dysk", "Save temporary register data to disk",
                                "Зберегти тимчасові дані на диск"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label = Named(new QLabel(SelectLangText("Oczekiwany maks. rozmiar &pliku:", "Excpected max.file &size:",
                                                "Очікуваний макс. &розмір файлу:"),
                                 this),
                      1711);
  m_pSize = Named(new QLineEdit(QString::number(DEFAULT_SAVE_SIZE_MB), this), 1700);
  label->setBuddy(m_pSize);
  row->addWidget(label);
  row->addWidget(m_pSize);
  row->addWidget(Named(new QLabel("MB", this), 1710));
  layout->addLayout(row);
  m_pCompress = Named(
      new QCheckBox(SelectLangText("&Kompresuj dane", "&Compress data", "&Стиснути дані"), this), 1715);
  m_pCompress->setChecked(true);
  layout->addWidget(m_pCompress);
  layout->addWidget(OkCancel(this, &SaveTmpRegDialog::OnOk, SelectLangText("&Anuluj", "&Cancel", "&Скасувати")));
  m_pSize->selectAll();
}

void SaveTmpRegDialog::OnOk() {
  const long long size = LeadingInteger(FieldText(*m_pSize));
  // The bounds are tested on the long long, before the cast to uint32_t could wrap a negative
  // value: 1 and 2147483647 pass, while 0, -5 and 2147483648 are refused.
  if (size <= 0 || size > INT32_MAX) {
    Inform(SelectLangText("Nieprawidłowa wartość", "Invalid value", "Неправильне значення"));
    return;
  }
  g_nTmpRegSaveSizeMB = uint32_t(size);
  g_bTmpRegSaveCompress = m_pCompress->isChecked();
  accept();
}

EnterMoveDialog::EnterMoveDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Enter move");
  auto* layout = new QVBoxLayout(this);
  m_pMove = Named(new QLineEdit(this), 1009);
  m_pMove->setMinimumWidth(m_pMove->fontMetrics().horizontalAdvance('0') * 24);
  layout->addWidget(m_pMove);
  layout->addWidget(OkCancel(this, &EnterMoveDialog::OnOk));
}

void EnterMoveDialog::OnOk() {
  try {
    // A throw from String2Move skips the assignment, so m_Move stays empty until a text has been
    // read; accept() is reached only after that.
    m_Move = String2Move(FieldText(*m_pMove), true);
  } catch (const ChessException& error) {
    Inform(error.what());
    return;
  } catch (const std::string& text) {
    Inform(text);
    return;
  } catch (...) {
    Inform("An error occurred.");
    return;
  }
  accept();
}

SortIndicationsDialog::SortIndicationsDialog(TProblem& problem, QWidget* parent)
    : QDialog(parent), m_Problem(problem) {
  setWindowTitle("Sort indications");
  auto* layout = new QVBoxLayout(this);
  m_pText = Named(new QLineEdit(QString::fromStdString(problem.m_sortIndications.ToText()), this), 1007);
  m_pText->setMinimumWidth(m_pText->fontMetrics().horizontalAdvance('0') * 48);
  layout->addWidget(m_pText);
  const std::pair<int, const char*> help[] = {
      {1800, "Syntax: [ ~ ] [n.] [F] sqrFrom [| - | : | > ] sqrTo [ + | * ]"},
      {1801, "Moves should be separated with a comma or semicolon."},
      {1802, "  ~ means a suggestion to sort this move as the worst"},
      {1803, "  * only if this piece cannot be captured after the move"},
      {1804, "  > means a move that is not a capture ('-' is for any move)"},
      {1805, "  n is an optional move number"},
  };
  for (const auto& [id, text] : help) layout->addWidget(Named(new QLabel(text, this), id));
  layout->addWidget(OkCancel(this, &SortIndicationsDialog::OnOk));
}

void SortIndicationsDialog::OnOk() {
  // Read into a copy: a refused text leaves the problem's indications as
  // they were.
  TSortIndications parsed = m_Problem.m_sortIndications;
  try {
    parsed.Parse(FieldText(*m_pText));
  } catch (const std::string& text) {
    Inform(text);
    return;
  } catch (const std::exception& error) {
    Inform(error.what());
    return;
  }
  m_Problem.m_sortIndications = parsed;
  accept();
}

int ShowSaveTmpRegDialog(QWidget* parent) {
  SaveTmpRegDialog dialog(parent);
  return dialog.exec();
}

int ShowSortIndicationsDialog(TChessboard& position, QWidget* parent) {
  // A position without a problem has no indications to edit: the caller gets Rejected, as after
  // Cancel, and no dialog appears.
  if (!position.m_pProblem) return QDialog::Rejected;
  SortIndicationsDialog dialog(*position.m_pProblem, parent);
  return dialog.exec();
}

std::optional<TMove> AskMoveInDialog(QWidget* parent) {
  EnterMoveDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // EnteredMove returns a reference into the dialog; returning by value copies the move before the
  // dialog is destroyed.
  return dialog.EnteredMove();
}
