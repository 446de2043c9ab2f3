#include "problems/files/theme_tags.h"

#include <utility>

#include "problems/problem.h"

std::vector<TThemeTag> ThemeTagTable;
std::array<std::set<std::string>, 3> ThemeTagTexts;
std::set<std::string> AllTags;

namespace {

constexpr int ENGLISH = 1;
constexpr int UKRAINIAN = 2;

// Polish and English texts in table order. Equal texts in one language (the
// sea snake twice, stalemate avoidance twice in English) translate to the
// first row that has them.
constexpr std::pair<const char*, const char*> THEME_TAGS[] = {
    {"roszada", "castling"},
    {"roszada długa", "castling long"},
    {"roszada krótka", "castling short"},
    {"ustawienie kręgli", "skittles setup"},
    {"wąż morski", "sea snake"},
    {"wąż morski", "sea snake"},
    {"unikanie pata", "stalemate avoidance"},
    {"zagrożenie patem", "stalemate avoidance"},
    {"wahadło", "pendulum"},
    {"podpromocja na gońca", "underpromotion to Bishop"},
    {"podpromocja na skoczka", "underpromotion to Knight"},
    {"podpromocja na wieżę", "underpromotion to Rook"},
    {"podpromocja na gońca (wielokrotna)", "underpromotion to Bishop (multiple)"},
    {"podpromocja na skoczka (wielokrotna)", "underpromotion to Knight (multiple)"},
    {"podpromocja na czarnego skoczka (wielokrotna)", "underpromotion to Black Knight (multiple)"},
    {"podpromocja na wieżę (wielokrotna)", "underpromotion to Rook (multiple)"},
    {"podpromocja na czarną wieżę (wielokrotna)", "underpromotion to Black Rook (multiple)"},
    {"promocja na hetmana (wielokrotna)", "promotion to Queen (multiple)"},
    {"promocja na czarnego hetmana (wielokrotna)", "promotion to Black Queen (multiple)"},
    {"podwójny szach", "double check"},
    {"znaczne poświęcenie", "considerable sacrifice"},
    {"pozycja symetryczna", "symmetrical position"},
    {"mat idealny", "ideal mate"},
    {"mat wzorcowy", "model mate"},
    {"Siegfried (wieża)", "Siegfried (Rook)"},
    {"Siegfried (hetman)", "Siegfried (Queen)"},
    {"Siegfried (goniec)", "Siegfried (Bishop)"},
    {"mat Beniowskiego", "smothered mate"},
    {"obustronny zugzwang", "dual zugzwang"},
    {"mat pionem", "pawn mate"},
    {"cyfry/litery", "scaccografia/letters/digits"},
    {"pozycja nielegalna", "illegal position"},
    {"schodki", "staircase"},
    {"Plachutta", "Plachutta"},
    {"Plachutta/Novotny", "Plachutta/Novotny"},
    {"Plachutta/Novotny blokowanie + kontrblokowanie", "Plachutta/Novotny blocking + counterblocking"},
    {"kontrblokowanie (Plachutta/Novotny)", "counterblocking (Plachutta/Novotny)"},
    {"ruchy jednego piona", "one pawn's moves"},
    {"promowany materiał na szachownicy", "promoted material on board"},
    {"bicie w przelocie", "en passant"},
    {"marsz piona", "the pawn's march"},
    {"przełamanie pionowe", "pawn break"},
    {"zamiana miejsc", "change of places"},
    {"totalna bierność :)", "total passivity"},
    {"Feniks", "Phoenix"},
    {"ulubione", "favourites"},
    {"ruchy po przekątnej", "moves on diagonal"},
    {"zamurowanie", "bricking up"},
    {"zamurowanie figury", "bricking up a figure"},
    {"marsz króla", "King's walk"},
    {"odciąganie", "pulling away"},
    {"dekastling", "decastling"},
};
static_assert(std::size(THEME_TAGS) == 52);

[[maybe_unused]] const bool g_bThemeTagTableBuilt = (InitThemeTagTable(), true);

int LanguageIndex(int language) { return language == 0 || language == UKRAINIAN ? language : ENGLISH; }

// The text of the first row whose text in language `from` is the tag.
const std::string* TranslateTag(const std::string& tag, int from, int to) {
  for (const TThemeTag& row : ThemeTagTable)
    if (row.m_wsText[from] == tag) return &row.m_wsText[to];
  return nullptr;
}

}  // namespace

void InitThemeTagTable() {
  ThemeTagTable.clear();
  ThemeTagTable.reserve(std::size(THEME_TAGS));
  for (const auto& [polish, english] : THEME_TAGS) ThemeTagTable.push_back(TThemeTag{{polish, english, ""}});
}

void CompleteThemeTagTexts() {
  for (TThemeTag& row : ThemeTagTable) {
    if (row.m_wsText[UKRAINIAN].empty()) row.m_wsText[UKRAINIAN] = row.m_wsText[ENGLISH];
    for (int language = 0; language < 3; ++language) ThemeTagTexts[language].insert(row.m_wsText[language]);
  }
}

void TranslateThemeTags(TProblem& problem, int language, std::set<std::string>* filterTags) {
  const int to = LanguageIndex(language);
  std::vector<std::pair<std::string, std::string>> replacements;
  for (const std::string& tag : problem.m_setTags) {
    for (int from = 0; from < 3; ++from) {
      if (from == to || !ThemeTagTexts[from].contains(tag)) continue;
      const std::string* translated = TranslateTag(tag, from, to);
      // A language column still empty has nothing to offer: keep the tag.
      if (translated && !translated->empty()) replacements.emplace_back(tag, *translated);
    }
  }
  std::set<std::string>* sets[] = {&problem.m_setTags, &AllTags, filterTags};
  for (std::set<std::string>* tags : sets) {
    if (!tags) continue;
    for (const auto& replacement : replacements) tags->erase(replacement.first);
    for (const auto& replacement : replacements) tags->insert(replacement.second);
  }
}
