// Each dialog follows the language in force where its texts exist in three
// languages, and shows the rest in English in every language: the
// heuristics dialog changes only its caption, the options dialog its caption
// and controls but not its help, the sort-indications and enter-move
// dialogs nothing; the about window is translated whole.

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
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "window/dialogs/about_window.h"
#include "window/dialogs/find_dialog.h"
#include "window/dialogs/heuristics_dialog.h"
#include "window/dialogs/options_dialog.h"
#include "window/dialogs/small_dialogs.h"
#include "window/window_fixture.h"

namespace {

// The words each language writes alike.
const std::set<QString> SAME_IN_EVERY_LANGUAGE = {"FindForcedMate", "Thr.pool", "&OK", "OK", "MB", "FEN"};

// What a user reads: the caption, the controls' texts and their help.
enum class TTextKind : uint8_t { Caption, Control, Help };

struct TShownText {
  TTextKind m_Kind;
  QString m_Text;
};

// The texts a user reads, in the order the dialog made its widgets.
std::vector<TShownText> ShownTexts(QDialog& dialog) {
  std::vector<TShownText> texts{{TTextKind::Caption, dialog.windowTitle()}};
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(widget)) texts.push_back({TTextKind::Control, label->text()});
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts.push_back({TTextKind::Control, button->text()});
    if (auto* box = qobject_cast<QGroupBox*>(widget)) texts.push_back({TTextKind::Control, box->title()});
    texts.push_back({TTextKind::Help, widget->toolTip()});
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

TEST(DialogLanguages, TranslatedTextsFollowTheLanguageAndEnglishOnlyOnesStay) {
  TWindowTestFolder folder("dialog_languages");
  TProblemCollection problems;
  ReadProblemFileText("UTF-8\n\n1 #3\n{\n\tFEN: k7/1p6/2n5/b7/8/8/8/R6K\n}\n", problems);
  TChessboard* root = problems.at(1)->PrepareForSolving(0);
  ASSERT_NE(root, nullptr);
  using K = TTextKind;
  struct TCase {
    const char* m_szName;
    std::function<std::unique_ptr<QDialog>()> m_fnMake;
    std::set<TTextKind> m_setTranslated;  // the rest is English in every language
  };
  const TCase cases[] = {
      {"heuristics", [&] { return std::make_unique<HeuristicsDialog>(*root); }, {K::Caption}},
      {"options", [] { return std::make_unique<OptionsDialog>(); }, {K::Caption, K::Control}},
      {"find", [] { return std::make_unique<FindDialog>(); }, {K::Caption, K::Control, K::Help}},
      {"save register", [] { return std::make_unique<SaveTmpRegDialog>(); }, {K::Caption, K::Control}},
      {"sort indications", [&] { return std::make_unique<SortIndicationsDialog>(*problems.at(1)); }, {}},
      {"enter move", [] { return std::make_unique<EnterMoveDialog>(); }, {}},
      {"about", [] { return std::make_unique<AboutWindow>(); }, {K::Caption, K::Control}},
  };
  for (const TCase& c : cases) {
    std::vector<TShownText> english;
    {
      TLanguage language(1);
      english = ShownTexts(*c.m_fnMake());
    }
    for (const int id : {0, 2}) {
      SCOPED_TRACE(std::string(c.m_szName) + " in language " + std::to_string(id));
      TLanguage language(id);
      const std::vector<TShownText> shown = ShownTexts(*c.m_fnMake());
      ASSERT_EQ(shown.size(), english.size());
      int translated = 0;
      for (size_t i = 0; i < shown.size(); ++i) {
        const QString& text = english[i].m_Text;
        if (!HasWords(text) || SAME_IN_EVERY_LANGUAGE.count(text)) continue;
        if (c.m_setTranslated.count(english[i].m_Kind)) {
          EXPECT_NE(shown[i].m_Text.toStdString(), text.toStdString());
          ++translated;
        } else {
          EXPECT_EQ(shown[i].m_Text.toStdString(), text.toStdString());
        }
      }
      EXPECT_EQ(translated > 0, !c.m_setTranslated.empty());
    }
  }
}
