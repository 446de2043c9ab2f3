#pragma once
// What the move list and the tabs of the right panel draw of the shown
// position, prepared where the shown position changes (SetCurrentChessboard)
// and where the online tablebase answers about it, so that a paint only
// draws: the moves annotated from the global register (a look-up that may
// load a register file or wait on another thread's load) and the tablebase
// cache's answer.
//
// Guarded by g_csShownChessboard, the lock of the shown board. A paint
// draws the entries only while they were prepared for the board it shows;
// an engine thread that sets the shown board by itself leaves them stale,
// and the window prepares them again after the paint.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "view/position_details.h"

struct TShownDetails {
  // The board the entries belong to, with its squares and ply count: a new
  // board at the address of a freed one is not taken for it.
  const TChessboard* m_pBoard = nullptr;
  std::array<TFigureCode, 64> m_aSquares{};
  int m_nMoves = 0;
  bool m_bSearchData = false;  // the board had its search data, which the register's look-up needs
  uint64_t m_nRunStateChanges = 0;   // g_nRunStateChanges when the register was read
  std::vector<TDetailEntry> m_vRegisterEntries;
  uint64_t m_nTablebaseAnswers = 0;  // g_nTablebaseAnswers when the cache was read
  bool m_bTablebaseAnswer = false;   // the cache holds an answer, usable or not
  std::vector<TDetailEntry> m_vTablebaseEntries;

  bool IsFor(const TChessboard* board) const;
};

// Raised by every answer of the online tablebase about the shown position's
// queries, from any thread and under any lock: entries that read the cache
// before it are taken again.
extern std::atomic<uint64_t> g_nTablebaseAnswers;

// Prepares the entries of the shown board (none without one). Takes the
// lock of the shown board.
void PrepareShownDetails();
// The tablebase cache's answer for the shown board, taken again after an
// answer arrived; nothing when the entries belong to another board.
void RefreshShownTablebaseDetails();
// Whether the prepared entries no longer fit what a paint shows: another
// board, the board has got its search data, a run started or ended since
// they were prepared (it fills or replaces registers), or the tablebase
// answered since. The caller holds the lock of the shown board.
bool AreShownDetailsStale(const TChessboard* shown);
