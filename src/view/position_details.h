#pragma once
// The position details of the right panel: every legal move of the shown
// position with what a store knows of it, grouped by result. Without the
// global register the source is the online
// tablebase's answer for the position; with it, the moves annotated from
// the precalculated data.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board/moves/move.h"
#include "engine/precalc/move_annotation.h"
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

// The position whose moves were annotated from the precalculated data.
struct TAnnotatedPosition {
  bool bComplete = false;  // no value rests on missing data
  bool bWhiteToMove = false;
  int movesLeft = 0;
};

// The moves annotated from the precalculated data: White's in ascending,
// Black's in descending key order; "#k" for a mate by White, "L#k" by Black,
// "Draw" where neither mates ("No #" when some value rests on missing data)
// and "n.a." for an unknown value. movesLeft colours a mate longer than the
// stipulation apart.
std::vector<TDetailEntry> GlobalRegisterDetailEntries(const TMoveAnnotations& annotated, TAnnotatedPosition position);
