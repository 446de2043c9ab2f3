/*
 * Keeps proven results in ordered maps, one map of positions per ply count, and answers a query
 * from an entry at another ply count when that entry implies the answer. Both public inserts end
 * in InsertEntry, which asks for room, takes the writer lock, looks the position up, stores it,
 * drops entries made redundant and, on request, writes the results file. Its reports to the user
 * wait until the lock is free. The lookups share FindAcrossMoveCounts, where the parity of the
 * plies separates White's entries from Black's.
 */
#include "registers/temporary/chessboard_register.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "app/host.h"
#include "app/settings.h"
#include "app/unwritten_results.h"
#include "platform/system.h"
#include "registers/temporary/aggregated_temporary_register.h"

namespace {

template <bool bWhiteToMove>
std::string IncoherenceText() {
  if (g_nLanguageId.load(std::memory_order_relaxed) != 0) return "Incoherent information in TChessboardRegister::Insert()";
  return bWhiteToMove ? "Sprzeczna informacja w TChessboardRegister::Insert()"
                      : "Sprzeczna informacja w TChessboardRegister::InsertDefence()";
}

// Whether an entry of `result` at p plies answers a query of q plies. A mate
// (result 1 at an odd count) and a failing defence (result 0 at an even
// count) hold for every longer query, the other two for every shorter one.
template <bool bWhiteToMove>
bool Answers(bool result, uint16_t p, uint16_t q) {
  // With White to move, a mate stored at 5 plies answers 5 and 7 but not 3, and a no-mate stored
  // at 5 answers 5 and 3 but not 7. With Black to move the two results change roles. An entry at
  // exactly q plies answers with either result.
  return result == bWhiteToMove ? q >= p : q <= p;
}

constexpr bool HasParity(uint16_t plies, bool bOdd) { return (plies & 1) == (bOdd ? 1 : 0); }

}  // namespace

template <class TResult>
TChessboardRegister<TResult>::TChessboardRegister() {
  m_Summary.m_nBestVersion = REGISTER_RESULTS_VERSION;
  m_Summary.m_nAllVersion = REGISTER_RESULTS_VERSION;
  // A virtual call in a constructor runs this class's version, even while a derived register is
  // being built, so an override has no part in these first limits.
  UpdateMemoryQuota();
}

template <class TResult>
TChessboardRegister<TResult>::~TChessboardRegister() = default;

template <class TResult>
void TChessboardRegister<TResult>::UpdateMemoryQuota() {
  const uint64_t budget = uint64_t(g_nTempRegMemoryBudgetMB.load(std::memory_order_relaxed)) * 1048576;
  const uint64_t quota = std::min(GetTotalPhysicalMemory(), budget);
  const uint64_t usable = uint64_t(double(quota) * USABLE_SHARE);
  m_nMemoryQuota = quota;
  m_nUsableMemory = usable;
  // A budget of 1024 MB, with more physical memory than that, leaves 783831531 usable bytes and
  // room for 8164911 entries. The minimum is taken in 64 bits before the cast, so a huge quota
  // saturates the limit instead of wrapping to a small one.
  m_nMaxElements = uint32_t(std::min<uint64_t>(usable / BYTES_PER_ENTRY, std::numeric_limits<uint32_t>::max()));
}

template <class TResult>
TAggregatedTemporaryChessboardRegister* TChessboardRegister<TResult>::FindAggregatedRegister() {
  if (m_pAggregatedRegister) return m_pAggregatedRegister;
  return dynamic_cast<TAggregatedTemporaryChessboardRegister*>(this);
}

template <class TResult>
void TChessboardRegister<TResult>::LogRegisterMessage(const char* message, int parameter) {
  if (TAggregatedTemporaryChessboardRegister* aggregated = FindAggregatedRegister())
    aggregated->WriteRegisterInfoLog(message, parameter, 0);
}

template <class TResult>
void TChessboardRegister<TResult>::RequestRoom() {
  if (TAggregatedTemporaryChessboardRegister* aggregated = FindAggregatedRegister())
    aggregated->EmptySomeDataWhenRegisterFull(false);
}

template <class TResult>
bool TChessboardRegister<TResult>::Insert(uint16_t plies, const TFigureCode* position, bool bThereIsMate,
                                          const TMove* move, bool bSave) {
  return InsertEntry<true>(plies, position, move, {.bResult = bThereIsMate, .bSave = bSave});
}

template <class TResult>
bool TChessboardRegister<TResult>::InsertDefence(uint16_t plies, const TFigureCode* position, bool bDefenceHolds,
                                                 const TMove* defence, bool bSave) {
  return InsertEntry<false>(plies, position, defence, {.bResult = bDefenceHolds, .bSave = bSave});
}

template <class TResult>
template <bool bWhiteToMove>
bool TChessboardRegister<TResult>::InsertEntry(uint16_t plies, const TFigureCode* position, const TMove* move,
                                               TEntryInsert insert) {
  const bool bResult = insert.bResult;
  // A refused short result still reports success, so true does not prove that the entry is stored.
  if (!m_bStoreShortResults && plies <= 3) return true;

  // The full check runs before the lock, so that the clean-up can take the
  // register locks itself. Only a defence is dropped when room cannot be had.
  const TChessboardRegister& counted =
      m_pAggregatedRegister ? static_cast<const TChessboardRegister&>(*m_pAggregatedRegister) : *this;
  if (counted.GetCount() >= m_nMaxElements) {
    if (TAggregatedTemporaryChessboardRegister* aggregated = FindAggregatedRegister()) {
      const bool cleaned = aggregated->EmptySomeDataWhenRegisterFull(false);
      // A defence is given up only when the clean-up returned true and still left no room. After
      // false it is stored beyond the limit, as a White-to-move result is in either case.
      if constexpr (!bWhiteToMove)
        if (cleaned && counted.GetCount() >= m_nMaxElements) return true;
    }
  }

  std::string failure;
  bool bOutOfMemory = false;
  {
    TWriterLockGuard writer(m_Lock);
    // Looking up under the writer side makes the check and the insertion one step. The lookup
    // takes the reader side of the same lock again, so the lock has to be recursive.
    const uint8_t known = FindAcrossMoveCounts<bWhiteToMove>(plies, position, nullptr);
    if (known != REGISTER_UNKNOWN) {
      // A result already implied returns before the save, even when one was asked for.
      if (known == uint8_t(bResult)) return true;
      throw IncoherenceText<bWhiteToMove>();
    }
    try {
      TChessboardRegisterItem__<0> key;
      std::memcpy(key.m_Board, position, 64);
      TSubproblemRegisterInfo<TResult> info{plies, REGISTER_RESULTS_VERSION, move ? *move : TMove{}, bResult, {}};
      if (!(*this)[plies].emplace(key, info).second) return true;
      // Only White-to-move entries are counted, here and at the removal below, so m_nElements can
      // be less than the number of entries in the maps.
      if constexpr (bWhiteToMove) m_nElements.fetch_add(1);
      if (m_bRemoveImpliedEntries) {
        // A mate (or a failing defence) implies the entries at more plies, a
        // no-mate (or a holding defence) those at fewer.
        const bool bUpwards = bResult == bWhiteToMove;
        // A new mate at 5 plies removes the position's mates at 7 and more; a new no-mate at 5
        // removes its no-mates at 3 and fewer. Entries with the opposite result stay, since a
        // no-mate at 3 and a mate at 5 each answer queries the other cannot.
        for (auto& [entryPlies, entries] : *this) {
          if (!HasParity(entryPlies, bWhiteToMove) || (bUpwards ? entryPlies <= plies : entryPlies >= plies)) continue;
          auto implied = entries.find(key);
          if (implied == entries.end() || bool(implied->second.m_bResult) != bResult) continue;
          entries.erase(implied);
          if constexpr (bWhiteToMove) m_nElements.fetch_sub(1);
        }
      }
      // Skipped and truncated writes pass as success. After a failed one the entry stays in memory
      // although the call returns false.
      if (insert.bSave && WriteSolvedProblemsDB() == TDatabaseWrite::Failed) {
        NoteUnwrittenResult();
        failure = WritingFailedText(m_strResultsFile);
      }
    } catch (const std::bad_alloc&) {
      if constexpr (!bWhiteToMove) throw;
      failure = "Exception caught in method TChessboardRegister::Insert";
      bOutOfMemory = true;
    }
  }
  if (failure.empty()) return true;
  LogRegisterMessage(failure.c_str(), 0);
  if (bOutOfMemory) RequestRoom();
  CurrentHost().MessageBox(ErrorCaption(), failure, TMessageButtons::Ok, TMessageAnswer::Ok);
  return false;
}

template <class TResult>
template <bool bWhiteToMove>
uint8_t TChessboardRegister<TResult>::FindAcrossMoveCounts(uint16_t plies, const TFigureCode* position,
                                                           TMove* move) const {
  TReaderLockGuard reader(m_Lock);
  TChessboardRegisterItem__<0> key;
  std::memcpy(key.m_Board, position, 64);
  // The plies are walked upwards and the first entry that answers decides. InsertEntry refuses
  // contradictions, so among its entries the order affects only which move is returned.
  for (const auto& [entryPlies, entries] : *this) {
    if (!HasParity(entryPlies, bWhiteToMove)) continue;
    auto found = entries.find(key);
    if (found == entries.end() || !Answers<bWhiteToMove>(found->second.m_bResult, entryPlies, plies)) continue;
    if (move) *move = found->second.m_Move;
    return uint8_t(bool(found->second.m_bResult));
  }
  return REGISTER_UNKNOWN;
}

template <class TResult>
uint8_t TChessboardRegister<TResult>::FindMateEntryAcrossMoveCounts(uint16_t plies,
                                                                    const TFigureCode* position) const {
  return FindAcrossMoveCounts<true>(plies, position, nullptr);
}

template <class TResult>
uint8_t TChessboardRegister<TResult>::FindEntryAcrossMoveCounts(uint16_t plies, const TFigureCode* position,
                                                                TMove* move) const {
  return FindAcrossMoveCounts<false>(plies, position, move);
}

template <class TResult>
uint32_t TChessboardRegister<TResult>::Clear() {
  TRegisterBaseMap<TResult>::clear();
  // Only the two flags of the summary are reset; its dates, times and key move stay behind and
  // mean nothing while the flags are 0.
  m_Summary.m_bBestResult = 0;
  m_Summary.m_bAllSolutions = 0;
  m_KeyMoves.clear();
  m_nDoubtfulElements.exchange(0);
  m_bStoreShortResults = true;
  return m_nElements.exchange(0);
}

template <class TResult>
void TChessboardRegister<TResult>::SwapContents(TChessboardRegister& other) {
  TRegisterBaseMap<TResult>::swap(other);
  std::swap_ranges(std::begin(m_RootPosition), std::end(m_RootPosition), other.m_RootPosition);
  // For an atomic member the other side takes this value by exchange and hands back its own. The
  // swap as a whole is not atomic and takes no lock, so neither register may be in use meanwhile.
  m_bRemoveImpliedEntries = other.m_bRemoveImpliedEntries.exchange(m_bRemoveImpliedEntries);
  std::swap(m_bTemporary, other.m_bTemporary);
  m_bStoreShortResults = other.m_bStoreShortResults.exchange(m_bStoreShortResults);
  std::swap(m_RootId, other.m_RootId);
  std::swap(m_Summary, other.m_Summary);
  std::swap(m_KeyMoves, other.m_KeyMoves);
  std::swap(m_strResultsFile, other.m_strResultsFile);
  std::swap(m_strSummaryFile, other.m_strSummaryFile);
  m_nElements = other.m_nElements.exchange(m_nElements);
  m_nDoubtfulElements = other.m_nDoubtfulElements.exchange(m_nDoubtfulElements);
  m_nMemoryQuota = other.m_nMemoryQuota.exchange(m_nMemoryQuota);
  m_nUsableMemory = other.m_nUsableMemory.exchange(m_nUsableMemory);
  m_nMaxElements = other.m_nMaxElements.exchange(m_nMaxElements);
  std::swap(m_pAggregatedRegister, other.m_pAggregatedRegister);
  std::swap(m_strLoadError, other.m_strLoadError);
  std::swap(m_strReportedLoadError, other.m_strReportedLoadError);
}

template class TChessboardRegister<bool>;
