#pragma once
// The unwind signal: a search below a white node may leave by throwing it;
// the white node whose plies left equal the target takes the result, every
// other node lets it pass. A level worker that catches it hands it to its
// spawner, which throws it again in the spawning thread once the level is
// torn down, so the signal reaches its node as in a search of one thread.

#include <cstdint>

struct TUnwindSignal {
  int16_t m_shTarget;  // m_nMoves of the node that handles it
  int8_t m_nResult;
};
