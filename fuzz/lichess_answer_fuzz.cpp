// Answers of the online tablebase come from outside: whatever the text, the
// reader answers with a record (or the square error text) and never reads
// past the text, and the file reader takes back every record of an answer
// that passes the plausibility test.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/host.h"
#include "online/lichess_answer.h"
#include "online/lichess_cache.h"

namespace {

constexpr const char* KEY = "7k/8/6K1/8/8/8/8/1Q6_w_-_-_0_64";

class TSilentHost : public TEngineHost {
 public:
  TMessageAnswer MessageBox(const std::string&, const std::string&, TMessageButtons, TMessageAnswer answer) override {
    return answer;
  }
  void Inform(const std::string&, const std::string&) override {}
};

void CheckRoundTrip(const TLichessAnswer& answer) {
  std::istringstream in(EncodeLichessRecord(KEY, answer));
  ClearLichessCache();
  if (!ReadLichessCacheRecords(in, "fuzz", false)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSilentHost host;
  SetCurrentHost(&host);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TLichessAnswer answer;
  try {
    answer = ReadLichessAnswer(text);
  } catch (const std::string&) {
    return 0;
  }
  if (answer.m_shMoveCount >= 0 && answer.m_Moves.size() != static_cast<size_t>(answer.m_shMoveCount)) abort();
  if (IsPlausibleLichessAnswer(answer)) CheckRoundTrip(answer);
  return 0;
}
