#include "window/dialogs/dialog_table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "window/dialogs/dialog_controls.h"

namespace {

using K = TDialogKind;

bool IsSection(K kind) { return kind <= K::Column; }
bool IsBoxButton(K kind) { return kind >= K::Ok; }

// The row's text in the language in force.
QString TextOf(const TDialogRow& row, const QString& argument) {
  const char* text = row.m_Text.In(g_nLanguageId);
  QString shown = QString::fromUtf8(text ? text : "");
  shown.replace("%1", argument);
  return shown;
}

// The controls of one line (or grid cell), in table order.
struct TCell {
  std::vector<const TDialogRow*> m_vRows;
};

// The controls' area: as large as the controls, up to the screen's work area
// less the room the dialog needs around it (its frame, margins and button
// box), and scrolling beyond that, so that OK and Cancel stay on a small
// screen. A dialog that fits shows no scroll bar.
class TFittingScrollArea final : public QScrollArea {
 public:
  explicit TFittingScrollArea(QWidget* contents) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the first control takes the focus, and Tab never stops here
    setWidgetResizable(true);
    setWidget(contents);
    viewport()->setAutoFillBackground(false);
    contents->setAutoFillBackground(false);
  }
  void SetReserve(const QSize& reserve) { m_Reserve = reserve; }

  // Qt sizes a new dialog by its hint capped at two thirds of the screen,
  // and no smaller than its minimum: the minimum is the whole set of
  // controls wherever the work area holds them.
  QSize sizeHint() const override { return Fitted(widget()->sizeHint()); }
  QSize minimumSizeHint() const override { return Fitted(widget()->minimumSizeHint()); }

 private:
  QSize Fitted(QSize size) const {
    const std::optional<QSize> room = ScreenRoom(*this, m_Reserve);
    if (!room) return size;
    if (size.height() > room->height()) size.rwidth() += verticalScrollBar()->sizeHint().width();
    if (size.width() > room->width()) size.rheight() += horizontalScrollBar()->sizeHint().height();
    return size.boundedTo(*room);
  }

  QSize m_Reserve;
};

class TBuilder {
 public:
  TBuilder(QDialog& dialog, const TDialogTable& table, const QString& argument)
      : m_Dialog(dialog), m_Table(table), m_sArgument(argument) {}

  QDialogButtonBox* Build() {
    auto* outer = new QVBoxLayout(&m_Dialog);
    // The scroll area and its contents stand in the dialog before any
    // control is made, so that the controls keep the focus order of the
    // table (moving a made widget into them would move it in that order).
    auto* contents = new QWidget;
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new TFittingScrollArea(contents);
    outer->addWidget(scroll);
    m_pMain = layout;
    m_pColumn = layout;
    const auto rows = m_Table.m_Rows;
    for (size_t i = 0; i < rows.size();) {
      const TDialogRow& row = rows[i];
      if (IsBoxButton(row.m_Kind)) {
        AddBoxButton(row);
        ++i;
        continue;
      }
      size_t end = i + 1;
      while (end < rows.size() && !IsSection(rows[end].m_Kind) && !IsBoxButton(rows[end].m_Kind)) ++end;
      if (!IsSection(row.m_Kind)) {
        BuildSection(nullptr, rows.subspan(i, end - i));  // controls before any mark: lines
      } else {
        BuildSection(&row, rows.subspan(i + 1, end - i - 1));
      }
      i = end;
    }
    if (m_pColumns) m_pMain->addLayout(m_pColumns);
    if (m_pButtons) outer->addWidget(m_pButtons);
    const QMargins margins = outer->contentsMargins();
    const int buttons = m_pButtons ? m_pButtons->sizeHint().height() + outer->spacing() : 0;
    scroll->SetReserve(DIALOG_FRAME_RESERVE +
                       QSize(margins.left() + margins.right(), margins.top() + margins.bottom() + buttons));
    for (const auto& [label, buddy] : m_vBuddies)
      if (QWidget* control = FindControl(m_Dialog, buddy)) label->setBuddy(control);
    return m_pButtons;
  }

 private:
  void BuildSection(const TDialogRow* mark, std::span<const TDialogRow> rows) {
    const K kind = mark ? mark->m_Kind : K::Lines;
    if (kind == K::Column) {
      StartColumn();
      BuildLines(*m_pColumn, rows);
      return;
    }
    QBoxLayout* target = m_pColumn;
    QGroupBox* group = nullptr;
    if (kind == K::Group || kind == K::GroupGrid) {
      group = new QGroupBox(TextOf(*mark, m_sArgument), &m_Dialog);
      if (mark->m_nId) Named(group, mark->m_nId);
    }
    if (kind == K::Grid || kind == K::GroupGrid) {
      auto* grid = group ? new QGridLayout(group) : new QGridLayout;
      if (mark->m_nFlags & DialogFlag::StretchFirstColumn) grid->setColumnStretch(0, 1);
      BuildGrid(*grid, rows);
      if (!group) target->addLayout(grid);
    } else if (group) {
      BuildLines(*new QVBoxLayout(group), rows);
    } else {
      BuildLines(*target, rows);
    }
    if (group) target->addWidget(group);
  }

  // The columns sit side by side in one row over the button box.
  void StartColumn() {
    if (!m_pColumns) m_pColumns = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    m_pColumns->addLayout(column, 1);
    m_pColumn = column;
  }

  // The section's controls grouped by line (and column), in table order.
  static std::vector<std::pair<std::pair<int, int>, TCell>> Cells(std::span<const TDialogRow> rows, bool bGrid) {
    std::vector<std::pair<std::pair<int, int>, TCell>> cells;
    for (const TDialogRow& row : rows) {
      const std::pair<int, int> place{row.m_nLine, bGrid ? row.m_nColumn : 0};
      if (cells.empty() || cells.back().first != place) cells.push_back({place, {}});
      cells.back().second.m_vRows.push_back(&row);
    }
    return cells;
  }

  void BuildLines(QBoxLayout& column, std::span<const TDialogRow> rows) {
    for (auto& [place, cell] : Cells(rows, false)) {
      if (cell.m_vRows.size() == 1) {
        if (cell.m_vRows[0]->m_Kind == K::Stretch) column.addStretch();
        else column.addWidget(Make(*cell.m_vRows[0]));
        continue;
      }
      auto* line = new QHBoxLayout;
      column.addLayout(line);
      Fill(*line, cell);
    }
  }

  void BuildGrid(QGridLayout& grid, std::span<const TDialogRow> rows) {
    for (auto& [place, cell] : Cells(rows, true)) {
      if (cell.m_vRows.size() == 1 && cell.m_vRows[0]->m_Kind != K::Stretch) {
        grid.addWidget(Make(*cell.m_vRows[0]), place.first, place.second);
        continue;
      }
      auto* line = new QHBoxLayout;
      Fill(*line, cell);
      grid.addLayout(line, place.first, place.second);
    }
  }

  void Fill(QHBoxLayout& line, const TCell& cell) {
    QButtonGroup* radios = nullptr;
    for (const TDialogRow* row : cell.m_vRows) {
      if (row->m_Kind == K::Stretch) {
        line.addStretch();
        radios = nullptr;
        continue;
      }
      QWidget* widget = Make(*row);
      if (row->m_Kind == K::Radio) {
        if (!radios) radios = new QButtonGroup(&m_Dialog);
        radios->addButton(static_cast<QRadioButton*>(widget), row->m_nId);
      } else {
        radios = nullptr;
      }
      line.addWidget(widget, (row->m_nFlags & DialogFlag::Expand) ? 1 : 0);
    }
  }

  QWidget* Make(const TDialogRow& row) {
    const QString text = TextOf(row, m_sArgument);
    QWidget* widget = nullptr;
    switch (row.m_Kind) {
      case K::Label: {
        auto* label = new QLabel(text, &m_Dialog);
        if (row.m_nFlags & DialogFlag::AlignRight) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.m_nBuddy) m_vBuddies.push_back({label, row.m_nBuddy});
        widget = label;
        break;
      }
      case K::Check: widget = new QCheckBox(text, &m_Dialog); break;
      case K::Radio: widget = new QRadioButton(text, &m_Dialog); break;
      case K::Edit: {
        auto* edit = new QLineEdit(&m_Dialog);
        if (row.m_nSize > 0)
          edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QChar(m_Table.m_chUnit)) *
                                (row.m_nSize + m_Table.m_nExtra));
        if (row.m_nMaxLength > 0) edit->setMaxLength(row.m_nMaxLength);
        widget = edit;
        break;
      }
      case K::Combo: {
        auto* combo = new QComboBox(&m_Dialog);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (row.m_nSize > 0) combo->setMinimumContentsLength(row.m_nSize);
        widget = combo;
        break;
      }
      case K::Button: widget = new QPushButton(text, &m_Dialog); break;
      default: widget = new QWidget(&m_Dialog); break;
    }
    if (row.m_nId) Named(widget, row.m_nId);
    if (row.m_nFlags & DialogFlag::Disabled) widget->setEnabled(false);
    return widget;
  }

  void AddBoxButton(const TDialogRow& row) {
    if (!m_pButtons) m_pButtons = new QDialogButtonBox(&m_Dialog);
    const QString text = TextOf(row, m_sArgument);
    QPushButton* button = nullptr;
    switch (row.m_Kind) {
      case K::Ok: button = m_pButtons->addButton(QDialogButtonBox::Ok); break;
      case K::Cancel: button = m_pButtons->addButton(QDialogButtonBox::Cancel); break;
      default: button = m_pButtons->addButton(text, QDialogButtonBox::ButtonRole(row.m_nSize)); break;
    }
    if (row.m_Kind != K::RoleButton && !text.isEmpty()) button->setText(text);
    if (row.m_nId) Named(button, row.m_nId);
    if (row.m_nFlags & DialogFlag::Default) button->setDefault(true);
  }

  QDialog& m_Dialog;
  const TDialogTable& m_Table;
  const QString m_sArgument;
  QVBoxLayout* m_pMain = nullptr;
  QBoxLayout* m_pColumn = nullptr;
  QHBoxLayout* m_pColumns = nullptr;
  QDialogButtonBox* m_pButtons = nullptr;
  std::vector<std::pair<QLabel*, int>> m_vBuddies;
};

}  // namespace

QDialogButtonBox* BuildDialog(QDialog& dialog, const TDialogTable& table, const QString& argument) {
  return TBuilder(dialog, table, argument).Build();
}
