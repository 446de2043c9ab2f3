/*
 * Checks whether a black rook is shut in, whether a single step is safe for it, and which white
 * attacker is chosen from a list. The set arguments start out empty and only the returned answers
 * are compared.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// Black rook escape tests of the heuristic selection.

namespace {

// Splits the square into zero-based file and rank: a8 is 56, giving 56 % 8 = 0 and 56 / 8 = 7.
bool IsWithoutEscape(const char* fen, const char* rook, TSquareSet& guards) {
  TOwnedChessboard position = FENPosition(fen, 10);
  TSquareSet area{}, ignored{};
  TSquareList64 defenders{};
  const int square = SquareOf(rook);
  return position->IsBlackRookWithoutEscape(square % 8, square / 8, area, ignored, guards, defenders);
}

}  // namespace

TEST(RookEscapes, OpenLinesAndBoxes) {
  struct {
    const char* m_szFen;
    const char* m_szRook;
    bool m_bWithoutEscape;
  } const cases[] = {
      {"7k/8/8/3r4/8/8/8/K7 b - -", "d5", false},     // open file and rank
      {"rn5k/pp6/8/8/8/8/8/K7 b - -", "a8", true},    // boxed by its own figures
      {"r4R1k/p6p/8/8/8/8/8/K7 b - -", "a8", false},  // a white rook on its rank
  };
  for (const auto& entry : cases) {
    TSquareSet guards{};
    EXPECT_EQ(IsWithoutEscape(entry.m_szFen, entry.m_szRook, guards), entry.m_bWithoutEscape) << entry.m_szFen;
  }
}

TEST(RookEscapes, ASquareOnlyTheRookDefendsIsUnsafe) {
  // The knight on d7 covers b8, which only the rook itself guards.
  TOwnedChessboard position = FENPosition("r6k/p2N4/8/8/8/8/8/K7 b - -", 10);
  // The target comes first, then the rook's own square. The step to c8 passes over the covered b8,
  // which does no harm because only the square of arrival has to be safe.
  TSquareSet ignored{};
  EXPECT_FALSE(position->CanBlackRookStepToSquareSafely(1, 7, 0, 7, ignored));
  EXPECT_TRUE(position->CanBlackRookStepToSquareSafely(2, 7, 0, 7, ignored));
}

TEST(RookEscapes, ConfinedToOneRankAndFile) {
  // The rook can reach only a7 and b8, and from either one the pawns and the knight stop it from
  // going further.
  TOwnedChessboard boxed = FENPosition("r1n4k/1p6/p7/8/8/8/8/K7 b - -", 10);
  TSquareSet area{}, ignored{};
  EXPECT_TRUE(boxed->IsBlackRookConfinedToOneRankAndFile(0, 7, area, ignored));
  TOwnedChessboard free = FENPosition("7k/8/8/3r4/8/8/8/K7 b - -", 10);
  EXPECT_FALSE(free->IsBlackRookConfinedToOneRankAndFile(3, 4, area, ignored));
}

TEST(RookEscapes, LeastValuableAttacker) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 b - -", 10);
  // The flag shares a byte with the square number. The sole entry is an x-ray one, so no attacker
  // is selected.
  const uint8_t entries[] = {static_cast<uint8_t>(SquareOf("h1") | ATTACKER_XRAY)};
  EXPECT_EQ(position->SelectLeastValuableWhiteAttacker(1, entries, -1), NO_SQUARE);
}
