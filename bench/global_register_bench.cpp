// Throughput of TGlobalRegister::IsMateByIndex for each storage kind of a
// register of king and queen against king: plain array, the generator's
// 2-bit array, a packed LZW buffer held in memory, and disk access.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "app/file_utils.h"
#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "codecs/random_access_lzw_buffer.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_index.h"
#include "registers/global/indexes/position_types.h"

namespace {

constexpr uint64_t COUNT = 40960;
constexpr size_t BOARD_COUNT = 4096;

// The enumerators index TSetUp::registers, so their values must stay within its four slots.
enum TKind { Plain, TwoBit, Packed, Disk };

struct TSetUp {
  // The process id keeps the folders of two simultaneous runs apart, as the destructor deletes the
  // whole folder.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("corvanel-register-bench-" + std::to_string(getpid()));
  std::vector<uint8_t> values;
  std::unique_ptr<TGlobalRegister> registers[4];
  std::vector<TOwnedChessboard> boards;

  // Plain, Packed and Disk all serve the same values; TwoBit gets random bits of its own, so its
  // answers need not agree with theirs.
  TSetUp() {
    std::filesystem::create_directories(folder);
    std::mt19937 random(11);
    values.resize(COUNT);
    for (uint8_t& value : values) value = uint8_t(random() % 12);
    values[0] = 0;
    for (auto& reg : registers) reg = std::make_unique<TGlobalRegister>(PositionTypeCodeOf("Q"));
    Install(*registers[Plain], values.data(), COUNT);
    // Four values to a byte: 40960 values take 10240 bytes.
    std::vector<uint8_t> bits(COUNT / 4);
    for (uint8_t& byte : bits) byte = uint8_t(random());
    Install(*registers[TwoBit], bits.data(), bits.size());
    // Install leaves this flag alone, so it is set here to mark the bytes as holding four values
    // each.
    registers[TwoBit]->m_bTwoBitStore = 1;

    RandomAccessLZWBuffer::CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0> packer;
    packer.Pack(COUNT, values.data(), true, 0, 0);
    const std::filesystem::path packed = folder / "Q.packed.lzw";
    packer.SaveToFile(packed, true, 0);
    // A process-wide setting, put at 1 GiB before the load, far more than these 40960 values need.
    g_nPrecalculatedDataQuotaBytes = uint64_t(1) << 30;
    registers[Packed]->LoadPackedLZW(packed.string(), false, true);

    const std::filesystem::path plain = folder / "Q.precalc";
    if (std::FILE* out = std::fopen(plain.c_str(), "wb")) {
      std::fwrite(values.data(), 1, values.size(), out);
      // Closing flushes the values to the file before it is reopened for reading.
      std::fclose(out);
    }
    registers[Disk]->m_pDataFile = std::fopen(plain.c_str(), "rb");
    registers[Disk]->m_bLoaded = 1;

    // Scatters the indexes so that neighbouring boards are far apart in the register: 1, 7932,
    // 21841 and so on. Indexes that yield no position are skipped, and the loop ends only when
    // 4096 boards are found.
    for (uint64_t index = 1; boards.size() < BOARD_COUNT; index = (index * 7919 + 13) % COUNT) {
      TOwnedChessboard board;
      if (GetPositionOfIndexWithoutPawns(*registers[Plain], index, *board)) boards.push_back(std::move(board));
    }
  }
  ~TSetUp() { std::filesystem::remove_all(folder); }

  static void Install(TGlobalRegister& reg, const uint8_t* bytes, size_t size) {
    // The register gets its own copy, as a source such as bits is gone when the constructor
    // returns.
    reg.m_pData = static_cast<uint8_t*>(std::malloc(size));
    std::memcpy(reg.m_pData, bytes, size);
    reg.m_nDataBytes = size;
    reg.m_bLoaded = 1;
  }
};

TSetUp& SetUp() {
  // Built once on first use, even when 32 threads arrive together, and shared by all four kinds.
  static TSetUp setUp;
  return setUp;
}

void IsMateByIndex(benchmark::State& state, TKind kind) {
  TSetUp& setUp = SetUp();
  TGlobalRegister& reg = *setUp.registers[kind];
  // Threads start 97 boards apart, so they do not ask for the same board in step; thread 31 starts
  // at board 3007.
  size_t next = size_t(state.thread_index()) * 97;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reg.IsMateByIndex(*setUp.boards[next % BOARD_COUNT]));
    ++next;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The second argument names the benchmark, the third is the TKind passed on. One thread against 32
// shows how shared access to one register scales.
BENCHMARK_CAPTURE(IsMateByIndex, Plain, Plain)->Threads(1)->Threads(32)->UseRealTime();
BENCHMARK_CAPTURE(IsMateByIndex, TwoBit, TwoBit)->Threads(1)->Threads(32)->UseRealTime();
BENCHMARK_CAPTURE(IsMateByIndex, PackedLZW, Packed)->Threads(1)->Threads(32)->UseRealTime();
BENCHMARK_CAPTURE(IsMateByIndex, Disk, Disk)->Threads(1)->Threads(32)->UseRealTime();
