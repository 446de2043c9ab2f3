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
// At the end of the program the transfers still running are abandoned
// (AbandonHttpTransfers), so that none outlives the program's own end.

#include <atomic>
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

// How a transfer ended: with the server's page, without one (no server, no
// connection, an error status, an answer too big), at its time-out, or
// abandoned because the program ends or the run was stopped.
enum class THttpOutcome : uint8_t { Answered, Failed, TimedOut, Abandoned };

struct THttpPage {
  std::string m_sBody;  // the page when Answered; else empty, or the text of an answer too big to hold
  THttpOutcome m_Outcome = THttpOutcome::Failed;
};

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
  // The same with the way the transfer ended; limitMs (at least 1), when
  // below the object's time-outs, bounds the connection and the whole
  // transfer instead.
  THttpPage FetchHTMLPage(std::string_view path, uint32_t limitMs = UINT32_MAX) const;

 private:
  mutable std::mutex m_Mutex;  // guards replacing the server and the time-outs
  std::string m_sServer;
  THttpTimeouts m_Timeouts;
};

// The client's tests talk to a server of their own on 127.0.0.1 over plain
// http; only they switch it on. Never on in the program.
void AllowPlainHttpForTests(bool bAllow);

// The program ends: every transfer running now ends within about a second
// as Abandoned, and every later one at once. There is no way back.
void AbandonHttpTransfers();
// A run was stopped: every transfer running now ends within about a second
// as Abandoned; later ones run as before.
void AbandonTransfersUnderWay();
// The calling thread's transfers end within about a second as Abandoned
// once the flag is set (null: no flag of their own): a thread that asks for
// a run that may end first is let go of alone, leaving the transfers of
// other runs be.
void SetThreadTransferAbandonFlag(const std::atomic<bool>* pbAbandon);
