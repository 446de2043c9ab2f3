#include <gtest/gtest.h>
#include <sched.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "app/settings.h"
#include "view/command_table.h"
#include "window/main_window.h"
#include "window/text_recording_device.h"
#include "window/window_fixture.h"

namespace {

class MenusTest : public StartedWindowTest {
 protected:
  MenusTest() : StartedWindowTest("menus") {}
  ~MenusTest() override { g_nLanguageId = 1; }
  void SetUp() override {
    std::ofstream(m_Folder.Path() / "problems.cp") << "UTF-8\n1 #2\n{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n";
    Open("problems.cp");
  }
};

// The letter an item's text marks with "&" (lower case), none for a text
// without one; "&&" is an ampersand.
std::optional<QChar> Mnemonic(const QString& text) {
  const QString label = text.section('\t', 0, 0);
  for (qsizetype i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] == '&') {
      ++i;
      continue;
    }
    return label[i + 1].toLower();
  }
  return std::nullopt;
}

// Every letter marked twice among the actions, with the texts that share it.
std::string SharedMnemonics(const QList<QAction*>& actions) {
  std::map<QChar, QStringList> byLetter;
  for (const QAction* action : actions)
    if (!action->isSeparator())
      if (const std::optional<QChar> letter = Mnemonic(action->text())) byLetter[*letter].append(action->text());
  std::string shared;
  for (const auto& [letter, texts] : byLetter)
    if (texts.size() > 1) shared += texts.join(" / ").toStdString() + "; ";
  return shared;
}

// The menu and every submenu under it.
void CollectMenus(QMenu* menu, std::vector<QMenu*>& menus) {
  menus.push_back(menu);
  for (QAction* action : menu->actions())
    if (QMenu* sub = action->menu()) CollectMenus(sub, menus);
}

// A label as the menu shows it: "&" marks the mnemonic, "&&" is an ampersand.
QString WithoutMnemonics(const QString& label) {
  QString shown;
  for (qsizetype i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && i + 1 < label.size()) ++i;
    shown += label[i];
  }
  return shown;
}

// What an item shows beside its label: the text after its tab, else the
// menu's rendering of its key (a context menu shows none).
QString ShortcutShown(const QAction& action, bool bContextMenu) {
  const QString text = action.text();
  if (const qsizetype tab = text.indexOf('\t'); tab >= 0) return text.mid(tab + 1);
  return bContextMenu ? QString() : action.shortcut().toString(QKeySequence::NativeText);
}

// The texts each item's row of the shown menu was drawn with, left to
// right; a menu taller than its screen is scrolled down by the wheel until
// its last item has been drawn.
std::map<QAction*, QString> DrawnRows(QMenu& menu) {
  std::map<QAction*, QString> rows;
  const QList<QAction*> items = menu.actions();
  QAction* last = *std::ranges::find_if(items.rbegin(), items.rend(), [](QAction* item) { return !item->isSeparator(); });
  for (qsizetype step = 0; step <= items.size() && !rows.contains(last); ++step) {
    TTextRecordingDevice device(menu.size(), menu.devicePixelRatio());
    menu.render(&device);
    for (QAction* item : items) {
      const QRect row = menu.actionGeometry(item);
      if (item->isSeparator() || rows.contains(item) || !menu.rect().contains(row)) continue;
      // A greyed item's text is drawn a second time, lighter, a pixel down
      // and to the right: that etching is no text of its own.
      const auto etching = [&](const TTextRecordingDevice::TText& text) {
        return std::ranges::any_of(device.m_vTexts, [&](const auto& other) {
          return other.m_sText == text.m_sText && other.m_At + QPointF(1, 1) == text.m_At;
        });
      };
      std::vector<TTextRecordingDevice::TText> texts;
      for (const auto& text : device.m_vTexts)
        if (row.contains(text.m_At.toPoint()) && !etching(text)) texts.push_back(text);
      std::ranges::sort(texts, {}, [](const auto& text) { return text.m_At.x(); });
      QString drawn;
      for (const auto& text : texts) drawn += text.m_sText;
      rows[item] = drawn;
    }
    const QPoint middle = menu.rect().center();
    QWheelEvent down(middle, menu.mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&menu, &down);
  }
  return rows;
}

// Every row drawn shows the item's whole label and its shortcut; only a
// label that the screen leaves no room for is shortened, ending in "…", and
// its shortcut is still shown whole.
void ExpectWholeTexts(QMenu& menu, bool bContextMenu) {
  const int room = menu.screen()->availableGeometry().width();
  for (const auto& [item, drawn] : DrawnRows(menu)) {
    const QString label = WithoutMnemonics(item->text().section('\t', 0, 0));
    const QString shortcut = ShortcutShown(*item, bContextMenu);
    if (drawn == label + shortcut) continue;
    const QString shortened = drawn.left(drawn.size() - shortcut.size());
    const QFontMetrics& metrics = menu.fontMetrics();
    const int whole = menu.width() + metrics.horizontalAdvance(label) - metrics.horizontalAdvance(shortened);
    EXPECT_TRUE(drawn.endsWith(shortcut) && shortened.endsWith(u'…') && label.startsWith(shortened.chopped(1)) &&
                whole > room)
        << menu.title().toStdString() << ": \"" << drawn.toStdString() << "\" for \""
        << (label + shortcut).toStdString() << "\" in a menu " << menu.width() << " of " << room << " pixels";
  }
}

// The window on every screen of the desktop, 1366 x 768 and 1920 x 1080 at
// the scale 1 and 2, in every language: every item of every menu, opened
// from the bar and its items as a user opens them, or at a point of the
// screen as a context menu, shows its whole text where the menu fits the
// screen.
TEST_F(MenusTest, EveryItemShowsItsWholeTextWhereTheMenuFitsTheScreen) {
  ASSERT_GE(QGuiApplication::screens().size(), 4);
  QMenuBar& bar = *m_pWindow->menuBar();
  for (const uint16_t language : {Cmd::English, Cmd::Polish, Cmd::Ukrainian}) {
    m_pWindow->OnCommand(language);
    for (QScreen* screen : QGuiApplication::screens()) {
      SCOPED_TRACE(std::to_string(g_nLanguageId) + " on " + screen->name().toStdString());
      m_pWindow->move(screen->availableGeometry().topLeft());
      ASSERT_TRUE(WaitFor([&] { return m_pWindow->screen() == screen; }));
      for (QAction* title : bar.actions()) {
        QMenu& menu = *title->menu();
        bar.setActiveAction(title);
        ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); })) << title->text().toStdString();
        ExpectWholeTexts(menu, false);
        for (QAction* item : menu.actions()) {
          if (!item->menu()) continue;
          menu.setActiveAction(item);
          ASSERT_TRUE(WaitFor([&] { return item->menu()->isVisible(); })) << item->text().toStdString();
          ExpectWholeTexts(*item->menu(), false);
          item->menu()->hide();
        }
        menu.hide();
      }
      for (TMenu context : {TMenu::Tray, TMenu::ProgressPanel, TMenu::VariantContext, TMenu::CommentContext,
                            TMenu::LinkContext}) {
        QMenu& menu = *m_pWindow->Menu(context);
        menu.popup(screen->availableGeometry().topLeft());
        ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }));
        ExpectWholeTexts(menu, true);
        menu.hide();
      }
    }
  }
}

// In every language every menu of the bar is shown on the bar at the window's
// size, none behind its overflow button, and no letter is the mnemonic of two
// items of the bar or of one menu.
TEST_F(MenusTest, EveryLanguageShowsEveryMenuWithUniqueMnemonics) {
  const uint16_t languages[] = {Cmd::Polish, Cmd::English, Cmd::Ukrainian};
  for (uint16_t language : languages) {
    m_pWindow->OnCommand(language);
    SCOPED_TRACE(g_nLanguageId);
    QMenuBar* bar = m_pWindow->menuBar();
    bar->adjustSize();
    QCoreApplication::processEvents();
    const QToolButton* overflow = bar->findChild<QToolButton*>("qt_menubar_ext_button");
    EXPECT_TRUE(!overflow || overflow->isHidden()) << "a menu is behind the overflow button";
    for (QAction* action : bar->actions()) {
      const QRect item = bar->actionGeometry(action);
      EXPECT_TRUE(!item.isEmpty() && bar->rect().contains(item)) << action->text().toStdString();
    }
    EXPECT_EQ(SharedMnemonics(bar->actions()), "") << "on the bar";
    std::vector<QMenu*> menus;
    for (QAction* action : bar->actions())
      if (action->menu()) CollectMenus(action->menu(), menus);
    for (TMenu context : {TMenu::Tray, TMenu::ProgressPanel, TMenu::VariantContext, TMenu::CommentContext,
                          TMenu::LinkContext})
      if (QMenu* menu = m_pWindow->Menu(context)) CollectMenus(menu, menus);
    for (QMenu* menu : menus) EXPECT_EQ(SharedMnemonics(menu->actions()), "") << menu->title().toStdString();
  }
}

// The processor items show the process's affinity mask from the start (a
// taskset, a container's CPU set), and the first one chosen flips its
// processor: were they all unchecked until then, that first choice would
// meet "Settings were changed outside the program" and change nothing.
TEST_F(MenusTest, TheProcessorItemsShowTheAffinityMaskAndFlipTheirProcessor) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  const QList<QAction*> items = m_pWindow->Menu(TMenu::Affinity)->actions();
  int last = -1;
  for (qsizetype i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->isChecked(), bool(CPU_ISSET(i, &before))) << "processor " << i + 1;
    if (CPU_ISSET(i, &before)) last = int(i);
  }
  if (CPU_COUNT(&before) < 2 || last < 0) GTEST_SKIP() << "a single processor: the system refuses an empty mask";
  cpu_set_t now;
  items[last]->trigger();
  ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
  EXPECT_FALSE(CPU_ISSET(last, &now));
  EXPECT_FALSE(items[last]->isChecked());
  EXPECT_FALSE(Shows("changed outside the program"));
  items[last]->trigger();
  ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
  EXPECT_TRUE(CPU_EQUAL(&now, &before));
}

}  // namespace
