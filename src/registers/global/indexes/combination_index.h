#pragma once
// The numbering of the square sets of a run of k equal figures in a global
// register: every set of k distinct squares, taken from all 64 squares or
// from the 48 squares a pawn can stand on (a2..h7), maps to its rank among
// all such sets in lexicographic order, and back.

#include <cstdint>
#include <memory>
#include <vector>

#include "registers/global/global_register.h"

// Binomial coefficients C(n, r) for n <= 64, r <= 5: every count the set
// numbering needs.
uint64_t SquareSetBinomial(unsigned n, unsigned r);

// N candidate squares starting at square OFFSET; sets of K squares.
template <unsigned N, unsigned K, typename TSquareNumber, unsigned OFFSET>
class CMappingCombinationIndexIntoSet final : public CMappingCombinationIndexIntoSetBase {
  static_assert((N == 64 && OFFSET == 0) || (N == 48 && OFFSET == 8));
  static_assert(K >= 2 && K <= 5);

 public:
  CMappingCombinationIndexIntoSet() : m_Table(size_t(SquareSetBinomial(N, K)) * K) {
    TSquareNumber set[K];
    for (unsigned i = 0; i < K; ++i) set[i] = TSquareNumber(i);
    for (TSquareNumber* entry = m_Table.data(); entry != m_Table.data() + m_Table.size(); entry += K) {
      std::copy(set, set + K, entry);
      // The last member advances first; the ones behind a carried member
      // restart right after it.
      int i = K - 1;
      while (i >= 0 && set[i] == N - K + i) --i;
      if (i < 0) break;
      ++set[i];
      for (unsigned j = i + 1; j < K; ++j) set[j] = TSquareNumber(set[j - 1] + 1);
    }
  }

  uint64_t GetCount() const override { return m_Table.size() / K; }

  // Values 0..N-1: the 48-square sets are given relative to a2.
  const uint8_t* GetSquares(uint64_t index) const override { return &m_Table[size_t(index) * K]; }

  // Square numbers (8..55 for the pawn sets), ascending.
  uint64_t GetIndex(const uint8_t* squares) const override {
    uint64_t index = 0;
    unsigned left = N, lowest = 0;
    for (unsigned r = K; r > 2; --r, ++squares) {
      const unsigned value = unsigned(*squares) - OFFSET;
      const unsigned skipped = value - lowest;
      // The r-sets of the remaining candidates whose first member lies below.
      index += SquareSetBinomial(left, r) - SquareSetBinomial(left - skipped, r);
      left -= skipped + 1;
      lowest = value + 1;
    }
    const uint64_t a = unsigned(squares[0]) - OFFSET - lowest, b = unsigned(squares[1]) - OFFSET - lowest;
    return index + a * (2 * left - a - 1) / 2 + b - a - 1;
  }

 private:
  std::vector<TSquareNumber> m_Table;
};

// The numbering of a run of k (2..5) equal figures: pawns over a2..h7, other
// figures over the whole board. Null for another k or when memory runs out.
std::unique_ptr<CMappingCombinationIndexIntoSetBase> CreateCombinationMapping(bool pawns, unsigned k);
