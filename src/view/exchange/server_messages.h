#pragma once
// Announcements of the maker's server: at every start the program fetches
// "cfg/config.cfg" from the server of the setting ServerUrl and shows the
// first announcement newer than the last one shown (LastProcessedMsgId)
// that is addressed to this version. One line an announcement:
//   number ; version filter ; reserved ; text
// "//" lines are comments. The text is shown as plain text: the server is a
// peer, and what it sends is no markup of ours.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Shows one announcement (caption, text).
using TShowAnnouncement = std::function<void(const std::string& caption, const std::string& text)>;

// "*", "ANY", "ALL", or a version of two or three numbers not below 8.0.0.
bool IsAnnouncementForThisVersion(std::string_view filter);
// The number of the line when it was shown, else 0.
uint64_t ShowServerMessage(std::string_view line, uint64_t last, const std::string& server,
                           const TShowAnnouncement& show);
// Shows at most one announcement of the page and stores its number.
void ProcessServerMessages(std::string_view page, const std::string& server, const TShowAnnouncement& show);
// Fetches the page from ServerUrl (nothing when it is empty) and processes it.
void FetchServerMessages(const TShowAnnouncement& show);
