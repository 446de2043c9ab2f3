#include <gtest/gtest.h>

#include <random>

#include "board/chessboard.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"

namespace {

TGlobalRegister RegisterOf(const std::string& letters) { return TGlobalRegister(PositionTypeCodeOf(letters)); }

TEST(GeneratorDecoding, IndexDigitsAndRefusedPlacements) {
  TChessboard board;
  const TGlobalRegister pawn = RegisterOf("P");
  // Both kings on a1.
  EXPECT_FALSE(pawn.DecodeIndexWithPawns(0, board));
  // White king a1, black king c3, pawn digit 0 and 47.
  const uint64_t kings = uint64_t(18) * 32;
  ASSERT_TRUE(pawn.DecodeIndexWithPawns(kings, board));
  EXPECT_EQ(board.m_Board[8], WHITE_PAWN);
  ASSERT_TRUE(pawn.DecodeIndexWithPawns(kings + 47 * 2048, board));
  EXPECT_EQ(board.m_Board[55], WHITE_PAWN);
  // Pawnless: white king digit 9 is d4.
  const TGlobalRegister queen = RegisterOf("Q");
  ASSERT_TRUE(queen.DecodeIndexWithoutPawns(9 + 10 * 63 + 640 * 5, board));
  EXPECT_EQ(board.m_WhiteKing.Square(), 27);
  // The queen on the black king's square, then two rooks on one square.
  EXPECT_FALSE(queen.DecodeIndexWithoutPawns(0 + 10 * 63 + 640 * 63, board));
  const TGlobalRegister rooks = RegisterOf("Rr");
  EXPECT_FALSE(rooks.DecodeIndexWithoutPawns(0 + 10 * 63 + 640 * (20 * 64 + 20), board));
}

TEST(GeneratorDecoding, FigureListsOfThreeRooks) {
  const TGlobalRegister reg = RegisterOf("RRR");
  TChessboard board;
  // Rooks on b5, c6, d7 (first to last letter); the last letter is decoded first.
  const uint64_t figures = (uint64_t(33) * 64 + 42) * 64 + 51;
  ASSERT_TRUE(reg.DecodeIndexWithoutPawns(0 + 10 * 63 + 640 * figures, board));
  EXPECT_EQ(board.m_aWhiteRooks[0], 51);
  EXPECT_EQ(board.m_aWhiteRooks[1], 33);
}

TEST(GeneratorDecoding, DecodedIndexGivesItsIndexBack) {
  // Types without a run of equal letters: every placement has one index.
  std::mt19937_64 random(7);
  for (const char* letters : {"Qr", "Rb", "Pp", "NPp"}) {
    SCOPED_TRACE(letters);
    const TGlobalRegister reg = RegisterOf(letters);
    const uint64_t count = reg.GetPositionCount();
    for (int checked = 0; checked < 200;) {
      const uint64_t index = random() % count;
      TChessboard board;
      const bool placed = reg.m_bHasPawns ? reg.DecodeIndexWithPawnsNoPieceLists(index, board)
                                          : reg.DecodeIndexWithoutPawnsNoPieceLists(index, board);
      if (!placed) continue;
      EXPECT_EQ(reg.m_bHasPawns ? reg.GetStandardIndexWithPawns(board) : reg.GetStandardIndexWithoutPawns(board),
                index);
      ++checked;
    }
  }
}

}  // namespace
