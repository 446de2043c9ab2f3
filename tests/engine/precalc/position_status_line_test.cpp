#include "engine/precalc/position_status_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "engine/precalc/precalc_support.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"

namespace {

// The KRK data generated into a scratch folder and read from the value file.
class PositionStatusLine : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nLanguageId = 1;
    m_sDataFile = GenerateValueFile("8/8/8/8/8/2k5/8/KR6 w - - 0 1");
  }
  std::string Text(const char* fen) {
    TOwnedChessboard position = TOwnedChessboard::FromFEN(fen, 5);
    return PositionStatusLineText(*position).Current();
  }
  // Stores a value (moves, 255 unknown) for the position of the FEN.
  void Store(const char* fen, uint8_t value) {
    TOwnedChessboard position = TOwnedChessboard::FromFEN(fen, 5);
    StoreValue(m_sDataFile, TGlobalRegister(PositionTypeCodeOf("R")).GetIndex(*position), value);
  }

  TGenerationFolder m_Folder;
  TRecordingHost m_Host{TMessageAnswer::Yes};
  std::string m_sDataFile;
};

TEST_F(PositionStatusLine, MenCountAndTheStoredValue) {
  EXPECT_EQ(Text("8/8/8/8/8/2k5/8/K7 w - - 0 1"), "1+1");
  EXPECT_EQ(Text("k7/8/1K6/8/8/8/8/7R w - - 0 1"), "2+1  DB: #1");
  EXPECT_EQ(Text("k7/8/8/8/8/8/8/R6K b - - 0 1"), "2+1");                 // Black in check
  EXPECT_EQ(Text("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"), "2+1");               // a castling right
  // Values altered by hand are refused at the load unless it skips its check
  // (a file refused once stays refused while unchanged: the load without
  // the check comes first).
  {
    TScopedValue<std::atomic<uint64_t>, uint64_t> unchecked(g_nLoadCheckMaxIndexes, 0);
    Store("k7/8/1K6/8/8/8/8/7R w - - 0 1", 255);
    EXPECT_EQ(Text("k7/8/1K6/8/8/8/8/7R w - - 0 1"), "2+1");
    Store("k7/8/1K6/8/8/8/8/7R w - - 0 1", 0);
    EXPECT_EQ(Text("k7/8/1K6/8/8/8/8/7R w - - 0 1"), "2+1  DB: No checkmate in this position");
  }
  g_pGlobalRegisterContainer->ReleaseRegisters(false);
  EXPECT_EQ(Text("k7/8/1K6/8/8/8/8/7R w - - 0 1"), "2+1");
}

}  // namespace
