// The mate-in-one test and the checking-move generator build their moves by
// geometry; here they are compared with the plain answer found by trying
// every legal move, over positions met on random lines of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

using TMoveKey = std::tuple<int, int, int>;

TMoveKey KeyOf(const TMove& move) { return {move.m_From, move.m_To, move.PromotedKind()}; }

// The side to move's moves that the move maker of the search makes.
std::vector<TMove> MadeMoves(TChessboard& position) {
  const bool white = position.m_nMoves & 1;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, white, moves);
  return {moves, moves + count};
}

struct TBruteForce {
  bool m_bMate = false;
  std::set<TMoveKey> m_Checks;
};

TBruteForce TryEveryWhiteMove(TChessboard& position) {
  TBruteForce found;
  for (TMove move : MadeMoves(position)) {
    TChessboard& child = PlyCopy(position);
    if (child.MakeWhiteMove_Ctl(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) continue;
    found.m_Checks.insert(KeyOf(move));
    TMove replies[MAX_SIDE_MOVES];
    if (child.GenerateLegalBlackMoves(replies) == 0) found.m_bMate = true;
  }
  return found;
}

std::set<TMoveKey> GeneratedLegalChecks(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = position.GenerateWhiteCheckingMoves(moves);
  count = position.FilterLegalWhiteMoves(moves, count);
  std::set<TMoveKey> keys;
  for (int i = 0; i < count; ++i) keys.insert(KeyOf(moves[i]));
  return keys;
}

const char* const kStarts[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "6k1/5ppp/8/8/8/2N5/1B3PPP/3R2K1 w - -",
    "2r3k1/pp3p1p/6p1/3Q4/8/1B3N2/PP3PPP/4R1K1 w - -",
    "7k/1P4pp/8/3N4/8/8/5PPP/R5K1 w - -",
    "4k3/8/3K4/2P5/8/8/8/R7 w - -",
};

}  // namespace

TEST(CheckCrossCheck, MateInOneAndCheckingMovesAgreeWithTryingEveryMove) {
  std::mt19937 random(20261217);
  int whitePositions = 0, mates = 0;
  for (const char* start : kStarts) {
    for (int line = 0; line < 40; ++line) {
      TOwnedChessboard root = FENPosition(start, 41);
      TChessboard* position = &*root;
      for (int ply = 0; ply < 24; ++ply) {
        if (position->m_nMoves & 1) {
          TBruteForce expected = TryEveryWhiteMove(*position);
          ASSERT_EQ(position->HasWhiteMateInOne(), expected.m_bMate) << position->GetFEN(false);
          if (position->m_WhiteKingChecker == CHECKER_NONE) {
            ASSERT_EQ(GeneratedLegalChecks(*position), expected.m_Checks) << position->GetFEN(false);
          }
          ++whitePositions;
          mates += expected.m_bMate;
        }
        std::vector<TMove> moves = MadeMoves(*position);
        if (moves.empty()) break;
        TMove move = moves[random() % moves.size()];
        TChessboard& child = PlyCopy(*position);
        const bool white = position->m_nMoves & 1;
        const bool made = white ? child.MakeWhiteMove_Ctl(move) != MM_NOTMADE : child.MakeBlackMove_Ctl(move, false);
        if (!made) break;
        position = &child;
      }
    }
  }
  EXPECT_GT(whitePositions, 1000);
  EXPECT_GT(mates, 100);
}
