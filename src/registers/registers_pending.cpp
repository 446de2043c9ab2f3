#include <algorithm>

#include "registers/aggregated_temporary_register.h"

// Not yet built: the solved-problems database; neutral behaviour: remembers the root squares only.
template <>
void TChessboardRegister<bool>::SetRootPosition(const TChessboard& position, TProblem*) {
  if (m_bTemporary) return;
  std::copy(std::begin(position.m_Board), std::end(position.m_Board), m_RootPosition);
}

// Not yet built: the temporary register; neutral behaviour: knows nothing, stores nothing.
uint8_t TAggregatedTemporaryChessboardRegister::Lookup(uint16_t, const TChessboard&, TSpecialHeuristics,
                                                       uint32_t) {
  return REGISTER_UNKNOWN;
}

// Not yet built: the temporary register; neutral behaviour: stores nothing.
int TAggregatedTemporaryChessboardRegister::Insert(uint16_t, const TChessboard&, bool) { return 0; }

// Not yet built: the temporary register; neutral behaviour: nothing to resize.
void TAggregatedTemporaryChessboardRegister::Resize(uint32_t, bool) {}

// Not yet built: the register clean-up; neutral behaviour: makes no room.
bool TAggregatedTemporaryChessboardRegister::EmptySomeDataWhenRegisterFull(bool) { return false; }
