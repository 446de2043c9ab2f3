#pragma once
// The texts of a run's result: the key moves found and the solving time.
//
// Texts of the key moves a run found: each move with its figure and capture
// mark taken from the position it is played in, followed by what it does
// there ("x" mate, "++" double check, "+" check, "=" stalemate) and, when
// asked, the quality of the mate (" model mate", " ideal mate").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/moves/move.h"
#include "engine/solving/key_lengths.h"

class TChessboard;

// The move in full notation with the figure standing on its from square; a
// capture when the target holds a black figure or a white pawn changes its
// file (en passant).
std::string KeyMoveText(const TChessboard& position, const TMove& move);
// 0 when the white move does not mate (or cannot be played), 1 a mate, 2 a
// model mate, 3 an ideal mate.
uint8_t GetMateQualityAfterMove(const TChessboard& position, const TMove& move);
// The moves joined by ", ", each played in the position (the shown position
// when null; no moves at all without either); qualities, when given, hold
// one entry per move, and so do lengths: a move's length in moves, where it
// is not 0, follows it as " (#2)". An empty list gives "no solution" when
// asked.
std::string GetSolutionsText(const std::vector<TMove>& moves, const std::vector<uint8_t>* qualities,
                             const TChessboard* position, bool bAddNoSolution,
                             const std::vector<uint16_t>* lengths = nullptr);
// " (#2)": a mate's length in moves as the result texts name it.
std::string MateLengthText(uint16_t moves);
// The moves joined by ", " as the key lists of the console's result line and
// of the window's message name them: each in full notation, played in the
// position, with its length where lengths holds one (not 0), and last the
// mark of lengths left open.
std::string KeyMovesText(const TChessboard& position, const std::vector<TMove>& moves, const TKeyLengths& lengths);
// " (lengths left open)" after the keys whose lengths a stop, the time limit
// or a run without its final pass left open ("length" for one key); "" for
// lengths found or not asked.
std::string KeyLengthsMark(const TKeyLengths& lengths, size_t keys);

// The solving time as the result texts show it: whole seconds and a
// fraction of 3 digits below 1 s, 2 below 60 s, 1 below 600 s and none from
// there on, the fraction left out when its digits are all zero:
// 42 ms "0.042 sec.", 12987 ms "12.98 sec.", 5000 ms "5 sec.".
std::string FormatSolvingTimeText(uint64_t milliseconds);

// The log modes of the program log's line about a solving run.
constexpr int LOG_MODE_PLAIN = 0;
constexpr int LOG_MODE_ALL_SOLUTIONS = 1;
constexpr int LOG_MODE_BRUTE_FORCE = 2;
constexpr int LOG_MODE_HYBRID_BRUTE_FORCE = 3;

// The program log's line about a solving run of the position: its FEN, " #",
// the stipulated number of moves, the tag of the mode (1 " (AllSolutions) ",
// 2 " (BruteForce) ", 3 " (HybridBruteForce) ", none for other values), ": ",
// then the format with its argument.
void GetSolveModeLogTags(const TChessboard& board, std::string_view format, std::string_view argument, int mode);
