#pragma once
// TAggregatedTemporaryChessboardRegister: the temporary register of one
// problem, the store of analysed positions that every search thread of the
// problem probes and fills.
//
// Its own table holds the results that are certain. A no-mate that a special
// heuristic made doubtful is valid only for searches under the same
// special-heuristics word and heuristic parameters, so it goes into the
// sub-register of that setting, keyed (parameters << 32) | word. Use counts
// of the settings let the doubtful results of a setting go when no thread
// uses it any more, and the clean-up frees room under the memory quota by
// removing the shallowest results first.
//
// Locks, outermost first: g_csRegisterCleanup (one clean-up in the process),
// m_csSubRegisters (creation of a sub-register), m_Lock, the m_TableLock of
// one table, one slot lock, then m_csLog. The maps of sub-registers and use
// counts change only under the writer side of m_Lock and are walked only
// under its reader side; inserts into a sub-register hold the reader side,
// so a sub-register is never deleted under a running insert. A thread never
// asks for the writer side while it holds the reader side.

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/types.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "registers/rests_on.h"
#include "registers/temporary/temporary_register.h"

class TProblem;
struct TRegisterStatistics;
struct TTmpRegLoadStats;

// One clean-up at a time in the whole process.
extern TCriticalSection g_csRegisterCleanup;
// Set while a clean-up runs; the progress panel shows " cleaning".
extern std::atomic<uint8_t> g_bRegisterCleanupRunning;
// The last ply count the removal loop of a clean-up reached; 0 starts afresh.
extern std::atomic<int16_t> g_nLastRemovedMoveCount;

// Section keys of the register files and the map of sub-registers.
inline uint64_t SubRegisterKey(TSpecialHeuristics word, uint32_t heurParams) {
  return (uint64_t(heurParams) << 32) | word;
}

// The modes of TAggregatedTemporaryChessboardRegister::Clear.
constexpr int8_t TEMPREG_CLEAR_ALL = 0;             // the own table, its slot array freed, and every sub-register
constexpr int8_t TEMPREG_CLEAR_OWN_TABLE = 1;       // the own table only, its slot array kept
constexpr int8_t TEMPREG_CLEAR_SUB_REGISTERS = -1;  // every sub-register only

class TAggregatedTemporaryChessboardRegister : public TTemporaryChessboardRegister<TEMP_REGISTER_OWN_TABLE> {
 public:
  using TOwnTable = TTemporaryChessboardRegister<TEMP_REGISTER_OWN_TABLE>;
  using TSubRegister = TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>;

  std::map<uint64_t, std::unique_ptr<TSubRegister>> m_mapSubRegisters;
  TBatchedCount m_nSubRegisterElements;  // records in all sub-registers
  std::map<uint64_t, int32_t> m_mapUseCounts;
  TCriticalSection m_csLog;
  TCriticalSection m_csSubRegisters;
  std::atomic<uint64_t> m_nLastCleanupTick;  // end of the last clean-up
  TProblem* m_pProblem = nullptr;
  uint32_t m_nCapacity = 0;  // slot count last given to Resize; new sub-registers get it
  const TClock* m_pClock;    // tests drive the clean-up's rate limit by hand
  // Set by the first lookup that a record of a loaded file answers, until
  // Clear(TEMPREG_CLEAR_ALL): what the searches stored since may rest on the
  // file's word, so from then on every record found counts as the file's.
  mutable std::atomic<uint8_t> m_bFileRecordMet{0};
  // Set by a lookup that such a record answers, cleared as a run starts: the
  // run's answer may rest on the file (the solving driver proves it again
  // without the file, or the result line says so).
  mutable std::atomic<uint8_t> m_bLoadedRecordFound{0};

  explicit TAggregatedTemporaryChessboardRegister(const TClock& clock = SystemClock());
  ~TAggregatedTemporaryChessboardRegister() override;

  void UpdateMemoryQuota() override;
  // The lookups' note of the record that answered, one predictable branch.
  void NoteRecordFound(bool bFromFile) const {
    if (bFromFile || m_bFileRecordMet.load(std::memory_order_relaxed)) [[unlikely]] {
      NoteRunRestsOn(RESTS_ON_LOADED_REGISTER);
      // Every thread reads these lines: each flag is written once.
      if (!m_bFileRecordMet.load(std::memory_order_relaxed)) m_bFileRecordMet = 1;
      if (!m_bLoadedRecordFound.load(std::memory_order_relaxed)) m_bLoadedRecordFound = 1;
    }
  }
  uint32_t GetCount() const override;
  uint64_t CountUpperBound() const override;
  uint32_t GetDoubtfulCount() const override { return m_nSubRegisterElements.Load(); }
  uint32_t RemoveUnusedDoubtful() override;

  // 0 no mate up to n plies, 1 mate within n, REGISTER_UNKNOWN, or
  // REGISTER_DOUBTFUL_NO_MATE when only the sub-register of the setting
  // knows a no-mate.
  uint8_t Lookup(uint16_t n, const TFigureCode* board, TSpecialHeuristics word, uint32_t heurParams) const;
  // As Lookup, with REGISTER_QUICKER_MATE for a mate beyond n within the bound.
  uint8_t LookupWithQuickerMateBound(uint16_t n, uint16_t bound, const TFigureCode* board, TSpecialHeuristics word,
                                     uint32_t heurParams) const;
  // The marks of the fixed-depth step: 0 or 1 from the sub-register,
  // REGISTER_DOUBTFUL_NO_MATE when it knows nothing.
  uint8_t LookupInSubregister(uint16_t n, uint16_t bound, const TFigureCode* board, TSpecialHeuristics word,
                              uint32_t heurParams) const;
  // The smallest ply count of n's parity, stepping down from n, at which the
  // own table still answers mate; a lookup result (0, -2, -1) when n gets none.
  int16_t FindShortestMateDepth(uint16_t n, const TFigureCode* board, TSpecialHeuristics word,
                                uint32_t heurParams) const;

  void InsertNoMateIntoSubregister(uint16_t n, const TFigureCode* board, TSpecialHeuristics word,
                                   uint32_t heurParams);
  void InsertIntoSubregister(uint16_t n, const TFigureCode* board, TSpecialHeuristics word, uint32_t heurParams,
                             bool bNoMate);
  // A count of a loaded record, into the sub-register of the section's key.
  void InsertLoadedIntoSubregister(uint64_t key, uint16_t n, const TFigureCode* board, bool bNoMate);

  void IncrementSubregisterUseCount(TSpecialHeuristics word, uint32_t heurParams);
  // Lowers the setting's use count; a count already at 0 empties its
  // sub-register. The number of records removed.
  uint32_t RemoveDoubtful(TSpecialHeuristics word, uint32_t heurParams);
  // Removes the results of n plies and fewer from the own table and every
  // sub-register (bounds by kind: TTemporaryChessboardRegister::RemoveNMovers).
  uint32_t RemoveNMovers(uint16_t n);
  // Frees room under the quota; false at once when another clean-up runs
  // (temporary_register.cpp).
  bool EmptySomeDataWhenRegisterFull(bool bFromScheduler);
  // The owner problem is being stopped for all its threads: the clean-up and
  // its walks end early.
  bool IsStoppedForAllThreads() const;
  // Room for new records: the count below the maximum (or the maximum 0), or
  // below it again after a clean-up; otherwise the inserts only update the
  // records held. StoreInFullRegister adds them anyway while another
  // thread's clean-up runs, the earlier rule (temporary_register.cpp).
  TRegisterGrowth MakeRoomForNewRecords();

  // mode >= 0: the own table (slot array kept unless mode is
  // TEMPREG_CLEAR_ALL); mode <= 0: every sub-register, deleted. Use counts
  // stay.
  void Clear(int8_t mode, bool bNoRepaint = false);
  // Empties the register as Clear(TEMPREG_CLEAR_ALL) does, but every bucket
  // goes back to its pool with its storage: for the end of a run the process
  // ends after, where handing the storage back bucket by bucket (and reading
  // every bucket once more to choose which) is only time lost.
  void ClearKeepingStorage();
  void Resize(uint32_t capacity, bool bKeep);
  // Exchanges every member but the locks and critical sections.
  void SwapContents(TAggregatedTemporaryChessboardRegister& other);
  // Exchanges only the records: sub-registers, use counts, the own table and
  // the two record counts. Neither register may be in use meanwhile.
  void Swap(TAggregatedTemporaryChessboardRegister& other);

  void CollectStatistics(TRegisterStatistics& statistics);
  // Two lines in "registerInfo.log" when the setting RegisterInfoLog is
  // on (tmpreg_file.cpp).
  void WriteRegisterInfoLog(const char* message, int parameter1, int parameter2);

  // Register files, ".tmpReg" (tmpreg_file.cpp).

  // Writes the sections of move count n: own table, then every sub-register
  // in key order. False when the limit was reached; throws a text on a
  // write error.
  bool SaveExact(std::ostream& file, uint64_t limit, uint64_t& bytes, uint16_t n);
  // How a ".tmpReg" file is written.
  struct TSaveOptions {
    bool bCompress = false;  // packed
    bool bQuiet = false;     // no messages to the host
  };
  // Writes the register as a ".tmpReg" file, deepest results first, within
  // sizeMB. 0 failure, 1 success, 255 success after the packing was skipped.
  uint8_t SaveToFile(const std::string& path, uint16_t stipulationPlies, uint32_t sizeMB, TSaveOptions options);
  // Adds the records of a ".tmpReg" stream (plain or packed) after resizing
  // to `capacity` slots. The whole stream is checked first: a damaged one
  // throws its text and adds nothing.
  template <bool bLog>
  void Load(std::istream& file, uint32_t capacity, int64_t fileSize, TTmpRegLoadStats* stats = nullptr);

 private:
  template <TSubRegister::TSource source>
  void InsertIntoSubregisterByKey(uint64_t key, uint16_t n, const TFigureCode* board, bool bMate);
  template <TSubRegister::TSource source>
  TSubRegister::TStore CreateSubRegisterAndStore(uint64_t key, uint16_t n, const TFigureCode* board, bool bMate);
  // A sub-register of this register with a table of the capacity's slots.
  std::unique_ptr<TSubRegister> MakeSubRegister(uint32_t capacity);
  TSubRegister* FindSubRegister(uint64_t key) const;
  // REGISTER_DOUBTFUL_NO_MATE when the setting's sub-register knows a no-mate.
  uint8_t LookupDoubtfulNoMate(uint16_t n, const TFigureCode* board, uint32_t hash, TSpecialHeuristics word,
                               uint32_t heurParams) const;
  // Clear's work under the writer side of m_Lock; sorted buckets of at least
  // `threshold` records release their storage.
  void ClearLocked(int8_t mode, bool bNoRepaint, uint64_t threshold);
  // The run's timed save of the register (temporary_register.cpp).
  void AutoSaveIfDue(uint64_t now);
  // A step of SaveToFile (tmpreg_file.cpp).
  void FillSaveBuffer(uint8_t* buffer, uint64_t size, uint64_t& bytes, int top, int& stopCount);
};
