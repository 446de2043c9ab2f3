// Stand-ins for the parts of the registers not built yet: the global
// register of precalculated data (container, storage, loading, marking). Each keeps the
// neutral behaviour the rest of the program relies on.

#include "board/chessboard.h"
#include "registers/global_register.h"
#include "registers/temporary_register.h"

// Not yet built: the global register container; neutral behaviour: the program has no precalculated data.
TGlobalRegisterContainer* g_pGlobalRegisterContainer = nullptr;

// Not yet built: loading a register's data file; neutral behaviour: the file cannot be loaded.
bool TGlobalRegister::LoadSubregister(int, int) { return false; }

// Not yet built: the register's storage; neutral behaviour: no register exists to ask.
bool TGlobalRegister::IsReady() const { return false; }
bool TGlobalRegister::IsServedFromDisk() const { return false; }
bool TGlobalRegister::IsPlainArray() const { return false; }
void TGlobalRegister::TouchLastUse(TGlobalRegisterContainer*, TGlobalRegister*, bool) {}

// Not yet built: loading registers; neutral behaviour: no register for any material.
TGlobalRegister* TGlobalRegisterContainer::GetRegisterOfPosition(const TChessboard&) { return nullptr; }
TGlobalRegister* TGlobalRegisterContainer::GetRegisterOfPositionForSearch(const TChessboard&) { return nullptr; }
TGlobalRegister* TGlobalRegisterContainer::FindLoadedRegister(TPositionTypeCode) { return nullptr; }

// Not yet built: freeing loaded registers; neutral behaviour: nothing is loaded, nothing to free.
void TGlobalRegisterContainer::ReleaseRegisters(bool) {}

// Not yet built: the global-register marking; neutral behaviour: no precalculated data covers the position.
bool TChessboard::MarkGlobalRegisterPosition() {
  SetGlobalRegisterFlag(false);
  return false;
}

// Not yet built: the mate length read from precalculated data; neutral behaviour: -1, no answer.
int16_t TGlobalRegister::IsMateByIndex(const TChessboard&) { return -1; }
// Not yet built: the generation mark of precalculated data; neutral behaviour: not being generated.
bool TGlobalRegister::IsBeingGenerated() const { return false; }
