#pragma once
// The global register: precalculated endgame data per material type, kept in
// one process-wide container that loads registers on demand and releases the
// least recently used ones beyond its memory quota.
//
// The move makers and board predicates only ask whether usable data exist for
// a position's material; they never keep a register: one obtained from the
// container is given back at once with TGlobalRegister::TouchLastUse.

#include "board/chessboard.h"

class TGlobalRegisterContainer;

class TGlobalRegister {
 public:
  // The register's data are loaded.
  bool IsReady() const;
  // The data are read from a file at need (an open data file, or a packed
  // buffer whose blocks come from a file) rather than held in memory.
  bool IsServedFromDisk() const;
  // The data are held in memory as a plain array, not packed.
  bool IsPlainArray() const;

  // Gives back a register obtained from the container: lowers its in-use
  // count and stamps its last use, unless the container's bookkeeping is
  // switched off and bForce is false.
  static void TouchLastUse(TGlobalRegisterContainer* pContainer, TGlobalRegister* pRegister, bool bForce);
};

class TGlobalRegisterContainer {
 public:
  // The register of the position's material, loaded when missing; null when
  // none applies. A register returned is counted in use until given back.
  TGlobalRegister* GetRegisterOfPosition(const TChessboard& position);
  // The same, but null wherever the search may not use precalculated data.
  TGlobalRegister* GetRegisterOfPositionForSearch(const TChessboard& position);
  // The loaded register of a material code, under the map's lock; nothing is
  // loaded and nothing counted in use. Null when the code is not loaded.
  TGlobalRegister* FindLoadedRegister(TPositionTypeCode code);
};

// The process-wide container; null while the program has none.
extern TGlobalRegisterContainer* g_pGlobalRegisterContainer;

// The loaded register of the position's material (null with more than five
// figures besides the kings, or when it is not loaded). Nothing is loaded.
TGlobalRegister* FindGlobalRegisterOfPosition(const TChessboard& position);

// True when a register of the code is loaded, ready, held in memory and
// stored as a plain array: the only data a shallow position may use.
bool IsPlainRegisterInMemory(TPositionTypeCode code);
