#pragma once
// The search data whose current line the progress panel shows. The panel
// reads through the pointer under the mutex; a search data that goes away
// takes itself out first.

#include <mutex>

class TSearchData;

extern TSearchData* g_pDisplayedSearchData;
extern std::mutex g_mtxDisplayedSearchData;

// When the panel shows from, it shows to instead (null: nothing).
void ReplaceDisplayedSearchData(TSearchData* from, TSearchData* to);
