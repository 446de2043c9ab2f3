#include "online/http_connection.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

namespace {

// The agent text the tablebase service has always seen from the program.
constexpr const char* USER_AGENT = "InetURL:/1.0";
constexpr long HTTP_OK = 200;

std::atomic<bool> g_bPlainHttpAllowed{false};
std::atomic<bool> g_bTransfersAbandoned{false};
// Counts AbandonTransfersUnderWay: a transfer ends once it differs from its
// value when the transfer began.
std::atomic<uint64_t> g_nTransferStops{0};
thread_local const std::atomic<bool>* t_pbAbandonThisThread = nullptr;

void InitCurlOnce() {
  // curl_global_init is not thread-safe: it runs once, before any transfer.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

struct TCurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct TAnswerBuffer {
  std::string m_sText;
  bool m_bOutOfMemory = false;
};

size_t AppendChunk(char* data, size_t size, size_t count, void* userdata) {
  auto& buffer = *static_cast<TAnswerBuffer*>(userdata);
  const size_t bytes = size * count;
  if (buffer.m_sText.size() + bytes > MAX_HTTP_ANSWER_BYTES) return 0;  // ends the transfer as failed
  try {
    buffer.m_sText.append(data, bytes);
  } catch (const std::bad_alloc&) {
    buffer.m_bOutOfMemory = true;
    return 0;
  }
  return bytes;
}

// libcurl calls it about once a second even while nothing arrives, on the
// thread of the transfer; a non-zero answer ends the transfer: the program
// ends, a stop came after the transfer began (its data is the stop count at
// its start), or the thread was let go of.
int AbandonWhenProgramEnds(void* stopsAtStart, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const bool bStopped = g_nTransferStops.load() != *static_cast<const uint64_t*>(stopsAtStart);
  const bool bLetGo = t_pbAbandonThisThread && t_pbAbandonThisThread->load();
  return g_bTransfersAbandoned.load() || bStopped || bLetGo ? 1 : 0;
}

THttpOutcome OutcomeOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return THttpOutcome::Answered;
    case CURLE_OPERATION_TIMEDOUT: return THttpOutcome::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK: return THttpOutcome::Abandoned;
    default: return THttpOutcome::Failed;
  }
}

THttpPage PageWithout(THttpOutcome outcome) { return {.m_sBody = {}, .m_Outcome = outcome}; }

// A handle that reaches only the server's own answer: verified https (plain
// http only in the client's tests), no redirects, bounded in time. Proxies
// come from the environment, as libcurl reads them.
bool ConfigureRequest(CURL* curl, const std::string& url, const THttpTimeouts& timeouts, TAnswerBuffer& buffer,
                      uint64_t& stopsAtStart) {
  const char* protocols = g_bPlainHttpAllowed.load() ? "http,https" : "https";
  return curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.m_nConnectMs)) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.m_nTotalMs)) == CURLE_OK &&
         // Search threads call in: no signals for the time-outs.
         curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_USERAGENT, USER_AGENT) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendChunk) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_WRITEDATA, &buffer) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbandonWhenProgramEnds) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopsAtStart) == CURLE_OK;
}

}  // namespace

void AllowPlainHttpForTests(bool bAllow) { g_bPlainHttpAllowed = bAllow; }

void AbandonHttpTransfers() { g_bTransfersAbandoned = true; }

void AbandonTransfersUnderWay() { g_nTransferStops.fetch_add(1); }

void SetThreadTransferAbandonFlag(const std::atomic<bool>* pbAbandon) { t_pbAbandonThisThread = pbAbandon; }

HTTPConnect::HTTPConnect(std::string_view server) {
  InitCurlOnce();
  Connect(server);
}

void HTTPConnect::Connect(std::string_view server) {
  std::lock_guard lock(m_Mutex);
  m_sServer = server;
}

std::string HTTPConnect::Server() const {
  std::lock_guard lock(m_Mutex);
  return m_sServer;
}

void HTTPConnect::SetTimeouts(THttpTimeouts timeouts) {
  std::lock_guard lock(m_Mutex);
  m_Timeouts = timeouts;
}

std::string HTTPConnect::GetHTMLPage(std::string_view path) const { return FetchHTMLPage(path).m_sBody; }

THttpPage HTTPConnect::FetchHTMLPage(std::string_view path, uint32_t limitMs) const {
  std::string server;
  THttpTimeouts timeouts;
  {
    std::lock_guard lock(m_Mutex);
    server = m_sServer;
    timeouts = m_Timeouts;
  }
  if (server.empty()) return {};
  if (g_bTransfersAbandoned.load()) return PageWithout(THttpOutcome::Abandoned);
  uint64_t stopsAtStart = g_nTransferStops.load();
  limitMs = std::max(limitMs, uint32_t{1});  // 0 would mean no time-out at all
  timeouts.m_nConnectMs = std::min(timeouts.m_nConnectMs, limitMs);
  timeouts.m_nTotalMs = std::min(timeouts.m_nTotalMs, limitMs);
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) return {};
  TAnswerBuffer buffer;
  if (!ConfigureRequest(curl.get(), server + std::string(path), timeouts, buffer, stopsAtStart)) return {};
  const CURLcode code = curl_easy_perform(curl.get());
  if (buffer.m_bOutOfMemory) return {.m_sBody = "Exception occurred in GetHTMLPage()", .m_Outcome = THttpOutcome::Failed};
  long status = 0;
  const THttpOutcome outcome = OutcomeOf(code);
  if (outcome != THttpOutcome::Answered) return PageWithout(outcome);
  if (curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != HTTP_OK) return {};
  return {.m_sBody = std::move(buffer.m_sText), .m_Outcome = THttpOutcome::Answered};
}
