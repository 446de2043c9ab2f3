// ".lichess" files are read back from disk, where anything may have happened
// to them: whatever the bytes, the reader stops at the first broken or
// truncated record and never reads past the file's end.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/host.h"
#include "online/lichess_cache.h"

namespace {

class TSilentHost : public TEngineHost {
 public:
  TMessageAnswer MessageBox(const std::string&, const std::string&, TMessageButtons, TMessageAnswer answer) override {
    return answer;
  }
  void Inform(const std::string&, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSilentHost host;
  SetCurrentHost(&host);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ReadLichessCacheRecords(in, "fuzz", true);
  ClearLichessCache();
  return 0;
}
