/*
 * Generates one type's value file, leaves it alone on disk and overwrites single bytes in it, so
 * that tests can plant wrong values.
 */
#include "engine/precalc/precalc_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "codecs/file_seal.h"
#include "engine/precalc/precalc_generation.h"
#include "problems/problem.h"

std::string GenerateValueFile(const std::string& fen) {
  std::unique_ptr<TProblem> problem = MakeFenProblem(fen, 2);
  TGlobalRegister reg;
  EXPECT_EQ(GeneratePrecalculatedData(reg, *problem, {}, {.m_nWorkers = 1}), GENERATION_DONE);
  std::filesystem::remove(reg.GetFileName(1, false, false));
  return reg.GetFileName(0, false, false);
}

void StoreValue(const std::string& dataFile, uint64_t index, uint8_t value) {
  g_pGlobalRegisterContainer->ReleaseRegisters(false);
  {
    // Opening for input and output keeps the other bytes; the inner scope closes the stream, so
    // the new byte is written before the file is sealed.
    std::fstream file(dataFile, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(std::streamoff(index));
    file.put(char(value));
  }
  ASSERT_TRUE(SealFile(dataFile));
}
