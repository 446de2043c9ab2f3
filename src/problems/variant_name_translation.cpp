/*
 * Renames at most one map entry per call, changing its key and its stored name together.
 */
#include "problems/variant_name_translation.h"

void TranslateMainVariantName(std::map<std::string, TVariant>& variants) {
  const std::string& current = MainVariantName();
  if (variants.empty() || variants.contains(current)) return;
  for (int language = 0; language < 3; ++language) {
    auto found = variants.find(MainVariantNameIn(language));
    if (found == variants.end()) continue;
    // Moved out first, because erasing destroys the map's element.
    TVariant variant = std::move(found->second);
    variants.erase(found);
    variant.m_wsName = current;
    variants.emplace(current, std::move(variant));
    return;
  }
}
