#pragma once
// Whether an online tablebase answer can be the truth about the position its
// key names. The answer comes from outside, from the server or from a cache
// file, and is checked against the position before it is used or stored:
//   - its moves are exactly the position's legal moves, each once;
//   - a mate or stalemate it reports is one on the board, and a move that
//     mates or stalemates on the board is reported as one;
//   - its verdicts agree with one another: a won position has a move to a
//     lost one, lost in one ply less; every move of a lost position leads to
//     a won one, won in at most one ply less (exactly, for the longest); a
//     drawn position has no move to a lost one; a win has a positive mate
//     distance and a loss one of at most 0.
// An unknown result or a missing distance agrees with anything. An answer
// that passes can still be wrong: the search orders moves by it and takes
// nothing of it as proof.

#include <cstdint>
#include <string_view>

#include "online/lichess_answer.h"

enum class TLichessAnswerFault : uint8_t {
  None,
  Implausible,       // fails IsPlausibleLichessAnswer
  NoPosition,        // the key names no position
  MovesDiffer,       // a legal move is missing, or one is listed twice or is none
  BoardDisagrees,    // a mate or stalemate reported that is none on the board, or the other way round
  VerdictsDisagree,  // the results and mate distances contradict one another
};

// The first fault found.
TLichessAnswerFault FindLichessAnswerFault(std::string_view key, const TLichessAnswer& answer);
// "its moves are not the position's legal moves", ...
const char* DescribeLichessAnswerFault(TLichessAnswerFault fault);
