/*
 * Holds perft positions with their expected leaf counts at a full and a quick depth, and counts
 * the leaves for a FEN.
 */
#include "perft_cases_support.h"

#include "board/chessboard.h"
#include "support/positions.h"

namespace {

const char* const INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const char* const KIWIPETE_FEN = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
const char* const ROOK_ENDING_FEN = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
const char* const PROMOTIONS_FEN = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
const char* const CASTLING_FEN = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";

}  // namespace

const TPerftCase g_aFullPerftCases[5] = {
    {INITIAL, 5, 4865609},      {KIWIPETE_FEN, 4, 4085603}, {ROOK_ENDING_FEN, 5, 674624},
    {PROMOTIONS_FEN, 4, 422333}, {CASTLING_FEN, 4, 2103487},
};

// Same order as the full table, so an index names the same position in both.
const TPerftCase g_aQuickPerftCases[5] = {
    {INITIAL, 3, 8902},        {KIWIPETE_FEN, 2, 2039}, {ROOK_ENDING_FEN, 4, 43238},
    {PROMOTIONS_FEN, 3, 9467}, {CASTLING_FEN, 3, 62379},
};

uint64_t PerftFromFEN(const char* fen, int depth) {
  // The side to move is read back from the low bit of m_nMoves, which becomes Perft's white
  // argument: odd is White.
  TOwnedChessboard position = FENPosition(fen, 0);
  return Perft(*position, position->m_nMoves & 1, depth);
}
