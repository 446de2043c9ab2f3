#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <fstream>
#include <map>
#include <set>

#include "app/settings.h"
#include "view/command_table.h"
#include "window/main_window.h"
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

}  // namespace
