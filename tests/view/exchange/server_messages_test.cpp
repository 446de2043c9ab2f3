#include "view/exchange/server_messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "app/file_utils.h"
#include "app/settings.h"
#include "online/canned_http_server_support.h"
#include "online/http_connection.h"
#include "support/scoped_setting.h"
#include "support/test_folder.h"

namespace {

// A settings file of the test's own with LastProcessedMsgId 5; the
// settings and the folder found come back.
class ServerMessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(MakeTestFolder("server_messages"));
    g_wszStartDirectory = std::filesystem::current_path();
    std::ofstream("options.ini") << "[chess]\nLastProcessedMsgId=5\n";
    LoadOptions();
  }
  TShowAnnouncement Recorder() {
    return [this](const std::string& caption, const std::string& text) { m_vShown.push_back(caption + "|" + text); };
  }
  // As the window does at its start: fetched on the fetch's thread, shown on
  // this one.
  void FetchAndShow() {
    std::promise<std::string> delivered;
    std::future<std::string> page = delivered.get_future();
    const std::string server = g_sServerUrl;
    {
      TServerMessagesFetch fetch([&](const std::string& text, const std::string&) { delivered.set_value(text); });
    }
    if (page.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      ProcessServerMessages(page.get(), server, Recorder());
  }
  TScopedSettings m_Settings;
  std::vector<std::string> m_vShown;
};

}  // namespace

TEST_F(ServerMessagesTest, EachStartShowsTheNextAnnouncementOnce) {
  TCannedHttpServer server(200, "// announcements\n6;*;x;First news\n7; * ;x; Second news \n");
  AllowPlainHttpForTests(true);
  g_sServerUrl = server.Url();
  FetchAndShow();
  ASSERT_EQ(m_vShown.size(), 1u);
  EXPECT_EQ(m_vShown[0], "Message received from " + server.Url().substr(7) + "|First news");
  EXPECT_EQ(ReadLastProcessedMsgId(), 6u);
  FetchAndShow();
  AllowPlainHttpForTests(false);
  ASSERT_EQ(m_vShown.size(), 2u);
  EXPECT_EQ(m_vShown[1].substr(m_vShown[1].find('|')), "|Second news");
  EXPECT_EQ(ReadLastProcessedMsgId(), 7u);
  ASSERT_FALSE(server.RequestLines().empty());
  EXPECT_EQ(server.RequestLines()[0].rfind("GET /cfg/config.cfg ", 0), 0u);
}

TEST_F(ServerMessagesTest, WithoutAServerNothingIsAsked) {
  FetchAndShow();
  EXPECT_TRUE(m_vShown.empty());
  EXPECT_EQ(ReadLastProcessedMsgId(), 5u);
}

// A server that does not answer holds up nothing: the fetch is under way
// on a thread of its own while its starter goes on, and the page comes
// when the server answers.
TEST_F(ServerMessagesTest, ASilentServerHoldsUpNothing) {
  TCannedHttpServer server(200, "6;*;x;News\n");
  server.HoldAnswers();
  AllowPlainHttpForTests(true);
  g_sServerUrl = server.Url();
  std::promise<std::string> delivered;
  std::future<std::string> page = delivered.get_future();
  {
    TServerMessagesFetch fetch([&](const std::string& text, const std::string&) { delivered.set_value(text); });
    for (int i = 0; i < 500 && server.RequestLines().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(server.RequestLines().size(), 1u) << "the request is out";
    EXPECT_NE(page.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "and its answer held";
    server.ReleaseAnswers();
    ASSERT_EQ(page.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  }
  AllowPlainHttpForTests(false);
  ProcessServerMessages(page.get(), server.Url(), Recorder());
  ASSERT_EQ(m_vShown.size(), 1u);
  EXPECT_EQ(m_vShown[0].substr(m_vShown[0].find('|')), "|News");
}

// Only a number of 1 to 2147483647 makes an announcement: -1 would pass every
// number stored and, stored as 4294967295, silence all that follow.
TEST_F(ServerMessagesTest, OnlyPositiveNumbersAreAnnouncements) {
  for (const char* line : {"-1;*;x;minus", "0;*;x;zero", "+7;*;x;plus", "7a;*;x;letter", "2147483648;*;x;big",
                           "99999999999999999999;*;x;huge", ";*;x;none", "4294967295;*;x;all ones"}) {
    ProcessServerMessages(line, "h", Recorder());
    EXPECT_TRUE(m_vShown.empty()) << line;
    EXPECT_EQ(ReadLastProcessedMsgId(), 5u) << line;
  }
  ProcessServerMessages("2147483647;*;x;the last number", "h", Recorder());
  EXPECT_EQ(m_vShown.size(), 1u);
  EXPECT_EQ(ReadLastProcessedMsgId(), 2147483647u);

  // A number an earlier run stored from -1 silences nothing.
  m_vShown.clear();
  std::ofstream("options.ini") << "[chess]\nLastProcessedMsgId=4294967295\n";
  LoadOptions();
  ProcessServerMessages("6;*;x;after all", "h", Recorder());
  ASSERT_EQ(m_vShown.size(), 1u);
  EXPECT_EQ(ReadLastProcessedMsgId(), 6u);
}

// A megabyte of one line is cut before it is shown: laid out whole, it would
// hold up the window for seconds.
TEST_F(ServerMessagesTest, AHugeAnnouncementIsCut) {
  const std::string text(1 << 20, 'w');
  ProcessServerMessages("6;*;x;" + text + "\n", "h", Recorder());
  ASSERT_EQ(m_vShown.size(), 1u);
  const std::string shown = m_vShown[0].substr(m_vShown[0].find('|') + 1);
  EXPECT_EQ(shown, text.substr(0, MAX_ANNOUNCEMENT_BYTES) + "\u2026");
  EXPECT_EQ(ReadLastProcessedMsgId(), 6u);
}

TEST(ServerMessages, VersionFilters) {
  const std::pair<const char*, bool> cases[] = {
      {"*", true},    {"any", true},  {"ALL", true},   {"7.9", false}, {"8", false},
      {"8.0", true},  {"8.0.0", true}, {"9.1", true},  {"8.0.0.1", false}, {"7.99.9", false},
  };
  for (const auto& [filter, shown] : cases) EXPECT_EQ(IsAnnouncementForThisVersion(filter), shown) << filter;
}

TEST(ServerMessages, LinesOfAnotherShapeAreIgnored) {
  int shown = 0;
  const TShowAnnouncement count = [&](const std::string&, const std::string&) { ++shown; };
  EXPECT_EQ(ShowServerMessage("9;*;x", 0, "h", count), 0u);
  EXPECT_EQ(ShowServerMessage("9;*;x;text;more", 0, "h", count), 0u);
  EXPECT_EQ(ShowServerMessage("9;*;x;text", 9, "h", count), 0u);  // not newer
  EXPECT_EQ(ShowServerMessage("9;*;x;text", 8, "h", count), 9u);
  EXPECT_EQ(shown, 1);
  ProcessServerMessages("//10;*;x;a comment\n", "h", count);
  EXPECT_EQ(shown, 1);
}
