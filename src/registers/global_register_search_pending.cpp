#include "registers/global_register.h"

// Not yet built: the mate length read from precalculated data; neutral behaviour: -1, no answer.
int16_t TGlobalRegister::IsMateByIndex(const TChessboard&) { return -1; }
// Not yet built: the generation mark of precalculated data; neutral behaviour: not being generated.
bool TGlobalRegister::IsBeingGenerated() const { return false; }
