#include "support/settings_watch.h"

#include <gtest/gtest.h>

#include "support/scoped_setting.h"

namespace {

class TSettingsWatch final : public testing::EmptyTestEventListener {
 public:
  // The test object is made after the start and gone before the end: what
  // its fixture sets up and tears down counts as the test's own.
  void OnTestStart(const testing::TestInfo&) override { m_Found = TTestSettings::Current(); }
  void OnTestEnd(const testing::TestInfo& test) override {
    const TTestSettings left = TTestSettings::Current();
    if (left == m_Found) return;
    for (const std::string& change : m_Found.ChangesTo(left))
      ADD_FAILURE_AT(test.file(), test.line())
          << "The test left a setting changed, " << change << " (give it back: TScopedSetting or TScopedSettings)";
    m_Found.Restore();
  }

 private:
  TTestSettings m_Found;
};

}  // namespace

void WatchTheSettingsOfEveryTest() {
  // Appended after the printer, whose end of a test comes after this one's:
  // the failure is printed with the test.
  testing::UnitTest::GetInstance()->listeners().Append(new TSettingsWatch);
}
