#pragma once
// The outcome of the last problem search and the moves through it: the
// jump to the first problem found, and "Find next" / "Find previous"
// relative to the problem shown.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/user_text.h"

struct TSearchResult {
  // How far the user knows that the ids are only similar positions.
  enum class TSimilar : uint8_t { No, Untold, Told };

  std::set<int32_t> m_setIds;  // the problems found, ascending
  std::vector<std::string> m_vCriteriaLines;  // the active criteria as texts
  uint64_t m_nIndex = 0;  // 0-based number of the found problem last shown
  TSimilar m_Similar = TSimilar::No;
  std::string m_wsMessage;  // the failure of the search, when it failed
};

// The one result, from program start to end; each search replaces it whole.
extern TSearchResult g_SearchResult;

void ClearSearchResult();

// What the navigation needs of the main window.
class TSearchNavigator {
 public:
  virtual ~TSearchNavigator() = default;
  // The id of the problem shown; none when no problem is shown.
  virtual bool ShownProblemId(int32_t& id) const = 0;
  // Shows the problem with the status text in the status line.
  virtual void GoToProblem(int32_t id, const TUserText& statusText) = 0;
  // A message box with caption "Information".
  virtual void Inform(const std::string& text) = 0;
  // Empties the analysis-line display and repaints the window.
  virtual void ClearLineDisplay() = 0;
};

enum class TSearchStep { First, Next, Previous };

// Reports the result and moves to the first, next or previous problem found;
// true when it moved. bQuiet keeps the similar-positions notice for the next
// call.
bool ShowSearchResults(TSearchNavigator& navigator, TSearchStep step, bool bQuiet);
