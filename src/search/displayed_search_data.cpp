/*
 * Keeps the displayed pointer and compares and swaps it under one lock, so a stale from changes
 * nothing.
 */
#include "search/displayed_search_data.h"

TSearchData* g_pDisplayedSearchData = nullptr;
std::mutex g_mtxDisplayedSearchData;

void ReplaceDisplayedSearchData(TSearchData* from, TSearchData* to) {
  std::lock_guard<std::mutex> lock(g_mtxDisplayedSearchData);
  if (g_pDisplayedSearchData == from) g_pDisplayedSearchData = to;
}
