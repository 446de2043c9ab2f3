// Throughput of the codecs on register-like data (small mate lengths with
// runs of the unknown marker) and on text-like data, in bytes per second.
// The block-list encoder is measured on one thread and on all cores with the
// same block count, so its output is the same and only the threads differ.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "codecs/lz4_codec.h"
#include "codecs/random_access_lzw_buffer.h"
#include "platform/system.h"

namespace {

// Both data sets have this length, 33554432 bytes, so their rates compare directly, and any index
// below it is valid in a buffer packed from either.
constexpr size_t LENGTH = 32 << 20;

const std::vector<uint8_t>& RegisterData() {
  // Built on the first call and kept for the process; the fixed seed gives the same bytes in every
  // run.
  static const std::vector<uint8_t> data = [] {
    std::mt19937 rng(1);
    std::vector<uint8_t> v(LENGTH);
    for (size_t i = 0; i < v.size();) {
      // A run has 1 to 24 equal bytes. One draw in four makes it a run of 255, the others a value
      // from 0 to 9; the inner loop cuts the last run at the end of the vector.
      const size_t run = 1 + rng() % 24;
      const uint8_t value = rng() % 4 == 0 ? 255 : uint8_t(rng() % 10);
      for (size_t j = 0; j < run && i < v.size(); ++j) v[i++] = value;
    }
    return v;
  }();
  return data;
}

const std::vector<uint8_t>& TextData() {
  static const std::vector<uint8_t> data = [] {
    static const char* words[] = {"mate ", "in ", "two ", "key ", "threat ", "defence ",
                                  "Qh5! ", "Rxe7+ ", "dual ", "refutation ", "\n"};
    std::mt19937 rng(2);
    std::vector<uint8_t> v;
    // Both loops test the length, so the last word may be cut and the size is exactly LENGTH.
    while (v.size() < LENGTH)
      for (const char* c = words[rng() % 11]; *c && v.size() < LENGTH; ++c) v.push_back(uint8_t(*c));
    return v;
  }();
  return data;
}

const std::vector<uint8_t>& Data(int kind) { return kind ? TextData() : RegisterData(); }

void LZ4EncodeBlock(benchmark::State& state) {
  const auto& data = Data(int(state.range(0)));
  // Only the first eighth of the data, 4 MiB, is encoded as one block.
  const size_t length = LENGTH / 8;
  for (auto _ : state) {
    uint8_t* out = nullptr;
    size_t outLength = 0;
    EncodeLZ4BlockVariant(data.data(), length, out, outLength, state.range(1));
    // The encoder hands over a new buffer on each pass, so the time includes allocating and
    // freeing it.
    std::free(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * length));
}
BENCHMARK(LZ4EncodeBlock)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"text", "extended"})
    ->Unit(benchmark::kMillisecond);

void LZ4EncodeBlockList(benchmark::State& state) {
  const auto& data = Data(int(state.range(0)));
  // The core count is passed as the block count whatever the thread count. With 8 cores, argument
  // 0 means 8 threads, while argument 16 asks for 16 threads on the same 8 blocks.
  const uint64_t cores = GetProcessorCount(false, true);
  const uint64_t threads = state.range(1) ? uint64_t(state.range(1)) : cores;
  for (auto _ : state) {
    uint8_t* out = nullptr;
    size_t outLength = 0;
    EncodeLZ4BlockList(data.data(), data.size(), out, outLength, cores, threads);
    std::free(out);
  }
  // Counts input bytes, not encoded ones. The rate is over wall time, as the main thread's CPU
  // time would miss the work of other threads.
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
  state.counters["threads"] = double(threads);
}
// Thread counts 1, 2, 4, 8, 16 and 0 = all cores.
BENCHMARK(LZ4EncodeBlockList)->ArgsProduct({{0, 1}, {1, 2, 4, 8, 16, 0}})
    ->ArgNames({"text", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();

void LZ4Decode(benchmark::State& state) {
  const auto& data = Data(int(state.range(0)));
  uint8_t* container = nullptr;
  size_t containerLength = 0;
  // Encoded once before the loop, so only decoding is timed.
  EncodeLZ4Block(data.data(), data.size(), container, containerLength);
  size_t capacity = data.size() + 32;
  uint8_t* out = static_cast<uint8_t*>(std::malloc(capacity));
  for (auto _ : state) {
    // Reset for each call, so that a length written back by one decode cannot become the capacity
    // of the next.
    size_t length = capacity;
    DecodeLZ4Container(container, containerLength, out, length);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
  // Encoded size as a percentage of the input: 8 MiB from 32 MiB would show 25.
  state.counters["ratio%"] = 100.0 * double(containerLength) / double(data.size());
  std::free(out);
  std::free(container);
}
BENCHMARK(LZ4Decode)->Arg(0)->Arg(1)->ArgName("text")->Unit(benchmark::kMillisecond);

using TPacker = RandomAccessLZWBuffer::CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>;
using TShared = RandomAccessLZWBuffer::CRandomAccessLZWBuffer<unsigned char, 16384, 0, 8, 1, 0>;

void LZWPack(benchmark::State& state) {
  const auto& data = RegisterData();
  TPacker packer;
  for (auto _ : state) packer.Pack(data.size(), data.data(), false, 0, 0);
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
  state.counters["ratio%"] = 100.0 * double(packer.GetMemorySize()) / double(data.size());
}
BENCHMARK(LZWPack)->Unit(benchmark::kMillisecond);

void LZWUnpackAll(benchmark::State& state) {
  const auto& data = RegisterData();
  TShared buffer(true);
  buffer.Pack(data.size(), data.data(), true, 0, 0);
  // The caller owns the unpacked block, so each pass frees it, and that is timed too.
  for (auto _ : state) std::free(buffer.UnpackAll().data);
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
}
BENCHMARK(LZWUnpackAll)->Unit(benchmark::kMillisecond);

// Random reads from a buffer shared by all benchmark threads.
void LZWGetValue(benchmark::State& state) {
  // The first thread to arrive packs the buffer while the others wait at the static's
  // initialization. It is never deleted, so the run with 8 threads reuses the one packed earlier.
  static TShared* buffer = [] {
    auto* b = new TShared(true);
    b->Pack(RegisterData().size(), RegisterData().data(), true, 0, 0);
    return b;
  }();
  // Seeding by thread index gives each thread its own, repeatable sequence of reads.
  std::mt19937_64 rng(uint64_t(state.thread_index()));
  for (auto _ : state) benchmark::DoNotOptimize(buffer->GetValue(rng() % LENGTH, false));
  // Each thread reports its own iterations; the library adds them up.
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(LZWGetValue)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
