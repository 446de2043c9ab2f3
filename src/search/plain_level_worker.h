#pragma once
// The search of a plain level worker: the white node of the kind and log
// setting its record names, with the temporary register probed and the
// precalculated data consulted, whichever instance spawned it. A kind
// without a white node in this build throws std::runtime_error, which the
// worker keeps as its failure.

#include <cstdint>

struct TPlainLevelWorker;

int8_t RunPlainLevelWorkerSearch(TPlainLevelWorker& worker);
