#include "codecs/encoder_cores.h"

#include <algorithm>

#include <tbb/info.h>

// TBB's default concurrency stands in for the platform layer's core count.
uint64_t EncoderCoreCount() {
  static const uint64_t cores = uint64_t(std::max(1, tbb::info::default_concurrency()));
  return cores;
}
