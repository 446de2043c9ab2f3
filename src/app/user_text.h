#pragma once
// A user text in each of the three languages, for a text that stays shown
// while the user may pick another language (the status line): it is read in
// the language chosen when it is read. A text put together from parts that
// SelectLangText chooses is made once in each language by InEveryLanguage.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "app/settings.h"

class TUserText {
 public:
  TUserText() = default;
  // The same text in every language: moves, numbers, names.
  TUserText(std::string text) : m_aTexts{text, text, std::move(text)} {}
  TUserText(const char* text) : TUserText(std::string(text)) {}
  TUserText(std::string polish, std::string english, std::string ukrainian)
      : m_aTexts{std::move(polish), std::move(english), std::move(ukrainian)} {}

  // 0 Polish, 2 Ukrainian, any other value English, as SelectLangText.
  const std::string& In(int32_t language) const;
  // In the language SelectLangText picks now.
  const std::string& Current() const { return In(CurrentTextLanguage()); }
  bool IsEmpty() const;

  TUserText& operator+=(const TUserText& tail);
  friend TUserText operator+(TUserText head, const TUserText& tail) {
    head += tail;
    return head;
  }
  bool operator==(const TUserText&) const = default;

 private:
  std::array<std::string, 3> m_aTexts;  // Polish, English, Ukrainian
};

// Picks the language of SelectLangText on this thread while it lives.
class TTextLanguageScope {
 public:
  explicit TTextLanguageScope(int32_t language) : m_nSaved(std::exchange(t_nTextLanguage, language)) {}
  ~TTextLanguageScope() { t_nTextLanguage = m_nSaved; }
  TTextLanguageScope(const TTextLanguageScope&) = delete;
  TTextLanguageScope& operator=(const TTextLanguageScope&) = delete;

 private:
  int32_t m_nSaved;
};

// The text the builder returns, made once in each language: every
// SelectLangText it calls picks that language. The builder only puts the
// text together; what it says is worked out before.
template <class TBuild>
TUserText InEveryLanguage(TBuild&& build) {
  std::array<std::string, 3> texts;
  for (int32_t language = 0; language < 3; ++language) {
    const TTextLanguageScope scope(language);
    texts[size_t(language)] = build();
  }
  return TUserText(std::move(texts[0]), std::move(texts[1]), std::move(texts[2]));
}
