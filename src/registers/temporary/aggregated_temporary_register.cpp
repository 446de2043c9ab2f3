/*
 * Keeps the results of a mate search in two layers: an own table for results that hold outright,
 * and sub-registers, one per pair of heuristic word and parameters, for results that depend on
 * that heuristic. A lookup asks the own table first and then the matching sub-register, whose
 * no-mate is handed back as doubtful. Inserts go to the sub-register of their key, which is
 * created on first need. m_Lock guards the map of sub-registers: readers probe and store, writers
 * create, clear or resize. Locks are taken in the order m_csSubRegisters, m_Lock, table lock, and
 * m_nSubRegisterElements must follow each record added or removed.
 */
#include "registers/temporary/aggregated_temporary_register.h"

#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "problems/problem.h"
#include "registers/temporary/temp_register_capacity.h"
#include "registers/temporary/temporary_register.h"

namespace {
// Puts the recorded last cleanup this long before construction, so 100 ms already count as elapsed
// when the register starts.
constexpr uint64_t FIRST_CLEANUP_HEADSTART_MS = 100;
}

TAggregatedTemporaryChessboardRegister::TAggregatedTemporaryChessboardRegister(const TClock& clock)
    : m_nLastCleanupTick(clock.NowMs() - FIRST_CLEANUP_HEADSTART_MS), m_pClock(&clock) {}

// Mode 0 covers both the own table and the sub-registers; the second argument suppresses
// repainting while the object goes away.
TAggregatedTemporaryChessboardRegister::~TAggregatedTemporaryChessboardRegister() { Clear(0, true); }

void TAggregatedTemporaryChessboardRegister::UpdateMemoryQuota() {
  TChessboardRegister<bool>::UpdateMemoryQuota();
  // The reader side is enough, since the map is walked but not changed; it keeps the sub-registers
  // alive meanwhile.
  TReaderLockGuard reader(m_Lock);
  for (auto& [key, sub] : m_mapSubRegisters) sub->UpdateMemoryQuota();
}

// Adds three counters one after the other without taking m_Lock, so while other threads insert,
// the sum need not match one single moment.
uint32_t TAggregatedTemporaryChessboardRegister::GetCount() const {
  return m_nSubRegisterElements.Load() + m_nCount.Load() + m_nElements.load(std::memory_order_relaxed);
}

uint64_t TAggregatedTemporaryChessboardRegister::CountUpperBound() const {
  return m_nSubRegisterElements.UpperBound() + m_nCount.UpperBound() + m_nElements.load(std::memory_order_relaxed);
}

// The caller must hold m_Lock on either side and go on holding it while it uses the pointer: a
// clear destroys the sub-registers under the writer side. Null means that no sub-register exists
// for the key.
TAggregatedTemporaryChessboardRegister::TSubRegister* TAggregatedTemporaryChessboardRegister::FindSubRegister(
    uint64_t key) const {
  auto found = m_mapSubRegisters.find(key);
  return found == m_mapSubRegisters.end() ? nullptr : found->second.get();
}

// Second step of both lookups, called with m_Lock held and the hash already computed. A no-mate in
// the sub-register becomes REGISTER_DOUBTFUL_NO_MATE, because it holds under this word and these
// parameters alone; a mate found there is reported as unknown.
uint8_t TAggregatedTemporaryChessboardRegister::LookupDoubtfulNoMate(uint16_t n, const TFigureCode* board,
                                                                     uint32_t hash, TSpecialHeuristics word,
                                                                     uint32_t heurParams) const {
  const TSubRegister* sub = FindSubRegister(SubRegisterKey(word, heurParams));
  if (!sub) return REGISTER_UNKNOWN;
  const TTableAnswer answer = sub->Lookup(n, board, hash);
  if (answer.m_nResult != REGISTER_NO_MATE) return REGISTER_UNKNOWN;
  // Noted after the filter, so a sub-register answer that is not passed on leaves no trace.
  NoteRecordFound(answer.m_bFromFile);
  return REGISTER_DOUBTFUL_NO_MATE;
}

// An answer of the own table wins and the sub-register is then not probed. The hash is computed
// once and serves both tables.
uint8_t TAggregatedTemporaryChessboardRegister::Lookup(uint16_t n, const TFigureCode* board, TSpecialHeuristics word,
                                                       uint32_t heurParams) const {
  TReaderLockGuard reader(m_Lock);
  const uint32_t hash = RegisterHashOf(board);
  const TTableAnswer answer = TOwnTable::Lookup(n, board, hash);
  if (answer.m_nResult != REGISTER_UNKNOWN) {
    NoteRecordFound(answer.m_bFromFile);
    return answer.m_nResult;
  }
  return LookupDoubtfulNoMate(n, board, hash, word, heurParams);
}

// The bound reaches the own table only; the fallback to the sub-register asks for n alone, as in
// Lookup.
uint8_t TAggregatedTemporaryChessboardRegister::LookupWithQuickerMateBound(uint16_t n, uint16_t bound,
                                                                           const TFigureCode* board,
                                                                           TSpecialHeuristics word,
                                                                           uint32_t heurParams) const {
  TReaderLockGuard reader(m_Lock);
  const uint32_t hash = RegisterHashOf(board);
  const TTableAnswer answer = TOwnTable::LookupWithQuickerMateBound(n, bound, board, hash);
  if (answer.m_nResult != REGISTER_UNKNOWN) {
    NoteRecordFound(answer.m_bFromFile);
    return answer.m_nResult;
  }
  return LookupDoubtfulNoMate(n, board, hash, word, heurParams);
}

// Skips the own table. A missing sub-register and a position it does not know both give
// REGISTER_DOUBTFUL_NO_MATE, so the caller cannot tell them apart and never gets REGISTER_UNKNOWN
// from here.
uint8_t TAggregatedTemporaryChessboardRegister::LookupInSubregister(uint16_t n, uint16_t bound,
                                                                    const TFigureCode* board, TSpecialHeuristics word,
                                                                    uint32_t heurParams) const {
  TReaderLockGuard reader(m_Lock);
  const TSubRegister* sub = FindSubRegister(SubRegisterKey(word, heurParams));
  if (!sub) return REGISTER_DOUBTFUL_NO_MATE;
  const TTableAnswer answer = sub->LookupWithQuickerMateBound(n, bound, board, RegisterHashOf(board));
  if (answer.m_nResult == REGISTER_UNKNOWN) return REGISTER_DOUBTFUL_NO_MATE;
  NoteRecordFound(answer.m_bFromFile);
  return answer.m_nResult;
}

int16_t TAggregatedTemporaryChessboardRegister::FindShortestMateDepth(uint16_t n, const TFigureCode* board,
                                                                      TSpecialHeuristics word,
                                                                      uint32_t heurParams) const {
  // Walks down by two plies while the own table still answers mate.
  int16_t result = int8_t(Lookup(n, board, word, heurParams));
  // Codes that are zero or negative as a signed byte go back unchanged; a positive return is
  // either a depth or, never reached here, nothing else.
  if (result <= 0) return result;
  // With n = 7 and mates known for 7 and 5 but not for 3, the answer is 5. Steps of two keep the
  // parity of n. Each Lookup takes the lock anew, so the table may change between steps.
  uint16_t depth = n;
  while (depth > 2 && Lookup(uint16_t(depth - 2), board, word, heurParams) == REGISTER_MATE) depth -= 2;
  return int16_t(depth);
}

// Stores under the reader side when the sub-register exists, and otherwise leaves creation to
// CreateSubRegisterAndStore, which needs the writer side. The template argument tells the table
// whether the record comes from the search or from a file.
template <TAggregatedTemporaryChessboardRegister::TSubRegister::TSource source>
void TAggregatedTemporaryChessboardRegister::InsertIntoSubregisterByKey(uint64_t key, uint16_t n,
                                                                        const TFigureCode* board, bool bMate) {
  if (m_nMaxElements == 0) return;  // no quota: no doubtful result is kept
  const TRegisterGrowth growth = MakeRoomForNewRecords();
  // With short results switched off, a no-mate for n = 3 is dropped, while a mate for n = 3 or a
  // no-mate for n = 5 is still stored.
  if (!m_bStoreShortResults && n == 3 && !bMate) return;
  // The count of sub-register records rises while the lock is still held,
  // so that RemoveDoubtful never subtracts a record that is not counted yet.
  std::optional<TSubRegister::TStore> stored;
  {
    TReaderLockGuard reader(m_Lock);
    if (TSubRegister* sub = FindSubRegister(key)) {
      stored = sub->Store<source>(n, board, bMate, nullptr, nullptr, growth);
      if (*stored == TSubRegister::TStore::Added) m_nSubRegisterElements.Raise();
    }
  }
  // Still empty means that the key had no sub-register. Another thread may create it before the
  // call below, which therefore checks again.
  if (!stored) {
    // A full register makes no sub-register: it would hold nothing to update.
    if (growth == TRegisterGrowth::UpdateOnly) return;
    stored = CreateSubRegisterAndStore<source>(key, n, board, bMate);
  }
  // Reached with no lock of this method held; the failed record itself is not tried again.
  if (*stored == TSubRegister::TStore::OutOfMemory) EmptySomeDataWhenRegisterFull(false);
}

// The result belongs to the caller until it is moved into the map. The short-results setting is
// copied at this moment, and capacity 0 skips the allocation of slots.
std::unique_ptr<TAggregatedTemporaryChessboardRegister::TSubRegister>
TAggregatedTemporaryChessboardRegister::MakeSubRegister(uint32_t capacity) {
  auto fresh = std::make_unique<TSubRegister>();
  if (capacity != 0) fresh->m_Map.Resize(capacity, false);
  fresh->m_pAggregatedRegister = this;
  fresh->m_bStoreShortResults = bool(m_bStoreShortResults);
  return fresh;
}

template <TAggregatedTemporaryChessboardRegister::TSubRegister::TSource source>
TAggregatedTemporaryChessboardRegister::TSubRegister::TStore
TAggregatedTemporaryChessboardRegister::CreateSubRegisterAndStore(uint64_t key, uint16_t n, const TFigureCode* board,
                                                                  bool bMate) {
  try {
    // Held for the whole creation, so a second thread wanting the same key waits here, then finds
    // bExists true and allocates no table of its own.
    std::lock_guard creation(m_csSubRegisters);
    // The table of a new sub-register is allocated and cleared before the
    // writer side is taken: that takes milliseconds, and while a writer holds
    // the lock every probe of every thread waits.
    bool bExists = false;
    uint32_t capacity = 0;
    {
      TReaderLockGuard reader(m_Lock);
      bExists = FindSubRegister(key) != nullptr;
      capacity = m_nCapacity;
    }
    std::unique_ptr<TSubRegister> fresh;  // goes, when not taken, after the writer side
    if (!bExists) fresh = MakeSubRegister(capacity);
    TWriterLockGuard writer(m_Lock);
    std::unique_ptr<TSubRegister>& sub = m_mapSubRegisters[key];
    // Cleared or resized between the two sides: made again at the present size.
    if (!sub) sub = fresh && capacity == m_nCapacity ? std::move(fresh) : MakeSubRegister(m_nCapacity);
    // MayAdd is right here because the caller has already returned when growth was UpdateOnly.
    const TSubRegister::TStore stored =
        sub->Store<source>(n, board, bMate, nullptr, nullptr, TRegisterGrowth::MayAdd);
    // Raised before the writer side is released, so no clear can come between the record and its
    // count.
    if (stored == TSubRegister::TStore::Added) m_nSubRegisterElements.Raise();
    return stored;
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes a result code, which lets the caller free data after the locks
    // are gone.
    return TSubRegister::TStore::OutOfMemory;
  }
}

void TAggregatedTemporaryChessboardRegister::InsertNoMateIntoSubregister(uint16_t n, const TFigureCode* board,
                                                                         TSpecialHeuristics word,
                                                                         uint32_t heurParams) {
  InsertIntoSubregisterByKey<TSubRegister::TSource::Search>(SubRegisterKey(word, heurParams), n, board, false);
}

void TAggregatedTemporaryChessboardRegister::InsertIntoSubregister(uint16_t n, const TFigureCode* board,
                                                                   TSpecialHeuristics word, uint32_t heurParams,
                                                                   bool bNoMate) {
  InsertIntoSubregisterByKey<TSubRegister::TSource::Search>(SubRegisterKey(word, heurParams), n, board, !bNoMate);
}

// Takes the combined key as it is, where the search inserts build it from word and parameters. The
// flag is inverted because the common method expects bMate.
void TAggregatedTemporaryChessboardRegister::InsertLoadedIntoSubregister(uint64_t key, uint16_t n,
                                                                         const TFigureCode* board, bool bNoMate) {
  InsertIntoSubregisterByKey<TSubRegister::TSource::File>(key, n, board, !bNoMate);
}

// Needs the writer side because operator[] may add an entry, starting from 0. Each call here is
// matched by one RemoveDoubtful call that only lowers the count.
void TAggregatedTemporaryChessboardRegister::IncrementSubregisterUseCount(TSpecialHeuristics word,
                                                                          uint32_t heurParams) {
  TWriterLockGuard writer(m_Lock);
  ++m_mapUseCounts[SubRegisterKey(word, heurParams)];
}

// Clears the sub-register only when its use count is already 0. With a count of 2, the first two
// calls lower it to 1 and 0 and return 0; the third removes the records and returns their number.
// The emptied sub-register stays in the map with its array, ready for new inserts.
uint32_t TAggregatedTemporaryChessboardRegister::RemoveDoubtful(TSpecialHeuristics word, uint32_t heurParams) {
  WriteRegisterInfoLog("RemoveDoubtful start.", int(word), int(heurParams));
  uint32_t removed = 0;
  {
    TWriterLockGuard writer(m_Lock);
    const uint64_t key = SubRegisterKey(word, heurParams);
    int32_t& useCount = m_mapUseCounts[key];
    if (useCount > 0) {
      --useCount;
    } else if (TSubRegister* sub = FindSubRegister(key)) {
      // Must be read before the clear, which would leave nothing to subtract from the shared
      // count.
      removed = sub->GetCount();
      m_nSubRegisterElements.Subtract(removed);
      sub->ClearUnderLock(/*bKeepArray=*/true, nullptr, /*bNoRepaint=*/false, TRegisterSlot::KEEP_ALL_STORAGE);
    }
  }
  WriteRegisterInfoLog("RemoveDoubtful complete.", int(word), int(heurParams));
  return removed;
}

// Collects the keys under the reader side first and removes afterwards, because RemoveDoubtful
// takes the writer side of the same lock and changes the use counts being walked.
uint32_t TAggregatedTemporaryChessboardRegister::RemoveUnusedDoubtful() {
  std::vector<uint64_t> unused;
  {
    TReaderLockGuard reader(m_Lock);
    for (const auto& [key, count] : m_mapUseCounts)
      if (count == 0) unused.push_back(key);
  }
  uint32_t removed = 0;
  // Splits the key again: the parameters sit in the upper 32 bits, so 0x500000002 gives parameters
  // 5, and the cast takes the word from the low bits.
  for (uint64_t key : unused) removed += RemoveDoubtful(TSpecialHeuristics(key), uint32_t(key >> 32));
  return removed;
}

// Without a problem attached the answer is false, so nothing is cut short.
bool TAggregatedTemporaryChessboardRegister::IsStoppedForAllThreads() const {
  return m_pProblem && m_pProblem->IsStoppedForAllConfirmed();
}

// Treats the own table first, then each sub-register. A confirmed stop ends the loop between two
// sub-registers; what was removed until then stays removed and is counted in the result.
uint32_t TAggregatedTemporaryChessboardRegister::RemoveNMovers(uint16_t n) {
  WriteRegisterInfoLog("TAggregatedTemporaryChessboardRegister::RemoveNMovers start.", n, 0);
  uint32_t removed = TOwnTable::RemoveNMovers(n);
  {
    TReaderLockGuard reader(m_Lock);
    for (auto& [key, sub] : m_mapSubRegisters) {
      if (IsStoppedForAllThreads()) break;
      removed += sub->RemoveNMovers(n);
    }
  }
  WriteRegisterInfoLog("TAggregatedTemporaryChessboardRegister::RemoveNMovers complete.", n, 0);
  return removed;
}

namespace {

// The capacity at or above which sorted buckets give their storage back
// during a clear: with many buckets, the largest ones that together hold a
// tenth of all capacity; with few, none.
uint64_t ComputeHistogramThreshold(const std::map<uint64_t, uint64_t>& histogram) {
  constexpr uint64_t FEW_BUCKETS = 1024;
  uint64_t buckets = 0, total = 0;
  for (const auto& [capacity, count] : histogram) {
    buckets += count;
    total += capacity * count;
  }
  if (buckets <= FEW_BUCKETS) return TRegisterSlot::KEEP_ALL_STORAGE;
  // With 2000 buckets of capacity 8 and 10 of capacity 1024, the total is 26240 and the target
  // 2624. The ten largest hold 10240, so the threshold is 1024 and the small ones keep their
  // storage.
  const double target = double(total) / 100 * 10;
  double sum = 0;
  for (auto it = histogram.rbegin(); it != histogram.rend(); ++it) {
    sum += double(it->first * it->second);
    if (sum >= target) return it->first;
  }
  // The histogram cannot be empty here, since more than 1024 buckets were counted, so begin() is
  // valid.
  return histogram.begin()->first;
}

template <int nKind>
void ComputeBucketCapacityHistogram(const TTemporaryChessboardRegister<nKind>& table,
                                    std::map<uint64_t, uint64_t>& histogram) {
  const TRegisterCombinedMap& map = table.m_Map;
  if (!map.m_pSlots) return;
  const unsigned threads = CountSlotWalkThreads(map.m_nCapacity, table.m_nCount.UpperBound());
  // One map per range lets the threads count without a lock; the parts are added up after the
  // walk.
  std::vector<std::map<uint64_t, uint64_t>> parts(threads);
  WalkSlotRanges(map.m_nCapacity, threads, [&](unsigned range, uint32_t begin, uint32_t end) {
    for (uint32_t i = begin; i < end; ++i) {
      const TRegisterSlot& slot = map.m_pSlots[i];
      if (slot.HasBucket() && slot.IsSorted()) ++parts[range][slot.SortedBucket()->m_nCapacity];
    }
  });
  for (const std::map<uint64_t, uint64_t>& part : parts)
    for (const auto& [capacity, count] : part) histogram[capacity] += count;
}

}  // namespace

// A negative mode clears the sub-registers, a positive one the own table, 0 both. The histogram
// covers just the tables about to be cleared, so the threshold fits them.
void TAggregatedTemporaryChessboardRegister::Clear(int8_t mode, bool bNoRepaint) {
  TWriterLockGuard writer(m_Lock);
  std::map<uint64_t, uint64_t> histogram;
  if (mode >= 0) ComputeBucketCapacityHistogram(*this, histogram);
  if (mode <= 0)
    for (auto& [key, sub] : m_mapSubRegisters) ComputeBucketCapacityHistogram(*sub, histogram);
  ClearLocked(mode, bNoRepaint, ComputeHistogramThreshold(histogram));
}

// Saves the histogram walk over all slots by passing a fixed threshold under which buckets keep
// their storage.
void TAggregatedTemporaryChessboardRegister::ClearKeepingStorage() {
  TWriterLockGuard writer(m_Lock);
  ClearLocked(TEMPREG_CLEAR_ALL, true, TRegisterSlot::KEEP_ALL_STORAGE);
}

// The caller must hold the writer side of m_Lock. The sub-registers are destroyed, not just
// emptied, so pointers to them become invalid; the use counts in m_mapUseCounts remain.
void TAggregatedTemporaryChessboardRegister::ClearLocked(int8_t mode, bool bNoRepaint, uint64_t threshold) {
  if (mode >= 0) ClearWithRepaint(mode != 0, bNoRepaint, threshold);
  // The run's note that it read the file stays: its answer may rest on it.
  if (mode == TEMPREG_CLEAR_ALL) m_bFileRecordMet = 0;
  if (mode <= 0) {
    for (auto& [key, sub] : m_mapSubRegisters)
      sub->ClearUnderLock(/*bKeepArray=*/false, &m_nSubRegisterElements, bNoRepaint, threshold);
    m_nSubRegisterElements.Reset(0);
    m_mapSubRegisters.clear();
  }
}

void TAggregatedTemporaryChessboardRegister::Resize(uint32_t capacity, bool bKeep) {
  TWriterLockGuard writer(m_Lock);
  // Remembered for sub-registers created later, and compared in CreateSubRegisterAndStore to
  // notice a table prepared at an outdated size.
  m_nCapacity = capacity;
  {
    TWriterLockGuard table(m_TableLock);
    m_Map.Resize(capacity, bKeep);
  }
  for (auto& [key, sub] : m_mapSubRegisters) {
    TWriterLockGuard table(sub->m_TableLock);
    sub->m_Map.Resize(capacity, bKeep);
  }
}

namespace {

void SwapTables(TRegisterCombinedMap& a, TRegisterCombinedMap& b) {
  std::swap(a.m_pSlots, b.m_pSlots);
  std::swap(a.m_nCapacity, b.m_nCapacity);
  std::swap(a.m_nResumeSlot, b.m_nResumeSlot);
}

}  // namespace

// Takes no lock, so the caller must keep other threads away from both registers. Clock tick,
// problem and m_nCapacity are left in place; SwapContents exchanges those too.
void TAggregatedTemporaryChessboardRegister::Swap(TAggregatedTemporaryChessboardRegister& other) {
  std::swap(m_mapUseCounts, other.m_mapUseCounts);
  std::swap(m_mapSubRegisters, other.m_mapSubRegisters);
  SwapTables(m_Map, other.m_Map);
  m_nSubRegisterElements.Swap(other.m_nSubRegisterElements);
  m_nCount.Swap(other.m_nCount);
  // The exchange hands this register's flag to the other and returns the other's former value.
  m_bFileRecordMet = other.m_bFileRecordMet.exchange(m_bFileRecordMet);
  m_bLoadedRecordFound = other.m_bLoadedRecordFound.exchange(m_bLoadedRecordFound);
}

void TAggregatedTemporaryChessboardRegister::SwapContents(TAggregatedTemporaryChessboardRegister& other) {
  TChessboardRegister<bool>::SwapContents(other);
  Swap(other);
  m_nLastCleanupTick = other.m_nLastCleanupTick.exchange(m_nLastCleanupTick);
  std::swap(m_pProblem, other.m_pProblem);
  std::swap(m_nCapacity, other.m_nCapacity);
}

void TAggregatedTemporaryChessboardRegister::CollectStatistics(TRegisterStatistics& statistics) {
  statistics = TRegisterStatistics{};
  statistics.m_nMaxElements = m_nMaxElements;
  statistics.m_nElements = GetCount();
  statistics.m_nBuckets = m_nCapacity;
  if (m_pProblem) {
    const TBoardPatternCounts patterns = m_pProblem->CountBoardPatterns();
    statistics.m_nBoardPatterns = patterns.m_nEntries;
    statistics.m_nBoardPatternBytes = patterns.m_nBytes;
  }
  try {
    TReaderLockGuard reader(m_Lock);
    {
      TReaderLockGuard table(m_TableLock);
      m_Map.AddStatistics(statistics, false);
    }
    for (auto& [key, sub] : m_mapSubRegisters) {
      TReaderLockGuard table(sub->m_TableLock);
      sub->m_Map.AddStatistics(statistics, true);
    }
  } catch (...) {
    // A failure halfway leaves zeroed statistics instead of partial sums, and the exception still
    // reaches the caller.
    statistics = TRegisterStatistics{};
    throw;
  }
}

// The slot count of a problem's temporary register.

uint32_t TempRegisterCapacity(uint16_t rootPlies, bool bSmallRegister, uint32_t memoryBudgetMB) {
  // The small-register setting wins over any budget. For 31 root plies, 8192 MB still gives
  // 0x80000 slots (524288), and more than that gives 0x400000 (4194304).
  if (rootPlies < 15 || bSmallRegister) return 0x4000;
  if (rootPlies < 23 || memoryBudgetMB <= 8192) return 0x80000;
  return 0x400000;
}

uint32_t TempRegisterCapacity(uint16_t rootPlies) {
  return TempRegisterCapacity(rootPlies, g_bSmallTempRegister.load(std::memory_order_relaxed),
                              g_nTempRegMemoryBudgetMB.load(std::memory_order_relaxed));
}
