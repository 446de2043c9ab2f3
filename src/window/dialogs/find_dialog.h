#pragma once
// The Find dialog: the criteria over the problems of the open file, kept for
// the whole run. OK checks them and runs the search on a worker thread while
// the dialog shows its progress; Stop ends a running search, which keeps what
// it found, and otherwise closes the dialog.

#include <QDialog>
#include <atomic>

#include "view/dialogs/problem_search.h"
#include "view/dialogs/search_result.h"

class QComboBox;
class QLabel;
class QPushButton;

class FindDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit FindDialog(QWidget* parent = nullptr);
  bool IsSearching() const { return m_bRunning.load(); }
  // Closing the dialog (Escape, its frame, the program's end) stops a
  // running search first.
  void reject() override;

 private:
  void Fill();
  void Reset();
  void OnOk();
  void OnStop();
  // Reads the fields into the kept criteria; false, having said why, when
  // the dialog stays open.
  bool ReadCriteria();
  void RunSearch();
  void ShowProgress(double fraction, size_t found);

  std::atomic<bool> m_bRunning{false};
  QComboBox* m_pTags[2];
  QComboBox* m_pHeuristics;
  QLabel* m_pProgress;
  QPushButton* m_pOk;
};

// Opens the dialog modally; QDialog::Accepted after a search ran.
int ShowFindDialog(QWidget* parent);
// The "Find similar positions" command over the position shown.
void SearchSimilarPositions();
// "Find next" (F3), "Find previous" (Shift+F3) and the report after a
// search, over the window's problem display.
bool ShowSearchResults(TSearchStep step, bool bQuiet);
