// Every dialog speaks the language in force: in Polish and in Ukrainian no
// caption, label, button or help text is left as the English one, apart
// from the few that are the same in every language.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <set>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/problem.h"
#include "problems/problem_file.h"
#include "window/find_dialog.h"
#include "window/heuristics_dialog.h"
#include "window/options_dialog.h"
#include "window/small_dialogs.h"
#include "window/window_fixture.h"

namespace {

// The words each language writes alike.
const std::set<QString> SAME_IN_EVERY_LANGUAGE = {"FindForcedMate", "Thr.pool", "&OK", "OK", "MB", "FEN"};

// The texts a user reads, in the order the dialog made its widgets.
QStringList ShownTexts(QDialog& dialog) {
  QStringList texts{dialog.windowTitle()};
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) texts << box->title();
    texts << widget->toolTip();
  }
  return texts;
}

// A text that a reader needs translated: it holds a word.
bool HasWords(const QString& text) { return text.contains(QRegularExpression("[A-Za-z]{3}")); }

class TLanguage {
 public:
  explicit TLanguage(int id) : m_nPrevious(g_nLanguageId) { g_nLanguageId = id; }
  ~TLanguage() { g_nLanguageId = m_nPrevious; }

 private:
  int m_nPrevious;
};

}  // namespace

TEST(DialogLanguages, EveryDialogShowsItsTextsInTheLanguageInForce) {
  TWindowTestFolder folder("dialog_languages");
  TProblemCollection problems;
  ReadProblemFileText("UTF-8\n\n1 #3\n{\n\tFEN: k7/1p6/2n5/b7/8/8/8/R6K\n}\n", problems);
  TChessboard* root = problems.at(1)->PrepareForSolving(0);
  ASSERT_NE(root, nullptr);
  const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
      {"heuristics", [&] { return std::make_unique<HeuristicsDialog>(*root); }},
      {"options", [] { return std::make_unique<OptionsDialog>(); }},
      {"find", [] { return std::make_unique<FindDialog>(); }},
      {"sort indications", [&] { return std::make_unique<SortIndicationsDialog>(*problems.at(1)); }},
      {"enter move", [] { return std::make_unique<EnterMoveDialog>(); }},
      {"save register", [] { return std::make_unique<SaveTmpRegDialog>(); }},
  };
  for (const auto& [name, make] : dialogs) {
    QStringList english;
    {
      TLanguage language(1);
      english = ShownTexts(*make());
    }
    for (const int id : {0, 2}) {
      TLanguage language(id);
      const QStringList shown = ShownTexts(*make());
      ASSERT_EQ(shown.size(), english.size()) << name;
      int translated = 0;
      for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!HasWords(english[i]) || SAME_IN_EVERY_LANGUAGE.count(english[i])) continue;
        EXPECT_NE(shown[i].toStdString(), english[i].toStdString()) << name << " in language " << id;
        ++translated;
      }
      EXPECT_GT(translated, 0) << name;
    }
  }
}
