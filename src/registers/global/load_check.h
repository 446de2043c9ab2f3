#pragma once
// The check of a register's values when it is loaded (load_check.cpp): every
// stored mate recomputed one move deep from its successors' stored values;
// a value left unknown fails it, and a successor whose value is unknown, or
// whose register was not checked, confirms nothing.
// The container checks each register it loads before any search reads it,
// refuses a register that fails, and marks one it could not check; a run
// that read a marked register's values says its answer rests on them.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TGlobalRegister;
struct stat;

// Registers of more positions are not checked at load: the check reads
// every position's successors, about 18 microseconds a position on one core
// (three men, 40960 positions: 50 ms on all cores; four men, 2.6 million:
// about 5 s on 32 busy cores), and five men would take minutes.
constexpr uint64_t LOAD_CHECK_MAX_INDEXES = uint64_t(1) << 22;
// The bound the container applies (tests lower it).
extern std::atomic<uint64_t> g_nLoadCheckMaxIndexes;

struct TRegisterValueCheck {
  enum TVerdict : uint8_t {
    NotChecked,  // too large, still generated, custom, or a successor's data are missing
    Agrees,      // every stored value agrees with its successors
    Disagrees,   // the first fault found is described below
    Stopped,     // the run that needs the register was stopped: nothing was decided
  };
  TVerdict m_Verdict = NotChecked;
  uint64_t m_nIndex = 0;
  int16_t m_nStored = 0;    // plies, 0 no mate, REGISTER_VALUE_UNKNOWN not generated
  int16_t m_nComputed = 0;  // plies from the successors, 0 no mate
  std::string m_sFEN;
};

// A load takes seconds for large data; a run stopped meanwhile must not wait
// for it. The stop test of a load says whether the run that needs the
// register was stopped; a load it stops keeps nothing, and the next run that
// needs the register loads it again.
using TLoadStopTest = std::function<bool()>;

// The stop test of the load under way on this thread, for the loads it
// starts in turn (the successors' data its check reads): the container sets
// it for a load, the check for each of its workers. Null when none is set.
const TLoadStopTest* CurrentLoadStopTest();
class TLoadStopScope {
 public:
  explicit TLoadStopScope(const TLoadStopTest* stop);
  ~TLoadStopScope();
  TLoadStopScope(const TLoadStopScope&) = delete;
  TLoadStopScope& operator=(const TLoadStopScope&) = delete;

 private:
  const TLoadStopTest* m_pOuter;
};

// Checks every value of a loaded standard register of at most maxIndexes
// positions; the successors of other material are looked up (and loaded,
// checked in turn) in the process's container. Ends as Stopped soon after
// stop (when given) says so. Whatever the access mode of the solve, the
// check reads every register it reads from disk (its own, its successors')
// from a copy of the values in memory: it reads every value, most of them
// again as successors, and a system call each took four men a minute.
TRegisterValueCheck CheckRegisterValues(TGlobalRegister& reg, uint64_t maxIndexes = LOAD_CHECK_MAX_INDEXES,
                                        const TLoadStopTest& stop = {});

// The copies of the values of the registers one check reads from disk,
// shared by its workers (load_check.cpp).
class TDiskValueCopies;

// How one worker of a check reads a stored value: from the check's copy of
// a register read from disk, else from the register as it is.
class TCheckValueReader {
 public:
  explicit TCheckValueReader(TDiskValueCopies& copies) : m_Copies(copies) {}
  // The value of the index in plies, as TGlobalRegister::ReadValueOfIndex
  // gives it.
  int16_t Read(TGlobalRegister& reg, uint64_t index);

 private:
  // A register the worker read, with the check's copy of its values (null:
  // read as it is).
  struct TKnown {
    const TGlobalRegister* m_pRegister;
    const std::vector<uint8_t>* m_pValues;
  };
  TDiskValueCopies& m_Copies;
  std::vector<TKnown> m_vKnown;
};

// What changes with any write of a data file (register.m_aLoadedFileIdentity):
// from its status, or from its path (zeros when it cannot be read).
using TDataFileIdentity = std::array<int64_t, 5>;
TDataFileIdentity DataFileIdentityOf(const struct stat& status);
TDataFileIdentity DataFileIdentityOf(const std::string& path);
// A file whose values agreed in this process and that has not changed since
// is not checked again: its registers are released after every console run.
bool WereValuesChecked(const TDataFileIdentity& identity);
void RememberValuesChecked(const TDataFileIdentity& identity);

// The refusal of a data file whose values failed the check, naming it.
std::string RegisterValueFaultText(const std::string& path, const TRegisterValueCheck& check);

// A data file refused (for its size, its seal or its values) is not read
// again in this process while it stays as it was: the loads of its type for
// later problems find it refused at once.
bool WasDataFileRefused(const std::string& path, const TDataFileIdentity& identity);
// Names a data file that is not used, with the reason, once for each
// version of the file however often its type is looked up.
void TellDataFileNotUsed(const std::string& path, const TDataFileIdentity& identity, const std::string& text);
// Both: the file remembered as refused and the user told. Always false.
bool RefuseDataFile(const std::string& path, const TDataFileIdentity& identity, const std::string& text);

// A search that reads a value of a register not checked at load notes
// RESTS_ON_UNCHECKED_DATA (registers/rests_on.h).

// While one lives, registers are loaded without the check: the tools that
// verify and repair data must see the values as they are. It releases the
// container's registers at its start and at its end, so that no register
// loaded unchecked outlives it unused.
class TRawRegisterLoads {
 public:
  TRawRegisterLoads();
  ~TRawRegisterLoads();
  TRawRegisterLoads(const TRawRegisterLoads&) = delete;
  TRawRegisterLoads& operator=(const TRawRegisterLoads&) = delete;
};
// The number of TRawRegisterLoads alive.
extern std::atomic<uint32_t> g_nRawRegisterLoads;
