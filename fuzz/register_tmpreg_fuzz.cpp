// Feeds arbitrary bytes to the ".tmpReg" loader: a damaged file must be
// refused with a text, never crash or leave the register inconsistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "registers/temporary/aggregated_temporary_register.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TAggregatedTemporaryChessboardRegister* reg = [] {
    auto* r = new TAggregatedTemporaryChessboardRegister();
    r->m_nMaxElements = 100000;
    return r;
  }();
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  try {
    reg->Load<false>(file, 0x40, int64_t(size));
  } catch (const std::string&) {
  }
  if (reg->m_nCount.load() != reg->m_Map.CountRecords()) std::abort();
  reg->Clear(0, true);
  return 0;
}
