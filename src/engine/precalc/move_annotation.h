#pragma once
// The moves of the shown position annotated from the precalculated data:
// for each legal move of the side to move, who mates in how many moves
// after it, that neither side mates, or that the data do not tell. One or
// two plies deep over stored values only, so the move list can be painted
// from it at every repaint.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board/moves/move.h"

class TChessboard;
class TGlobalRegister;

// Keys: k > 0 White mates in k moves (the move included when White moves),
// -k Black mates in k moves, these two: neither side mates, and not known.
constexpr int16_t ANNOTATION_NO_MATE = 0x7fff;
constexpr int16_t ANNOTATION_UNKNOWN = -32768;

struct TAnnotatedMove {
  TMove m_Move;
  std::string m_sText;  // as the move list writes it
};
using TMoveAnnotations = std::map<int16_t, std::vector<TAnnotatedMove>>;

// The stored value of the position in plies from the register of its type
// (2n - 1 mate in n, 0 no mate), REGISTER_LENGTH_UNKNOWN when none is known.
uint16_t GetGlobalRegisterValue(TChessboard& position);
// Adds every legal move of the side to move under its key. reg is the
// register of the position's type. False when some value rests on missing
// data (and for a position with fewer than 2 plies left, which gets no
// entry); a side without a legal move gets no entry and true.
bool AnnotateMovesFromGlobalRegister(TChessboard& position, TGlobalRegister& reg, TMoveAnnotations& out);
