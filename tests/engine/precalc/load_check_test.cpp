// The check of a register's values at its load reads them from memory,
// whatever the access mode of the solve: with the data read from disk (the
// default) each value it read was a system call, and it reads every value
// and most of them again as successors (a four-man type took a minute).

#include <gtest/gtest.h>

#include <string>

#include "board/record/owned_chessboard.h"
#include "engine/precalc/precalc_support.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"

namespace {

constexpr const char* KQK = "8/8/8/8/8/2k5/8/KQ6 w - - 0 1";
constexpr const char* KRK = "8/8/8/8/8/2k5/8/KR6 w - - 0 1";
// The pawn's promotions lead to the types of the queen and the rook.
constexpr const char* KPK = "8/8/8/8/8/2k5/4P3/K7 w - - 0 1";

// The value files alone, read from disk: the check of the pawn's type reads
// none of its own values from disk, nor any of the successors' types that it
// loads and checks meanwhile; a search's read still goes to disk.
TEST(LoadCheck, ReadsTheValuesOfDataOnDiskFromMemory) {
  TGenerationFolder folder;
  for (const char* fen : {KQK, KRK, KPK}) GenerateValueFile(fen);
  g_bGlobalRegisterForceDiskAccess = 1;
  TGlobalRegisterContainer& container = *g_pGlobalRegisterContainer;
  container.ReleaseRegisters(false);

  const TOwnedChessboard position = TOwnedChessboard::FromFEN(KPK, 9);
  TGlobalRegister* pawn = container.GetRegisterOfPosition(*position);
  ASSERT_NE(pawn, nullptr);
  for (const char* type : {"P", "Q", "R"}) {
    SCOPED_TRACE(type);
    TGlobalRegister* reg = std::string(type) == "P" ? pawn : container.FindLoadedRegister(PositionTypeCodeOf(type));
    ASSERT_NE(reg, nullptr);
    EXPECT_TRUE(reg->HasOpenDataFile());
    EXPECT_TRUE(reg->m_bValuesChecked);
    EXPECT_EQ(reg->m_nValuesReadFromDisk.load(), 0u);
    if (reg != pawn) TGlobalRegister::TouchLastUse(&container, reg, false);
  }
  pawn->IsMateByIndex(*position);
  EXPECT_EQ(pawn->m_nValuesReadFromDisk.load(), 1u);
  TGlobalRegister::TouchLastUse(&container, pawn, false);
}

}  // namespace
