// The mate-in-one test by figure moves must find a mate exactly when one of
// White's legal moves mates, and record a move that does mate. Checked on
// chosen positions and on every position met below the public problems.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "board/record/search_data.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

using TMoveKey = std::tuple<int, int, int>;
TMoveKey KeyOf(const TMove& move) { return {move.m_From, move.m_To, move.PromotedKind()}; }

std::vector<TMove> Legal(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  return {moves, moves + LegalMoves(position, position.m_nMoves & 1, moves)};
}

// White's moves after which Black is in check with no legal move.
std::set<TMoveKey> MatingMoves(TChessboard& position) {
  std::set<TMoveKey> mates;
  for (TMove move : Legal(position)) {
    TChessboard& child = PlyCopy(position);
    if (child.MakeWhiteMoveForVariant(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) continue;
    if (Legal(child).empty()) mates.insert(KeyOf(move));
  }
  return mates;
}

// Compares with trying every move; the number of mates seen.
int ExpectAgreement(TChessboard& position) {
  const std::set<TMoveKey> mates = MatingMoves(position);
  const std::string fen = position.GetFEN(false);
  position.m_pSearchData->m_LastMatingMove = TMove{NO_SQUARE, NO_SQUARE, 0, 0};
  const bool found = position.HasWhiteMateInOneByFigureMoves();
  EXPECT_EQ(found, !mates.empty()) << fen;
  if (found) {
    EXPECT_TRUE(mates.contains(KeyOf(position.m_pSearchData->m_LastMatingMove))) << fen;
  }
  return !mates.empty();
}

}  // namespace

TEST(MateInOneByFigureMoves, RecordsTheMatingMove) {
  struct Case {
    const char* fen;
    const char* move;  // "" for no mate
  } cases[] = {
      {"4rkr1/4p1p1/8/8/8/8/8/4K2R w K -", "e1g1"},  // castling is tried before the rook
      {"2B5/8/8/k2pP2R/N7/1K6/8/8 w - d6", "e5d6"},  // en passant uncovers the rook
      {"6nb/5Ppk/6pp/8/8/8/8/4K3 w - -", "f7f8n"},   // only the knight mates
      {"7k/5P2/6K1/8/8/8/8/8 w - -", "f7f8q"},       // queen and rook mate: the queen is written
      {"7k/4N3/6P1/8/8/8/8/K1B5 w - -", "c1b2"},     // the bishop mates from b2
      {"7k/4N3/6P1/8/8/8/8/K1B4r w - -", ""},        // ... but not while pinned to its king
      {"R3r2k/6pp/8/8/8/8/8/4K3 w - -", "a8e8"},     // in check: the evading capture mates
      {"4k3/8/4K3/8/8/8/8/8 w - -", ""},             // nothing to mate with
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 1);
    position->m_pSearchData->m_LastMatingMove = TMove{NO_SQUARE, NO_SQUARE, 0, 0};
    EXPECT_EQ(position->HasWhiteMateInOneByFigureMoves(), *c.move != 0) << c.fen;
    if (*c.move) {
      EXPECT_EQ(MoveText(position->m_pSearchData->m_LastMatingMove), c.move) << c.fen;
    }
  }
}

TEST(MateInOneByFigureMoves, CastlingRightLostOnTheWay) {
  // The rook went h1-h2-h1: the rook's own move to f1 is the mate written.
  TOwnedChessboard root = FENPosition("4rkr1/p3p1p1/8/8/8/8/8/4K2R w K -", 7);
  TChessboard* position = &PlayVariantLine(*root, {"h1h2", "a7a6", "h2h1", "a6a5"});
  ASSERT_TRUE(position->HasWhiteMateInOneByFigureMoves());
  EXPECT_EQ(MoveText(position->m_pSearchData->m_LastMatingMove), "h1f1");
}

TEST(MateInOneByFigureMoves, AgreesWithTryingEveryMoveBelowThePublicProblems) {
  std::mt19937 random(5205);
  int positions = 0, mates = 0;
  for (const TPublicProblem& problem : LoadPublicProblems()) {
    TOwnedChessboard root = FENPosition(problem.m_sFEN, 41);
    mates += ExpectAgreement(*root);
    ++positions;
    // Every position two plies down, then random lines from there.
    for (TMove first : Legal(*root)) {
      TChessboard& child = PlyCopy(*root);
      if (child.MakeWhiteMoveForVariant(first) != MM_MADE) continue;
      for (TMove reply : Legal(child)) {
        TChessboard& grandchild = PlyCopy(child);
        if (!grandchild.MakeBlackMoveForVariant(reply, false)) continue;
        mates += ExpectAgreement(grandchild);
        ++positions;
      }
    }
    for (int line = 0; line < 4; ++line) {
      TChessboard* position = &*root;
      for (int ply = 0; ply < 20; ++ply) {
        std::vector<TMove> moves = Legal(*position);
        if (moves.empty()) break;
        TMove move = moves[random() % moves.size()];
        TChessboard& child = PlyCopy(*position);
        const bool made = position->m_nMoves & 1 ? child.MakeWhiteMoveForVariant(move) == MM_MADE
                                                 : child.MakeBlackMoveForVariant(move, false);
        if (!made) break;
        position = &child;
        if (position->m_nMoves & 1) {
          mates += ExpectAgreement(*position);
          ++positions;
        }
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(positions, 10000);
  EXPECT_GT(mates, 500);
}
