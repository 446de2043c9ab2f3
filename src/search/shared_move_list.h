#pragma once
// TSharedMoveList: the moves of one node that the workers of a
// multithreading level share. The spawner fills it before the workers start
// and keeps it for the life of the level; each worker takes the next move
// index until all are taken, so every move is searched exactly once.

#include <cstdint>
#include <mutex>

#include "board/move.h"

class TSharedMoveList {
 public:
  static constexpr int CAPACITY = 248;

  TMove m_aMoves[CAPACITY];
  uint8_t m_nCount = 0;

  // The next index, or m_nCount once every move has been taken.
  uint8_t TakeNextMoveIndex();

 private:
  uint8_t m_nNext = 0;
  std::mutex m_Mutex;
};
