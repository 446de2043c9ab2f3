/*
 * Fetches a page of announcements from the server on a thread of its own and shows at most one new
 * one for each page processed. TServerMessagesFetch delivers the page to the caller's function;
 * ProcessServerMessages goes through its lines, and ShowServerMessage decides on each by field
 * count, number and version filter. The stored number of the last announcement shown links one run
 * with the next.
 */
#include "view/exchange/server_messages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "app/settings.h"
#include "online/http_connection.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace {

// The program's version, which the filters name.
constexpr int VERSION[3] = {8, 0, 0};
constexpr THttpTimeouts SERVER_TIMEOUTS{.m_nConnectMs = 3000, .m_nTotalMs = 5000};

// Reads and writes of LastProcessedMsgId within the program.
std::mutex g_LastMessageMutex;

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Empty parts are kept and there is always at least one, so the number of parts is the number of
// separators plus one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  // The unsigned parameter matters: toupper is undefined for the negative values a plain char can
  // have.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return upper;
}

// The announcement's number: decimal digits giving 1 to 2147483647, else 0.
// A sign, a blank or a letter makes it no number: "-1" would pass every
// number stored and silence every later announcement.
uint64_t AnnouncementNumber(std::string_view field) {
  constexpr uint64_t MAX_NUMBER = 2147483647;
  if (field.empty()) return 0;
  uint64_t number = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + uint64_t(c - '0');
    // Testing after each digit keeps the next multiplication far below the 64-bit limit, however
    // long the field is.
    if (number > MAX_NUMBER) return 0;
  }
  return number;
}

// The host the caption names: the address without its scheme.
std::string HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  return scheme == std::string::npos ? url : url.substr(scheme + 3);
}

}  // namespace

bool IsAnnouncementForThisVersion(std::string_view filter) {
  const std::string upper = Upper(Trim(filter));
  if (upper == "*" || upper == "ANY" || upper == "ALL") return true;
  // The parts are views into upper, which must therefore outlive them.
  const std::vector<std::string_view> numbers = Split(upper, '.');
  if (numbers.size() < 2 || numbers.size() > 3) return false;
  // A missing third number counts as 0, so "8.1" means 8.1.0.
  int version[3] = {0, 0, 0};
  for (size_t i = 0; i < numbers.size(); ++i) version[i] = std::atoi(std::string(numbers[i]).c_str());
  // True when the program is not newer than the filter: for version 8.0.0, "8.0" and "8.1" pass
  // and "7.9" does not.
  return std::lexicographical_compare(VERSION, VERSION + 3, version, version + 3) ||
         std::equal(VERSION, VERSION + 3, version);
}

uint64_t ShowServerMessage(std::string_view line, uint64_t last, const std::string& server,
                           const TShowAnnouncement& show) {
  const std::vector<std::string_view> fields = Split(line, ';');
  // Exactly four fields are needed, so a semicolon inside the text makes five and the line is
  // passed over.
  if (fields.size() != 4) return 0;
  const uint64_t number = AnnouncementNumber(Trim(fields[0]));
  if (number == 0 || number <= last || !IsAnnouncementForThisVersion(fields[1])) return 0;
  show(SelectLangText("Wiadomość od ", "Message received from ", "Повідомлення від ") + HostOf(server),
       CutTextForShowing(Trim(fields[3]), MAX_ANNOUNCEMENT_BYTES));
  return number;
}

void ProcessServerMessages(std::string_view page, const std::string& server, const TShowAnnouncement& show) {
  uint64_t last;
  {
    // The lock covers only the read and is free again before show is called, so a slow show does
    // not hold up others who need the number.
    std::lock_guard lock(g_LastMessageMutex);
    last = ReadLastProcessedMsgId();
  }
  for (std::string_view raw : Split(page, '\n')) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.starts_with("//")) continue;
    // The first line that qualifies ends the run. Numbers should rise down the page, since a lower
    // one below the line shown is at or under the stored number next time.
    if (const uint64_t shown = ShowServerMessage(line, last, server, show)) {
      std::lock_guard lock(g_LastMessageMutex);
      // Saved only after show has returned. The cast loses nothing, as AnnouncementNumber gives at
      // most 2147483647.
      SaveLastProcessedMsgId(uint32_t(shown));
      return;
    }
  }
}

TServerMessagesFetch::TServerMessagesFetch(TDeliver deliver) {
  // The thread gets its own copy of the address and does not read the global setting while it
  // runs.
  std::string server = g_sServerUrl;
  if (server.empty()) return;
  // A thread refused leaves the announcements for the next start.
  m_pThread = TThread::Start([server = std::move(server), deliver = std::move(deliver)] {
    HTTPConnect connection(server);
    connection.SetTimeouts(SERVER_TIMEOUTS);
    const std::string page = connection.GetHTMLPage("/cfg/config.cfg");
    // Called on the fetching thread, so deliver must cope with that; an empty page delivers
    // nothing.
    if (!page.empty()) deliver(page, server);
  });
}

TServerMessagesFetch::~TServerMessagesFetch() = default;
