#pragma once
// HTTPConnect: the program's HTTP client. An object names one server (scheme
// and host, "https://tablebase.lichess.ovh") and fetches the text of a path
// on it with a GET request. It does no parsing and no retrying: the caller
// gets the body the server sent, or an empty text.
//
// Every request has a transfer of its own, so several threads may ask at
// once. What reaches the caller must come from the server named: peer and
// host are verified, plain http is refused, redirects are not followed, and
// a request that stalls ends at its time-out (search threads wait in it).

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

struct THttpTimeouts {
  uint32_t m_nConnectMs = 5000;
  uint32_t m_nTotalMs = 10000;
};

// Answers bigger than this are no tablebase answer: the transfer is dropped.
constexpr size_t MAX_HTTP_ANSWER_BYTES = 1 << 20;

class HTTPConnect {
 public:
  // An empty server leaves the object without a server: every page is empty.
  explicit HTTPConnect(std::string_view server);
  virtual ~HTTPConnect() = default;
  HTTPConnect(const HTTPConnect&) = delete;
  HTTPConnect& operator=(const HTTPConnect&) = delete;

  // Replaces the server; requests already running finish with the old one.
  void Connect(std::string_view server);
  std::string Server() const;
  void SetTimeouts(THttpTimeouts timeouts);

  // The body of a GET of path ("/standard?fen=..."); empty without a server,
  // after a failed or timed-out transfer, or for a status other than 200 (an
  // error page is no answer). An answer that could not be held gives
  // "Exception occurred in GetHTMLPage()".
  std::string GetHTMLPage(std::string_view path) const;

 private:
  mutable std::mutex m_Mutex;  // guards replacing the server and the time-outs
  std::string m_sServer;
  THttpTimeouts m_Timeouts;
};

// The client's tests talk to a server of their own on 127.0.0.1 over plain
// http; only they switch it on. Never on in the program.
void AllowPlainHttpForTests(bool bAllow);
