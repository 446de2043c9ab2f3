// The temporary register's table at work: lookups, stores and removals by
// move count with the contradictions they meet, the clean-up of a full
// register, and the statistics report of what a register holds.

#include "registers/temporary/temporary_register.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "registers/temporary/aggregated_temporary_register.h"

namespace {

// Positions whose results are exact: a pass without special heuristics, a
// problem in safe mode, or the black king kept on the edge in the strict
// form with exceptions while White has at most one officer. Contradictions
// there are reported, not repaired.
bool IsExactContext(const TChessboard& position) {
  // Any one of three grounds is enough, and they are tried in turn. The pass and safe mode are
  // checked first because they need no search data, which may be null.
  if (position.m_nPass >= EXACT_PASS) return true;
  if (position.m_pProblem && position.m_pProblem->m_bSafeMode) return true;
  const TSearchData* data = position.m_pSearchData;
  if (!(position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !data || !data->m_bKeepKingStrict ||
      !data->m_bKeepKingAllowExceptions)
    return false;
  // Reached only with the strict king-on-the-edge heuristic and its exceptions both set. With two
  // or more white officers the results count as inexact, and Store repairs a clash without
  // reporting it.
  return CountWhiteOfficers(position) <= 1;
}

// The no-mate depth is cut below the mate depth.
void RepairCounts(TRegisterRecord& record) {
  // Equal counts clash too: mate 5 with no-mate 5 or 7 becomes no-mate 3. Mate 1 needs its own
  // case, since 1 - 2 put into the unsigned 15-bit field would become 32767, a no-mate claim for
  // nearly every depth.
  if (record.MovesMate != 0 && record.MovesNoMate >= record.MovesMate)
    record.MovesNoMate = record.MovesMate == 1 ? 0 : record.MovesMate - 2;
}

// Opens a message box, so it must run with no register lock held. InsertChecked calls it after
// Store has returned and its guards are gone.
void ShowContradiction(const TChessboard& position, uint16_t n, bool bMate, uint16_t movesMate, uint16_t movesNoMate) {
  std::string text = position.GetFEN(true) + "\n\nnMoves=" + std::to_string(n) +
                     ", bThereIsMate=" + (bMate ? "1" : "0") + "\nMovesMate=" + std::to_string(movesMate) +
                     ", MovesNoMate=" + std::to_string(movesNoMate);
  CurrentHost().MessageBox("Error", text, TMessageButtons::Ok, TMessageAnswer::Ok);
}

constexpr TTableAnswer NO_ANSWER{REGISTER_UNKNOWN, false};

}  // namespace

// Answers from one record under the reader side of the table lock and the slot's lock. With mate 7
// and no-mate 3 in an own table, n = 3 gives no mate, n = 5 no answer, and n = 7 or more a mate.
template <int nKind>
TTableAnswer TTemporaryChessboardRegister<nKind>::Lookup(uint16_t n, const TFigureCode* board, uint32_t hash) const {
  TReaderLockGuard reader(m_TableLock);
  // Must be tested under the reader lock, and before SlotIndexOf: without an array the capacity is
  // 0 and the mask capacity - 1 would let every hash through as an index.
  if (!m_Map.m_pSlots) return NO_ANSWER;
  // A lookup changes no record, but taking the slot lock writes the slot's lock byte, hence the
  // cast from const.
  auto& map = const_cast<TRegisterCombinedMap&>(m_Map);
  TRegisterSlotLock slot(map, map.SlotIndexOf(hash));
  const TRegisterRecord* record = slot.Slot().Find(board);
  if (!record) return NO_ANSWER;
  const bool bFromFile = record->m_bFromFile;
  if (record->MovesNoMate != 0 && n <= record->MovesNoMate) return {REGISTER_NO_MATE, bFromFile};
  // A sub-register keeps the largest count stored with the mate flag, not the smallest, so "n is
  // at least that count" proves nothing there and only the no-mate half is used.
  if constexpr (nKind == TEMP_REGISTER_OWN_TABLE)
    if (record->MovesMate != 0 && n >= record->MovesMate) return {REGISTER_MATE, bFromFile};
  return NO_ANSWER;
}

// Works like Lookup, with the same lock order, but also uses a mate count that n does not reach,
// by comparing it with the bound.
template <int nKind>
TTableAnswer TTemporaryChessboardRegister<nKind>::LookupWithQuickerMateBound(uint16_t n, uint16_t bound,
                                                                           const TFigureCode* board,
                                                                           uint32_t hash) const {
  TReaderLockGuard reader(m_TableLock);
  if (!m_Map.m_pSlots) return NO_ANSWER;
  auto& map = const_cast<TRegisterCombinedMap&>(m_Map);
  TRegisterSlotLock slot(map, map.SlotIndexOf(hash));
  const TRegisterRecord* record = slot.Slot().Find(board);
  if (!record) return NO_ANSWER;
  const bool bFromFile = record->m_bFromFile;
  const uint16_t mate = record->MovesMate;
  if (record->MovesNoMate != 0 && n <= record->MovesNoMate) return {REGISTER_NO_MATE, bFromFile};
  if constexpr (nKind == TEMP_REGISTER_OWN_TABLE) {
    if (mate == 0) return NO_ANSWER;
    if (n >= mate) return {REGISTER_MATE, bFromFile};
    // Here n is below the stored mate. With mate 7 and n = 5, a bound of 9 gives the quicker-mate
    // answer and a bound of 6 gives none.
    return mate <= bound ? TTableAnswer{REGISTER_QUICKER_MATE, bFromFile} : NO_ANSWER;
  } else {
    // In a sub-register every record found gives an answer once the no-mate test has failed: mate
    // if its mate count is set and reaches the bound, otherwise no mate. The zero test keeps an
    // unset count from passing when the bound is 0.
    return {mate != 0 && mate >= bound ? REGISTER_MATE : REGISTER_NO_MATE, bFromFile};
  }
}

// Updates the board's record or adds one. It never shows a message or starts a clean-up itself: a
// contradiction and a lack of memory are handed to the caller, which deals with them after the
// locks are released.
template <int nKind>
template <typename TTemporaryChessboardRegister<nKind>::TSource source>
typename TTemporaryChessboardRegister<nKind>::TStore TTemporaryChessboardRegister<nKind>::Store(
    uint16_t n, const TFigureCode* board, bool bMate, const TChessboard* position, TContradiction* contradiction,
    TRegisterGrowth growth) {
  if (!m_bStoreShortResults && n <= 3) return TStore::Refused;
  // The hash depends on the board alone, so it is computed before any lock is taken.
  const uint32_t hash = RegisterHashOf(board);
  // Both guards live inside the try block, so a failed allocation releases the slot and the table
  // before OutOfMemory is returned. The clean-up that follows needs the table locks.
  try {
    TReaderLockGuard reader(m_TableLock);
    if (!m_Map.m_pSlots) return TStore::Refused;
    TRegisterSlotLock slot(m_Map, m_Map.SlotIndexOf(hash));
    // A known board is updated even when growth is UpdateOnly, since that takes no new record.
    if (TRegisterRecord* record = slot.Slot().Find(board)) {
      const uint16_t count = record->Count(bMate);
      if constexpr (nKind == TEMP_REGISTER_SUBREGISTER) {
        // Both counts of a sub-register only grow and are independent of each other, so there is
        // no contradiction to look for.
        if (n > count) record->SetCount(bMate, n);
      } else {
        // An own table keeps the smallest mate and the largest no-mate count. With mate 7 stored,
        // n = 5 replaces it and n = 9 does not; a mate count of 0 means none yet, so any n
        // replaces it.
        if (bMate ? count == 0 || n < count : n > count) record->SetCount(bMate, n);
        // The source must be tested first: results from a file come with a null position. In an
        // exact context both clashing counts stay in the record and are only passed on to the
        // caller.
        if (source == TSource::Search && IsExactContext(*position)) {
          if (record->MovesMate != 0 && record->MovesNoMate >= record->MovesMate)
            *contradiction = {true, record->MovesMate, uint16_t(record->MovesNoMate)};
        } else {
          RepairCounts(*record);
        }
      }
      // The mark is set even when the count did not change. A later search result leaves it in
      // place, because SetCount does not touch it.
      if constexpr (source == TSource::File) record->m_bFromFile = 1;
      return TStore::Updated;
    }
    if (growth == TRegisterGrowth::UpdateOnly) return TStore::Refused;
    // The mate count goes into the low half and the no-mate count into the upper one: n = 5 gives
    // 0x00000005 with mate and 0x00050000 without.
    const uint32_t value = bMate ? MakeRegisterValue(n, 0) : MakeRegisterValue(0, n);
    slot.Slot().InsertRecord(board, source == TSource::File ? value | REGISTER_VALUE_FROM_FILE : value);
    // Counted while the reader side is still held, so that ClearUnderLock, which takes the writer
    // side, cannot reset the count between the insertion and this step.
    m_nCount.Raise();
    return TStore::Added;
  } catch (const std::bad_alloc&) {
    return TStore::OutOfMemory;
  }
}

// Decides before a store whether new records may be added. It must be called without table locks,
// because it can start a clean-up that takes them.
template <int nKind>
TRegisterGrowth TTemporaryChessboardRegister<nKind>::MakeRoomIfFull() {
  // Fullness is judged by the aggregated register's count when there is one, since its tables
  // share the limit, and by this table's own count otherwise.
  const TChessboardRegister<bool>& owner =
      m_pAggregatedRegister ? static_cast<const TChessboardRegister<bool>&>(*m_pAggregatedRegister) : *this;
  if (owner.IsCountBelow(m_nMaxElements)) return TRegisterGrowth::MayAdd;
  if (TAggregatedTemporaryChessboardRegister* aggregated = FindAggregatedRegister())
    return aggregated->MakeRoomForNewRecords();
  // Without an aggregated register nothing can be cleaned up: a limit of 0 means no limit, and any
  // other limit leaves only updates.
  return m_nMaxElements == 0 ? TRegisterGrowth::MayAdd : TRegisterGrowth::UpdateOnly;
}

// Frees room for later stores; the result that met the failure is not stored again.
template <int nKind>
void TTemporaryChessboardRegister<nKind>::AfterOutOfMemory() {
  LogRegisterMessage("Exception caught in method TChessboardRegister::Insert", 0);
  if (TAggregatedTemporaryChessboardRegister* aggregated = FindAggregatedRegister())
    aggregated->EmptySomeDataWhenRegisterFull(false);
}

template <int nKind>
template <typename TTemporaryChessboardRegister<nKind>::TSource source>
typename TTemporaryChessboardRegister<nKind>::TStore TTemporaryChessboardRegister<nKind>::InsertChecked(
    uint16_t n, const TFigureCode* board, bool bMate, const TChessboard* position) {
  // Store makes the same test, but here it comes before MakeRoomIfFull, so that a result bound to
  // be refused does not set off a clean-up.
  if (!m_bStoreShortResults && n <= 3) return TStore::Refused;
  const TRegisterGrowth growth = MakeRoomIfFull();
  TContradiction contradiction;
  const TStore result = Store<source>(n, board, bMate, position, &contradiction, growth);
  if (result == TStore::OutOfMemory) AfterOutOfMemory();
  // Store sets the contradiction only for search results, which always bring a position, so the
  // pointer is not null here.
  if (contradiction.m_bFound && g_bCheckTempRegCoherency.load(std::memory_order_relaxed))
    ShowContradiction(*position, n, bMate, contradiction.m_nMovesMate, contradiction.m_nMovesNoMate);
  return result;
}

// Gives 1 only for a new record; an update, a refusal and a lack of memory all give 0.
template <int nKind>
int TTemporaryChessboardRegister<nKind>::Insert(uint16_t n, const TChessboard& position, bool bThereIsMate) {
  return InsertChecked<TSource::Search>(n, position.m_Board, bThereIsMate, &position) == TStore::Added;
}

template <int nKind>
bool TTemporaryChessboardRegister<nKind>::InsertLoadedRecords(uint16_t n, const TFigureCode* board, bool bMate) {
  return InsertChecked<TSource::File>(n, board, bMate, nullptr) == TStore::Added;
}

// Stored as a file result: the record gets the file mark, clashing counts are repaired, and no
// position is needed.
template <int nKind>
bool TTemporaryChessboardRegister<nKind>::InsertResult(uint16_t n, const TFigureCode* board, bool bMate) {
  return InsertChecked<TSource::File>(n, board, bMate, nullptr) == TStore::Added;
}

template <int nKind>
void TTemporaryChessboardRegister<nKind>::WriteOwnerLog(const char* message, int parameter) {
  if (TAggregatedTemporaryChessboardRegister* aggregated = FindAggregatedRegister())
    aggregated->WriteRegisterInfoLog(message, parameter, 0);
}

// Removes the records whose two counts both lie within the bounds. A record with mate 7 and
// no-mate 3 therefore survives n = 5, because its deeper count still has value.
template <int nKind>
uint32_t TTemporaryChessboardRegister<nKind>::RemoveNMovers(uint16_t n) {
  // A sub-register's no-mate bound is two plies lower, and 0 for n below 2, where the subtraction
  // would wrap. For n = 5 it drops records with mate up to 5 and no-mate up to 3.
  const uint16_t noMateBound = nKind == TEMP_REGISTER_OWN_TABLE ? n : (n < 2 ? 0 : n - 2);
  WriteOwnerLog("TTemporaryChessboardRegister::RemoveNMovers start.", n);
  const TAggregatedTemporaryChessboardRegister* owner = FindAggregatedRegister();
  uint32_t removed;
  {
    // The reader side lets other threads go on using the table during the walk. The block ends
    // before the recount below, which needs the writer side and would wait forever for a reader
    // held by this same thread.
    TReaderLockGuard reader(m_TableLock);
    // A stopped walk returns the number removed so far, which still has to be taken off the counts
    // below.
    removed = m_Map.RemoveByBounds(n, noMateBound, [owner] { return owner && owner->IsStoppedForAllThreads(); });
  }
  // Subtracting more than the count holds would take it below zero, so the records are counted
  // afresh instead, with the table held exclusively so that none is added meanwhile.
  if (m_nCount.Load() < removed) {
    TWriterLockGuard writer(m_TableLock);
    m_nCount.Reset(uint32_t(m_Map.CountRecords()));
  } else {
    m_nCount.Subtract(removed);
  }
  // A sub-register's records are also part of the aggregated register's total, which has to fall
  // by the same number.
  if constexpr (nKind == TEMP_REGISTER_SUBREGISTER)
    if (m_pAggregatedRegister) m_pAggregatedRegister->m_nSubRegisterElements.Subtract(removed);
  WriteOwnerLog("TTemporaryChessboardRegister::RemoveNMovers complete.", n);
  return removed;
}

// Empties the table with the writer side held, as the map's Clear walks the slots without their
// locks.
template <int nKind>
void TTemporaryChessboardRegister<nKind>::ClearUnderLock(bool bKeepArray, TBatchedCount* pSecondCounter,
                                                        bool bNoRepaint, uint64_t threshold) {
  TWriterLockGuard writer(m_TableLock);
  m_Map.Clear(bKeepArray, &m_nCount, pSecondCounter, bNoRepaint, threshold);
  TChessboardRegister<bool>::Clear();
  // Clear subtracts from the counters only while the window is repainted, so the count is set to 0
  // outright at the end.
  m_nCount.Reset(0);
}

// The member templates are defined in this source file, so both kinds are instantiated here for
// the other sources to link against.
template class TTemporaryChessboardRegister<TEMP_REGISTER_OWN_TABLE>;
template class TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>;
// Instantiating the class does not cover its member templates, so both forms of Store for
// sub-registers are named separately.
template TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>::TStore
TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>::Store<
    TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>::TSource::Search>(uint16_t, const TFigureCode*, bool,
                                                                             const TChessboard*, TContradiction*,
                                                                             TRegisterGrowth);
template TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>::TStore
TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>::Store<
    TTemporaryChessboardRegister<TEMP_REGISTER_SUBREGISTER>::TSource::File>(uint16_t, const TFigureCode*, bool,
                                                                           const TChessboard*, TContradiction*,
                                                                           TRegisterGrowth);

// Clean-up of a full temporary register: unused doubtful results first, then
// the shallowest results, two ply counts per step, until enough room is free.
TCriticalSection g_csRegisterCleanup;
// Read without the clean-up lock, so a thread that finds a clean-up under way returns at once
// instead of waiting for it.
std::atomic<uint8_t> g_bRegisterCleanupRunning{0};
// Kept between clean-ups, so that the next one starts near the depth the last one reached instead
// of at the shallowest results.
std::atomic<int16_t> g_nLastRemovedMoveCount{0};

namespace {

constexpr uint64_t CLEANUP_INTERVAL_MS = 64;
constexpr uint32_t SCHEDULER_ENOUGH = 0x40000;
constexpr uint32_t SCHEDULER_MIN_TARGET = 0x80000;
constexpr uint32_t ENOUGH = 4096;
constexpr uint16_t LAST_REMOVED_PLIES = 255;

// Whether memory can be had again: a small allocation that succeeds.
bool CanAllocateAgain() {
  // A failed probe needs no branch of its own, because free accepts null.
  void* probe = std::malloc(1024);
  std::free(probe);
  return probe != nullptr;
}

// Puts the running flag back however the clean-up ends.
class TCleanupRunningFlag {
 public:
  // Saves the earlier value and restores it on every way out, including the early returns that
  // find nothing to do.
  TCleanupRunningFlag() : m_nSaved(g_bRegisterCleanupRunning.exchange(1)) {}
  ~TCleanupRunningFlag() { g_bRegisterCleanupRunning = m_nSaved; }

 private:
  uint8_t m_nSaved;
};

}  // namespace

void TAggregatedTemporaryChessboardRegister::AutoSaveIfDue(uint64_t now) {
  const int32_t minutes = g_nAutoSaveMinutes.load(std::memory_order_relaxed);
  const int32_t sizeMB = g_nAutoSaveMB.load(std::memory_order_relaxed);
  // Either setting at 0 turns automatic saving off.
  if (minutes == 0 || sizeMB == 0 || !m_pProblem || !m_pProblem->m_bRunActive) return;
  // Ticks are milliseconds: a setting of 10 minutes waits for more than 600,000. The widening to
  // 64 bits comes before the multiplication, so a large setting does not overflow.
  if (now - m_pProblem->m_nLastAutoSaveTick <= uint64_t(minutes) * 60000) return;
  const std::string pending = GetAutoSavePendingPath();
  const std::string target = GetAutoSaveTmpRegPath();
  // The new save is written under the pending name and replaces the previous one only once it has
  // brought a result. If nothing was saved, the existing files are not touched.
  if (SaveToFile(pending, m_pProblem->SearchPlies(), uint32_t(sizeMB), {.bCompress = true, .bQuiet = true}) != 0) {
    MoveAutoSaveTmpRegToBackup(false);
    RenameFileWithRetry(pending, target, 10);
  }
  // Set whether or not anything was saved, so the next attempt waits a full interval instead of
  // coming with the next clean-up.
  m_pProblem->m_nLastAutoSaveTick = now;
  WriteAutoSaveIni(*m_pProblem, target + ".ini", GetAutoSaveProblemPath());
}

TRegisterGrowth TAggregatedTemporaryChessboardRegister::MakeRoomForNewRecords() {
  const uint32_t max = m_nMaxElements;
  if (IsCountBelow(max)) return TRegisterGrowth::MayAdd;
  const bool bRan = EmptySomeDataWhenRegisterFull(false);
  if (max == 0 || IsCountBelow(max)) return TRegisterGrowth::MayAdd;
  // A false bRan means another thread is cleaning up. Only then, and only if the setting allows
  // it, may the register grow past its limit; after a clean-up that left it full, known boards
  // alone are updated.
  return !bRan && g_bStoreInFullRegister.load(std::memory_order_relaxed) ? TRegisterGrowth::MayAdd
                                                                         : TRegisterGrowth::UpdateOnly;
}

// Returns false only when a clean-up is already running; true can also mean that none was needed
// or that the last one is too recent.
bool TAggregatedTemporaryChessboardRegister::EmptySomeDataWhenRegisterFull(bool bFromScheduler) {
  WriteRegisterInfoLog("EmptySomeDataWhenRegisterFull started", bFromScheduler, 0);
  if (g_bRegisterCleanupRunning.load()) return false;
  // Every insert into a full register asks: within the interval the answer
  // needs no lock.
  if (m_pClock->NowMs() <= m_nLastCleanupTick + CLEANUP_INTERVAL_MS) return true;
  std::lock_guard cleanup(g_csRegisterCleanup);
  TCleanupRunningFlag running;
  const uint64_t now = m_pClock->NowMs();
  // Asked again under the lock: a thread that waited here for another's clean-up finds a fresh
  // tick and leaves without a second one.
  if (now <= m_nLastCleanupTick + CLEANUP_INTERVAL_MS) return true;

  const uint32_t count = GetCount();
  const uint32_t max = m_nMaxElements;
  // The scheduler acts only when less than a quarter is free: with a limit of 1,000,000 it returns
  // at 250,000 free places or more. A count above the limit is taken as 0 free, as the unsigned
  // difference would wrap.
  if (bFromScheduler && (count >= max ? 0 : max - count) >= max / 4) return true;

  // Saves before anything is removed, so the file can still hold the results about to go.
  AutoSaveIfDue(now);

  const uint32_t start = count;
  uint64_t freed = RemoveUnusedDoubtful();
  bool enough = freed > (bFromScheduler ? SCHEDULER_ENOUGH : ENOUGH);
  if (!enough && m_bStoreShortResults) {
    freed += RemoveNMovers(3);
    enough = freed > ENOUGH;
    if (freed < max / 3) {
      // From now on results of 3 plies or fewer are not stored until a clear.
      m_bStoreShortResults = false;
      // The sub-register map is walked under the reader side of m_Lock, so that it cannot change
      // meanwhile.
      TReaderLockGuard reader(m_Lock);
      for (auto& [key, sub] : m_mapSubRegisters) sub->m_bStoreShortResults = false;
    }
  }

  const int16_t lastRemoved = g_nLastRemovedMoveCount.load();
  // With a limit of 60,000,000 the target is 5,000,000 for the scheduler and 2,400,000 otherwise.
  // The floor matters for small registers: a limit of 90,000 gives 3,600, raised to 4,096.
  const uint64_t target = std::max<uint64_t>(bFromScheduler ? max / 12 : max / 25,
                                             bFromScheduler ? SCHEDULER_MIN_TARGET : ENOUGH);
  bool finished = false;
  // Starts two plies below the last depth removed, which catches shallow results stored since:
  // after 11 the steps are 9, 11, 13. A last depth of 6 or less starts at 5.
  for (uint16_t n = lastRemoved > 6 ? uint16_t(lastRemoved - 2) : 5;; n += 2) {
    // Tested before each step, so the earlier removals may already suffice. The count must also
    // have fallen, as other threads can refill the register meanwhile, and memory must be
    // available again.
    if (enough && GetCount() < start && CanAllocateAgain()) {
      finished = true;
      break;
    }
    if (IsStoppedForAllThreads()) break;
    freed += RemoveNMovers(n);
    freed += RemoveNMovers(uint16_t(n - 1));
    g_nLastRemovedMoveCount.exchange(int16_t(n));
    const uint32_t current = GetCount();
    // A fifth of the limit being free also suffices, even if fewer records than the target were
    // removed. The test current <= max keeps the unsigned difference from wrapping.
    if (freed > target || (!enough && current <= max && max - current >= max / 5)) enough = true;
    if (n >= LAST_REMOVED_PLIES) break;
  }
  // A clean-up cut short by a stop is not logged as failed.
  if (!finished && !IsStoppedForAllThreads()) WriteRegisterInfoLog("!!!! EmptySomeDataWhenRegisterFull failed.", 0, 0);
  WriteRegisterInfoLog("EmptySomeDataWhenRegisterFull complete", 0, 0);
  // Taken at the end, so the interval runs from completion, and still under the lock, so that
  // waiting threads see it.
  m_nLastCleanupTick = m_pClock->NowMs();
  return true;
}

// The statistics report: counts with comma groups and histograms by move
// count.
std::string FormatWithCommaGroups(uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: 1234567 gets one before the 2 and one
    // before the 5. The test i > 0 keeps 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string FormatMoveCountHistogram(const std::map<uint16_t, uint64_t>& histogram) {
  if (histogram.empty()) return "";
  std::string text = " (";
  for (const auto& [plies, count] : histogram) {
    // The opening " (" is two characters long, so a longer text already holds an entry and needs a
    // separator.
    if (text.size() > 2) text += ", ";
    // Plies are shown as full moves: 4 and 5 plies both give #3. Counts of 1200 at 3 plies and 7
    // at 5 give " (#2 1,200, #3 7)".
    text += "#" + std::to_string(plies / 2 + 1) + " " + FormatWithCommaGroups(count);
  }
  return text + ")";
}

namespace {

std::string HistogramLine(const char* title, const std::map<uint16_t, uint64_t>& histogram) {
  uint64_t sum = 0;
  for (const auto& [plies, count] : histogram) sum += count;
  return title + FormatWithCommaGroups(sum) + FormatMoveCountHistogram(histogram) + "\n\n";
}

}  // namespace

std::string TRegisterStatistics::ToText() const {
  std::string text;
  try {
    text = "Buckets count = " + FormatWithCommaGroups(m_nBuckets);
    if (m_nBuckets != 0) {
      char perBucket[64];
      std::snprintf(perBucket, sizeof perBucket, "%0.1f", double(m_nElements) / double(m_nBuckets));
      text += std::string(" (") + perBucket + " elems per bucket)";
    }
    text += "\nElements count = " + FormatWithCommaGroups(m_nElements) + "\n";
    if (m_nCapacity != 0) {
      text += "Current capacity = " + FormatWithCommaGroups(m_nCapacity);
      // This is capacity relative to elements, not the fill: 1,024 places for 512 elements show
      // 200%. Without elements, or when it rounds down to 0, the percentage is left out.
      const uint64_t percent = m_nElements == 0 ? 0 : m_nCapacity * 100 / m_nElements;
      if (percent != 0) text += " (" + std::to_string(percent) + "%)";
      text += "\n";
    }
    text += "Max. elements count = " + FormatWithCommaGroups(m_nMaxElements) + "\n\n";
    text += HistogramLine("Mate elements = ", m_mapMate);
    text += HistogramLine("No mate elements = ", m_mapNoMate);
    text += HistogramLine("Doubtful elements = ", m_mapDoubtful);
    text += HistogramLine("Not doubtful elements = ", m_mapNotDoubtful);
    text += "Board patterns = " + FormatWithCommaGroups(m_nBoardPatterns) + " (" +
            FormatWithCommaGroups(m_nBoardPatternBytes) + " bytes)\n";
  } catch (...) {
    // The report ends where it stands.
  }
  return text;
}

// Move counts are turned into moves as in the histograms, so 5 plies print as #3. Sub-register
// records without the mate flag are reported as doubtful, those with it as not doubtful.
std::string TTmpRegLoadStats::ToText() const {
  return "Total number of positions: " + std::to_string(m_nRecords) + "\n#n range: #" +
         std::to_string(m_nSmallestMoveCount / 2 + 1) + "-#" + std::to_string(m_nLargestMoveCount / 2 + 1) +
         "\nTotal number of 'mate' positions: " + std::to_string(m_nOwnMate) +
         "\nTotal number of 'no mate' positions: " + std::to_string(m_nOwnNoMate) +
         "\nTotal number of 'mate doubtful' positions: " + std::to_string(m_nSubRegisterNoMate) +
         "\nTotal number of 'mate not doubtful' positions: " + std::to_string(m_nSubRegisterMate);
}
