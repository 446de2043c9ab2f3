/*
 * Both lookups go through the process-wide container and answer null or false while there is none;
 * they count no use, so callers owe no TouchLastUse.
 */
#include "registers/global_register.h"

TGlobalRegister* FindGlobalRegisterOfPosition(const TChessboard& position) {
  if (!g_pGlobalRegisterContainer) return nullptr;
  return g_pGlobalRegisterContainer->FindLoadedRegister(position.GetPositionTypeCode());
}

bool IsPlainRegisterInMemory(TPositionTypeCode code) {
  if (!g_pGlobalRegisterContainer) return false;
  const TGlobalRegister* pRegister = g_pGlobalRegisterContainer->FindLoadedRegister(code);
  return pRegister && pRegister->IsReady() && !pRegister->IsServedFromDisk() && pRegister->IsPlainArray();
}
