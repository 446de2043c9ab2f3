#include "online/http_connection.h"

#include <curl/curl.h>
#include <dlfcn.h>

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

// libcurl, with the TLS, name and login libraries below it, takes some 8 ms
// to load and set up, longer than many problems take to solve; most runs
// never ask a server. So it is loaded at the first transfer, not with the
// program.
struct TCurl {
  decltype(&curl_easy_init) m_pfnInit = nullptr;
  decltype(&curl_easy_setopt) m_pfnSetOption = nullptr;
  decltype(&curl_easy_perform) m_pfnPerform = nullptr;
  decltype(&curl_easy_getinfo) m_pfnGetInfo = nullptr;
  decltype(&curl_easy_cleanup) m_pfnCleanup = nullptr;
};

constexpr const char* CURL_LIBRARY = "libcurl.so.4";

template <class TFunction>
bool Resolve(void* library, const char* name, TFunction& function) {
  function = reinterpret_cast<TFunction>(dlsym(library, name));
  return function != nullptr;
}

// Null when the library cannot be loaded or set up: every transfer then
// fails as one that reached no server.
const TCurl* LoadCurl() {
  void* library = dlopen(CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static TCurl curl;
  decltype(&curl_global_init) globalInit = nullptr;
  if (!Resolve(library, "curl_global_init", globalInit) || !Resolve(library, "curl_easy_init", curl.m_pfnInit) ||
      !Resolve(library, "curl_easy_setopt", curl.m_pfnSetOption) ||
      !Resolve(library, "curl_easy_perform", curl.m_pfnPerform) ||
      !Resolve(library, "curl_easy_getinfo", curl.m_pfnGetInfo) ||
      !Resolve(library, "curl_easy_cleanup", curl.m_pfnCleanup))
    return nullptr;
  // curl_global_init is not thread-safe: it runs once, before any transfer.
  return globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK ? &curl : nullptr;
}

const TCurl* Curl() {
  static const TCurl* const curl = LoadCurl();
  return curl;
}

struct TCurlDeleter {
  void operator()(CURL* handle) const { Curl()->m_pfnCleanup(handle); }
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
bool ConfigureRequest(const TCurl& library, CURL* curl, const std::string& url, const THttpTimeouts& timeouts,
                      TAnswerBuffer& buffer, uint64_t& stopsAtStart) {
  const char* protocols = g_bPlainHttpAllowed.load() ? "http,https" : "https";
  const auto set = [&](CURLoption option, auto value) {
    return library.m_pfnSetOption(curl, option, value) == CURLE_OK;
  };
  return set(CURLOPT_URL, url.c_str()) && set(CURLOPT_PROTOCOLS_STR, protocols) && set(CURLOPT_FOLLOWLOCATION, 0L) &&
         set(CURLOPT_SSL_VERIFYPEER, 1L) && set(CURLOPT_SSL_VERIFYHOST, 2L) &&
         set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.m_nConnectMs)) &&
         set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.m_nTotalMs)) &&
         // Search threads call in: no signals for the time-outs.
         set(CURLOPT_NOSIGNAL, 1L) && set(CURLOPT_USERAGENT, USER_AGENT) &&
         set(CURLOPT_WRITEFUNCTION, AppendChunk) && set(CURLOPT_WRITEDATA, &buffer) &&
         set(CURLOPT_NOPROGRESS, 0L) && set(CURLOPT_XFERINFOFUNCTION, AbandonWhenProgramEnds) &&
         set(CURLOPT_XFERINFODATA, &stopsAtStart);
}

}  // namespace

void AllowPlainHttpForTests(bool bAllow) { g_bPlainHttpAllowed = bAllow; }

void AbandonHttpTransfers() { g_bTransfersAbandoned = true; }

void AbandonTransfersUnderWay() { g_nTransferStops.fetch_add(1); }

void SetThreadTransferAbandonFlag(const std::atomic<bool>* pbAbandon) { t_pbAbandonThisThread = pbAbandon; }

HTTPConnect::HTTPConnect(std::string_view server) { Connect(server); }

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
  const TCurl* library = Curl();
  if (!library) return PageWithout(THttpOutcome::Failed);
  std::unique_ptr<CURL, TCurlDeleter> curl(library->m_pfnInit());
  if (!curl) return {};
  TAnswerBuffer buffer;
  if (!ConfigureRequest(*library, curl.get(), server + std::string(path), timeouts, buffer, stopsAtStart)) return {};
  const CURLcode code = library->m_pfnPerform(curl.get());
  if (buffer.m_bOutOfMemory) return {.m_sBody = "Exception occurred in GetHTMLPage()", .m_Outcome = THttpOutcome::Failed};
  long status = 0;
  const THttpOutcome outcome = OutcomeOf(code);
  if (outcome != THttpOutcome::Answered) return PageWithout(outcome);
  if (library->m_pfnGetInfo(curl.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != HTTP_OK) return {};
  return {.m_sBody = std::move(buffer.m_sText), .m_Outcome = THttpOutcome::Answered};
}
