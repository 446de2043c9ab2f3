#pragma once
// TGlobalRegister: the precalculated results of every position of one
// material type; TGlobalRegisterContainer: the process's registers and the
// count of their users.
//
// A register holds one value per position index (registers/global/
// position_index.h) in one of its storage kinds: a plain array, the
// generator's 2-bit array, a run-length image, a packed LZW buffer, or its
// data file read at need; it reads its files in register_files.cpp. The
// container (register_container.cpp) loads each type once for all threads,
// counts the uses it hands out and frees a register only when no user holds it;
// the least recently used registers nobody uses are released for the memory
// quota. A register obtained from the container is given back with
// TGlobalRegister::TouchLastUse or a TGlobalRegisterUseGuard.
//
// Beside them: the numbering of the square sets of equal figures that a
// register's index uses, the lookups of a position's register, and what the
// solved-problems register tells the board display.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "registers/temporary/chessboard_register.h"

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

namespace RandomAccessLZWBuffer {
class CRandomAccessPackedBufferBase;
}
using RandomAccessLZWBuffer::CRandomAccessPackedBufferBase;
class TGlobalRegisterContainer;

// How a register holds its values.
constexpr uint8_t GLOBAL_REGISTER_ARRAY = 0;     // plain array, or the generator's 2-bit array
constexpr uint8_t GLOBAL_REGISTER_RUN_LENGTH = 1;  // run-length image of the simple packer
constexpr uint8_t GLOBAL_REGISTER_PACKED = 2;    // data in a packed buffer
constexpr int MAX_GLOBAL_REGISTER_FIGURES = 8;   // two kings and up to six figures

// Stored values: moves to mate, 0 none, 255 in a one-byte store not yet
// generated. Read in plies: 2n - 1, 0, and this for an unknown value.
constexpr int16_t REGISTER_VALUE_UNKNOWN = -1;  // 0xFFFF
constexpr uint8_t REGISTER_BYTE_UNKNOWN = 255;
// The unknown value as an unsigned length in plies.
constexpr uint16_t REGISTER_LENGTH_UNKNOWN = uint16_t(REGISTER_VALUE_UNKNOWN);

// The files of a type (TGlobalRegister::GetFileName): the value file and its
// packed copies.
constexpr int REGISTER_FILE_VALUES = 0;
constexpr int REGISTER_FILE_LZ4 = 1;         // ".lz4"
constexpr int REGISTER_FILE_PACKED_LZW = 2;  // ".packed.lzw"
constexpr int REGISTER_FILE_PACKED_LZ4 = 3;  // ".packed.lz4"

class TGlobalRegister {
 public:
  // An empty register, filled by the generator or given an explicit file.
  TGlobalRegister();
  // The standard register of a key: letters, pawn flags and place values.
  explicit TGlobalRegister(TPositionTypeCode code);
  // A custom register over the fixed squares of the board
  // (custom_register.cpp).
  TGlobalRegister(TPositionTypeCode code, const TChessboard& position, const std::set<int8_t>& fixedSquares);
  ~TGlobalRegister();
  TGlobalRegister(const TGlobalRegister&) = delete;
  TGlobalRegister& operator=(const TGlobalRegister&) = delete;

  std::string m_Type;  // the position type: letters of "QRBNPqrbnpXx", custom registers also "+" and "("
  uint64_t m_aPlaceValues[MAX_GLOBAL_REGISTER_FIGURES] = {};  // multipliers of the position index
  uint8_t m_bLoaded = 0;
  uint8_t m_aPawnFlags[64] = {};  // per letter before "+": a pawn
  uint8_t m_bHasPawns = 0;
  uint8_t m_bPawnsOn48Squares = 0;  // pawn letters count a2..h7 in the position count
  uint8_t m_bHasX = 0;
  uint8_t m_bCombinationIndex = 0;  // runs of equal letters are numbered as square sets
  // Per letter: the numbering of the run of equal letters it starts, or null;
  // the run's length and its number of sets.
  std::vector<CMappingCombinationIndexIntoSetBase*> m_vecCombinationMappings;
  std::vector<std::unique_ptr<CMappingCombinationIndexIntoSetBase>> m_vecOwnedMappings;  // those built for the register
  std::vector<uint8_t> m_vecRunLengths;
  std::vector<uint64_t> m_vecRunCounts;
  FILE* m_pDataFile = nullptr;  // open while the values are read from disk
  uint64_t m_nDataFileBytes = 0;  // the values' bytes in the data file: its seal after them is no value
  std::atomic<uint8_t> m_bGenerating{0};  // the generator fills this register
  uint8_t m_bTwoBitStore = 0;  // the data are the generator's 2-bit array
  FILE* m_pDetailsFile = nullptr;  // the generator's value file, open for update
  TCriticalSection m_csRegister{2000};  // guards the primary write buffer
  std::vector<uint64_t> m_vecPrimaryIndexes;
  std::vector<uint16_t> m_vecPrimaryValues;
  std::vector<uint64_t> m_vecSecondaryIndexes;
  std::vector<uint16_t> m_vecSecondaryValues;
  TCriticalSection m_csFlush{4000};  // guards the secondary buffer and the details file
  uint64_t m_nDetailsPosition = 0;
  uint8_t m_nValueWidth = 1;  // bytes per stored value, little-endian
  uint8_t m_nStorageKind = GLOBAL_REGISTER_ARRAY;
  uint32_t m_nRunLengthImageSize = 0;
  CRandomAccessPackedBufferBase* m_pPackedBuffer = nullptr;  // owned
  uint8_t m_bPawnGroupsWithoutOrigins = 1;
  uint8_t* m_pData = nullptr;  // plain array, 2-bit array or run-length image (malloc)
  uint64_t m_nDataBytes = 0;   // the real length of m_pData: no read goes past it
  std::set<int8_t> m_setFixedSquares;  // custom registers only
  uint8_t m_aSquareRemap[64] = {};     // custom registers: 255 fixed, else the number among the free squares
  // A register made for one material code and read from its own file.
  TPositionTypeCode m_nTypeCode = 0;
  std::string m_sDataFileName;
  TGlobalRegisterContainer* m_pContainer = nullptr;  // whose quota a load is counted in
  std::string m_sLoadedFrom;  // the file the values were read from
  // What changes with any write of that file, taken when it was read
  // (device, inode, size, modification and change times); zeros when unknown.
  std::array<int64_t, 5> m_aLoadedFileIdentity{};
  // The container checked every value against its successors at the load
  // (load_check.h); a search's read of an unchecked register is noted.
  uint8_t m_bValuesChecked = 0;
  // Values read from the data file one at a time, for the statistics; on a
  // line of its own, which the searches' reads from disk raise.
  alignas(64) std::atomic<uint64_t> m_nValuesReadFromDisk{0};

  uint8_t IsLoaded() const { return m_bLoaded; }
  bool HasOpenDataFile() const { return m_pDataFile != nullptr; }
  CRandomAccessPackedBufferBase* GetPackedBuffer() const { return m_pPackedBuffer; }
  bool IsPacked() const { return m_nStorageKind == GLOBAL_REGISTER_PACKED; }
  bool IsCustom() const { return !m_setFixedSquares.empty(); }
  // Makes an empty register the standard register of the key, as the key's
  // constructor does (the generator fills such a register).
  void SetStandardType(TPositionTypeCode code);
  // Makes an empty register the custom register of the key, type and fixed
  // squares, as the custom constructor does (custom_register.cpp).
  void SetCustomType(TPositionTypeCode code, const std::string& type, const std::set<int8_t>& fixedSquares);
  // Letters of the type before the first "+".
  int GetLetterCount() const;
  // Men of the register's type, the two kings included.
  uint8_t GetFigureCount() const;
  // Fills the multipliers of the position index from the type letters; a
  // custom type ("+") or one of more than six letters keeps them.
  void SetIndexRadices();
  // One byte per letter before the first "+": 1 for a pawn; the number of ones.
  int GetPawnFlags(uint8_t* flags) const;

  // The register's data are loaded.
  bool IsReady() const;
  // Loads the data from the type's files with the size, header and
  // memory-quota checks; false when nothing usable was found. bHoldMode: the
  // container's registers are held, generation or verification running
  // (register_files.cpp).
  bool LoadSubregister(bool bHoldMode, bool bFullLoad);
  // The data are read from a file at need (an open data file, or a packed
  // buffer whose blocks come from a file) rather than held in memory.
  bool IsServedFromDisk() const;
  // The data are held in memory as a plain array, not packed.
  bool IsPlainArray() const;

  // The path of one of the type's files, kind a REGISTER_FILE_; bDetails the
  // generator's ".details"; bPrecalcPath in the folder of the setting
  // PrecalcPath, empty when unset (register_files.cpp).
  std::string GetFileName(int kind, bool bDetails, bool bPrecalcPath) const;
  // Decodes a ".lz4" file into the plain array (register_files.cpp).
  bool LoadFromLZ4File(const std::string& path);
  // Opens a ".packed.lzw" file as the packed buffer (register_files.cpp).
  bool LoadPackedLZW(const std::string& path, bool bKeepOnDisk, bool bSkipQuota);
  // Asks whether to prepare packed copies of a data file read from disk
  // (packed_copies.cpp): level 3; 0 offers nothing.
  void OfferPackedVersion(const std::string& path, int level);
  // The run-length image of the one-byte values, LZ4e-packed to the
  // ".packed.lz4" name of the path (packed_copies.cpp).
  bool WriteSimplePackedFile(const std::string& path);

  // Number of index slots.
  uint64_t GetPositionCount() const;
  // Bytes counted against the memory quota.
  uint64_t GetDataMemorySize() const;

  // The stored mate length of the position in plies: 0 no mate, -1 the
  // register has no answer; the 2-bit store gives its two bits. The search's
  // read: a register not checked at load notes it.
  int16_t IsMateByIndex(const TChessboard& position);
  // The same for a position index.
  int16_t ReadValueOfIndex(uint64_t index);
  // The values of a register read from its value file, copied whole into
  // memory, and a value read from such a copy as ReadValueOfIndex reads it
  // from the file: for the check at a load, which reads every value and most
  // of them again as successors (load_check.h). False when the register
  // reads no value file or the file cannot be read.
  bool CopyValuesFromDisk(std::vector<uint8_t>& values) const;
  int16_t ReadValueOfIndexIn(const std::vector<uint8_t>& values, uint64_t index) const;
  // Stores a value in moves.
  void SetMateByIndex(uint64_t index, int16_t value);
  // The generator's buffered writes of values into the details file: the
  // file opened for update (created with `size` zero bytes when missing),
  // and one buffered batch written in the order buffered (register_files.cpp).
  FILE* OpenDetailsFileForUpdate(const std::string& path, uint64_t size);
  bool FlushBitDataBuffer(const std::vector<uint64_t>& indexes, const std::vector<uint16_t>& values);
  // The decoded one-byte values written to path + ".unpacked"
  // (register_files.cpp).
  bool WriteUnpackedFile(const std::string& path) const;
  // Set while the register's data are being generated, cleared once loaded.
  bool IsBeingGenerated() const;

  // The generator's conversions of a standard register (position_index.cpp):
  // an index decoded into the board's squares and king squares (with or
  // without the white officers' lists; false for no placement: kings
  // together, two figures on one square), and the index of a position of the
  // register's material.
  bool DecodeIndexWithPawns(uint64_t index, TChessboard& position) const;
  bool DecodeIndexWithPawnsNoPieceLists(uint64_t index, TChessboard& position) const;
  bool DecodeIndexWithoutPawns(uint64_t index, TChessboard& position) const;
  bool DecodeIndexWithoutPawnsNoPieceLists(uint64_t index, TChessboard& position) const;
  uint64_t GetStandardIndexWithPawns(const TChessboard& position) const;
  uint64_t GetStandardIndexWithoutPawns(const TChessboard& position) const;

  // The position index of the board (custom registers: their own index).
  uint64_t GetIndex(const TChessboard& position) const;
  // The custom index of a board over the register's fixed squares
  // (custom_register.cpp).
  uint64_t GetCustomIndex(const TChessboard& position) const;
  // Writes the fixed figures of a custom type onto the board and lists their
  // squares; false without a "+" part or with a repeated square
  // (custom_register.cpp).
  bool PlaceFixedFigures(TChessboard& position, std::vector<TSquare>& squares) const;

  // Longest mates (max_mate_indexes.cpp): the largest stored value (moves)
  // and up to `limit` of the indexes holding it; with bUseCache the ".idx"
  // cache answers, and a scan fills it.
  int16_t CollectMaxMateIndexes(std::set<uint64_t>& indexes, uint32_t limit, bool bUseCache);
  std::string GetMaxMateIndexesCachePath() const;
  // The cached longest value with its indexes; -1 without a cache file.
  int16_t ReadMaxMateIndexesCache(std::set<uint64_t>& indexes) const;
  bool WriteMaxMateIndexesCache(int16_t longest, const std::set<uint64_t>& indexes) const;

  // Gives back one use of a register the container handed out, stamping its
  // last use; nothing while the container's registers are held, unless bForce.
  static void TouchLastUse(TGlobalRegisterContainer& container, TGlobalRegister* reg, bool bForce);
  static void TouchLastUse(TGlobalRegisterContainer* pContainer, TGlobalRegister* pRegister, bool bForce);

 private:
  void NoteUncheckedRead() const;
  void InitFromType();
  void FreeData();
  uint16_t ReadRunLengthValue(uint64_t index) const;
  // How a load reads the data: for the holder of the type (the generator or
  // a tool) and whether disk access is chosen before memory.
  struct TLoadMode {
    bool bHoldMode = false;
    bool bPreferDisk = false;
  };
  // Defined with the loads (register_files.cpp).
  bool LoadValueFile(const std::string& path, TLoadMode mode);
  // The container holds the type: its generation (or a tool) works on it.
  bool IsHeldForGeneration();
  // The loads the value check applies to take a file refused earlier in the
  // process as refused; the generator on its own type and the tools that
  // verify or repair data read such a file anew.
  bool HeedsRefusals();
  // Why a value file of that many bytes cannot hold the type's data in any
  // layout a first byte may announce (with bBitFile also the generator's two
  // bits a position); empty when one fits.
  std::string ValueFileSizeFault(uint64_t bytes, bool bBitFile);
  bool LoadUnpackedFromPackedCopy(TLoadMode mode);
  bool ApplyCombinationFlag(bool bOn);
  TGlobalRegisterContainer* Container() const;
  friend class TGlobalRegisterFiles;
};

// A register's key in the container: its type code, and for a custom
// register its whole type, which names every fixed square
// (register_container.cpp).
using TRegisterKey = std::pair<TPositionTypeCode, std::string>;
TRegisterKey RegisterKeyOf(const TGlobalRegister& reg);

// The lookups of a position's register: which key, which gates before a
// load and whether a full load may be asked for.
enum class TRegisterLookup : uint8_t {
  Board,    // the register key with the custom path, at most seven men
  Search,   // the same behind the depth and nesting gates of the search
  Tools,    // the plain key; never a full load (regression tests, longest mates)
  Display,  // the plain key (board display)
  Window,   // the window's register key
};

// The process's registers and their users (register_container.cpp).
class TGlobalRegisterContainer {
 public:
  struct TUse {
    int32_t m_nCount;        // uses counted for the quota release; frozen while held
    uint64_t m_nLastAccess;  // tick of the last use
    int32_t m_nHolders = 0;  // uses handed out and not given back, never frozen
  };
  // One entry of the least-recently-used walk and of the memory report.
  struct TRegisterInfo {
    int64_t m_nSize;
    int32_t m_nUseCount;
    uint64_t m_nLastAccess;
    TGlobalRegister* m_pRegister;
  };
  using TLastAccessGroups = std::map<uint64_t, std::map<TGlobalRegister*, TRegisterInfo>>;

  explicit TGlobalRegisterContainer(const TClock& clock = SystemClock());
  ~TGlobalRegisterContainer();
  TGlobalRegisterContainer(const TGlobalRegisterContainer&) = delete;
  TGlobalRegisterContainer& operator=(const TGlobalRegisterContainer&) = delete;

  // The registers by key; null records a type whose data failed to load.
  std::map<TRegisterKey, TGlobalRegister*> m_mapRegisters;
  TRecursiveCriticalSection m_csMap{4000};  // guards m_mapRegisters; the quota release re-enters it
  std::atomic<uint8_t> m_nHoldCount{0};
  std::map<std::string, int64_t> m_mapHeldTypes;
  TCriticalSection m_csHold{4000};  // guards the holds
  std::map<TGlobalRegister*, TUse> m_mapRegistersInUse;
  TCriticalSection m_csInUse{4000};  // guards m_mapRegistersInUse and the retired registers
  // Types being loaded, with the bytes their quota check announced.
  std::map<TRegisterKey, uint64_t> m_mapPendingLoads;
  TCriticalSection m_csPending{2000};
  TCriticalSection m_csLoad{2000};  // serialises the start of loads and ReleaseRegisters
  std::atomic<uint64_t> m_nLoadsStarted{0};  // loads begun, for the statistics

  bool IsHeld() const { return m_nHoldCount.load(std::memory_order_relaxed) != 0; }
  const TClock& Clock() const { return m_Clock; }

  // The register of the position's material, loaded when missing; null when
  // none applies. A register returned is counted in use until given back.
  TGlobalRegister* GetRegisterOfPosition(const TChessboard& position);
  TGlobalRegister* GetRegisterOfPosition(const TChessboard& position, TRegisterLookup lookup);
  // The same, but null wherever the search may not use precalculated data.
  TGlobalRegister* GetRegisterOfPositionForSearch(const TChessboard& position);
  // The loaded register of a material code, nothing loaded: counted in use
  // until given back, as from GetRegisterOfPosition. Null when the code is
  // not loaded.
  TGlobalRegister* FindLoadedRegister(TPositionTypeCode code);
  // Whether a register of the code is loaded; hands out nothing.
  bool IsRegisterLoaded(TPositionTypeCode code);
  // Counts a use of a register the container holds; true while held.
  bool TryMarkInUse(TGlobalRegister* reg);
  // Gives back a use: the quota count (unless held and not bForce) and the
  // hold of the user; a register taken out meanwhile is freed by its last user.
  void GiveBack(TGlobalRegister* reg, bool bForce);
  // Takes the register out of the container; it is freed once its last user
  // gives it back. Waits for its quota users unless held and not bForce.
  // Nothing for a register the container no longer holds.
  void DeleteRegister(TGlobalRegister* reg, bool bForce);
  // Drops the register of the board's type (an entry without one too).
  void DropRegisterOfPosition(const TChessboard& position);
  // Frees the loaded registers: with bKeepInUse only those nobody uses.
  void ReleaseRegisters(bool bKeepInUse);
  // While held, use counts and stamps stand still (generation, verification).
  void HoldRegisters(const std::string& type, bool bOn);
  // The type is held: generated or verified now.
  bool IsHeldType(const std::string& type);

  // The memory quota: the test without release, and the check that releases
  // the least recently used registers nobody uses.
  bool TestMemoryQuota(uint64_t bytes, const TRegisterKey& key);
  bool CheckGenerationMemoryQuota(uint64_t bytes, const TRegisterKey& key);
  // Bytes of the loaded registers and of the pending loads but the one of
  // the key (none when null). The caller holds the map and the pending lock.
  uint64_t MemoryInUse(const TRegisterKey* excludedKey);
  uint64_t GetMemoryUsage();
  void CollectRegistersByLastAccess(TLastAccessGroups& out);
  void CollectRegisterReport(std::map<std::string, TRegisterInfo>& out);

 private:
  TGlobalRegister* FindCounted(const TRegisterKey& key, bool& found);
  // stop: the load's stop test (load_check.h), empty when nothing stops it.
  TGlobalRegister* Load(const TChessboard& position, const TRegisterKey& key, const TSquareList64& fixed,
                        bool bFullLoad, const std::function<bool()>& stop);
  bool QuotaRoom(uint64_t bytes, const TRegisterKey& key, int64_t& room);
  void FreeOrRetire(TGlobalRegister* reg);
  void ShowQuotaRefusal();

  const TClock& m_Clock;
  // Registers taken out of the map while users still held them.
  std::set<TGlobalRegister*> m_setRetired;
};

// Gives back the use of a register obtained from the container when the
// scope ends, also when an exception passes.
class TGlobalRegisterUseGuard {
 public:
  TGlobalRegisterUseGuard(TGlobalRegisterContainer* container, TGlobalRegister* reg)
      : m_pContainer(container), m_pRegister(reg) {}
  ~TGlobalRegisterUseGuard() { TGlobalRegister::TouchLastUse(m_pContainer, m_pRegister, false); }
  TGlobalRegisterUseGuard(const TGlobalRegisterUseGuard&) = delete;
  TGlobalRegisterUseGuard& operator=(const TGlobalRegisterUseGuard&) = delete;
  TGlobalRegister* get() const { return m_pRegister; }

 private:
  TGlobalRegisterContainer* m_pContainer;
  TGlobalRegister* m_pRegister;
};

// The process-wide container; null while the program has none.
extern TGlobalRegisterContainer* g_pGlobalRegisterContainer;

// Buffers one value for the register's details file, writing a full batch
// while other threads go on buffering; false when a write failed
// (register_files.cpp).
bool SetBitData(TGlobalRegister& reg, uint64_t index, uint16_t value);
// Writes the buffered values to the values file and flushes it
// (register_files.cpp).
bool FlushDetailsFile(TGlobalRegister& reg);
// Two bytes per value once a mate passes 254 moves: the values file at the
// path is rewritten wide (the narrow one kept as ".BAK"), reopened for
// update, the register's width becomes 2 and slot 0 gets the header
// (register_files.cpp).
bool WidenDetailsFile(TGlobalRegister& reg, const std::string& details, uint16_t header);

// The number of indexes every pass of a generation level walks to
// (generator_setup.cpp).
void InitGeneratorState(uint64_t indexes);
uint64_t GeneratorIndexCount();

// The first byte of a file, -1 when it cannot be opened or is empty
// (register_files.cpp).
int ReadFirstByte(const std::string& path);
// The bits of the first byte of a value or details file.
constexpr uint8_t HEADER_PAWNS_ON_48 = 0x1;   // the pawns' squares are numbered over 48 squares
constexpr uint8_t HEADER_COMBINATIONS = 0x2;  // equal figures are numbered by combination mappings
constexpr uint8_t HEADER_TWO_BYTES = 0x4;     // two-byte values

// The number of register types being loaded (register_container.cpp).
uint64_t GlobalRegisterLoadsPending();
// The memory the precalculated data may take, in bytes; the solving driver
// sets it before each run.
extern std::atomic<uint64_t> g_nPrecalculatedDataQuotaBytes;

// Whether a register of the position's material is loaded (never with more
// than five figures besides the kings). Nothing is loaded and no register is
// handed out.
bool IsGlobalRegisterOfPositionLoaded(const TChessboard& position);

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
