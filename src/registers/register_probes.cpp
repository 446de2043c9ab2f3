// How a position meets the registers: its probe of its problem's temporary
// register, and the lookups in the global register of precalculated results
// with which the move makers set a position's global-register flag.

#include <algorithm>
#include <array>

#include "board/chessboard.h"
#include "board/record/line_rights.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/aggregated_temporary_register.h"

// Probes of a position in its problem's temporary register, by the engine
// threads.

bool TChessboard::IsRegisterSafe() const { return IsDeterminedBySquares() && CanCarryBlackPassMarker(*this); }

bool TChessboard::IsMateInTemporaryRegister() const {
  if (!m_pProblem || !IsRegisterSafe()) return false;
  std::array<TFigureCode, 64> squares;
  std::copy(std::begin(m_Board), std::end(m_Board), squares.begin());
  // The pass mark keeps positions in which Black may pass apart from the others.
  const TSquare marker = FindBlackPassMarkerSquare(squares.data(), m_OneColorPlayMode);
  if (marker != NO_SQUARE) squares[marker] = BLACK_BISHOP;
  return m_pProblem->m_tempRegister.Lookup(m_nMoves, squares.data(), m_SpecialHeuristics, m_HeurParams) ==
         REGISTER_MATE;
}

// The global-register flag of a position a move maker reached: the lookups
// in the precalculated data.

TGlobalRegister* TChessboard::FindGlobalRegister(bool bDeepening) const {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (!container) return nullptr;
  return bDeepening ? container->GetRegisterOfPosition(*this) : container->GetRegisterOfPositionForSearch(*this);
}

void TChessboard::GetGlobalRegisterOfPositionType(TGlobalRegister*& pRegister) const {
  pRegister = FindGlobalRegister(false);
}

bool TChessboard::TakeGlobalRegisterVerdict(TGlobalRegister* pRegister, bool bSlowRule) {
  if (!pRegister) return false;
  // Data read from disk pay only from 13 plies left upward.
  SetGlobalRegisterFlag(!(bSlowRule && m_nMoves < 13 && pRegister->IsServedFromDisk()));
  TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, pRegister, false);
  return true;
}

void TChessboard::SetGlobalRegisterFlagFromMemory() {
  if (m_nMoves < 3 || (m_nMoves < 5 && !m_aFigureCounts[FC_WHITE_QUEENS])) {
    SetGlobalRegisterFlag(false);
    return;
  }
  SetGlobalRegisterFlag(IsPlainRegisterInMemory(GetPositionTypeCode()));
}
