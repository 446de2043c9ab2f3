#pragma once
// Numbering of the sets of k squares of a run of equal figures in a global
// register: every set of k distinct squares maps to a dense index.

#include <cstdint>

class CMappingCombinationIndexIntoSetBase {
 public:
  virtual ~CMappingCombinationIndexIntoSetBase() = default;
  // The number of sets.
  virtual uint64_t GetCount() const = 0;
  // The k squares of the set with that index, ascending.
  virtual const uint8_t* GetSquares(uint64_t index) const = 0;
  // The index of the set of k ascending squares.
  virtual uint64_t GetIndex(const uint8_t* squares) const = 0;
};
