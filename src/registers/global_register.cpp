// The global registers: the figure count and index radices of a register,
// the use count of the container, and the lookups of the register of a
// position's material.

#include "registers/global_register.h"

#include <algorithm>
#include <mutex>

#include "platform/clock.h"

namespace {

constexpr uint64_t PAWN_WHITE_KING_SQUARES = 32;  // symmetry of registers with pawns
constexpr uint64_t WHITE_KING_SQUARES = 10;       // symmetry of registers without pawns
constexpr uint64_t BLACK_KING_SQUARES = 64;
constexpr uint64_t PAWN_SQUARES = 48;
constexpr uint64_t FIGURE_SQUARES = 64;

bool IsPawnLetter(char letter) { return letter == 'P' || letter == 'p'; }

}  // namespace

uint8_t TGlobalRegister::GetFigureCount() const {
  if (m_setFixedSquares.empty()) return uint8_t(m_Type.size() + 2);
  const size_t plus = std::min(m_Type.find('+'), m_Type.size());
  const size_t brackets = std::count(m_Type.begin(), m_Type.begin() + plus, '(');
  return uint8_t(plus + m_setFixedSquares.size() - 4 * brackets);
}

void TGlobalRegister::SetIndexRadices() {
  const int letters = int(m_Type.size());
  if (m_Type.find('+') != std::string::npos || letters + 2 > MAX_GLOBAL_REGISTER_FIGURES) return;
  const int count = letters + 2;
  const bool hasPawns = std::any_of(m_Type.begin(), m_Type.end(), IsPawnLetter);
  std::fill(m_aPlaceValues, m_aPlaceValues + count, 1);
  for (int i = 0; i < count - 1; ++i) m_aPlaceValues[i] *= hasPawns ? PAWN_WHITE_KING_SQUARES : WHITE_KING_SQUARES;
  for (int i = 0; i < count - 2; ++i) m_aPlaceValues[i] *= BLACK_KING_SQUARES;
  // Element j is letter j, then come the black and the white king, so each
  // radix multiplies the elements in front of it. A run of equal letters is
  // numbered as one set of squares.
  for (int last = letters - 1; last >= 0;) {
    int first = last;
    while (first > 0 && m_Type[first - 1] == m_Type[last]) --first;
    const CMappingCombinationIndexIntoSetBase* mapping =
        size_t(first) < m_vecCombinationMappings.size() ? m_vecCombinationMappings[first] : nullptr;
    if (last > first && mapping) {
      for (int i = 0; i < first; ++i) m_aPlaceValues[i] *= mapping->GetCount();
    } else {
      for (int letter = last; letter >= first; --letter)
        for (int i = 0; i < letter; ++i)
          m_aPlaceValues[i] *= IsPawnLetter(m_Type[letter]) ? PAWN_SQUARES : FIGURE_SQUARES;
    }
    last = first - 1;
  }
}

int TGlobalRegister::GetPawnFlags(uint8_t* flags) const {
  int pawns = 0;
  for (size_t i = 0; i < m_Type.size() && m_Type[i] != '+'; ++i) {
    flags[i] = IsPawnLetter(m_Type[i]);
    pawns += flags[i];
  }
  return pawns;
}

void TGlobalRegister::TouchLastUse(TGlobalRegisterContainer& container, TGlobalRegister* reg, bool bForce) {
  if (container.IsDisabled() && !bForce) return;
  std::lock_guard<TCriticalSection> lock(container.m_csInUse);
  auto it = container.m_mapRegistersInUse.find(reg);
  if (it == container.m_mapRegistersInUse.end()) return;
  --it->second.m_nCount;
  it->second.m_nLastAccess = GetTickCountMs();
}

std::atomic<uint64_t> g_nPrecalculatedDataQuotaBytes{0};

// The register of a position's material, for the search and the display.
TGlobalRegister* FindGlobalRegisterOfPosition(const TChessboard& position) {
  if (!g_pGlobalRegisterContainer) return nullptr;
  return g_pGlobalRegisterContainer->FindLoadedRegister(position.GetPositionTypeCode());
}

bool IsPlainRegisterInMemory(TPositionTypeCode code) {
  if (!g_pGlobalRegisterContainer) return false;
  const TGlobalRegister* pRegister = g_pGlobalRegisterContainer->FindLoadedRegister(code);
  return pRegister && pRegister->IsReady() && !pRegister->IsServedFromDisk() && pRegister->IsPlainArray();
}
