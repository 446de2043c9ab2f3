// Generation time of precalculated data by type and worker count: KQK, KRK,
// KPK (on top of KQK and KRK) and KQKR (on top of KQK), each into a fresh
// scratch start directory, its prerequisites generated outside the timing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/file_utils.h"
#include "app/settings.h"
#include "engine/precalc/precalc_generation.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"

namespace fs = std::filesystem;

namespace {

// Measures how long one ending takes to generate when the data it builds on already exists. For
// each iteration the start directory global is pointed at an emptied scratch folder, GenerateType
// fills in the prerequisites with the timer paused, and then the same helper runs timed for the
// measured type. Registers are released and the folder deleted before the next round, so no
// iteration finds its own result on disk.
struct TType {
  const char* m_sFEN;
  std::vector<const char*> m_vPrerequisites;
};

const char* const KQK = "8/8/8/8/8/2k5/8/KQ6 w - - 0 1";
const char* const KRK = "8/8/8/8/8/2k5/8/KR6 w - - 0 1";
const char* const KPK = "8/8/8/8/8/2k5/P7/K7 w - - 0 1";
const char* const KQKR = "8/8/8/8/8/2k5/7r/KQ6 w - - 0 1";

// Builds a new problem and register per call and passes back the generator's status; a FEN that
// SetFromFEN rejects throws std::invalid_argument.
uint8_t GenerateType(const char* fen, uint64_t workers) {
  auto problem = std::make_unique<TProblem>();
  problem->SetThreadCount(1);
  problem->SetMoves(2);
  TChessboard& root = *problem->m_pStartChessboard;
  // Taken after SetMoves(2), so the root gets the ply count of the configured problem.
  root.m_nMoves = root.m_nRootMoves = problem->m_nPlies;
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  if (!root.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) throw std::invalid_argument(fen);
  TGlobalRegister reg;
  return GeneratePrecalculatedData(reg, *problem, {}, {.m_nWorkers = workers});
}

void BM_GeneratePrecalculatedData(benchmark::State& state, TType type) {
  const uint64_t workers = uint64_t(state.range(0));
  const fs::path previous = g_wszStartDirectory;
  g_nUseDataPackedForRandomAccess = 0;
  g_bGlobalRegisterForceDiskAccess = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = fs::temp_directory_path() / ("corvanel-generation-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Precalc");
    g_wszStartDirectory = folder;
    // Always 32 workers, whatever the measured count, as this part is untimed.
    for (const char* prerequisite : type.m_vPrerequisites) GenerateType(prerequisite, 32);
    state.ResumeTiming();
    // SkipWithError does not leave the loop body, so the release and removal below still run after
    // a failure.
    if (GenerateType(type.m_sFEN, workers) != GENERATION_DONE) state.SkipWithError("generation failed");
    state.PauseTiming();
    if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  g_wszStartDirectory = previous;
}

BENCHMARK_CAPTURE(BM_GeneratePrecalculatedData, KQK, TType{KQK, {}})->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePrecalculatedData, KRK, TType{KRK, {}})->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePrecalculatedData, KPK, TType{KPK, {KQK, KRK}})
    ->Arg(1)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePrecalculatedData, KQKR, TType{KQKR, {KQK}})
    ->Arg(1)
    ->Arg(32)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
