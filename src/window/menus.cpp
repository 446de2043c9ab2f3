// The menus of the main window, built from the command table: the bar with
// its popups, the context menus, the keyboard shortcuts, the texts in the
// language of the settings and the states the state rules give.

#include <sched.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "app/settings.h"
#include "platform/system.h"
#include "problems/files/theme_tags.h"
#include "problems/problem.h"
#include "problems/variants/variant.h"
#include "view/command_table.h"
#include "view/ui_state.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/commands/navigation.h"
#include "window/main_window.h"

namespace {

constexpr int MAX_AFFINITY_ITEMS = 64;

// The bar's titles sit side by side without the style's gap between them:
// the padding inside each title keeps them apart, and the nine titles fit
// the window in every language, none behind the overflow button.
class TCompactMenuBarStyle final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_MenuBarItemSpacing) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// What a menu takes beside the column of its items, as the menu adds it:
// its frame, its margins and the gap the style keeps to the screen's edges.
int MenuFrameWidth(const QMenu& menu) {
  QStyleOption option;
  option.initFrom(&menu);
  const QStyle& style = *menu.style();
  const int side = style.pixelMetric(QStyle::PM_MenuPanelWidth, &option, &menu) +
                   style.pixelMetric(QStyle::PM_MenuHMargin, &option, &menu) +
                   style.pixelMetric(QStyle::PM_MenuDesktopFrameWidth, &option, &menu);
  const QMargins margins = menu.contentsMargins();
  return 2 * side + margins.left() + margins.right();
}

// The column of the shortcuts, which the menu adds beside its items' widths.
int ShortcutColumnWidth(const QMenu& menu) {
  int width = 0;
  for (const QAction* action : menu.actions()) {
    const QString text = action->text();
    const qsizetype tab = text.indexOf('\t');
    const QString shortcut = tab >= 0 ? text.mid(tab + 1) : action->shortcut().toString(QKeySequence::NativeText);
    width = std::max(width, menu.fontMetrics().horizontalAdvance(shortcut));
  }
  return width;
}

// The widest a menu's item may be for the menu to fit its screen.
int MenuItemWidthLimit(const QWidget* widget) {
  const auto* menu = qobject_cast<const QMenu*>(widget);
  const QScreen* shownOn = menu ? menu->screen() : nullptr;
  if (!shownOn) return QWIDGETSIZE_MAX;
  return std::max(0, shownOn->availableGeometry().width() - MenuFrameWidth(*menu) - ShortcutColumnWidth(*menu));
}

// A menu fits a small screen: taller than the screen it scrolls instead of
// opening further columns, which the screen cuts off at its edge; wider, its
// longest texts end in "...".
class TScreenFittingMenuStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_Menu_Scrollable) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize fitted = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem)
      fitted.setWidth(std::min(fitted.width(), MenuItemWidthLimit(widget)));
    return fitted;
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item) return QProxyStyle::drawControl(element, option, painter, widget);
    const QStyleOptionMenuItem fitted = FittedItem(*item, widget);
    QProxyStyle::drawControl(element, &fitted, painter, widget);
  }

 private:
  // The item as drawn: an item narrower than its label needs, which
  // sizeFromContents cut to the width limit, loses from the end of its label
  // what it lacks; every other item keeps its whole text.
  QStyleOptionMenuItem FittedItem(const QStyleOptionMenuItem& item, const QWidget* widget) const {
    const qsizetype tab = item.text.indexOf('\t');
    const QString label = item.text.left(tab);
    // The label needs the row the menu would make for it alone, measured
    // as the menu measures it: the style's size of the label and beside it
    // the shortcut column, which the menu adds to every row (the style, told
    // of the column, would count it a second time).
    const int labelWidth =
        item.fontMetrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, label).width();
    QStyleOptionMenuItem measured(item);
    measured.reservedShortcutWidth = 0;
    const int needed =
        QProxyStyle::sizeFromContents(CT_MenuItem, &measured, QSize(labelWidth, item.fontMetrics.height()), widget)
            .width() +
        item.reservedShortcutWidth;
    const int lacking = needed - item.rect.width();
    if (lacking <= 0) return item;
    QStyleOptionMenuItem shortened(item);
    shortened.text = item.fontMetrics.elidedText(label, Qt::ElideRight, labelWidth - lacking, Qt::TextShowMnemonic) +
                     (tab < 0 ? QString() : item.text.mid(tab));
    return shortened;
  }
};

bool IsContextMenu(TMenu menu) {
  return menu == TMenu::Tray || menu == TMenu::ProgressPanel || menu == TMenu::VariantContext ||
         menu == TMenu::CommentContext || menu == TMenu::LinkContext;
}

QString ItemText(const TCommandRow& row, int language) {
  QString text = QString::fromUtf8(CommandItemText(row, language).c_str());
  if (row.m_nId == Cmd::QuickRegressionTest) text.replace("%d", QString::number(ReadShortRegTestSeconds()));
  return text;
}

// Gives the main variants and theme tags of the open file the names of the
// language.
void TranslateOpenFile(int language) {
  TranslateMainVariantName(g_CurrentProblemSnapshot.m_mapVariants);
  for (auto& [id, entry] : g_ProblemFile.m_mapProblems) {
    TProblem* problem = entry.BuiltProblem();
    if (!problem) continue;
    TranslateMainVariantName(problem->m_mapVariants);
    TranslateThemeTags(*problem, language, &g_CurrentProblemSnapshot.m_setTags);
  }
  // The snapshot follows the names, so that a translation is no edit.
  if (const TProblem* current = CurrentProblem()) g_CurrentProblemSnapshot.m_setTags = current->m_setTags;
}

}  // namespace

void MainWindow::BuildMenus() {
  auto* barStyle = new TCompactMenuBarStyle;
  barStyle->setParent(menuBar());
  menuBar()->setStyle(barStyle);
  for (TMenu kind : BAR_MENUS) {
    QMenu* menu = menuBar()->addMenu(QString());
    m_mapMenus[kind] = menu;
    if (kind == TMenu::Problem) {
      m_mapMenus[TMenu::ProblemType] = menu->addMenu(QString());
      menu->addSeparator();
    }
  }
  for (TMenu kind : {TMenu::Tray, TMenu::ProgressPanel, TMenu::VariantContext, TMenu::CommentContext,
                     TMenu::LinkContext})
    m_mapMenus[kind] = new QMenu(this);
  for (const TCommandRow& row : CommandTable()) {
    if (row.m_nId == 0) {
      m_mapMenus[row.m_Menu]->addSeparator();
      m_vRowActions.push_back(nullptr);
      continue;
    }
    AddCommandAction(row, *row.m_Label.m_szEnglish ? m_mapMenus[row.m_Menu] : nullptr);
  }
  // The processors, after a separator at the end of Priority.
  QMenu* priority = m_mapMenus[TMenu::Priority];
  priority->addSeparator();
  QMenu* affinity = priority->addMenu(QString());
  m_mapMenus[TMenu::Affinity] = affinity;
  const int processors = std::min<int>(MAX_AFFINITY_ITEMS, int(GetMachineProcessorCount(false)));
  for (int i = 0; i < processors; ++i) {
    QAction* item = affinity->addAction(QString::number(i + 1));
    const uint16_t id = uint16_t(Cmd::AffinityFirst + i);
    item->setData(id);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_mapActions[id].push_back(item);
  }
  for (QMenu* menu : findChildren<QMenu*>()) {
    UseMenuStyle(menu);
    // A grey item's tip says why it does nothing.
    menu->setToolTipsVisible(true);
  }
  RetextMenus(g_nLanguageId);
}

void MainWindow::UseMenuStyle(QMenu* menu) {
  if (!m_pMenuStyle) {
    // Over the style the application runs with.
    m_pMenuStyle = new TScreenFittingMenuStyle(QApplication::style()->name());
    m_pMenuStyle->setParent(this);
  }
  menu->setStyle(m_pMenuStyle);
}

void MainWindow::AddCommandAction(const TCommandRow& row, QMenu* menu) {
  const bool bContext = menu && IsContextMenu(row.m_Menu);
  auto* action = new QAction(this);
  action->setData(row.m_nId);
  action->setCheckable(row.m_bCheckable);
  // The keys belong to the bar's item; a context menu's twin shows none.
  if (!bContext && *row.m_szKeys) {
    QList<QKeySequence> keys;
    for (const QString& key : QString(row.m_szKeys).split("; ", Qt::SkipEmptyParts))
      keys.append(QKeySequence::fromString(key, QKeySequence::PortableText));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  const uint16_t id = row.m_nId;
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  if (menu)
    menu->addAction(action);
  else
    addAction(action);  // a key without an item
  m_vRowActions.push_back(action);
  auto& actions = m_mapActions[id];
  // The bar's item first: Action() answers it.
  if (bContext)
    actions.push_back(action);
  else
    actions.insert(actions.begin(), action);
}

void MainWindow::RetextMenus(int language) {
  for (auto& [kind, menu] : m_mapMenus) menu->setTitle(QString::fromUtf8(MenuTitle(kind, language)));
  const auto rows = CommandTable();
  for (size_t i = 0; i < rows.size(); ++i)
    if (m_vRowActions[i]) m_vRowActions[i]->setText(ItemText(rows[i], language));
  QMenu* help = m_mapMenus[TMenu::Help];
  if (g_bAddTestCrashHandlerMenuItem && Actions(Cmd::TestCrashHandler).empty()) {
    QAction* item = help->addAction("Test crash handler");
    item->setData(Cmd::TestCrashHandler);
    connect(item, &QAction::triggered, this, [this] { OnCommand(Cmd::TestCrashHandler); });
    m_mapActions[Cmd::TestCrashHandler].push_back(item);
  }
}

void MainWindow::BuildMenusForLanguage() {
  const int language = g_nLanguageId;
  if (language == m_nAppliedLanguage && !m_bFirstMenuBuild) return;
  m_bFirstMenuBuild = false;
  if (language != m_nAppliedLanguage) {
    m_nAppliedLanguage = language;
    SaveLanguageId();
    TranslateOpenFile(language);
  }
  RetextMenus(language);
  KeepMenuBarInView();
}

int MainWindow::PriorityItem() const {
  const int nice = getpriority(PRIO_PROCESS, 0);
  if (nice <= -10) return Cmd::PriorityHigh;
  if (nice < 0) return Cmd::PriorityAboveNormal;
  if (nice == 0) return Cmd::PriorityNormal;
  if (nice <= 10) return Cmd::PriorityBelowNormal;
  return Cmd::PriorityIdle;
}

void MainWindow::MarkAffinityItems() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof(mask), &mask) != 0) return;
  for (int i = 0; i < MAX_AFFINITY_ITEMS; ++i)
    if (QAction* item = Action(uint16_t(Cmd::AffinityFirst + i))) item->setChecked(CPU_ISSET(i, &mask));
}

void MainWindow::RefreshMenuAndToolbarState() {
  if (!g_bWindowReady) return;
  BuildMenusForLanguage();
  m_UiState = ComputeUiState(
      CollectUiStateInput(PriorityItem(), g_VisitHistory.m_nIndex, int(g_VisitHistory.m_vIds.size())));
  const TUiState& state = m_UiState;
  for (auto& [id, actions] : m_mapActions) {
    const auto it = state.m_mapItems.find(id);
    if (it == state.m_mapItems.end()) continue;
    const TLangText* reason = it->second.m_pGreyReason;
    const QString tip = reason ? QString::fromUtf8(reason->In(g_nLanguageId)) : QString();
    for (QAction* action : actions) {
      action->setEnabled(it->second.m_bEnabled);
      if (action->isCheckable()) action->setChecked(it->second.m_bChecked);
      action->setToolTip(tip);
    }
  }
  MarkAffinityItems();
  UpdateRemainingMovesBox(state.m_bRemainingMovesBoxShown);
  SetMainWindowTitle();
}

QAction* MainWindow::Action(uint16_t id) const {
  const auto it = m_mapActions.find(id);
  return it == m_mapActions.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<QAction*> MainWindow::Actions(uint16_t id) const {
  const auto it = m_mapActions.find(id);
  return it == m_mapActions.end() ? std::vector<QAction*>{} : it->second;
}

QMenu* MainWindow::Menu(TMenu menu) const {
  const auto it = m_mapMenus.find(menu);
  return it == m_mapMenus.end() ? nullptr : it->second;
}

void MainWindow::PopupContextMenu(TMenu menu, const QPoint& at) {
  RefreshMenuAndToolbarState();
  if (QMenu* shown = Menu(menu)) shown->popup(m_pBoard->LayoutToGlobal(at));
}
