#pragma once
// What the engine threads publish for the window's progress and status
// panel: the status text below the board, the texts of the moves found so
// far in a run, and the highlight of a move being played on the board.
//
// The status text and its panel state are guarded by the status lock, which
// the window holds while it paints them; the found-so-far texts by a lock of
// their own. The highlight is written by one engine thread at a time and
// only read by the painting.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/user_text.h"
#include "board/moves/move.h"
#include "platform/sync.h"

// The status lock: the status text and its panel state. Black's-defence
// analysis also holds it around its trial moves on a copy of the shown
// position. Lock order: the status lock, then the current-line lock, then
// the progress panel's lock.
extern TRecursiveCriticalSection g_csStatusText;

// The panel below the board in its status mode: the text in the language
// of the moment, the heuristics entry the mouse is over (-1 none) and the
// list of line items.
struct TStatusPanel {
  std::string m_sText;
  bool m_bStatusMode = false;
  int m_nHeuristicsHover = -1;
  std::vector<std::string> m_vItems;
};

// Puts the panel into status mode with the text (no hover, no items) and
// redraws the panel. The text keeps its three languages: after the user
// picks another language the panel shows it in that one. Any thread.
void SetStatusText(const TUserText& text);
// The panel shows the progress of a search again (an accepted report of
// the current line); the status text stays for the next status mode.
void LeaveStatusMode();
// A copy of the panel, taken under the status lock.
TStatusPanel GetStatusPanel();
std::string GetStatusText();

// The texts of the moves found so far: per problem, "Solutions found so
// far: " (or "Refutations found so far: " while Black's defence is
// analysed) and the moves, each named once. The search calls it as the
// problem's progress callback for each move it proves; with an empty text
// it empties the problem's text and moves.
void GetFoundSoFarText(const TMove& move, const std::string& moveText, int32_t problemId,
                       const std::string* description);
std::string GetFoundSoFarTextOf(int32_t problemId);
// The moves named in the text, in the order found.
std::vector<TMove> GetFoundSoFarMoves(int32_t problemId);

// The highlight of a move being played: the board shows the square
// (NO_HIGHLIGHT none) marked while the flag is set.
constexpr uint8_t NO_HIGHLIGHT = 255;
extern std::atomic<uint8_t> g_bHighlightMove;
extern std::atomic<uint8_t> g_nHighlightedSquare;
