#pragma once
// TTemporaryChessboardRegister: a register whose records live in a hash
// table (TRegisterCombinedMap): for each position the ply counts at which a
// mate was and was not found. The side to move follows from the ply count.
//
// Two kinds (nKind):
//   TEMP_REGISTER_OWN_TABLE, the own table of a problem's aggregated
//       register: MovesMate is the fewest plies at which a mate was stored,
//       MovesNoMate the most plies at which none was;
//   TEMP_REGISTER_SUBREGISTER, a sub-register of one heuristic setting,
//       holding results that a special heuristic made doubtful: both counts
//       are the most plies stored with and without the mate flag.
//
// Lookups, inserts and removals by move count hold the reader side of
// m_TableLock and one slot lock, so any number of threads work on a table at
// once; the clears and the recount hold the writer side. An insert checks the
// count and starts the owner's clean-up before it takes any lock. A full
// register whose clean-up made no room (another thread's runs, or the last
// ended moments ago) only updates the records it holds: a result it does not
// keep is searched again when needed, while records added meanwhile by every
// thread grew a long run's register to several times its quota.
//
// Beside it: what a register holds, for the statistics report, and what a
// load of a ".tmpReg" file brought; the counts the progress texts show.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "registers/temporary/chessboard_register.h"
#include "registers/temporary/register_map.h"

class TChessboard;

constexpr int TEMP_REGISTER_OWN_TABLE = 0;
constexpr int TEMP_REGISTER_SUBREGISTER = 1;

// A table's answer to a lookup, and whether the record that gave it came
// from a file (TRegisterRecord).
struct TTableAnswer {
  uint8_t m_nResult;
  bool m_bFromFile;
};

// Whether an insert may add a record or only update one the table holds.
enum class TRegisterGrowth { MayAdd, UpdateOnly };

template <int nKind>
class TTemporaryChessboardRegister : public TChessboardRegister<bool> {
  static_assert(nKind == TEMP_REGISTER_OWN_TABLE || nKind == TEMP_REGISTER_SUBREGISTER);
  friend class TAggregatedTemporaryChessboardRegister;

 public:
  TRegisterCombinedMap m_Map;
  // Raised by every new record of any thread and read by the room check of
  // every insert: batched, so that neither moves a line from core to core.
  TBatchedCount m_nCount;  // records in m_Map
  mutable TRecursiveRWSpinLock m_TableLock;

  TTemporaryChessboardRegister() { m_bTemporary = true; }
  ~TTemporaryChessboardRegister() override { m_Map.Free(); }

  uint32_t GetCount() const override { return m_nCount.Load(); }
  uint64_t CountUpperBound() const override { return m_nCount.UpperBound(); }

  // Own table: 0 no mate up to n plies, 1 mate within n, REGISTER_UNKNOWN.
  // Sub-register (the no-mate lookup): 0 or REGISTER_UNKNOWN.
  TTableAnswer Lookup(uint16_t n, const TFigureCode* board, uint32_t hash) const;
  // Own table: 0, 1, REGISTER_QUICKER_MATE (mate stored beyond n but within
  // the bound), REGISTER_UNKNOWN. Sub-register: 0 no mate up to n, 1 a mate
  // mark of at least the bound, else 0; REGISTER_UNKNOWN when absent.
  TTableAnswer LookupWithQuickerMateBound(uint16_t n, uint16_t bound, const TFigureCode* board,
                                          uint32_t hash) const;

  // Own table: stores a search result; 1 when a new record was added.
  // Contradicting counts are repaired outside the exact contexts.
  int Insert(uint16_t n, const TChessboard& position, bool bThereIsMate);
  // Own table: stores one count of a loaded record, which the record then
  // carries as the file's; true when added.
  bool InsertLoadedRecords(uint16_t n, const TFigureCode* board, bool bMate);
  // Sub-register: keeps the larger of the stored count and a loaded count n,
  // the file's mark with it; true when added.
  bool InsertResult(uint16_t n, const TFigureCode* board, bool bMate);
  bool InsertLoadedCount(uint16_t n, const TFigureCode* board, bool bMate) { return InsertResult(n, board, bMate); }

  // Removes the records of n plies and fewer (see the kinds above); the
  // number removed.
  uint32_t RemoveNMovers(uint16_t n);
  // Empties the table and the base under the writer side of m_TableLock.
  void ClearUnderLock(bool bKeepArray, TBatchedCount* pSecondCounter, bool bNoRepaint, uint64_t threshold);
  void ClearWithRepaint(bool bKeepArray, bool bNoRepaint, uint64_t threshold) {
    ClearUnderLock(bKeepArray, nullptr, bNoRepaint, threshold);
  }

 private:
  enum class TStore { Refused, Updated, Added, OutOfMemory };
  // Who stores: a search, or the load of a file, whose records carry its mark.
  enum class TSource { Search, File };
  // A mate depth not below the no-mate depth, left standing in an exact
  // context, to be shown once the locks are released.
  struct TContradiction {
    bool m_bFound = false;
    uint16_t m_nMovesMate = 0;
    uint16_t m_nMovesNoMate = 0;
  };

  // The lock and slot part of every insert, without the room check.
  template <TSource source>
  TStore Store(uint16_t n, const TFigureCode* board, bool bMate, const TChessboard* position,
               TContradiction* contradiction, TRegisterGrowth growth);
  // The room check and the failure handling around Store.
  template <TSource source>
  TStore InsertChecked(uint16_t n, const TFigureCode* board, bool bMate, const TChessboard* position);
  // Room for a new record under the owner's maximum, made by the owner's
  // clean-up when the register is full.
  TRegisterGrowth MakeRoomIfFull();
  void AfterOutOfMemory();
  void WriteOwnerLog(const char* message, int parameter);
};

extern template class TTemporaryChessboardRegister<TEMP_REGISTER_OWN_TABLE>;
extern template class TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>;

// What a temporary register holds (TRegisterStatistics, collected for the
// statistics report; the hash table adds its slots to it) and what a load of
// a ".tmpReg" file brought (TTmpRegLoadStats).
struct TRegisterStatistics {
  uint64_t m_nMaxElements = 0;
  uint64_t m_nElements = 0;
  uint64_t m_nCapacity = 0;  // record capacity of all buckets
  uint64_t m_nBuckets = 0;
  std::map<uint16_t, uint64_t> m_mapMate;          // own table: records per MovesMate
  std::map<uint16_t, uint64_t> m_mapNoMate;        // own table: records per MovesNoMate
  std::map<uint16_t, uint64_t> m_mapDoubtful;      // sub-registers: records per MovesNoMate
  std::map<uint16_t, uint64_t> m_mapNotDoubtful;   // sub-registers: records per MovesMate
  // The problem's board-pattern cache of the sea-snake heuristic, which has
  // no size limit: its entries and the bytes they hold.
  uint64_t m_nBoardPatterns = 0;
  uint64_t m_nBoardPatternBytes = 0;

  // The report the main window shows; numbers with comma groups.
  std::string ToText() const;
};

// " (#1 5, #2 2, #5 1)": records per ply count, written as mate-in numbers;
// "" for an empty map.
std::string FormatMoveCountHistogram(const std::map<uint16_t, uint64_t>& histogram);

// A number with a comma between groups of three digits.
std::string FormatWithCommaGroups(uint64_t number);

struct TTmpRegLoadStats {
  uint64_t m_nRecords = 0;
  uint64_t m_nSubRegisterNoMate = 0;  // sub-register records with a MovesNoMate
  uint64_t m_nSubRegisterMate = 0;    // sub-register records with a MovesMate
  uint64_t m_nOwnMate = 0;
  uint64_t m_nOwnNoMate = 0;
  uint16_t m_nSmallestMoveCount = 0xFFFF;
  uint16_t m_nLargestMoveCount = 0;

  // The load report that the main window shows after its first line.
  std::string ToText() const;
};
