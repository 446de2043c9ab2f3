#pragma once
// One of three user texts by the current language: 0 Polish, 2 Ukrainian,
// any other value English.

#include "app/settings.h"

template <class TText>
const TText& SelectLangText(const TText& polish, const TText& english, const TText& ukrainian) {
  switch (g_nLanguageId.load(std::memory_order_relaxed)) {
    case 0: return polish;
    case 2: return ukrainian;
    default: return english;
  }
}

inline const char* SelectLangText(const char* polish, const char* english, const char* ukrainian) {
  return SelectLangText<const char*>(polish, english, ukrainian);
}
