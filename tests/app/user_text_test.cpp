#include "app/user_text.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/scoped_setting.h"

namespace {

// A text put together from chosen parts and plain ones reads in each
// language as that language's parts make it, whatever language is chosen
// while it is made; the thread's own choice comes back after it.
TEST(UserText, IsMadeInEveryLanguageAndReadInTheOneChosen) {
  TScopedSetting language(g_nLanguageId, 2);
  int built = 0;
  const TUserText text = InEveryLanguage([&built] {
    ++built;
    return std::string(SelectLangText("Pat", "Stalemate", "Пат")) + " 3";
  });
  EXPECT_EQ(built, 3);
  EXPECT_EQ(CurrentTextLanguage(), 2);
  const TUserText whole = "1. " + text + TUserText(".", "!", "?");
  EXPECT_EQ(whole.In(0), "1. Pat 3.");
  EXPECT_EQ(whole.In(1), "1. Stalemate 3!");
  EXPECT_EQ(whole.In(2), "1. Пат 3?");
  EXPECT_EQ(whole.In(7), whole.In(1)) << "any other language reads English";
  EXPECT_EQ(whole.Current(), "1. Пат 3?");
  g_nLanguageId = 0;
  EXPECT_EQ(whole.Current(), "1. Pat 3.");
  // A text read while another is made reads in that one's language.
  EXPECT_EQ(InEveryLanguage([&whole] { return whole.Current(); }), whole);
  EXPECT_TRUE(TUserText().IsEmpty());
  EXPECT_FALSE(TUserText("", "", "x").IsEmpty());
}

// The language in force while a text is made belongs to the thread making
// it: another thread's texts keep the user's language meanwhile.
TEST(UserText, TheLanguageOfAMadeTextIsTheThreadsOwn) {
  TScopedSetting language(g_nLanguageId, 1);
  std::string other;
  InEveryLanguage([&other] {
    if (t_nTextLanguage == 0) std::thread([&other] { other = SelectLangText("pl", "en", "uk"); }).join();
    return std::string();
  });
  EXPECT_EQ(other, "en");
}

}  // namespace
