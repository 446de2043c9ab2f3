#pragma once
// The position details of the right panel: every legal move of the shown
// position with what a store knows of it, grouped by result. Without the
// global register (not loaded in this program yet) the source is the online
// tablebase's answer for the position.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board/move.h"
#include "online/lichess_answer.h"

// Results of a move for the side that makes it: d > 0 mates in d plies,
// d < 0 is mated in -d plies, and these.
constexpr int DETAIL_WIN = 32767;    // a win without distance
constexpr int DETAIL_LOSS = -32767;  // a loss without distance
constexpr int DETAIL_DRAW = 0;
constexpr int DETAIL_UNKNOWN = -32768;

// The moves of the answer by their result for the side to move.
std::map<int, std::vector<TMove>> AnnotateMovesFromLichessAnswer(const TLichessAnswer& answer);

struct TDetailEntry {
  TMove m_Move;
  int m_nResult;
  std::string m_sText;  // "#3", "L#2", "Win", "Lose", "Draw", "n.a."
  uint32_t m_nColour;   // 0xRRGGBB
};
// One entry a move, best first for the side to move: mates shortest first,
// wins, draws, losses longest first, then the unknown. pliesLeft colours a
// mate longer than the stipulation apart.
std::vector<TDetailEntry> TablebaseDetailEntries(const std::map<int, std::vector<TMove>>& annotated, int pliesLeft);
