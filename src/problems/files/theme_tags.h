#pragma once
// Theme tags: the 52 themes the program knows by name in Polish, English and
// Ukrainian. A problem file written in one language shows its theme tags in
// another: the reader replaces each tag that is a theme text of another
// language by the same theme's text in the current language. Tags that are
// no theme texts are kept as they are; tags compare as plain strings.

#include <array>
#include <set>
#include <string>
#include <vector>

class TProblem;

struct TThemeTag {
  std::array<std::string, 3> m_wsText;  // Polish, English, Ukrainian
};

// The table in its fixed order; built among the program's initialisers with
// the Ukrainian texts empty.
extern std::vector<TThemeTag> ThemeTagTable;
// The table's texts of each language; empty until CompleteThemeTagTexts.
extern std::array<std::set<std::string>, 3> ThemeTagTexts;
// Every tag of the open collection.
extern std::set<std::string> AllTags;

void InitThemeTagTable();
// The start-up loader's step: every empty Ukrainian text takes the row's
// English text, then ThemeTagTexts are filled from the table.
void CompleteThemeTagTexts();

// Replaces the problem's theme tags of other languages by those of the
// language (0 Polish, 2 Ukrainian, any other value English), in its tag set,
// in AllTags and, when given, in a further set of the window.
void TranslateThemeTags(TProblem& problem, int language, std::set<std::string>* filterTags = nullptr);
