/*
 * Steps through the ids of the last search held in g_SearchResult and tells the user where they
 * stand or why there is nothing to show. ShowSearchResults reports a failed search first, then the
 * similar-positions notice, and after that asks ChooseTarget for an id relative to the problem
 * shown. A successful step stores its index before FoundText builds the status line from it.
 */
#include "view/dialogs/search_result.h"

#include "app/settings.h"

TSearchResult g_SearchResult;

// Leaves the criteria lines and the index alone; the next First step that finds a problem puts the
// index back to 0.
void ClearSearchResult() {
  g_SearchResult.m_setIds.clear();
  g_SearchResult.m_wsMessage.clear();
  g_SearchResult.m_Similar = TSearchResult::TSimilar::No;
}

namespace {

using TSimilar = TSearchResult::TSimilar;

// The target of a step and the index it leaves; none at the ends.
bool ChooseTarget(const TSearchResult& result, TSearchStep step, bool bShown, int32_t shown, int32_t& target,
                  uint64_t& index) {
  const std::set<int32_t>& ids = result.m_setIds;
  index = result.m_nIndex;
  if (ids.empty()) return false;
  if (step == TSearchStep::First) {
    target = *ids.begin();
    index = 0;
    return true;
  }
  if (!bShown) return false;
  if (step == TSearchStep::Next) {
    // The shown problem need not be a found one: with ids 3, 7 and 12, Next goes from 7 to 12, and
    // from 5 to 7, where lower_bound already stands above the shown id.
    auto it = ids.lower_bound(shown);
    if (it != ids.end() && *it == shown) {
      ++it;
      if (index + 1 < ids.size()) ++index;
    }
    if (it == ids.end()) return false;
    target = *it;
    return true;
  }
  // With the same ids, Previous from 12 skips 12 itself and lands on 7, from 5 it lands on 3, and
  // from 3 or below there is no target.
  auto it = ids.upper_bound(shown);  // the first above the shown one
  if (it == ids.begin()) return false;
  --it;
  if (*it == shown) {
    if (it == ids.begin()) return false;
    --it;
    if (index > 0) --index;
  }
  target = *it;
  return true;
}

std::string FoundText(const TSearchResult& result, TSearchStep step) {
  const std::string count = std::to_string(result.m_setIds.size());
  if (step != TSearchStep::First) {
    const std::string number = std::to_string(result.m_nIndex + 1);
    return SelectLangText<std::string>("Problem " + number + " z " + count + " spełniających kryteria",
                                       "Problem " + number + " of " + count + " that match criteria",
                                       "Задача " + number + " з " + count + ", що відповідають критеріям");
  }
  std::string text =
      result.m_Similar != TSimilar::No
          ? SelectLangText<std::string>("Znaleziono podobne problemy: ", "Found similar problems: ",
                                        "Знайдено схожі задачі: ") + count
          : SelectLangText<std::string>("Znaleziono problemy spełniające kryteria: ",
                                        "Found problems that match criteria: ",
                                        "Знайдено задачі, що відповідають критеріям: ") + count;
  if (result.m_setIds.size() >= 2)
    text += SelectLangText(
        " (F3/Shift+F3 przechodzi do następnego/poprzedniego problemu)",
        " (use F3/Shift+F3 to navigate to next/previous matching problem)",
        " (F3/Shift+F3 переходить до наступної/попередньої задачі)");
  return text;
}

}  // namespace

bool ShowSearchResults(TSearchNavigator& navigator, TSearchStep step, bool bQuiet) {
  TSearchResult& result = g_SearchResult;
  if (!result.m_wsMessage.empty()) {
    navigator.Inform(result.m_wsMessage);
    return false;
  }
  // A quiet call skips the notice and leaves Untold in place, so the next call that is not quiet
  // still gives it, once.
  if (result.m_Similar == TSimilar::Untold && !bQuiet) {
    navigator.Inform(SelectLangText("Znaleziono tylko podobne pozycje", "Only similar positions found",
                                    "Знайдено лише схожі позиції"));
    result.m_Similar = TSimilar::Told;
  }
  int32_t shown = 0;
  const bool bShown = navigator.ShownProblemId(shown);
  int32_t target = 0;
  uint64_t index = 0;
  if (ChooseTarget(result, step, bShown, shown, target, index)) {
    result.m_nIndex = index;
    navigator.GoToProblem(target, InEveryLanguage([&] { return FoundText(result, step); }));
    return true;
  }
  // Reached for an empty result, for a step past either end, and for Next or Previous with no
  // problem shown; m_nIndex keeps its value in all three cases.
  std::string text = SelectLangText("Nie znaleziono problemu spełniającego kryteria wyszukiwania",
                                    "No problem found that matches search criteria",
                                    "Не знайдено задачі, що відповідає критеріям пошуку");
  if (!result.m_vCriteriaLines.empty()) {
    text += "\n\n";
    for (const std::string& line : result.m_vCriteriaLines) text += line + "\n";
  }
  navigator.ClearLineDisplay();
  navigator.Inform(text);
  return false;
}
