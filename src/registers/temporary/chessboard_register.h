#pragma once
// TChessboardRegister<bool>: results of analysed positions grouped by number
// of plies.
//
// As itself, one per problem, it is the solved-problems database of the
// problem's root position: the results that the engine threads found for
// positions of that problem, kept across runs in a results file (".cspdb")
// and a summary file (".cpdb"). As the base of the temporary registers it
// supplies the memory quota, the element counts, the reader/writer lock, the
// link to the owning aggregated register and the switches they read; those
// keep their records in a hash table and leave the base map empty.
//
// An entry under ply count p (odd: White to move, even: Black to move) says:
//   odd p,  result 1: White mates within p plies       -> answers q >= p
//   odd p,  result 0: White has no mate within p plies -> answers q <= p
//   even p, result 1: Black's defence holds for p plies -> answers q <= p
//   even p, result 0: Black's defence fails            -> answers q >= p

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "board/moves/move.h"
#include "board/results.h"
#include "board/text/chessboard_id.h"
#include "board/types.h"
#include "registers/move_list.h"
#include "registers/rw_spin_lock.h"
#include "registers/temporary/register_map.h"

class TAggregatedTemporaryChessboardRegister;
class TChessboard;
class TProblem;

// Every stored result carries this version.
constexpr uint16_t REGISTER_RESULTS_VERSION = 1004;

// Key of the base map: the 64 figure codes, ordered as the register buckets
// order boards (eight little-endian words, the first word deciding first).
template <int>
struct TChessboardRegisterItem__ {
  TFigureCode m_Board[64];

  friend bool operator<(const TChessboardRegisterItem__& a, const TChessboardRegisterItem__& b) {
    return CompareBoards(a.m_Board, b.m_Board) < 0;
  }
};

template <class TResult>
struct TSubproblemRegisterInfo {
  uint16_t m_nPlies;    // equal to the outer key
  uint16_t m_nVersion;  // REGISTER_RESULTS_VERSION
  TMove m_Move;         // first move of the mate, or the defence; zero when none was given
  TResult m_bResult;
  uint8_t m_aReserved[3];
};
static_assert(sizeof(TSubproblemRegisterInfo<bool>) == 12);

// The 48 bytes at the start of a summary file, exactly as stored.
struct TSolvedProblemSummary {
  int16_t m_shPlies;             // ply count of the recorded result(s)
  uint8_t m_bBestResult;         // bytes 4..27 hold a result
  uint8_t m_bAllSolutions;       // bytes 28..47 and the key-move list hold a result
  uint32_t m_nBestDate;          // year * 10000 + month * 100 + day
  uint32_t m_nBestTime;          // hour * 10000 + minute * 100 + second
  uint32_t m_nBestMilliseconds;  // solving time, pauses excluded
  uint32_t m_nBestVersion;
  uint32_t m_bKeyMoveStored;  // 1: a mate was found and m_KeyMove is its key
  TMove m_KeyMove;            // promotion byte masked to its kind; the fourth byte reserved
  uint32_t m_nAllDate;
  uint32_t m_nAllTime;
  uint32_t m_nAllMilliseconds;
  uint32_t m_nAllVersion;
  int32_t m_nKeyMoveCount;  // of the all-solutions result; may outlive it (see Clear)
};
static_assert(sizeof(TSolvedProblemSummary) == 48);

template <class TResult>
using TRegisterPlyMap = std::map<TChessboardRegisterItem__<0>, TSubproblemRegisterInfo<TResult>>;
template <class TResult>
using TRegisterBaseMap = std::map<uint16_t, TRegisterPlyMap<TResult>>;

// How a write of a solved-problems file ended.
enum class TDatabaseWrite { Skipped, Written, Truncated, Failed };

template <class TResult>
class TChessboardRegister : public TRegisterBaseMap<TResult> {
 public:
  static constexpr uint32_t BYTES_PER_ENTRY = 96;
  static constexpr double USABLE_SHARE = 0.73;

  TFigureCode m_RootPosition[64] = {};
  std::atomic<bool> m_bRemoveImpliedEntries{true};
  bool m_bTemporary = false;  // no solved-problems files are named, loaded or saved
  std::atomic<bool> m_bStoreShortResults{true};  // while clear, entries of 3 plies or fewer are refused
  TChessboardId m_RootId;
  TSolvedProblemSummary m_Summary{};
  TMoveList m_KeyMoves;
  std::string m_strResultsFile;
  std::string m_strSummaryFile;
  std::atomic<uint32_t> m_nElements{0};
  std::atomic<uint32_t> m_nDoubtfulElements{0};
  mutable TRecursiveRWSpinLock m_Lock;  // guards the base map
  std::atomic<uint64_t> m_nMemoryQuota{0};
  std::atomic<uint64_t> m_nUsableMemory{0};
  std::atomic<uint32_t> m_nMaxElements{0};  // the register counts as full at this many entries
  TAggregatedTemporaryChessboardRegister* m_pAggregatedRegister = nullptr;

  TChessboardRegister();
  virtual ~TChessboardRegister();
  TChessboardRegister(const TChessboardRegister&) = delete;
  TChessboardRegister& operator=(const TChessboardRegister&) = delete;

  // Recomputes the quota from the temporary-register budget.
  virtual void UpdateMemoryQuota();
  virtual uint32_t GetCount() const { return m_nElements.load(std::memory_order_relaxed); }
  // At least GetCount(), cheaper to read where the count is batched.
  virtual uint64_t CountUpperBound() const { return GetCount(); }
  // GetCount() < limit, for the room checks of every insert: the exact
  // count is read only when the bound does not decide.
  bool IsCountBelow(uint64_t limit) const { return CountUpperBound() < limit || GetCount() < limit; }
  virtual uint32_t GetDoubtfulCount() const { return m_nDoubtfulElements.load(std::memory_order_relaxed); }
  // Removes doubtful results that no search uses; the number removed.
  virtual uint32_t RemoveUnusedDoubtful() { return 0; }

  // Records a white-to-move result (odd plies). A result already known ends
  // the call; one that contradicts a stored result throws the incoherence
  // text. False when the entry could not be stored or the results file not
  // written; the user has then been told through the host.
  bool Insert(uint16_t plies, const TFigureCode* position, bool bThereIsMate, const TMove* move, bool bSave);
  // Records a black-to-move result (even plies): whether the defence holds.
  // Failures other than a contradiction pass to the caller as exceptions.
  bool InsertDefence(uint16_t plies, const TFigureCode* position, bool bDefenceHolds, const TMove* defence,
                     bool bSave);

  // The result of the first odd-ply entry of the position that answers a
  // query of `plies`, or REGISTER_UNKNOWN.
  uint8_t FindMateEntryAcrossMoveCounts(uint16_t plies, const TFigureCode* position) const;
  // The same over the even-ply entries; the entry's move is stored through
  // `move` when given.
  uint8_t FindEntryAcrossMoveCounts(uint16_t plies, const TFigureCode* position, TMove* move = nullptr) const;

  // Empties the base map, clears both summary flags and the key moves, sets
  // both counts to 0 and allows short results again; the former element
  // count. Callers hold the writer side of the lock that guards the data.
  uint32_t Clear();

  // The aggregated register that cleans and logs for this one: the owner
  // link, else this register itself when it is one, else null.
  TAggregatedTemporaryChessboardRegister* FindAggregatedRegister();
  // Writes a line to the register log of the aggregated register, if any.
  void LogRegisterMessage(const char* message, int parameter);

  // Solved-problems database (solved_problems_db.cpp).

  // Makes the squares the register's root; a new root empties the register.
  // Without a problem the database files are named and read at once; with
  // one they are read when the problem's position is shown.
  void SetRootPosition(const TFigureCode* squares, TProblem* problem);
  void SetRootPosition(const TChessboard& position, TProblem* problem);
  // Names both files after m_RootId.
  void NameDatabaseFiles();
  // Replaces the entries by those of the results file. False, with the
  // register unchanged, when the file is missing or damaged.
  bool LoadSolvedProblemsDBRecords();
  // Reads the summary file into m_Summary and m_KeyMoves. False, with both
  // unchanged, when the file is missing or damaged.
  bool LoadSolvedProblemsDBHeader();
  // Writes the results file; true when every entry was written.
  bool SaveSolvedProblemsDB() { return WriteSolvedProblemsDB() == TDatabaseWrite::Written; }
  // Writes the summary file; a file that cannot be written is told to the
  // user. Either file is replaced whole, its old content kept as ".BAK".
  bool SaveSolvedProblemsSummary();
  // Records the best result (a key move, or none for no mate) and saves the
  // summary. The same key move again changes nothing.
  void RecordBestResultSummary(const TMove* keyMove, int16_t plies, uint32_t milliseconds);
  bool RecordAllSolutionsSummary(const TMoveList& keyMoves, int16_t plies, uint32_t milliseconds);
  // With plies < 0: the flag; else whether the stored result answers `plies`.
  bool HasAllSolutionsSummary(int16_t plies) const;
  bool HasBestResultSummary(int16_t plies) const;
  const TSolvedProblemSummary& GetSummary() const { return m_Summary; }

  // The text of the last refused load, "" after a good one.
  const std::string& GetLoadError() const { return m_strLoadError; }

 protected:
  // Exchanges every member but the lock (the aggregated register's full swap).
  void SwapContents(TChessboardRegister& other);

 private:
  // The result an insert records and whether the results file is written after it.
  struct TEntryInsert {
    bool bResult = false;
    bool bSave = false;
  };
  template <bool bWhiteToMove>
  bool InsertEntry(uint16_t plies, const TFigureCode* position, const TMove* move, TEntryInsert insert);
  template <bool bWhiteToMove>
  uint8_t FindAcrossMoveCounts(uint16_t plies, const TFigureCode* position, TMove* move) const;
  void RequestRoom();
  // Steps of the solved-problems database (solved_problems_db.cpp).
  TDatabaseWrite WriteSolvedProblemsDB();
  bool RefuseLoad(const std::string& path, const std::string& reason);

  std::string m_strLoadError;
  std::string m_strReportedLoadError;  // a damaged file is reported once in a row
};

extern template class TChessboardRegister<bool>;
