/*
 * Builds the lists that a paint draws for the shown board and tells when they have gone out of
 * date. PrepareShownDetails fills a fresh TShownDetails under the shown board's lock and moves it
 * into ShownState(), while RefreshShownTablebaseDetails renews just the tablebase part. Both copy
 * change counters next to the data, and AreShownDetailsStale compares these copies with the live
 * counters.
 */
#include "view/shown_details.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/run_state.h"
#include "online/lichess_cache.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "view/shown_state.h"

std::atomic<uint64_t> g_nTablebaseAnswers{0};

namespace {

// The moves of the board annotated from the precalculated data of its type;
// none without a register.
std::vector<TDetailEntry> RegisterDetailEntries(TChessboard& shown) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  // Without search data the list stays empty; m_bSearchData records that, so the entries count as
  // stale once the board gets its data.
  if (!container || !shown.m_pSearchData) return {};
  TGlobalRegister* reg = container->GetRegisterOfPosition(shown, TRegisterLookup::Display);
  TGlobalRegisterUseGuard use(container, reg);
  if (!reg) return {};
  TMoveAnnotations annotated;
  const bool complete = AnnotateMovesFromGlobalRegister(shown, *reg, annotated);
  // m_nMoves counts plies left, odd with White to move: 5 plies give White and 3 moves, 4 plies
  // give Black and 2.
  return GlobalRegisterDetailEntries(
      annotated, {.bComplete = complete, .bWhiteToMove = shown.m_nMoves % 2 == 1, .movesLeft = (shown.m_nMoves + 1) / 2});
}

void TakeTablebaseAnswer(const TChessboard& shown, TShownDetails& details) {
  // The counter is read before the cache. An answer arriving in between leaves the stored count
  // behind, so the entries are taken again; the other order could miss it.
  details.m_nTablebaseAnswers = g_nTablebaseAnswers.load();
  const std::optional<TLichessAnswer> answer = FindInLichessCache(shown);
  details.m_bTablebaseAnswer = answer.has_value();
  details.m_vTablebaseEntries.clear();
  // An answer without moves still sets m_bTablebaseAnswer, but leaves the list empty.
  if (answer && !answer->m_Moves.empty())
    details.m_vTablebaseEntries = TablebaseDetailEntries(AnnotateMovesFromLichessAnswer(*answer), shown.m_nMoves);
}

}  // namespace

// A null board never matches, not even default details whose m_pBoard is null.
bool TShownDetails::IsFor(const TChessboard* board) const {
  return board && board == m_pBoard && board->m_nMoves == m_nMoves &&
         std::equal(m_aSquares.begin(), m_aSquares.end(), board->m_Board.begin());
}

void PrepareShownDetails() {
  std::lock_guard shownLock(g_csShownChessboard);
  TShownDetails details;
  if (TChessboard* shown = g_pCurrentChessboard.load()) {
    details.m_pBoard = shown;
    std::copy(shown->m_Board.begin(), shown->m_Board.end(), details.m_aSquares.begin());
    details.m_nMoves = shown->m_nMoves;
    details.m_bSearchData = shown->m_pSearchData != nullptr;
    // Stored before the register is read, so a run that starts or ends during the look-up makes
    // these entries stale.
    details.m_nRunStateChanges = g_nRunStateChanges.load();
    // A look-up that fails (out of memory) leaves the list to the moves
    // played.
    try {
      details.m_vRegisterEntries = RegisterDetailEntries(*shown);
    } catch (...) {
      details.m_vRegisterEntries.clear();
    }
    TakeTablebaseAnswer(*shown, details);
  }
  // With no shown board this stores default details, dropping the entries of the previous board.
  ShownState().m_ShownDetails = std::move(details);
}

void RefreshShownTablebaseDetails() {
  std::lock_guard shownLock(g_csShownChessboard);
  const TChessboard* shown = g_pCurrentChessboard.load();
  TShownDetails& prepared = ShownState().m_ShownDetails;
  if (!prepared.IsFor(shown)) return;
  TakeTablebaseAnswer(*shown, prepared);
}

bool AreShownDetailsStale(const TChessboard* shown) {
  const TShownDetails& prepared = ShownState().m_ShownDetails;
  // With no board shown, only details still held for some board are stale; default ones are not,
  // which keeps an empty window from preparing them again and again.
  if (!shown) return prepared.m_pBoard != nullptr;
  return !prepared.IsFor(shown) || (!prepared.m_bSearchData && shown->m_pSearchData) ||
         prepared.m_nRunStateChanges != g_nRunStateChanges.load() ||
         prepared.m_nTablebaseAnswers != g_nTablebaseAnswers.load();
}
