#pragma once
// Answer texts of the online tablebase for the tests: they fit their
// position as the client checks it (every legal move listed once, a move
// that mates on the board a mate, a stalemate a draw, verdicts that agree),
// and may still lie about who wins.

#include <string>
#include <string_view>

// The answer for the position of the FEN (blanks or '_') with the side to
// move winning in dtm plies (2 or more) through winningMove (a UCI text such
// as "b1b8", not a mate on the board): that move leaves the opponent lost in
// dtm - 1 plies, a move that mates leaves him mated (and the position won in
// one ply), every other move is a draw. Without a winning move and without a
// mate on the board the position is a draw. Throws std::invalid_argument for
// a FEN the reader refuses.
std::string FittingAnswerText(std::string_view fen, std::string_view winningMove = {}, int dtm = 3);

// A move of a legal-move list as the tablebase writes it: "e7e8q".
std::string UciText(const struct TMove& move);
