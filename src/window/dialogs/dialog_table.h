#pragma once
// Dialogs as data: a dialog's controls are a constant table of rows in the
// order they are made, each with its id, its kind, its texts in the three
// languages and its line, and one builder walks a table into widgets. The
// dialog's own code then fills the controls and connects the buttons, which
// it finds by id. To add a control: one row in the dialog's table.
//
// The table is read as sections. A section mark (Lines, Grid, Group,
// GroupGrid, Column) starts one; the controls after it fill it line by line.
// In a Lines section a line holding one control puts it straight into the
// section's column and a longer line makes a row of its own; in a Grid
// section the same holds per cell (line, column). Consecutive radio buttons
// of one line make one button group. The buttons (Ok, Cancel, RoleButton)
// go into the dialog's button box under every section.

#include <QString>
#include <cstdint>
#include <span>

#include "view/command_table.h"

class QDialog;
class QDialogButtonBox;

enum class TDialogKind : uint8_t {
  // Section marks.
  Lines,      // lines straight in the current column
  Grid,       // a grid in the current column
  Group,      // a group box (its title the row's text) of lines
  GroupGrid,  // a group box holding a grid
  Column,     // a new column beside the previous one, of equal width
  // Controls.
  Label,
  Check,
  Radio,
  Edit,
  Combo,   // editable, no insertion of what is typed
  Button,  // a push button in a line
  Stretch,
  // The button box.
  Ok,          // the standard OK button; the text, when there is one, replaces Qt's
  Cancel,      // the standard Cancel button, likewise
  RoleButton,  // a button of the role m_nSize (a QDialogButtonBox::ButtonRole)
};

namespace DialogFlag {
enum : uint8_t {
  Expand = 1,      // takes the line's spare width (stretch factor 1)
  Disabled = 2,    // made disabled
  AlignRight = 4,  // a label's text at the right, vertically centred
  Default = 8,     // the default button
  StretchFirstColumn = 16,  // a grid section whose column 0 takes the spare width
};
}

// A table names the fields a row sets (designated initialisers); a field
// left out keeps the default below.
struct TDialogRow {
  int m_nId = 0;  // the control's object name; 0 for a control no code names
  TDialogKind m_Kind;
  TLangText m_Text{};  // none, or one in every language; "%1" stands for the builder's argument
  int m_nLine = 0;
  int m_nColumn = 0;  // in a grid section
  // An edit's width in characters (0: as wide as the line gives it), a
  // combo's minimum contents length, a role button's role.
  int m_nSize = 0;
  int m_nMaxLength = 0;  // an edit's, 0 for Qt's
  int m_nBuddy = 0;      // a label's: the control its mnemonic focuses
  uint8_t m_nFlags = 0;
};

// How a dialog measures its edits: m_nSize plus m_nExtra times the width of
// m_chUnit.
struct TDialogTable {
  std::span<const TDialogRow> m_Rows;
  char m_chUnit;
  int m_nExtra;
};

// Makes the controls of the table into the dialog, under a vertical layout
// of its own; gives the button box (nullptr when the table has no buttons).
QDialogButtonBox* BuildDialog(QDialog& dialog, const TDialogTable& table, const QString& argument = {});

// The tables of the three dialogs, for the test that walks them.
const TDialogTable& FindDialogTable();
const TDialogTable& HeuristicsDialogTable();
const TDialogTable& OptionsDialogTable();
