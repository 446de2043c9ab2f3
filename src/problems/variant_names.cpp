/*
 * Holds the main variant's name in three languages, chooses one by the current language or by
 * number, and recognises all three.
 */
#include "board/lang_text.h"
#include "problems/variant.h"

namespace {

const std::string POLISH_MAIN_VARIANT = "Wariant główny";
const std::string UKRAINIAN_MAIN_VARIANT = "Основний варіант";

}  // namespace

const std::string ENGLISH_MAIN_VARIANT = "Main variant";

const std::string& MainVariantName() {
  return SelectLangText(POLISH_MAIN_VARIANT, ENGLISH_MAIN_VARIANT, UKRAINIAN_MAIN_VARIANT);
}

// 0 is Polish and 2 Ukrainian; every other number gives English.
const std::string& MainVariantNameIn(int language) {
  switch (language) {
    case 0: return POLISH_MAIN_VARIANT;
    case 2: return UKRAINIAN_MAIN_VARIANT;
    default: return ENGLISH_MAIN_VARIANT;
  }
}

// The comparison is exact, including case.
bool IsMainVariantName(const std::string& name) {
  return name == POLISH_MAIN_VARIANT || name == ENGLISH_MAIN_VARIANT || name == UKRAINIAN_MAIN_VARIANT;
}
