#pragma once
// Test helpers: positions placed from short figure lists and moves as text.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"

// Writes figures onto an empty board from a list such as "Ke1 Qd4 Pe2 ke8 pd7":
// a capital letter is a white figure, a small one a black figure.
void PlaceFigures(TChessboard& board, const std::string& figures);

// An empty position with the figures placed and recalculated (throws on a bad position).
TChessboard MakePosition(const std::string& figures);

int SquareOf(const char* name);

// "e2e4", "b7b8q": squares and the promoted kind's letter.
std::string MoveText(const TMove& move);
std::vector<std::string> MoveTexts(const TMove* moves, int count);
TMove MakeMove(const char* text);

// The legal moves of the side to move: per figure from a1 to h8, or the check
// evasions while in check, then the side's legality filter.
int LegalMoves(TChessboard& position, bool white, TMove* moves);

// Plays the move on a ply copy of the parent with the engine-control move
// maker of the mover's side (a placed position without plies lends the copy
// some); throws when the move is not made.
void PlayMoveForTest(TChessboard& parent, const TMove& move, TChessboard& child);

// Number of leaf positions after depth plies of legal moves, made by the move
// makers of the search on the ply stack of the position's search data. The
// position gets plies of the side's parity for the count.
uint64_t Perft(TChessboard& position, bool white, int depth);

// Positions with known leaf counts; the first side to move is White.
extern const char* const KIWIPETE;
extern const char* const ROOK_ENDGAME;
extern const char* const PROMOTION_TANGLE;
extern const char* const CASTLING_MIDDLEGAME;
