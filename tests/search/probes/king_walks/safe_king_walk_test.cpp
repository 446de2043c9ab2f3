#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The white king's safe walk toward the black king.

TEST(SafeWhiteKingWalk, StepsTowardTheBlackKingOverSafeSquares) {
  TOwnedChessboard open = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 21);
  EXPECT_EQ(open->FindSafeWhiteKingStepTowardBlackKing(), SquareOf("b2"))
      << "the squares beside the black king stay open: its steps there guard nothing against a king";
  // The rook on b8 holds the b-file: the walk goes up the a-file and round.
  TOwnedChessboard rook = FENPosition("1r5k/8/8/8/8/8/8/K7 w - -", 21);
  EXPECT_EQ(rook->FindSafeWhiteKingStepTowardBlackKing(), NO_SQUARE)
      << "every square a rook move could cover is barred, and the rook reaches the whole board";
}

TEST(SafeWhiteKingWalk, EveryRouteThroughABarredSquareGivesNone) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 21);
  TSquareList64& barred = position->m_pSearchData->m_aQueenManoeuvreSquares;
  for (const char* square : {"a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3"}) barred.AddUnique(TSquare(SquareOf(square)));
  EXPECT_EQ(position->FindSafeWhiteKingStepTowardBlackKing(), NO_SQUARE);
  barred.Clear();
}

TEST(SafeWhiteKingWalk, SinglyAttackedUnsupportedPromotionSquare) {
  struct Case {
    const char* fen;
    uint8_t expected;
    const char* why;
  } cases[] = {
      {"7r/P7/8/8/8/8/8/K6k w - -", 1, "the rook alone attacks a8"},
      {"7r/P7/1n6/8/8/8/8/K6k w - -", 0, "a knight attacks it too"},
      {"7r/P7/8/8/8/8/8/R3K2k w - -", 0, "the white rook backs the pawn"},
      {"8/P7/8/8/8/8/8/K6k w - -", 0, "no black attacker"},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->IsSinglyAttackedUnsupportedPromotionSquare(SquareOf("a8")), c.expected) << c.why;
  }
}

TEST(SafeWhiteKingWalk, ListsOnlyMovesThatBringANewGuard) {
  // The rook d1 guards d4 already; the knight a1 comes to guard it by c2 or
  // b3; the bishop e7, pinned by the rook e1 to the king e8, brings nothing.
  TOwnedChessboard position = FENPosition("4k3/4b3/8/8/8/8/8/n2rR2K w - -", 9);
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = position->ListBlackMovesGuardingSquare(3, 3, moves);
  for (uint8_t i = 0; i < count; ++i) {
    EXPECT_NE(moves[i].m_From, SquareOf("d1")) << "the rook guards d4 already";
    EXPECT_NE(moves[i].m_From, SquareOf("e7")) << "the bishop is pinned";
  }
  bool bKnight = false;
  for (uint8_t i = 0; i < count; ++i) bKnight |= moves[i].m_From == SquareOf("a1");
  EXPECT_TRUE(bKnight);
}
