/*
 * Handles the three language versions as parallel strings: a lookup picks one slot, while the
 * emptiness test and appending run over all three, index by index.
 */
#include "app/user_text.h"

#include <algorithm>

const std::string& TUserText::In(int32_t language) const {
  switch (language) {
    case 0: return m_aTexts[0];
    case 2: return m_aTexts[2];
    default: return m_aTexts[1];
  }
}

bool TUserText::IsEmpty() const {
  return std::all_of(m_aTexts.begin(), m_aTexts.end(), [](const std::string& text) { return text.empty(); });
}

TUserText& TUserText::operator+=(const TUserText& tail) {
  for (size_t i = 0; i < m_aTexts.size(); ++i) m_aTexts[i] += tail.m_aTexts[i];
  return *this;
}
