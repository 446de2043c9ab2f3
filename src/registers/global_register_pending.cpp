#include "registers/global_register.h"

// Not yet built: the global register container; neutral behaviour: the program has no precalculated data.
TGlobalRegisterContainer* g_pGlobalRegisterContainer = nullptr;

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
