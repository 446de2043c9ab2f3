/*
 * Checks the way from a position to its register index and back. A position is first mirrored or
 * turned so that the white king lands in its home region, then king, black king and figure digits
 * are combined, the white king's lowest. Decoding takes the digits apart again and refuses
 * placements that are no position. Types with a run of equal figures can number the run as one
 * set, once mappings have been built.
 */
#include "registers/global/indexes/position_index.h"

#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "registers/global/indexes/position_types.h"
#include "support/positions.h"

namespace {

uint64_t IndexOf(const TGlobalRegister& reg, const std::string& figures) {
  TOwnedChessboard position = MakeOwnedPosition(figures);
  return reg.GetIndex(*position);
}

// The radices are set after the mappings, since a folded run counts 2016 pairs instead of 64 * 64
// placements. The register is changed in place and returned.
TGlobalRegister& WithMappings(TGlobalRegister& reg) {
  reg.m_bCombinationIndex = BuildCombinationMappings(reg);
  reg.SetIndexRadices();
  return reg;
}

}  // namespace

TEST(PositionIndex, SymmetryBringsTheWhiteKingHome) {
  TGlobalRegister krk(PositionTypeCodeOf("R"));
  // h8 -> a8 -> a1, no transpose: king digit 0, the black king on h8 (63).
  const uint64_t index = IndexOf(krk, "Kh8 Rd5 ka1");
  // The index is king + 10 * (black king + 64 * rook). The two mirrors take the rook from d5 over
  // e5 to e4.
  EXPECT_EQ(index % 10, 0u);
  EXPECT_EQ(index / 10 % 64, 63u);
  EXPECT_EQ(index / 640, uint64_t(SquareOf("e4")));

  TGlobalRegister kpk(PositionTypeCodeOf("P"));
  // Pawns give the board a direction, so only the left-right mirror is used here: e1 to d1, h2 to
  // a2, h8 to a8.
  EXPECT_EQ(IndexOf(kpk, "Ke1 Ph2 kh8"), IndexOf(kpk, "Kd1 Pa2 ka8"));
}

TEST(PositionIndex, EqualFiguresAreOneSetOnlyWithMappings) {
  TGlobalRegister five(PositionTypeCodeOf("RRq"));
  EXPECT_FALSE(BuildCombinationMappings(five));
  // The mirror turns a3, b3 into h3, g3. Without mappings each rook has its own digit, so the
  // swapped order gives another index for the same placement.
  EXPECT_NE(IndexOf(five, "Ke1 Ra3 Rb3 qh5 kh8"), IndexOf(five, "Kd1 Rg3 Rh3 qa5 ka8"));

  TGlobalRegister six(PositionTypeCodeOf("RRrb"));
  WithMappings(six);
  ASSERT_TRUE(six.m_bCombinationIndex);
  EXPECT_EQ(six.m_vecRunCounts[0], 2016u);
  EXPECT_EQ(IndexOf(six, "Ke1 Ra3 Rb3 rh5 bh6 kh8"), IndexOf(six, "Kd1 Rg3 Rh3 ra5 ba6 ka8"));
  EXPECT_EQ(six.GetPositionCount(), 10ull * 64 * 2016 * 64 * 64);
}

TEST(PositionIndex, DecoderRefusesWhatIsNoPosition) {
  TGlobalRegister krk(PositionTypeCodeOf("R"));
  TOwnedChessboard board;
  EXPECT_FALSE(GetPositionOfIndexWithoutPawns(krk, 0, *board));  // both kings on a1
  EXPECT_FALSE(GetPositionOfIndexWithoutPawns(krk, 1 * 10 + 0, *board));  // kings a1, b1
  // Kings a1 and c1 with the rook on c1.
  EXPECT_FALSE(GetPositionOfIndexWithoutPawns(krk, (2 * 64 + 2) * 10 + 0, *board));
  // Same kings with the rook digit raised from 2 to 3, d1, which is free.
  EXPECT_TRUE(GetPositionOfIndexWithoutPawns(krk, (3 * 64 + 2) * 10 + 0, *board));
  EXPECT_EQ(board->m_Board[3], WHITE_ROOK);
  EXPECT_EQ(board->m_BlackKing.Square(), 2);
}

TEST(PositionIndex, EveryValidIndexRoundTrips) {
  for (const char* type : {"Q", "R", "P"}) {
    TGlobalRegister reg(PositionTypeCodeOf(type));
    // One board serves all indexes, so a figure left over from the previous decoding would show up
    // as a wrong index.
    TOwnedChessboard board;
    uint64_t valid = 0;
    for (uint64_t i = 0; i < reg.GetPositionCount(); ++i) {
      // Refused indexes are skipped; the count after the loop keeps a decoder that refuses too
      // much from passing.
      if (!GetPositionOfIndex(reg, i, *board)) continue;
      ++valid;
      if (reg.m_bHasPawns) {
        const int pawn = int(std::find(board->m_Board.begin(), board->m_Board.end(), WHITE_PAWN) - board->m_Board.begin());
        ASSERT_TRUE(pawn >= 8 && pawn < 56);
      }
      ASSERT_EQ(reg.GetIndex(*board), i) << type;
    }
    EXPECT_GT(valid, reg.GetPositionCount() / 2) << type;
  }
}

TEST(PositionIndex, RepeatedLetters) {
  TGlobalRegister rrp(PositionTypeCodeOf("RRp")), qrp(PositionTypeCodeOf("QRp"));
  EXPECT_TRUE(HasRepeatedLetter(rrp));
  EXPECT_FALSE(HasRepeatedLetter(qrp));
  EXPECT_THROW(ThrowNotImplemented(), std::string);
}
