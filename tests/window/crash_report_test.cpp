#include "window/crash_report.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <vector>

#include "app/settings.h"
#include "online/canned_http_server_support.h"
#include "online/http_connection.h"
#include "view/crash_handler.h"
#include "window/dialogs/prompts.h"
#include "window/window_fixture.h"

namespace {

constexpr const char* CRASH_LOG = "crash_log_2024-01-02_03-04-05.log";

class CrashReport : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(CRASH_LOG) << "Process File Name: corvanel\nException Code: 0xC0000005 (Access Violation)\n";
    AllowPlainHttpForTests(true);
  }
  void TearDown() override {
    AllowPlainHttpForTests(false);
    g_sServerUrl.clear();
  }
  TWindowTestFolder m_Folder{"crash_report"};
};

// The report goes out on the user's Yes to the question and on nothing
// else: no answer, another answer, or no server to ask about.
TEST_F(CrashReport, OnlyTheUsersYesSendsTheReport) {
  TCannedHttpServer server(200, "");
  const std::string query = CrashReportQuery(3, "8/8/8/8/8/8/8/K6k", 2, "");
  struct TCase {
    const char* name;
    bool bServer;
    std::vector<TMessageAnswer> answers;  // none: the fake answers nothing
    size_t requests;
  };
  const TCase cases[] = {
      {"no answer", true, {}, 0},
      {"No", true, {TMessageAnswer::No}, 0},
      {"Cancel", true, {TMessageAnswer::Cancel}, 0},
      {"Ok", true, {TMessageAnswer::Ok}, 0},
      {"no server", false, {TMessageAnswer::Yes}, 0},
      {"Yes", true, {TMessageAnswer::Yes}, 1},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    TFakePrompts prompts;
    prompts.m_Answers.assign(test.answers.begin(), test.answers.end());
    g_sServerUrl = test.bServer ? server.Url() : "";
    const size_t before = server.RequestLines().size();
    EXPECT_EQ(RunCrashReport(CRASH_LOG, query), 0);
    ASSERT_EQ(prompts.m_vShown.size(), 1u);
    const TFakePrompts::TShown& shown = prompts.m_vShown[0];
    EXPECT_EQ(shown.m_sCaption, "Unhandled exception");
    EXPECT_EQ(shown.m_sText.rfind(std::string("Unhandled exception caught: 3221225477 Access Violation\n\nDetails "
                                              "written to ") + CRASH_LOG + "\n\nProgram will now be terminated.",
                                  0),
              0u)
        << shown.m_sText;
    EXPECT_EQ(shown.m_Buttons, test.bServer ? TMessageButtons::YesNo : TMessageButtons::Ok);
    EXPECT_EQ(shown.m_sText.find("Select 'Yes'") != std::string::npos, test.bServer);
    const std::vector<std::string> lines = server.RequestLines();
    ASSERT_EQ(lines.size() - before, test.requests);
    if (test.requests) {
      EXPECT_EQ(lines.back().rfind("GET /" + query + " ", 0), 0u) << lines.back();
    }
  }
}

// The real question: a key or a click that reaches it as it comes up (meant
// for the window that had the focus) answers No or nothing, never Yes; Yes
// is taken once the box has been up for a moment.
TEST(CrashReportQuestion, AKeyOrClickAtOnceNeverAnswersYes) {
  struct TCase {
    const char* name;
    std::function<void(QMessageBox&)> act;  // at once
    int atMs;
    TMessageAnswer answer;
  };
  const auto key = [](Qt::Key pressed) {
    return [pressed](QMessageBox& box) { QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, pressed); };
  };
  const auto clickYes = [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); };
  const TCase cases[] = {
      {"Return", key(Qt::Key_Return), 50, TMessageAnswer::No},
      {"Enter", key(Qt::Key_Enter), 50, TMessageAnswer::No},
      {"Space", key(Qt::Key_Space), 50, TMessageAnswer::No},
      {"the letter of Yes", key(Qt::Key_Y), 50, TMessageAnswer::No},
      {"a click on Yes", clickYes, 50, TMessageAnswer::No},
      {"a click on Yes later", clickYes, CONSENT_DELAY_MS + 200, TMessageAnswer::Yes},
  };
  const auto shownBox = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    // A box the act left open is closed with Escape, and as a last resort
    // with its No. The timers end with the case.
    bool bLeftOpen = false;
    QTimer act, escape, lastResort;
    for (QTimer* timer : {&act, &escape, &lastResort}) timer->setSingleShot(true);
    QObject::connect(&act, &QTimer::timeout, [&] {
      if (QMessageBox* box = shownBox()) test.act(*box);
    });
    QObject::connect(&escape, &QTimer::timeout, [&] {
      if (QMessageBox* box = shownBox()) QTest::keyClick(box, Qt::Key_Escape);
    });
    QObject::connect(&lastResort, &QTimer::timeout, [&] {
      if (QMessageBox* box = shownBox()) {
        bLeftOpen = true;
        box->button(QMessageBox::No)->click();
      }
    });
    act.start(test.atMs);
    escape.start(test.atMs + 300);
    lastResort.start(test.atMs + 3000);
    EXPECT_EQ(CurrentPrompts().AskConsent("Unhandled exception", "Send?"), test.answer);
    EXPECT_FALSE(bLeftOpen) << "Escape closes the box";
  }
}

}  // namespace
