#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/record/owned_chessboard.h"
#include "global_register_support.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "support/positions.h"

namespace {

using M = TChessboard::TRegisterMaterial;
using S = TChessboard::TRegisterStorage;

// A byte store of the type under generation with every value open; no
// register file exists, so a lookup of another type throws.
class GeneratorSearch : public ::testing::Test {
 protected:
  explicit GeneratorSearch(const char* letters = "Q") : m_Reg(PositionTypeCodeOf(letters)) {
    m_Reg.m_bTwoBitStore = 0;
    m_Reg.m_bGenerating = 1;
    m_Reg.m_nDataBytes = m_Reg.GetPositionCount();
    m_Reg.m_pData = static_cast<uint8_t*>(std::malloc(m_Reg.m_nDataBytes));
    std::fill(m_Reg.m_pData, m_Reg.m_pData + m_Reg.m_nDataBytes, 0x7F);
  }
  TOwnedChessboard Position(const char* fen, uint16_t plies) {
    TOwnedChessboard position = FENPosition(fen, plies);
    position->m_LastMove = TMove{};
    return position;
  }

  TPrecalcFolder m_Folder;
  TGlobalRegister m_Reg;
};

TEST_F(GeneratorSearch, ShortestLevelsNeedNoStoredValue) {
  // Mate in one, answered without the store.
  TOwnedChessboard mate = Position("k7/8/1K6/8/8/8/7Q/8 w - - 0 1", 1);
  EXPECT_TRUE((mate->FindMateByGlobalRegister<M::NoPawns, S::Plain>(m_Reg, 1, 0)));
  TOwnedChessboard none = Position("k7/8/2K5/8/8/8/8/7Q w - - 0 1", 1);
  EXPECT_FALSE((none->FindMateByGlobalRegister<M::NoPawns, S::Plain>(m_Reg, 1, 0)));
  // One ply left for a longer question.
  EXPECT_THROW((none->FindMateByGlobalRegister<M::NoPawns, S::Plain>(m_Reg, 3, 0)), std::string);
  // Black without a reply: mated in check, else stalemated.
  TOwnedChessboard mated = Position("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 2);
  EXPECT_TRUE((mated->FindMateByGlobalRegisterBlackSide<M::NoPawns, S::Plain>(m_Reg, 2, 0)));
  TOwnedChessboard stalemated = Position("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 2);
  EXPECT_FALSE((stalemated->FindMateByGlobalRegisterBlackSide<M::NoPawns, S::Plain>(m_Reg, 2, 0)));
}

class GeneratorSearchWithPawn : public GeneratorSearch {
 protected:
  GeneratorSearchWithPawn() : GeneratorSearch("P") {}
};

TEST_F(GeneratorSearchWithPawn, PromotionIntoAMissingRegisterThrowsItsType) {
  // Every quiet move leads to an open value; the queen's promotion needs
  // the register of the queen.
  TOwnedChessboard position = Position("8/P7/8/8/8/2k5/8/K7 w - - 0 1", 3);
  const uint64_t index = m_Reg.GetStandardIndexWithPawns(*position);
  try {
    position->FindMateByGlobalRegister<M::Pawns, S::Plain>(m_Reg, 3, index);
    ADD_FAILURE() << "no register was asked for";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "No global register found for position type Q");
  }
  // The store under generation is as it was.
  EXPECT_TRUE(std::all_of(m_Reg.m_pData, m_Reg.m_pData + m_Reg.m_nDataBytes, [](uint8_t v) { return v == 0x7F; }));
}

}  // namespace
