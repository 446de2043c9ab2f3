// The queen-move cap of the forced-mate search: after a white queen move,
// while Black has few officers left in the middle of the board, the replies
// get at most four white moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr uint16_t WORKER_MOVES = 0x7fff;

// Black officers off the edge: a knight and a bishop; a knight, a bishop in
// the queen's file and a rook; only edge squares (rook a8, knight h4,
// knights b1 and g8).
constexpr const char* TWO_INNER = "4k3/8/2n5/8/4b3/8/1P6/3QK3 w - - 0 1";
constexpr const char* THREE_INNER = "4k3/8/2n2r2/8/3b4/8/1P6/3QK3 w - - 0 1";
constexpr const char* ON_THE_EDGE = "r3k1n1/8/8/8/7n/8/1P6/1n1QK3 w - - 0 1";
// A pawn about to promote, with two officers off the edge; a rook and a
// bishop against a bare king.
constexpr const char* PROMOTION = "4k3/1P6/2n5/8/4b3/8/8/4K3 w - - 0 1";
constexpr const char* ROOK_AND_BISHOP = "4k3/8/8/8/8/8/8/1B1RK3 w - - 0 1";
// A rook can take the black queen; two black officers off the edge.
constexpr const char* ROOK_TAKES_QUEEN = "4k3/8/8/8/4b3/8/1q6/1R1QK3 w - - 0 1";

struct TCapCase {
  const char* name;
  const char* fen;
  const char* whiteMove;
  std::initializer_list<const char*> listed;  // the node's DLFU squares, in list order
  uint8_t listCount;                          // the thread's count of them
  uint16_t nodeMoves;                         // the white moves the node was asked for
  uint16_t expected;                          // what its replies get
};

const TCapCase CAP_CASES[] = {
    {"a worker's call", TWO_INNER, "d1d3", {}, 0, WORKER_MOVES, 4},
    {"six moves", TWO_INNER, "d1d3", {}, 0, 6, 4},
    {"five moves: four either way", TWO_INNER, "d1d3", {}, 0, 5, 4},
    {"four moves: three either way", TWO_INNER, "d1d3", {}, 0, 4, 3},
    {"three moves: the cap changes nothing", TWO_INNER, "d1d3", {}, 0, 3, 2},
    {"three officers off the edge", THREE_INNER, "d1d3", {}, 0, WORKER_MOVES, WORKER_MOVES - 1},
    {"officers on the edge do not count", ON_THE_EDGE, "d1d3", {}, 0, WORKER_MOVES, 4},
    {"a listed officer does not count", THREE_INNER, "d1d3", {"a2", "f6"}, 2, WORKER_MOVES, 4},
    {"a square beyond the list's count counts", THREE_INNER, "d1d3", {"a2", "f6"}, 1, WORKER_MOVES,
     WORKER_MOVES - 1},
    {"the queen takes one of three: counted before the move", THREE_INNER, "d1d4", {}, 0, 6, 5},
    {"a promotion to a queen", PROMOTION, "b7b8q", {}, 0, WORKER_MOVES, 4},
    {"a promotion to a knight", PROMOTION, "b7b8n", {}, 0, WORKER_MOVES, WORKER_MOVES - 1},
    {"a rook move", ROOK_AND_BISHOP, "d1d7", {}, 0, WORKER_MOVES, WORKER_MOVES - 1},
    {"a rook takes the black queen", ROOK_TAKES_QUEEN, "b1b2", {}, 0, WORKER_MOVES, WORKER_MOVES - 1},
    {"the queen moves beside it", ROOK_TAKES_QUEEN, "d1d3", {}, 0, WORKER_MOVES, 4},
    {"a bishop move", ROOK_AND_BISHOP, "b1e4", {}, 0, 6, 5},
    {"a pawn move", TWO_INNER, "b2b3", {}, 0, 6, 5},
};

TEST(QueenMoveCap, TheRepliesMovesByTheMoveAndTheOfficersLeft) {
  for (const TCapCase& c : CAP_CASES) {
    TSearchProblem problem(c.fen, 11, 1);
    TChessboard& node = problem.Root();
    uint8_t entry = 0;
    for (const char* square : c.listed) node.m_aDLFUSquares[entry++] = TSquare(SquareOf(square));
    node.m_pSearchData->m_nDLFUSquares = c.listCount;
    const TChessboard& child = PlayVariantLine(node, {c.whiteMove});
    EXPECT_EQ(node.CapRepliesWhiteMovesAfterQueenMove(child, uint16_t(c.nodeMoves - 1)), c.expected) << c.name;
  }
}

// Level 0 plays only checks, and against a bare king every check is the
// queen's; with the quicker-mate depth 0 no node probes. A node with p plies
// left writes the move counts of p (its list) and p - 1 (the replies of its
// move). Uncapped, the nodes stand at 11, 9, 7 and 5 plies; capped, the
// root's replies get four moves (seven plies) and the nodes below them two
// moves at 5 plies, the shallow ending, which writes neither count.
TEST(QueenMoveCap, ACappedCellSearchesFourMovesBelowAQueenMove) {
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    const auto [level, verify, log, probe, cap, depth] = row.m_Cell;
    ASSERT_EQ(level, 0);
    if (log != 0 || depth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const uint16_t moves : {uint16_t(6), WORKER_MOVES}) {
      TSearchProblem problem("8/8/8/3k4/8/8/8/K5Q1 w - - 0 1", 11, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& node = problem.Root();
      TSearchData& data = *node.m_pSearchData;
      std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
      const std::string name = "verify " + std::to_string(verify) + " probe " + std::to_string(probe) + " cap " +
                               std::to_string(cap) + " moves " + std::to_string(moves);
      EXPECT_EQ(row(node, moves), 0) << name;
      EXPECT_NE(data.m_aMoveCount[6], UNTOUCHED) << name;
      EXPECT_EQ(data.m_aMoveCount[5] != UNTOUCHED, cap == 0) << name;
      EXPECT_EQ(data.m_aMoveCount[4] != UNTOUCHED, cap == 0) << name;
    }
  }
}

}  // namespace
