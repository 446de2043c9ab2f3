#pragma once
// Test helpers of the precalculated data: a scratch start directory in
// which data are generated.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/file_utils.h"
#include "app/settings.h"
#include "engine/solving_support.h"
#include "registers/global/global_register.h"

// A scratch working folder that is also the start directory, with the
// register settings that would ask questions switched off.
class TGenerationFolder {
 public:
  TGenerationFolder()
      : m_PreviousStart(g_wszStartDirectory), m_nPreviousQuota(g_nPrecalculatedDataQuotaBytes.load()),
        m_nPreviousPacked(g_nUseDataPackedForRandomAccess.load()),
        m_nPreviousDisk(g_bGlobalRegisterForceDiskAccess.load()) {
    g_wszStartDirectory = m_Directory.Path();
    std::filesystem::create_directories(m_Directory.Path() / "Precalc");
    g_nUseDataPackedForRandomAccess = 0;
    g_bGlobalRegisterForceDiskAccess = 0;
    g_nPrecalculatedDataQuotaBytes = uint64_t(1) << 30;
  }
  ~TGenerationFolder() {
    if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
    g_wszStartDirectory = m_PreviousStart;
    g_nPrecalculatedDataQuotaBytes = m_nPreviousQuota;
    g_nUseDataPackedForRandomAccess = m_nPreviousPacked;
    g_bGlobalRegisterForceDiskAccess = m_nPreviousDisk;
  }
  const std::filesystem::path& Path() const { return m_Directory.Path(); }

 private:
  TTempWorkingDirectory m_Directory;
  std::filesystem::path m_PreviousStart;
  uint64_t m_nPreviousQuota;
  uint8_t m_nPreviousPacked, m_nPreviousDisk;
};


// Generates the data of the type of the FEN's position (White to move) into
// the folder and leaves them in the value file alone, whose path it returns
// (the tests change single values in it).
std::string GenerateValueFile(const std::string& fen);
// Writes one stored value (moves; 255 unknown) into a one-byte value file
// and seals the file anew, as a repair does; the container's registers are
// released first, so the next lookup reads it.
void StoreValue(const std::string& dataFile, uint64_t index, uint8_t value);
