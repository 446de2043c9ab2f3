#pragma once
// Announcements of the maker's server: at every start the program fetches
// "cfg/config.cfg" from the server of the setting ServerUrl and shows the
// first announcement newer than the last one shown (LastProcessedMsgId)
// that is addressed to this version. One line an announcement:
//   number ; version filter ; reserved ; text
// "//" lines are comments. The number is positive (1 to 2147483647); a line
// with any other number is no announcement. The text is shown as plain text
// and cut to MAX_ANNOUNCEMENT_BYTES: the server is a peer, and what it sends
// is no markup of ours, nor a reason to hold up the window.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TThread;

constexpr size_t MAX_ANNOUNCEMENT_BYTES = 2000;

// Shows one announcement (caption, text).
using TShowAnnouncement = std::function<void(const std::string& caption, const std::string& text)>;

// "*", "ANY", "ALL", or a version of two or three numbers not below 8.0.0.
bool IsAnnouncementForThisVersion(std::string_view filter);
// The number of the line when it was shown, else 0.
uint64_t ShowServerMessage(std::string_view line, uint64_t last, const std::string& server,
                           const TShowAnnouncement& show);
// Shows at most one announcement of the page and stores its number.
void ProcessServerMessages(std::string_view page, const std::string& server, const TShowAnnouncement& show);

// Fetches the page from ServerUrl on a thread of its own, so that a slow or
// silent server holds up nothing: the window starts it once it is shown, and
// `deliver` gets the page and the server on the fetching thread (the window
// hands them to its own thread, which processes them). Nothing is fetched
// without a server. The end of the object waits for the fetch; at the end
// of the program AbandonHttpTransfers ends a transfer still running.
class TServerMessagesFetch {
 public:
  using TDeliver = std::function<void(const std::string& page, const std::string& server)>;
  explicit TServerMessagesFetch(TDeliver deliver);
  ~TServerMessagesFetch();
  TServerMessagesFetch(const TServerMessagesFetch&) = delete;
  TServerMessagesFetch& operator=(const TServerMessagesFetch&) = delete;

 private:
  std::unique_ptr<TThread> m_pThread;
};
