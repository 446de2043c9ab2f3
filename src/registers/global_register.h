#pragma once
// TGlobalRegister: the precalculated results of every position of one
// material type; TGlobalRegisterContainer: the process's registers and the
// count of their users.
//
// Minimal form: the members that the search control reads and its small
// routines on them, and what the move makers and board predicates ask: only
// whether usable data exist for a position's material. They never keep a
// register: one obtained from the container is given back at once with
// TGlobalRegister::TouchLastUse. The global register's own code adds the rest.
//
// Beside them: the numbering of the square sets of equal figures that a
// register's index uses, the lookups of a position's register, and what the
// solved-problems register tells the board display.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "platform/sync.h"
#include "registers/chessboard_register.h"

// Numbering of the sets of k squares of a run of equal figures in a global
// register: every set of k distinct squares maps to a dense index.
class CMappingCombinationIndexIntoSetBase {
 public:
  virtual ~CMappingCombinationIndexIntoSetBase() = default;
  // The number of sets.
  virtual uint64_t GetCount() const = 0;
  // The k squares of the set with that index, ascending.
  virtual const uint8_t* GetSquares(uint64_t index) const = 0;
  // The index of the set of k ascending squares.
  virtual uint64_t GetIndex(const uint8_t* squares) const = 0;
};

class CRandomAccessPackedBufferBase;
class TGlobalRegisterContainer;

constexpr uint8_t GLOBAL_REGISTER_PACKED = 2;  // storage kind: data in a packed buffer
constexpr int MAX_GLOBAL_REGISTER_FIGURES = 8;  // two kings and up to six figures

class TGlobalRegister {
 public:
  std::string m_Type;  // the position type: letters of "QRBNPqrbnpXx", custom registers also "+" and "("
  uint64_t m_aPlaceValues[MAX_GLOBAL_REGISTER_FIGURES] = {};  // multipliers of the position index
  uint8_t m_bLoaded = 0;
  // Per letter: the numbering of the run of equal letters it starts, or null.
  std::vector<CMappingCombinationIndexIntoSetBase*> m_vecCombinationMappings;
  FILE* m_pDataFile = nullptr;  // open while the values are read from disk
  uint8_t m_nStorageKind = 0;
  CRandomAccessPackedBufferBase* m_pPackedBuffer = nullptr;
  std::set<int8_t> m_setFixedSquares;  // custom registers only
  // A custom register made for one material code and read from its own file.
  TPositionTypeCode m_nTypeCode = 0;
  std::string m_sDataFileName;

  uint8_t IsLoaded() const { return m_bLoaded; }
  bool HasOpenDataFile() const { return m_pDataFile != nullptr; }
  CRandomAccessPackedBufferBase* GetPackedBuffer() const { return m_pPackedBuffer; }
  bool IsPacked() const { return m_nStorageKind == GLOBAL_REGISTER_PACKED; }
  // Men of the register's type, the two kings included.
  uint8_t GetFigureCount() const;
  // Fills the multipliers of the position index from the type letters; a
  // custom type ("+") or one of more than six letters keeps them.
  void SetIndexRadices();
  // One byte per letter before the first "+": 1 for a pawn; the number of ones.
  int GetPawnFlags(uint8_t* flags) const;

  // The register's data are loaded.
  bool IsReady() const;
  // Loads the data file with its size, header and memory-quota checks;
  // false when it cannot be loaded.
  bool LoadSubregister(int first, int second);
  // The data are read from a file at need (an open data file, or a packed
  // buffer whose blocks come from a file) rather than held in memory.
  bool IsServedFromDisk() const;
  // The data are held in memory as a plain array, not packed.
  bool IsPlainArray() const;

  // The stored mate length of the position in plies: 0 no mate, -1 the
  // register has no answer.
  int16_t IsMateByIndex(const TChessboard& position);
  // Set while the register's data are being generated, cleared once loaded.
  bool IsBeingGenerated() const;

  // Gives back one use of a register the container handed out, stamping its
  // last use; nothing while the container is switched off, unless bForce.
  static void TouchLastUse(TGlobalRegisterContainer& container, TGlobalRegister* reg, bool bForce);
  static void TouchLastUse(TGlobalRegisterContainer* pContainer, TGlobalRegister* pRegister, bool bForce);
};

class TGlobalRegisterContainer {
 public:
  struct TUse {
    int32_t m_nCount;
    uint64_t m_nLastAccess;  // tick of the last use
  };

  uint8_t m_bDisabled = 0;
  std::map<TGlobalRegister*, TUse> m_mapRegistersInUse;
  TCriticalSection m_csInUse{4000};  // guards m_mapRegistersInUse

  bool IsDisabled() const { return m_bDisabled; }

  // The register of the position's material, loaded when missing; null when
  // none applies. A register returned is counted in use until given back.
  TGlobalRegister* GetRegisterOfPosition(const TChessboard& position);
  // The same, but null wherever the search may not use precalculated data.
  TGlobalRegister* GetRegisterOfPositionForSearch(const TChessboard& position);
  // The loaded register of a material code, under the map's lock; nothing is
  // loaded and nothing counted in use. Null when the code is not loaded.
  TGlobalRegister* FindLoadedRegister(TPositionTypeCode code);
  // Frees the loaded registers: with bKeepInUse only those nobody uses.
  void ReleaseRegisters(bool bKeepInUse);
};

// The process-wide container; null while the program has none.
extern TGlobalRegisterContainer* g_pGlobalRegisterContainer;

// The memory the precalculated data may take, in bytes; the solving driver
// sets it before each run.
extern std::atomic<uint64_t> g_nPrecalculatedDataQuotaBytes;

// The loaded register of the position's material (null with more than five
// figures besides the kings, or when it is not loaded). Nothing is loaded.
TGlobalRegister* FindGlobalRegisterOfPosition(const TChessboard& position);

// True when a register of the code is loaded, ready, held in memory and
// stored as a plain array: the only data a shallow position may use.
bool IsPlainRegisterInMemory(TPositionTypeCode code);

// What the solved-problems register knows about a position of the move list,
// asked while the board is painted.
// 1 when a mate within n plies is stored, 0 when no mate up to n plies is
// stored (white-to-move entries only), REGISTER_UNKNOWN otherwise. Holds the
// register's reader side for the whole walk.
inline uint8_t LookupRegisterResultForDisplay(const TChessboardRegister<bool>& reg, uint16_t n,
                                              const TFigureCode* position) {
  return reg.FindMateEntryAcrossMoveCounts(n, position);
}
