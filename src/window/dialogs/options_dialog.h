#pragma once
// The options dialog: the program-wide settings of the search, the memory,
// the scheduler, auto-save and the window. OK puts the values in force,
// "Save settings" also writes them to the settings file; a refused field
// keeps the dialog open with every entry as typed.

#include <QDialog>
#include <vector>

#include "window/dialogs/dialog_controls.h"

class QLabel;
class QLineEdit;

class OptionsDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit OptionsDialog(QWidget* parent = nullptr);

 private:
  void Fill();
  void Apply(bool bSave);

  QLabel* m_pTempRegMemory;
  QLabel* m_pPrecalcMemory;
};

// Shows the dialog modally: QDialog::Accepted after OK or "Save settings".
int ShowOptionsDialog(QWidget* parent);

// The help texts of the dialog's controls (options_tooltips.cpp).
const std::vector<TControlHelp>& OptionsDialogHelp();
