// The square-set numberings of runs of equal figures.

#include "registers/global/indexes/combination_index.h"

#include <array>
#include <new>

namespace {

// Fills a table of binomial coefficients at compile time and turns a run length known only at run
// time into the matching set-numbering class, whose counts and ranks come from that same table.
constexpr unsigned MAX_SQUARES = 64;
constexpr unsigned MAX_RUN = 5;

constexpr auto kBinomials = [] {
  std::array<std::array<uint64_t, MAX_RUN + 1>, MAX_SQUARES + 1> table{};
  for (unsigned n = 0; n <= MAX_SQUARES; ++n) {
    table[n][0] = 1;
    // Pascal's rule reads row n - 1, so rows go upward: C(48, 2) = 47 + 1081 = 1128. Row 0 holds
    // zeros beyond r = 0, which makes C(n, r) zero for r > n.
    for (unsigned r = 1; r <= MAX_RUN; ++r) table[n][r] = n == 0 ? 0 : table[n - 1][r - 1] + table[n - 1][r];
  }
  return table;
}();

template <unsigned N, unsigned OFFSET>
std::unique_ptr<CMappingCombinationIndexIntoSetBase> Create(unsigned k) {
  switch (k) {
    case 2: return std::make_unique<CMappingCombinationIndexIntoSet<N, 2, unsigned char, OFFSET>>();
    case 3: return std::make_unique<CMappingCombinationIndexIntoSet<N, 3, unsigned char, OFFSET>>();
    case 4: return std::make_unique<CMappingCombinationIndexIntoSet<N, 4, unsigned char, OFFSET>>();
    case 5: return std::make_unique<CMappingCombinationIndexIntoSet<N, 5, unsigned char, OFFSET>>();
    default: return nullptr;
  }
}

}  // namespace

// No range check: n must stay within 64 and r within 5.
uint64_t SquareSetBinomial(unsigned n, unsigned r) { return kBinomials[n][r]; }

std::unique_ptr<CMappingCombinationIndexIntoSetBase> CreateCombinationMapping(bool pawns, unsigned k) {
  try {
    return pawns ? Create<48, 8>(k) : Create<64, 0>(k);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
