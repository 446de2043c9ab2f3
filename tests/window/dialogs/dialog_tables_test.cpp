// The dialogs made from tables: the three tables walked row by row, the
// dialogs built from them holding every control of their rows, and the
// builder's rules over a small table of its own.

#include "window/dialogs/dialog_table.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "view/dialogs/heuristics_consistency.h"
#include "view/dialogs/problem_search.h"
#include "window/dialogs/dialog_controls.h"
#include "window/dialogs/find_dialog.h"
#include "window/dialogs/heuristics_dialog.h"
#include "window/dialogs/options_dialog.h"
#include "window/window_fixture.h"

namespace {

using K = TDialogKind;

bool IsEmpty(const char* text) { return !text || !*text; }

// Does the widget fit the kind of its row?
bool FitsKind(QObject* widget, K kind) {
  switch (kind) {
    case K::Group:
    case K::GroupGrid: return qobject_cast<QGroupBox*>(widget);
    case K::Label: return qobject_cast<QLabel*>(widget);
    case K::Check: return qobject_cast<QCheckBox*>(widget);
    case K::Radio: return qobject_cast<QRadioButton*>(widget);
    case K::Edit: return qobject_cast<QLineEdit*>(widget);
    case K::Combo: return qobject_cast<QComboBox*>(widget);
    case K::Button:
    case K::Ok:
    case K::Cancel:
    case K::RoleButton: return qobject_cast<QPushButton*>(widget);
    default: return false;
  }
}

struct TNamedTable {
  const char* m_szName;
  const TDialogTable& m_Table;
};

const TNamedTable TABLES[] = {
    {"find", FindDialogTable()},
    {"heuristics", HeuristicsDialogTable()},
    {"options", OptionsDialogTable()},
};

}  // namespace

TEST(DialogTables, EveryIdOnceEveryTextInThreeLanguagesAndEveryBuddyInItsTable) {
  for (const auto& [name, table] : TABLES) {
    SCOPED_TRACE(name);
    std::set<int> ids;
    for (const TDialogRow& row : table.m_Rows)
      if (row.m_nId) {
        EXPECT_TRUE(ids.insert(row.m_nId).second) << "id " << row.m_nId << " twice";
      }
    for (const TDialogRow& row : table.m_Rows) {
      SCOPED_TRACE(row.m_nId);
      const TLangText& text = row.m_Text;
      const bool bAny = !IsEmpty(text.m_szPolish) || !IsEmpty(text.m_szEnglish) || !IsEmpty(text.m_szUkrainian);
      if (bAny) {
        EXPECT_FALSE(IsEmpty(text.m_szPolish));
        EXPECT_FALSE(IsEmpty(text.m_szEnglish));
        EXPECT_FALSE(IsEmpty(text.m_szUkrainian));
      }
      // What a user can only tell apart by its text carries one.
      if (row.m_Kind == K::Radio || row.m_Kind == K::Group || row.m_Kind == K::GroupGrid ||
          row.m_Kind == K::Button || row.m_Kind == K::RoleButton) {
        EXPECT_TRUE(bAny);
      }
      if (row.m_nBuddy) {
        EXPECT_TRUE(ids.count(row.m_nBuddy)) << "buddy " << row.m_nBuddy;
      }
      // Controls the dialog's code fills or reads carry an id.
      const bool bFilled = row.m_Kind == K::Label && !bAny;
      if (row.m_Kind == K::Edit || row.m_Kind == K::Combo || row.m_Kind == K::Check || row.m_Kind == K::Radio ||
          row.m_Kind == K::Button || bFilled) {
        EXPECT_NE(row.m_nId, 0);
      }
    }
  }
  // The Find dialog reads every range of the counts from its table's edits.
  std::set<int> edits;
  for (const TDialogRow& row : FindDialogTable().m_Rows)
    if (row.m_Kind == K::Edit) edits.insert(row.m_nId);
  for (const TCountRangeRule& rule : CountRangeRules()) {
    EXPECT_TRUE(edits.count(rule.m_nFromControl)) << rule.m_nFromControl;
    EXPECT_TRUE(edits.count(rule.m_nToControl)) << rule.m_nToControl;
  }
}

TEST(DialogTables, EachDialogHoldsTheControlOfEveryRowInEveryLanguage) {
  TWindowTestFolder folder("dialog_tables");
  TProblemCollection problems;
  ReadProblemFileText("UTF-8\n\n1 #3\n{\n\tFEN: k7/1p6/2n5/b7/8/8/8/R6K\n}\n", problems);
  TChessboard* root = problems.at(1)->PrepareForSolving(0);
  ASSERT_NE(root, nullptr);
  const std::function<std::unique_ptr<QDialog>()> makers[] = {
      [] { return std::make_unique<FindDialog>(); },
      [&] { return std::make_unique<HeuristicsDialog>(*root); },
      [] { return std::make_unique<OptionsDialog>(); },
  };
  const int previous = g_nLanguageId;
  for (const int language : {0, 1, 2}) {
    g_nLanguageId = language;
    for (size_t i = 0; i < std::size(TABLES); ++i) {
      SCOPED_TRACE(std::string(TABLES[i].m_szName) + " in language " + std::to_string(language));
      const std::unique_ptr<QDialog> dialog = makers[i]();
      for (const TDialogRow& row : TABLES[i].m_Table.m_Rows) {
        if (!row.m_nId) continue;
        QWidget* control = FindControl(*dialog, row.m_nId);
        ASSERT_NE(control, nullptr) << row.m_nId;
        EXPECT_TRUE(FitsKind(control, row.m_Kind)) << row.m_nId;
        // A text the dialog's code does not fill later is the row's own.
        const char* own = row.m_Text.In(language);
        if (IsEmpty(own) || std::strstr(own, "%1")) continue;
        QString shown;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) shown = button->text();
        if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
        if (auto* group = qobject_cast<QGroupBox*>(control)) shown = group->title();
        EXPECT_EQ(shown.toStdString(), own) << row.m_nId;
      }
    }
  }
  g_nLanguageId = previous;
}

// Tab goes through a line of the other heuristics from its left: the
// heuristic first, then what it takes.
TEST(DialogTables, TabCrossesEachLineOfOtherHeuristicsFromTheLeft) {
  TWindowTestFolder folder("dialog_tables_tab");
  TProblemCollection problems;
  ReadProblemFileText("UTF-8\n\n1 #3\n{\n\tFEN: k7/1p6/2n5/b7/8/8/8/R6K\n}\n", problems);
  TChessboard* root = problems.at(1)->PrepareForSolving(0);
  ASSERT_NE(root, nullptr);
  HeuristicsDialog dialog(*root);
  std::vector<QString> chain;
  QWidget* widget = &dialog;
  do {
    chain.push_back(widget->objectName());
    widget = widget->nextInFocusChain();
  } while (widget != &dialog && chain.size() < 1000);
  const auto at = [&](int id) { return std::find(chain.begin(), chain.end(), QString::number(id)) - chain.begin(); };
  namespace C = HeuristicsControl;
  const std::pair<int, int> lines[] = {{C::SingleQueen, C::SkipWorst},
                                       {C::KeyFigure, C::KeyFigureSquare},
                                       {C::KeyLine, C::KeyLineFile},
                                       {C::KeyDiagonal, C::KeyDiagonal1},
                                       {C::Zugzwang, C::ZugzwangMoves},
                                       {C::SeaSnake, C::SeaSnakeApproach}};
  for (const auto& [first, then] : lines) EXPECT_LT(at(first), at(then)) << first;
  EXPECT_LT(at(C::ThreeMoves), at(C::SingleQueen));
}

namespace {

// Two lines of radios under one parent, a label whose buddy comes later, a
// grid cell of two controls, the argument, and the box's buttons.
const TDialogRow SAMPLE_ROWS[] = {
    {0, K::Lines, {}},
    {10, K::Label, {"&Pole %1:", "&Field %1:", "&Поле %1:"}, 0, 0, 0, 0, 13},
    {11, K::Radio, {"a", "a", "a"}, 1},
    {12, K::Radio, {"b", "b", "b"}, 1},
    {0, K::Stretch, {}, 1},
    {13, K::Edit, {}, 2, 0, 4, 9},
    {14, K::Radio, {"c", "c", "c"}, 3},
    {15, K::Radio, {"d", "d", "d"}, 3},
    {0, K::GroupGrid, {"Siatka", "Grid", "Сітка"}},
    {20, K::Check, {"e", "e", "e"}, 0, 0},
    {21, K::Label, {"f", "f", "f"}, 0, 1},
    {22, K::Check, {"g", "g", "g"}, 0, 1},
    {1, K::Ok, {"&Dobrze", "&Fine", "&Добре"}, 0, 0, 0, 0, 0, DialogFlag::Default},
    {5, K::RoleButton, {"Zeruj", "Clear", "Очистити"}, 0, 0, QDialogButtonBox::ResetRole},
};
const TDialogTable SAMPLE{SAMPLE_ROWS, '0', 1};

}  // namespace

TEST(DialogBuilder, BuildsGroupsBuddiesCellsAndButtonsFromTheTable) {
  QDialog dialog;
  QDialogButtonBox* buttons = BuildDialog(dialog, SAMPLE, "7");
  ASSERT_NE(buttons, nullptr);
  auto* label = dialog.findChild<QLabel*>("10");
  auto* edit = dialog.findChild<QLineEdit*>("13");
  ASSERT_TRUE(label && edit);
  EXPECT_EQ(label->text(), "&Field 7:");
  EXPECT_EQ(label->buddy(), edit);  // named later in the table
  EXPECT_EQ(edit->maxLength(), 9);
  EXPECT_EQ(edit->maximumWidth(), edit->fontMetrics().horizontalAdvance('0') * 5);

  // The radios of one line are one choice; another line under the same
  // parent keeps its own.
  auto radio = [&](int id) { return dialog.findChild<QRadioButton*>(QString::number(id)); };
  ASSERT_TRUE(radio(11) && radio(12) && radio(14) && radio(15));
  radio(11)->setChecked(true);
  radio(14)->setChecked(true);
  EXPECT_TRUE(radio(11)->isChecked());
  radio(12)->setChecked(true);
  EXPECT_FALSE(radio(11)->isChecked());
  EXPECT_TRUE(radio(14)->isChecked());

  // The grid cell (0, 1) holds its two controls in one row.
  auto* group = dialog.findChild<QGroupBox*>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Grid");
  auto* grid = qobject_cast<QGridLayout*>(group->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), dialog.findChild<QCheckBox*>("20"));
  QLayout* cell = grid->itemAtPosition(0, 1)->layout();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->count(), 2);
  EXPECT_EQ(cell->itemAt(1)->widget(), dialog.findChild<QCheckBox*>("22"));

  auto* ok = dialog.findChild<QPushButton*>("1");
  auto* clear = dialog.findChild<QPushButton*>("5");
  ASSERT_TRUE(ok && clear);
  EXPECT_EQ(ok->text(), "&Fine");
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(buttons->buttonRole(ok), QDialogButtonBox::AcceptRole);
  EXPECT_EQ(buttons->buttonRole(clear), QDialogButtonBox::ResetRole);
}

// A dialog that fits the screen shows all its controls at once and gives the
// focus to its first; one taller than the screen scrolls its controls and
// keeps its buttons on the screen.
TEST(DialogBuilder, ADialogFitsTheScreenOrScrollsWithItsButtonsOnIt) {
  QDialog small;
  BuildDialog(small, SAMPLE, "7");
  small.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
  auto* smallScroll = small.findChild<QScrollArea*>();
  ASSERT_NE(smallScroll, nullptr);
  EXPECT_FALSE(smallScroll->verticalScrollBar()->isVisible());
  EXPECT_GE(smallScroll->viewport()->height(), smallScroll->widget()->minimumSizeHint().height());
  EXPECT_EQ(small.focusWidget(), small.findChild<QRadioButton*>("11"));

  std::vector<TDialogRow> rows{{0, K::Lines, {}}};
  for (int line = 0; line < 150; ++line) rows.push_back({100 + line, K::Check, {"x", "x", "x"}, line});
  rows.push_back({1, K::Ok, {}});
  rows.push_back({2, K::Cancel, {}});
  QDialog tall;
  BuildDialog(tall, TDialogTable{rows, '0', 1});
  tall.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tall));
  const QRect work = tall.screen()->availableGeometry();
  EXPECT_LE(tall.frameGeometry().height(), work.height());
  auto* tallScroll = tall.findChild<QScrollArea*>();
  ASSERT_NE(tallScroll, nullptr);
  EXPECT_TRUE(tallScroll->verticalScrollBar()->isVisible());
  for (const char* id : {"1", "2"}) {
    auto* button = tall.findChild<QPushButton*>(id);
    ASSERT_NE(button, nullptr);
    const QRect onScreen(button->mapToGlobal(QPoint()), button->size());
    EXPECT_TRUE(work.contains(onScreen)) << id;
  }
}
