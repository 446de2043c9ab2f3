/*
 * Keeps mate and no-mate results for positions in a hash table and answers questions from them.
 * Lookups and Store hold the table's reader lock and then lock the one slot the hash picks, so
 * threads can work on different slots at once; clearing and recounting take the writer lock. The
 * insert methods meet in InsertChecked, which makes room first, calls Store, and deals with a
 * memory shortage or a contradiction only after Store has released its locks. For nKind 0 a record
 * holds the smallest mate count and the largest no-mate count seen, for nKind 1 the largest of
 * both.
 */
#include "registers/temporary_register.h"

#include <new>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/host.h"
#include "problems/problem.h"
#include "registers/aggregated_temporary_register.h"
#include "search/search_data.h"

namespace {

// Positions whose results are exact: a pass without special heuristics, a
// problem in safe mode, or the black king kept on the edge in the strict
// form with exceptions while White has at most one officer. Contradictions
// there are reported, not repaired.
bool IsExactContext(const TChessboard& position) {
  if (position.m_nPass >= 2) return true;
  if (position.m_pProblem && position.m_pProblem->m_bSafeMode) return true;
  const TSearchData* data = position.m_pSearchData;
  if (!(position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !data || !data->m_bKeepKingStrict ||
      !data->m_bKeepKingAllowExceptions)
    return false;
  const uint8_t* counts = position.m_aFigureCounts;
  // The four counts are added together: one rook and one knight make 2, so that position is not
  // exact.
  return counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] <= 1;
}

// The no-mate depth is cut below the mate depth.
void RepairCounts(TRegisterRecord& record) {
  // The mate count stays and the no-mate count gives way: mate 5 with no-mate 7 becomes 5 and 3.
  // Mate 1 is handled apart because 1 - 2 would wrap to 65535 in the unsigned field.
  if (record.MovesMate != 0 && record.MovesNoMate >= record.MovesMate)
    record.MovesNoMate = record.MovesMate == 1 ? 0 : record.MovesMate - 2;
}

void ShowContradiction(const TChessboard& position, uint16_t n, bool bMate, uint16_t movesMate, uint16_t movesNoMate) {
  std::string text = position.GetFEN(true) + "\n\nnMoves=" + std::to_string(n) +
                     ", bThereIsMate=" + (bMate ? "1" : "0") + "\nMovesMate=" + std::to_string(movesMate) +
                     ", MovesNoMate=" + std::to_string(movesNoMate);
  CurrentHost().MessageBox("Error", text, TMessageButtons::Ok, TMessageAnswer::Ok);
}

}  // namespace

// The record's two counts act as bounds. With MovesNoMate 3 and MovesMate 7, n = 3 answers no
// mate, n = 5 unknown and n = 7 mate.
template <int nKind>
uint8_t TTemporaryChessboardRegister<nKind>::Lookup(uint16_t n, const TFigureCode* board, uint32_t hash) const {
  TReaderLockGuard reader(m_TableLock);
  if (!m_Map.m_pSlots) return REGISTER_UNKNOWN;
  // The slot lock needs a non-const map, although the lookup changes no record.
  auto& map = const_cast<TRegisterCombinedMap&>(m_Map);
  TRegisterSlotLock slot(map, map.SlotIndexOf(hash));
  const TRegisterRecord* record = slot.Slot().Find(board);
  if (!record) return REGISTER_UNKNOWN;
  // A count of 0 means that no such result is stored. The no-mate bound is tested first, so it
  // wins if both bounds cover n.
  if (record->MovesNoMate != 0 && n <= record->MovesNoMate) return REGISTER_NO_MATE;
  if constexpr (nKind == 0)
    if (record->MovesMate != 0 && n >= record->MovesMate) return REGISTER_MATE;
  return REGISTER_UNKNOWN;
}

// Adds a second question to that of Lookup: for nKind 0, whether a known mate longer than n still
// lies within the bound. With MovesMate 5 and n = 3, bound 7 answers quicker mate and bound 3
// unknown.
template <int nKind>
uint8_t TTemporaryChessboardRegister<nKind>::LookupWithQuickerMateBound(uint16_t n, uint16_t bound,
                                                                      const TFigureCode* board, uint32_t hash) const {
  TReaderLockGuard reader(m_TableLock);
  if (!m_Map.m_pSlots) return REGISTER_UNKNOWN;
  auto& map = const_cast<TRegisterCombinedMap&>(m_Map);
  TRegisterSlotLock slot(map, map.SlotIndexOf(hash));
  const TRegisterRecord* record = slot.Slot().Find(board);
  if (!record) return REGISTER_UNKNOWN;
  const uint16_t mate = record->MovesMate;
  if (record->MovesNoMate != 0 && n <= record->MovesNoMate) return REGISTER_NO_MATE;
  if constexpr (nKind == 0) {
    if (mate == 0) return REGISTER_UNKNOWN;
    if (n >= mate) return REGISTER_MATE;
    return mate <= bound ? REGISTER_QUICKER_MATE : REGISTER_UNKNOWN;
  } else {
    // For nKind 1 a found record gives a definite answer. With MovesMate 5 and n above the no-mate
    // count, bound 5 answers mate and bound 7 no mate.
    return mate != 0 && mate >= bound ? REGISTER_MATE : REGISTER_NO_MATE;
  }
}

// Finding and inserting happen under one slot lock, so two threads cannot both add the same board.
// A bad_alloc leaves the try block first, which releases both locks before the caller reacts.
template <int nKind>
template <typename TTemporaryChessboardRegister<nKind>::TSource source>
typename TTemporaryChessboardRegister<nKind>::TStore TTemporaryChessboardRegister<nKind>::Store(
    uint16_t n, const TFigureCode* board, bool bMate, const TChessboard* position, TContradiction* contradiction) {
  if (!m_bStoreShortResults && n <= 3) return TStore::Refused;
  const uint32_t hash = RegisterHashOf(board);
  try {
    TReaderLockGuard reader(m_TableLock);
    if (!m_Map.m_pSlots) return TStore::Refused;
    TRegisterSlotLock slot(m_Map, m_Map.SlotIndexOf(hash));
    if (TRegisterRecord* record = slot.Slot().Find(board)) {
      uint16_t& count = bMate ? record->MovesMate : record->MovesNoMate;
      if constexpr (nKind == 1) {
        if (n > count) count = n;
      } else {
        // For a mate the smaller count wins, with 0 taken as empty: 7 then 5 leaves 5. For no mate
        // the larger wins: 3 then 1 leaves 3.
        if (bMate ? count == 0 || n < count : n > count) count = n;
        // The source is tested first because file inserts pass a null position, which must not be
        // dereferenced.
        if (source == TSource::Search && IsExactContext(*position)) {
          if (record->MovesMate != 0 && record->MovesNoMate >= record->MovesMate)
            *contradiction = {true, record->MovesMate, record->MovesNoMate};
        } else {
          RepairCounts(*record);
        }
      }
      return TStore::Updated;
    }
    // A new record has just one count set. Only this path raises m_nCount, which counts records
    // and not results.
    slot.Slot().InsertRecord(board, bMate ? MakeRegisterValue(n, 0) : MakeRegisterValue(0, n));
    m_nCount.fetch_add(1);
    return TStore::Added;
  } catch (const std::bad_alloc&) {
    return TStore::OutOfMemory;
  }
}

// With an aggregated register the common count is compared, so a sub-register makes room by the
// total and not by its own size.
template <int nKind>
void TTemporaryChessboardRegister<nKind>::MakeRoomIfFull() {
  const TChessboardRegister<bool>& owner =
      m_pAggregatedRegister ? static_cast<const TChessboardRegister<bool>&>(*m_pAggregatedRegister) : *this;
  if (owner.GetCount() >= m_nMaxElements)
    if (TAggregatedTemporaryChessboardRegister* aggregated = FindAggregatedRegister())
      aggregated->EmptySomeDataWhenRegisterFull(false);
}

// The result that failed is not tried again; the room made serves later inserts.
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
  // Tested here as well as in Store, so that a short result that will be refused does not cause
  // stored data to be emptied.
  if (!m_bStoreShortResults && n <= 3) return TStore::Refused;
  MakeRoomIfFull();
  TContradiction contradiction;
  const TStore result = Store<source>(n, board, bMate, position, &contradiction);
  if (result == TStore::OutOfMemory) AfterOutOfMemory();
  // The message box opens after Store has returned, so no table or slot lock is held while it
  // waits for the user.
  if (contradiction.m_bFound && g_bCheckTempRegCoherency.load(std::memory_order_relaxed))
    ShowContradiction(*position, n, bMate, contradiction.m_nMovesMate, contradiction.m_nMovesNoMate);
  return result;
}

// Gives 1 only for a new record; an update, a refusal or a memory shortage gives 0.
template <int nKind>
int TTemporaryChessboardRegister<nKind>::Insert(uint16_t n, const TChessboard& position, bool bThereIsMate) {
  return InsertChecked<TSource::Search>(n, position.m_Board, bThereIsMate, &position) == TStore::Added;
}

template <int nKind>
bool TTemporaryChessboardRegister<nKind>::InsertLoadedRecords(uint16_t n, const TFigureCode* board, bool bMate) {
  return InsertChecked<TSource::File>(n, board, bMate, nullptr) == TStore::Added;
}

template <int nKind>
bool TTemporaryChessboardRegister<nKind>::InsertResult(uint16_t n, const TFigureCode* board, bool bMate) {
  return InsertChecked<TSource::File>(n, board, bMate, nullptr) == TStore::Added;
}

template <int nKind>
void TTemporaryChessboardRegister<nKind>::WriteOwnerLog(const char* message, int parameter) {
  if (TAggregatedTemporaryChessboardRegister* aggregated = FindAggregatedRegister())
    aggregated->WriteRegisterInfoLog(message, parameter, 0);
}

template <int nKind>
uint32_t TTemporaryChessboardRegister<nKind>::RemoveNMovers(uint16_t n) {
  // The floor at 0 keeps the unsigned count from wrapping: for nKind 1, n = 5 gives 3 and n = 1
  // gives 0.
  const uint16_t noMateBound = nKind == 0 ? n : (n < 2 ? 0 : n - 2);
  WriteOwnerLog("TTemporaryChessboardRegister::RemoveNMovers start.", n);
  uint32_t removed;
  {
    // The inner block ends the reader lock before the recount below asks for the writer lock;
    // holding both in one thread would block it for good.
    TReaderLockGuard reader(m_TableLock);
    removed = m_Map.RemoveByBounds(n, noMateBound);
  }
  // Subtracting more than the counter holds would wrap it to a huge value, so the records are
  // counted afresh instead.
  if (m_nCount.load() < removed) {
    TWriterLockGuard writer(m_TableLock);
    m_nCount = uint32_t(m_Map.CountRecords());
  } else {
    m_nCount.fetch_sub(removed);
  }
  if constexpr (nKind == 1)
    if (m_pAggregatedRegister) m_pAggregatedRegister->m_nSubRegisterElements.fetch_sub(removed);
  WriteOwnerLog("TTemporaryChessboardRegister::RemoveNMovers complete.", n);
  return removed;
}

template <int nKind>
void TTemporaryChessboardRegister<nKind>::ClearUnderLock(bool bKeepArray, std::atomic<uint32_t>* pSecondCounter,
                                                        bool bNoRepaint, uint64_t threshold) {
  TWriterLockGuard writer(m_TableLock);
  m_Map.Clear(bKeepArray, &m_nCount, pSecondCounter, bNoRepaint, threshold);
  TChessboardRegister<bool>::Clear();
  // Set last, so the count ends at 0 whatever the two calls before left in it.
  m_nCount.exchange(0);
}

template class TTemporaryChessboardRegister<0>;
template class TTemporaryChessboardRegister<1>;
// Instantiating the class does not instantiate its member templates, so this one is named for use
// from other source files.
template TTemporaryChessboardRegister<1>::TStore TTemporaryChessboardRegister<1>::Store<
    TTemporaryChessboardRegister<1>::TSource::File>(uint16_t, const TFigureCode*, bool, const TChessboard*,
                                                   TContradiction*);
