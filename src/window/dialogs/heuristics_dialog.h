#pragma once
// The heuristics dialog: the special heuristics chosen for the root position
// of the problem about to be solved, shown for review before the first pass.
// OK applies the fields through the consistency check and ends the dialog
// only when every field passed (the searches of the zugzwang positions run
// first on a thread of their own, under a progress box that can cancel
// them); "Show" lists the passes the solving would
// run. The position is written only while its engine thread waits; the
// prompt that shows the dialog keeps the time it is open out of the solving
// time.

#include <QDialog>
#include <string>
#include <vector>

#include "window/dialogs/dialog_controls.h"

class TChessboard;

class HeuristicsDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit HeuristicsDialog(TChessboard& root, QWidget* parent = nullptr);

  // OK: ends the dialog only when the consistency check passed.
  void accept() override;

 private:
  void Fill();
  void ShowPasses();
  bool SearchZugzwangPositions(TWidgetFields& fields);

  TChessboard& m_Root;
};

// The solving-mode line of the dialog.
std::string GetSolvingModeInfoText(const TChessboard& position);

// The list of passes "Show" displays, from the position's settings: the
// position is left as the last relaxation step leaves it.
std::string ListHeuristicsPasses(TChessboard& position);

// The help texts of the dialog's controls (heuristics_tooltips.cpp).
const std::vector<TControlHelp>& HeuristicsDialogHelp();

// Shows the dialog modally for the root: 1 after OK, 2 after Cancel.
int ShowHeuristicsDialog(TChessboard& root, QWidget* parent);
