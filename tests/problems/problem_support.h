#pragma once
// Test helpers of the problem tests.

#include <string>

#include "board/chessboard.h"

// Sets the position from a FEN text; fails the test on a bad text.
void SetPosition(TChessboard& position, const std::string& fen);

inline int Sq(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

// Makes child the position after a move of parent, moved by hand on the
// squares (castling rook and en-passant capture included) and recalculated.
void PlayByHand(const TChessboard& parent, TChessboard& child, const char* from, const char* to,
                uint8_t promotedKind = 0);
