#pragma once
// What the generation of precalculated data keeps between two generations:
// the faults its workers reported, and the reset the window runs in place of
// a generation.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "board/chessboard.h"

// The faults reported by the generation's workers, one text each, for the
// failure text of a generation. Workers add to it concurrently.
class TGenerationErrors {
 public:
  void Add(std::string text);
  void Clear();
  size_t Count() const;
  // The first fault reported; empty when there is none.
  std::string First() const;

 private:
  mutable std::mutex m_Lock;
  std::vector<std::string> m_vecTexts;
};

extern TGenerationErrors g_GenerationErrors;

// Brings the generator back to its resting state for the window's
// generation command: forgets the reported faults, frees every loaded
// register, and takes the special heuristics off the board (its heuristic
// parameters recomputed). Generates nothing, so it answers false, the
// generation's "nothing generated".
bool ResetGeneratorState(TChessboard& board);
