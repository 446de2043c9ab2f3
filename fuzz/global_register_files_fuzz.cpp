// Feeds arbitrary bytes as every kind of precalculated data file of a small
// register (value file, ".lz4" copy, ".packed.lzw" image, bit file with its
// details) to the loader, which must refuse damage or load it, never read
// past what it loaded, and leave no partial data behind a refusal.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/file_utils.h"
#include "app/settings.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("corvanel-register-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path / "Precalc");
    g_wszStartDirectory = path;
    g_nPrecalculatedDataQuotaBytes = uint64_t(1) << 28;
    return path;
  }();
  return folder;
}

void Write(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen((Folder() / "Precalc" / name).c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void Clear() {
  for (const char* name : {"Q.precalc", "Q.precalc.lz4", "Q.precalc.packed.lzw", "Q.precalc.details"})
    std::filesystem::remove(Folder() / "Precalc" / name);
}

void LoadAndRead(bool forceDisk) {
  g_bGlobalRegisterForceDiskAccess = forceDisk;
  TGlobalRegister reg(PositionTypeCodeOf("Q"));
  if (!reg.LoadSubregister(false, false)) {
    if (reg.m_pData || reg.GetPackedBuffer()) std::abort();  // nothing partial behind a refusal
    return;
  }
  for (uint64_t index : {uint64_t(0), uint64_t(1), uint64_t(40959), uint64_t(40960), uint64_t(1) << 40})
    reg.ReadValueOfIndex(index);
  std::set<uint64_t> indexes;
  reg.CollectMaxMateIndexes(indexes, 4, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t kind = data[0] % 4;
  ++data, --size;
  Clear();
  switch (kind) {
    case 0: Write("Q.precalc", data, size); break;
    case 1: Write("Q.precalc.lz4", data, size); break;
    case 2: Write("Q.precalc.packed.lzw", data, size); break;
    default: {
      // A bit file whose values are the bytes given.
      std::string bits(40960 / 4, '\0');
      Write("Q.precalc", reinterpret_cast<const uint8_t*>(bits.data()), bits.size());
      Write("Q.precalc.details", data, size);
      break;
    }
  }
  LoadAndRead(true);
  LoadAndRead(false);
  return 0;
}
