#pragma once
// The small dialogs of the main window: the size and packing of a saved
// temporary register, a move typed by the user, and the sort indications of
// a problem. A refused entry says why and keeps the dialog open.

#include <QDialog>
#include <optional>

#include "board/moves/move.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TChessboard;
class TProblem;

// "Save temporary register data to disk": the expected largest file in MB
// and whether it is compressed; OK stores both in the settings in force.
class SaveTmpRegDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit SaveTmpRegDialog(QWidget* parent = nullptr);

 private:
  void OnOk();
  QLineEdit* m_pSize;
  QCheckBox* m_pCompress;
};

// "Enter move": a move in full notation, read for White (so "0-0" castles).
class EnterMoveDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit EnterMoveDialog(QWidget* parent = nullptr);
  // The move read on OK; none after Cancel.
  const std::optional<TMove>& EnteredMove() const { return m_Move; }

 private:
  void OnOk();
  QLineEdit* m_pMove;
  std::optional<TMove> m_Move;
};

// "Sort indications" of the problem of a position: applied only when the
// whole text reads.
class SortIndicationsDialog final : public QDialog {
  Q_OBJECT
 public:
  SortIndicationsDialog(TProblem& problem, QWidget* parent = nullptr);

 private:
  void OnOk();
  TProblem& m_Problem;
  QLineEdit* m_pText;
};

// The launchers: QDialog::Accepted after OK.
int ShowSaveTmpRegDialog(QWidget* parent);
int ShowSortIndicationsDialog(TChessboard& position, QWidget* parent);
// The move the user types; none when cancelled.
std::optional<TMove> AskMoveInDialog(QWidget* parent);
