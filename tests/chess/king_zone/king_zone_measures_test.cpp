#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

TEST(KingZoneMeasures, SecondRingEscapesStopAboveTheLimitAndCountEdgesHalf) {
  struct Case {
    const char* fen;
    uint8_t upToTwo, upToFive;
  } cases[] = {
      // e5 on an open board: sixteen inner escapes, counting stops above the limit.
      {"8/8/8/4k3/8/8/8/K7 b - - 0 1", 3, 6},
      // a8: b6, c7 (bishop) and c6 (pawn) are White's; a6 and c8 are edge escapes.
      {"k7/8/8/B2P4/8/8/8/7K b - - 0 1", 1, 1},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->CountBlackKingSecondRingEscapes<2>(), c.upToTwo) << c.fen;
    EXPECT_EQ(position->CountBlackKingSecondRingEscapes<5>(), c.upToFive) << c.fen;
    EXPECT_TRUE(HasSameRecord(before, *position)) << c.fen;
  }
}

TEST(KingZoneMeasures, SearchDistanceRunsFromTheKingsOwnSquare) {
  struct Case {
    const char* fen;
    uint8_t distance;
  } cases[] = {
      {"8/8/8/8/3k4/8/8/K7 b - - 0 1", 0},
      {"8/8/8/8/8/1k6/8/7K b - - 0 1", 1},
      {"kb6/pp6/8/8/8/8/8/7K b - - 0 1", 6},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->GetBlackKingSearchDistance(), c.distance) << c.fen;
    EXPECT_EQ(position->m_Board[position->m_BlackKing.Square()], BLACK_KING) << c.fen;
  }
}

TEST(KingZoneMeasures, LooseOfficersNextToTheBlackKing) {
  struct Case {
    const char* fen;
    uint16_t result;
  } cases[] = {
      {"8/8/8/3k4/3N4/8/8/K7 b - - 0 1", 0x001},   // a single officer: its number only
      {"8/8/3N4/4kR2/8/8/8/K7 b - - 0 1", 0x202},  // the rook's only guard, the knight, is loose
      {"8/8/3N4/4kR2/1B6/8/8/K7 b - - 0 1", 0x002},  // the bishop guards the knight
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->TestWhiteOfficersAdjacentToBlackKing(), c.result) << c.fen;
  }
}

TEST(KingZoneMeasures, KnightForkSquareOfAPinnedBlackFigureCountsNothing) {
  // The knight on d6 forks the rooks on c4 and f7; pinned by the bishop on f4
  // it cannot jump.
  TOwnedChessboard pinned = FENPosition("1k6/5R2/3n4/8/2R2B2/8/8/7K b - - 0 1");
  EXPECT_EQ(pinned->CountWhiteOfficersAKnightJumpFrom(SquareOf("d6")), 0);
  TOwnedChessboard free = FENPosition("1k6/5R2/3n4/8/2R5/8/8/7K b - - 0 1");
  EXPECT_EQ(free->CountWhiteOfficersAKnightJumpFrom(SquareOf("d6")), 2);
}

TEST(KingZoneMeasures, BlackPawnNearTheKingThatLostItsGuard) {
  TOwnedChessboard position = FENPosition("8/6k1/4b3/3p4/8/8/8/K7 b - - 0 1");
  EXPECT_TRUE(Play(*position, "e6h3").m_pChild->HasBlackPawnNearKingLostProtection());
  EXPECT_FALSE(Play(*position, "g7h7").m_pChild->HasBlackPawnNearKingLostProtection());
}

TEST(KingZoneMeasures, WinnablePinnedWhiteFigureBesideItsKing) {
  struct Case {
    const char* fen;
    const char* move;
    uint8_t value, onLine;
  } cases[] = {
      // The bishop pins the knight on f2 and attacks it; the rook on f8 is the second attacker.
      {"k4r2/b7/8/8/8/8/5N2/6K1 b - - 0 1", "a7d4", 3, 3},
      // The same with a white rook that guards f2 from f1 in one move.
      {"k4r2/b7/8/8/8/8/5N2/1R4K1 b - - 0 1", "a7d4", 0, 0},
      // On the king's rank the rook pins the knight; the rook on f8 is no
      // bishop-type attacker, so nothing bears on f1 along a line to the king.
      {"5r1k/r7/8/8/8/8/8/5NK1 b - - 0 1", "a7a1", 3, 0},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    TChessboard& child = *Play(*position, c.move).m_pChild;
    EXPECT_EQ(child.GetWinnablePinnedWhiteFigureValue(), c.value) << c.fen;
    EXPECT_EQ(child.GetWinnablePinnedWhiteFigureValueOnLine(), c.onLine) << c.fen;
  }
}

TEST(KingZoneMeasures, FreeKingTestNeedsTheAssertionAndKeepsTheNestingCounter) {
  TOwnedChessboard position = FENPosition("8/8/8/4k3/8/8/8/K7 b - - 0 1");
  TChessboard& child = *Play(*position, "e5d5").m_pChild;
  const uint8_t nesting = child.m_pSearchData->m_nEvaluatorNesting;
  child.m_SpecialHeuristics = 0;
  EXPECT_FALSE(child.IsBlackKingFreeWithoutQuickMate());
  child.m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  EXPECT_TRUE(child.IsBlackKingFreeWithoutQuickMate());
  EXPECT_EQ(child.m_pSearchData->m_nEvaluatorNesting, nesting);
}

}  // namespace
