#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/positions.h"

// Guarding a square in one move, on the positions that show each rule.

namespace {

using TTexts = std::vector<std::string>;

TTexts WhiteGuards(TChessboard& position, const char* square) {
  TMove moves[TChessboard::MAX_SIDE_GUARD_MOVES];
  const int target = SquareOf(square);
  const int count = position.ListWhiteMovesControllingSquare(FileOf(target), RankOf(target), moves);
  EXPECT_EQ(position.CanWhiteGuardSquareInOneMove2(FileOf(target), RankOf(target), 0), count > 0);
  return MoveTexts(moves, count);
}

TTexts BlackFigureGuards(TChessboard& position, const char* figure, const char* square) {
  TMove moves[TChessboard::MAX_FIGURE_GUARD_MOVES];
  const int count = position.GenerateBlackFigureMovesGuardingSquare(SquareOf(figure), SquareOf(square), moves);
  EXPECT_EQ(position.CanBlackFigureGuardSquare(SquareOf(figure), SquareOf(square)), count > 0);
  return MoveTexts(moves, count);
}

}  // namespace

TEST(WhiteGuardMoves, FigureRulesCastlingAndPromotion) {
  struct Case {
    const char* fen;
    const char* square;
    TTexts moves;
  } cases[] = {
      // The rook on a1 is the figure on the square; castling long would put
      // the king on c1 between the rook and a1.
      {"4k3/8/8/8/8/8/8/R3K3 w Q -", "a1", {}},
      // The castled rook looks up the f-file; the rook also turns a corner.
      {"4k3/8/8/8/8/8/8/4K2R w K -", "f5", {"e1g1", "h1f1", "h1h5"}},
      // A seventh-rank pawn guards a low square through its promotion, but
      // never the promotion square itself.
      {"4k3/1P6/8/8/8/8/8/4K3 w - -", "b2", {"b7b8q", "b7b8r"}},
      {"4k3/1P6/8/8/8/8/8/4K3 w - -", "b8", {}},
      // In check only legal moves count: the rook's block on e2 sees c2; the
      // king's steps count only by the lines they open.
      {"4k3/4r3/8/8/8/8/R7/4K3 w - -", "c2", {"a2e2"}},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(WhiteGuards(*position, c.square), c.moves) << c.fen << " " << c.square;
  }
}

TEST(WhiteGuardMoves, CastlingNeedsKingAndRookUnmovedSinceTheRoot) {
  TOwnedChessboard root = FENPosition("4k3/8/8/8/8/8/7R/4K3 w - -", 9);
  TChessboard& later = PlayVariantLine(*root, {"h2h1", "e8d8"});
  EXPECT_EQ(WhiteGuards(later, "f5"), (TTexts{"h1f1", "h1h5"}));
}

TEST(BlackGuardMoves, KnightsAndPins) {
  struct Case {
    const char* fen;
    const char* figure;
    const char* square;
    TTexts moves;
  } cases[] = {
      {"6n1/8/8/8/8/8/8/K6k b - -", "g8", "f6", {}},  // a knight never guards by moving onto the square
      {"4k3/4n3/8/8/8/8/8/K6R b - -", "e7", "d4", {"e7f5", "e7c6"}},
      {"4k3/4n3/8/8/8/8/8/K3R3 b - -", "e7", "d4", {}},          // pinned: no move at all
      {"4k3/8/4r3/8/8/8/8/K3R3 b - -", "e6", "b5", {"e6e5"}},    // pinned: only along the file
      {"4k3/8/4r3/8/8/8/8/K6R b - -", "e6", "b5", {"e6b6", "e6e5"}},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(BlackFigureGuards(*position, c.figure, c.square), c.moves) << c.fen;
  }
}

TEST(BlackGuardMoves, LineOpenedOnlyWhenTheFigureLeavesTheLine) {
  // The king b2 screens the bishop g7 from a1: stepping to c3 stays on the
  // diagonal, the other steps open it.
  TOwnedChessboard position = FENPosition("8/6b1/8/8/8/8/1k6/4K3 b - -", 9);
  const TTexts moves = BlackFigureGuards(*position, "b2", "a1");
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "b2c3"), 0);
  EXPECT_FALSE(moves.empty());
}

TEST(BlackGuardTest, PinnedPawnsThatMayStillMove) {
  struct Case {
    const char* fen;
    const char* square;
    bool guards;
  } cases[] = {
      // The pawn e7 pinned on its king's file still pushes and guards d5.
      {"4k3/4p3/8/8/8/8/8/K3R3 b - -", "d5", true},
      // The pawn f7, pinned by the bishop g6 beside it, takes it and guards h5.
      {"4k3/5p2/6B1/8/8/8/8/K7 b - -", "h5", true},
      // Pinned by a bishop further away it cannot take, nor push to guard e5.
      {"4k3/5p2/8/7B/8/8/8/K7 b - -", "e5", false},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    const int target = SquareOf(c.square);
    EXPECT_EQ(position->CanAnyBlackFigureGuardSquare(FileOf(target), RankOf(target)), c.guards) << c.fen;
  }
}
