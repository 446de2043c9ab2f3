// The generation's fault list and the generator's reset.

#include "registers/generation_errors.h"

#include <utility>

#include "registers/global/global_register.h"

TGenerationErrors g_GenerationErrors;

void TGenerationErrors::Add(std::string text) {
  std::lock_guard lock(m_Lock);
  m_vecTexts.push_back(std::move(text));
}

void TGenerationErrors::Clear() {
  std::lock_guard lock(m_Lock);
  m_vecTexts.clear();
}

// Returns a copy made under the lock, so an Add or Clear on another thread cannot invalidate the
// text the caller holds.
std::string TGenerationErrors::First() const {
  std::lock_guard lock(m_Lock);
  return m_vecTexts.empty() ? std::string() : m_vecTexts.front();
}

size_t TGenerationErrors::Count() const {
  std::lock_guard lock(m_Lock);
  return m_vecTexts.size();
}

bool ResetGeneratorState(TChessboard& board) {
  g_GenerationErrors.Clear();
  if (TGlobalRegisterContainer* container = g_pGlobalRegisterContainer) container->ReleaseRegisters(false);
  // The heuristics are zeroed before the parameters are computed, so the computation sees the
  // board without them.
  board.m_SpecialHeuristics = 0;
  board.m_HeurParams = board.ComputeHeurParams();
  return false;
}
