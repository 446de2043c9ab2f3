#include <gtest/gtest.h>

#include <string>

#include "board/record/owned_chessboard.h"
#include "registers/global/global_register.h"
#include "registers/global/global_register_support.h"
#include "support/positions.h"

namespace {

TSquareList64 Squares(std::initializer_list<const char*> names) {
  TSquareList64 list{};
  for (const char* name : names) list.AddUnique(TSquare(SquareOf(name)));
  return list;
}

// No register file exists in the folder: a test that reaches a register
// lookup throws.
class RegisterMateSearch : public ::testing::Test {
 protected:
  TPrecalcFolder m_Folder;
};

TEST_F(RegisterMateSearch, MateInOneNeedsNoRegisterAndOnePlyLeftThrows) {
  TOwnedChessboard position = FENPosition("k7/8/1K6/8/8/8/7Q/8 w - - 0 1", 1);
  EXPECT_TRUE(position->FindMateByGlobalRegister(1, {}, {}, nullptr));
  TOwnedChessboard longer = FENPosition("k7/8/1K6/8/8/8/7Q/8 w - - 0 1", 1);
  EXPECT_THROW(longer->FindMateByGlobalRegister(2, {}, {}, nullptr), std::string);
  // With a register missing, the lookup names the type.
  TOwnedChessboard deeper = FENPosition("k7/8/2K5/8/8/8/8/7Q w - - 0 1", 3);
  try {
    deeper->FindMateByGlobalRegister(2, {}, {}, nullptr);
    ADD_FAILURE() << "no register was asked for";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "No global register found for position type Q");
  }
}

TEST_F(RegisterMateSearch, BlackRepliesDecidedWithoutRegister) {
  struct TCase {
    const char* m_sFEN;
    TSquareList64 m_Fixed;
    bool m_bMated;
  };
  const TCase cases[] = {
      // The only reply takes the last white figure: bare kings refute.
      {"k7/1Q6/8/3K4/8/8/8/8 b - - 0 1", {}, false},
      // Protected, the queen mates.
      {"k7/1Q6/2K5/8/8/8/8/8 b - - 0 1", {}, true},
      // King and knight against the king after the capture refute too.
      {"k7/1R6/2N5/8/8/8/8/4K3 b - - 0 1", {}, false},
      // Every black move comes from a fixed square: mated only in check.
      {"k7/8/2K5/8/8/8/8/7R b - - 0 1", Squares({"a8"}), false},
      {"k7/8/2K5/8/8/8/8/R7 b - - 0 1", Squares({"a8"}), true},
      // Over fixed squares the king takes the queen, White's only figure
      // that moves: refuted without a register.
      {"8/8/8/8/8/2k5/p1pQp3/KbNbN3 b - - 0 1",
       Squares({"a1", "b1", "c1", "d1", "e1", "a2", "c2", "e2"}), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_sFEN);
    TOwnedChessboard position = FENPosition(c.m_sFEN, 2);
    EXPECT_EQ(position->FindMateByGlobalRegisterBlackSide(2, c.m_Fixed, {}, nullptr), c.m_bMated);
  }
}

}  // namespace

namespace {

constexpr uint64_t PAWN_TYPE_COUNT = 98304;  // king and pawn against king

// White's e5 pawn may take d5 en passant; after it every position of king
// and pawn against king holds the value written.
class ShortestMateByEnPassant : public RegisterMateSearch {
 protected:
  uint16_t Shortest(const char* fen) {
    TOwnedChessboard position = FENPosition(fen, 9);
    TGlobalRegister reg;
    const uint16_t plies = position->FindShortestMateByEnPassant(reg);
    g_pGlobalRegisterContainer->ReleaseRegisters(false);
    return plies;
  }
};

TEST_F(ShortestMateByEnPassant, LongestReplyToTheCaptureAndUnknownValuesGiveItUp) {
  const char* capture = "8/8/8/3pP3/8/8/8/K1k5 w - d6 0 1";
  m_Folder.Write("P", "", ValueFile(PAWN_TYPE_COUNT, 0, 2));
  // Mate in 2 after every reply: 3 plies, plus the capture and the reply.
  EXPECT_EQ(Shortest(capture), 5);
  // Without the right to take en passant there is no such mate.
  EXPECT_EQ(Shortest("8/8/8/3pP3/8/8/8/K1k5 w - - 0 1"), 0);
  // An unknown value is no mate.
  m_Folder.Write("P", "", ValueFile(PAWN_TYPE_COUNT, 0, 255));
  EXPECT_EQ(Shortest(capture), 0);
}

}  // namespace
