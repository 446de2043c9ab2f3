#pragma once
// How many blocks the parallel LZ4 encoder cuts its input into, and how many
// threads encode them: one per processor core, computed once.

#include <cstdint>

uint64_t EncoderCoreCount();
