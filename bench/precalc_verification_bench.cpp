// Verification time of precalculated data by type, on one core and on all
// physical cores: KRK and KQKR (on top of KQK), generated into a scratch
// start directory outside the timing and verified in batch mode; and the
// check every load makes of a register's values (its successors' registers
// loaded and checked outside the timing).

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/file_utils.h"
#include "app/settings.h"
#include "engine/precalc/precalc_generation.h"
#include "engine/precalc/precalc_verification.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/global/load_check.h"

namespace fs = std::filesystem;

namespace {

const char* const KQK = "8/8/8/8/8/2k5/8/KQ6 w - - 0 1";
const char* const KRK = "8/8/8/8/8/2k5/8/KR6 w - - 0 1";
const char* const KQKR = "8/8/8/8/8/2k5/7r/KQ6 w - - 0 1";

std::unique_ptr<TProblem> ProblemOf(const char* fen) {
  auto problem = std::make_unique<TProblem>();
  problem->SetThreadCount(1);
  problem->SetMoves(2);
  TChessboard& root = *problem->m_pStartChessboard;
  root.m_nMoves = root.m_nRootMoves = problem->m_nPlies;
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  if (!root.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) throw std::invalid_argument(fen);
  return problem;
}

// What the generator leaves of a type's data: its value file and the value
// file's LZ4 copy, or the value file alone.
enum class TGeneratedFiles { WithCopy, ValueFileOnly };

void Generate(const char* fen, TGeneratedFiles files = TGeneratedFiles::WithCopy) {
  TGlobalRegister reg;
  if (GeneratePrecalculatedData(reg, *ProblemOf(fen), {}, {.m_nWorkers = 6}) != GENERATION_DONE)
    throw std::runtime_error(fen);
  if (files == TGeneratedFiles::ValueFileOnly) fs::remove(reg.GetFileName(1, false, false));
}

// Argument 0: all physical cores.
void BM_VerifyPrecalculatedData(benchmark::State& state, std::vector<const char*> types) {
  const uint64_t cores = state.range(0) ? uint64_t(state.range(0)) : GetProcessorCount(false, true);
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, cores);
  const fs::path previous = g_wszStartDirectory;
  const fs::path folder = fs::temp_directory_path() / ("corvanel-verification-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "Precalc");
  g_wszStartDirectory = folder;
  g_nUseDataPackedForRandomAccess = 0;
  g_bGlobalRegisterForceDiskAccess = 0;
  g_nPrecalculatedDataQuotaBytes = uint64_t(1) << 32;
  for (const char* type : types) Generate(type);
  g_bPrecalcVerifyBatch = 1;
  std::unique_ptr<TProblem> problem = ProblemOf(types.back());
  for (auto _ : state) {
    if (VerifyAndFixPrecalculatedData(*problem, *problem->m_pStartChessboard, TPrecalcVerifyMode::Complete) !=
            TPrecalcVerifyResult::Checked ||
        g_nPrecalcVerifyFaults.load() != 0)
      state.SkipWithError("verification failed");
  }
  state.counters["cores"] = double(cores);
  if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
  g_wszStartDirectory = previous;
  fs::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_VerifyPrecalculatedData, KRK, std::vector<const char*>{KRK})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VerifyPrecalculatedData, KQKR, std::vector<const char*>{KQK, KQKR})
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The load's check of the last type's register, its successors loaded; the
// second argument 1 leaves the value files alone, without their LZ4 copies,
// read from disk as a solve reads them by default.
void BM_CheckValuesAtLoad(benchmark::State& state, std::vector<const char*> types) {
  const uint64_t cores = state.range(0) ? uint64_t(state.range(0)) : GetProcessorCount(false, true);
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, cores);
  const fs::path previous = g_wszStartDirectory;
  const fs::path folder = fs::temp_directory_path() / ("corvanel-load-check-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "Precalc");
  g_wszStartDirectory = folder;
  g_nUseDataPackedForRandomAccess = 0;
  g_bGlobalRegisterForceDiskAccess = 0;
  g_nPrecalculatedDataQuotaBytes = uint64_t(1) << 32;
  // Read from disk, the value files alone: a load reads an LZ4 copy whole.
  const bool bFromDisk = state.range(1) != 0;
  for (const char* type : types) Generate(type, bFromDisk ? TGeneratedFiles::ValueFileOnly : TGeneratedFiles::WithCopy);
  // The generation left its registers loaded as it wrote them.
  g_bGlobalRegisterForceDiskAccess = uint8_t(bFromDisk);
  g_pGlobalRegisterContainer->ReleaseRegisters(false);
  std::unique_ptr<TProblem> problem = ProblemOf(types.back());
  TGlobalRegister* reg =
      g_pGlobalRegisterContainer->GetRegisterOfPosition(*problem->m_pStartChessboard, TRegisterLookup::Display);
  if (!reg) state.SkipWithError("no data");
  for (auto _ : state) {
    if (reg && CheckRegisterValues(*reg).m_Verdict != TRegisterValueCheck::Agrees) state.SkipWithError("check failed");
  }
  state.counters["cores"] = double(cores);
  state.counters["disk"] = double(state.range(1));
  if (reg) state.counters["positions"] = double(reg->GetPositionCount());
  TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
  g_pGlobalRegisterContainer->ReleaseRegisters(false);
  g_wszStartDirectory = previous;
  fs::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_CheckValuesAtLoad, KRK, std::vector<const char*>{KRK})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckValuesAtLoad, KQKR, std::vector<const char*>{KQK, KQKR})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
