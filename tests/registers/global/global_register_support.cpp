#include "global_register_support.h"

#include "app/file_utils.h"
#include "app/settings.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"

namespace {

// The container keeps what it loaded, and that a type had no data, until
// its registers are released: what one folder held must not answer in the
// next.
void ForgetLoadedRegisters() {
  if (TGlobalRegisterContainer* container = g_pGlobalRegisterContainer) container->ReleaseRegisters(false);
}

}  // namespace

TPrecalcFolder::TPrecalcFolder()
    : m_PreviousStart(g_wszStartDirectory), m_nPreviousQuota(g_nPrecalculatedDataQuotaBytes.load()),
      m_nPreviousCheckBound(g_nLoadCheckMaxIndexes.exchange(0)) {
  g_wszStartDirectory = m_Folder.Path();
  std::filesystem::create_directories(m_Folder.Path() / "Precalc");
  g_bGlobalRegisterForceDiskAccess = 1;
  g_nUseDataPackedForRandomAccess = 2;
  g_nAskForGlobalRegisterRecompression = 0;
  g_nPrecalculatedDataQuotaBytes = uint64_t(1) << 30;  // as a fifth of a machine's memory would give
  ForgetLoadedRegisters();
}

TPrecalcFolder::~TPrecalcFolder() {
  ForgetLoadedRegisters();
  g_wszStartDirectory = m_PreviousStart;
  g_nPrecalculatedDataQuotaBytes = m_nPreviousQuota;
  g_nLoadCheckMaxIndexes = m_nPreviousCheckBound;
  g_bGlobalRegisterForceDiskAccess = 1;
  g_nUseDataPackedForRandomAccess = 2;
  g_nAskForGlobalRegisterRecompression = 0;
}

std::filesystem::path TPrecalcFolder::Write(const std::string& type, const std::string& suffix,
                                            const std::vector<uint8_t>& bytes) {
  return WriteUnsealed(type, suffix, Sealed(bytes));
}

std::filesystem::path TPrecalcFolder::WriteUnsealed(const std::string& type, const std::string& suffix,
                                                    const std::vector<uint8_t>& bytes) {
  const std::filesystem::path path = Path() / "Precalc" / (GetPositionTypeFileName(type) + ".precalc" + suffix);
  WriteFileBytes(path, bytes);
  return path;
}

std::vector<uint8_t> ValueFile(uint64_t count, uint8_t header, uint8_t fill) {
  std::vector<uint8_t> bytes(count, fill);
  bytes[0] = header;
  return bytes;
}
