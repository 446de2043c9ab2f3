#pragma once
// What a search shows of itself while it runs: the current search line, as
// the console prints it and as the window's progress panel lists it, and the
// search log of each thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "platform/sync.h"

// The current search line: the moves from the root of a thread's search down
// to the position it examines, as the console prints it and as the window's
// progress panel lists it.
//
// The search reaches the display through CurrentLineHook: called with a
// position (and a note, null from the mate-in-N entry) it shows the line to
// that position; called with no position and a thread's ply stack it drops
// that thread's line. The solving run installs the console printer; the
// window installs its own form.

struct TCurrentLineEntry {
  TMove m_Move;
  std::string m_sText;
  uint16_t m_nPliesLeft;  // before the move
  uint16_t m_nDepth;      // below the thread's root
  int16_t m_shWorkerId;   // of the thread that played it
  TFigureCode m_aSquares[64];  // after the move
};

// Emptied and refilled as a whole, only under the window hook's locks.
extern std::vector<TCurrentLineEntry> g_vecCurrentLineEntries;

using TCurrentLineHook = void (*)(TChessboard* position, const char* note, const TChessboard* plyStack);
extern std::atomic<TCurrentLineHook> CurrentLineHook;
// Installs the hook the search calls; null: no display.
void SetCurrentLineCallback(TCurrentLineHook hook);

// One ply of a thread's per-ply progress tables (TSearchState), as the
// window's progress panel lists the line a thread searches: the indices of
// the move being searched (255 while none is), the number of
// moves and the move list of the node with that many plies left.
struct TCurrentLinePly {
  uint16_t m_nMoveIndex = 0;
  uint16_t m_nMoveIndex2 = 0;
  uint8_t m_nMoveCount = 0;
  TMove* m_pMoveList = nullptr;
};

// Reads ply (0..MAX_STIPULATION_PLIES) of the tables into entry. False while
// the line goes on towards the root (the next ply has a move list); at the
// line's top entry, whether the root-list mark is set. The tables are read
// while their thread runs: a line may change under the reader, but each value
// read is one the thread wrote. A ply outside the tables reads as an empty
// entry that ends the line.
struct TSearchState;
bool GetCurrentLineEntry(const TSearchState& state, int ply, TCurrentLinePly& entry);

// The console form of the hook: prints the progress line of the position
// over the previous one. Does nothing without a position.
void PrintConsoleCurrentLine(TChessboard* position, const char* note, const TChessboard* plyStack);

// Whether the console's progress lines (this one, the seconds of a run) go to
// standard error. The console program turns them off when standard error is
// no terminal: logs and pipes get the messages alone.
extern std::atomic<bool> g_bConsoleProgress;

constexpr size_t PROGRESS_LINE_SIZE = 2048;

// Allocation failures met while building progress texts, for the reports.
extern std::atomic<uint64_t> g_nProgressAllocationFailures;

// The search log: with the setting LogMoves on, every search thread writes
// the tree it searches to a file of its own, one line per move tried,
// indented by its depth, and one line per result.
// The file is "MovesLogger_problem<id>_thread<worker id>.log" in the current
// directory. Every line of every thread is written whole under g_csSearchLog.
extern TCriticalSection g_csSearchLog;

std::string SearchLogFileName(int32_t problemId, int16_t workerId);
