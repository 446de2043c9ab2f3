#pragma once
// Test helpers: positions from FEN or short figure lists, moves as text, ply
// copies and lines of play made the way the search makes them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "support/legal_moves.h"

// The position of the FEN text owning its search data, as the start position
// of a search does. plies: plies left at the position; the side to move of
// the FEN raises it by one when the parity differs. Throws on a text the
// reader refuses and on a position whose side not to move is in check.
TOwnedChessboard FENPosition(const std::string& fen, uint16_t plies = 9);
// The FEN placement of 64 figure letters, a1 first, '.' for an empty square.
std::string PlacementOfSquares(const char* squares);

// Writes figures onto an empty board from a list such as "Ke1 Qd4 Pe2 ke8 pd7":
// a capital letter is a white figure, a small one a black figure.
void PlaceFigures(TChessboard& board, const std::string& figures);

// An empty position with the figures placed and recalculated (throws on a bad position).
TChessboard MakePosition(const std::string& figures);
// A plain copy for comparing a position before and after: it shares the
// search data instead of cloning it (a clone would leak, as only an owning
// handle frees search data).
TChessboard PlainCopyOf(const TChessboard& position);
// The two records hold the same position: squares, plies, heuristics word and
// parameters, flag words, king squares, checker codes, counts, white figure
// lists and their validity, last move and parent.
bool HasSameRecord(const TChessboard& first, const TChessboard& second);
// The same owning its search data, as at the start of a search.
TOwnedChessboard MakeOwnedPosition(const std::string& figures);

int SquareOf(const char* name);

// "e2e4", "b7b8q": squares and the promoted kind's letter.
std::string MoveText(const TMove& move);
std::vector<std::string> MoveTexts(const TMove* moves, int count);
TMove MakeMove(const char* text);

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

// The parent copied into its child slot with the parent link set.
TChessboard& PlyCopy(TChessboard& parent);

// Plays the move text ("e2e4", "e7e8q", "e1e1" for a pass) on a ply copy of
// the parent with the search form of the side to move; the result and, when
// made, the child.
struct TPlayed {
  uint8_t m_nResult;
  TChessboard* m_pChild;
};
TPlayed Play(TChessboard& parent, const char* move);

// Plays the moves one after the other on ply copies of the start with the
// move makers' variant forms (legal moves, no verdicts); the last position.
// Throws std::invalid_argument with the move text when one is not made.
TChessboard& PlayVariantLine(TChessboard& start, std::initializer_list<const char*> moves);

// The position of a FEN text whose side not to move is in check, which
// FENPosition refuses: for the few tests of what the program makes of a
// position no game reaches. Throws on a text the reader refuses.
TOwnedChessboard IllegalFENPosition(const std::string& fen, uint16_t plies = 9);
