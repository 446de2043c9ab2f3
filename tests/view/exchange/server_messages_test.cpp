#include "view/exchange/server_messages.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/file_utils.h"
#include "app/settings.h"
#include "online/canned_http_server_support.h"
#include "online/http_connection.h"
#include "support/test_folder.h"

namespace {

// A settings file of the test's own with LastProcessedMsgId 5.
class ServerMessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(MakeTestFolder("server_messages"));
    g_wszStartDirectory = std::filesystem::current_path();
    std::ofstream("options.ini") << "[chess]\nLastProcessedMsgId=5\n";
    LoadOptions();
  }
  void TearDown() override {
    g_sServerUrl.clear();
    std::filesystem::current_path(m_Previous);
  }
  TShowAnnouncement Recorder() {
    return [this](const std::string& caption, const std::string& text) { m_vShown.push_back(caption + "|" + text); };
  }
  std::vector<std::string> m_vShown;
  std::filesystem::path m_Previous;
};

}  // namespace

TEST_F(ServerMessagesTest, EachStartShowsTheNextAnnouncementOnce) {
  TCannedHttpServer server(200, "// announcements\n6;*;x;First news\n7; * ;x; Second news \n");
  AllowPlainHttpForTests(true);
  g_sServerUrl = server.Url();
  FetchServerMessages(Recorder());
  ASSERT_EQ(m_vShown.size(), 1u);
  EXPECT_EQ(m_vShown[0], "Message received from " + server.Url().substr(7) + "|First news");
  EXPECT_EQ(ReadLastProcessedMsgId(), 6u);
  FetchServerMessages(Recorder());
  AllowPlainHttpForTests(false);
  ASSERT_EQ(m_vShown.size(), 2u);
  EXPECT_EQ(m_vShown[1].substr(m_vShown[1].find('|')), "|Second news");
  EXPECT_EQ(ReadLastProcessedMsgId(), 7u);
  ASSERT_FALSE(server.RequestLines().empty());
  EXPECT_EQ(server.RequestLines()[0].rfind("GET /cfg/config.cfg ", 0), 0u);
}

TEST_F(ServerMessagesTest, WithoutAServerNothingIsAsked) {
  FetchServerMessages(Recorder());
  EXPECT_TRUE(m_vShown.empty());
  EXPECT_EQ(ReadLastProcessedMsgId(), 5u);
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
