/*
 * Checks registers for positions in which some figures stand on fixed squares. A position and its
 * fixed squares give a type key; a TGlobalRegister built from them turns positions into indexes
 * and back. The container has to keep registers apart by their fixed squares as well, since the
 * key alone can be the same.
 */
#include "registers/global/custom/custom_register.h"

#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "platform/clock.h"
#include "registers/global/global_register_support.h"
#include "registers/global/indexes/position_index.h"
#include "registers/global/indexes/position_types.h"
#include "support/positions.h"

namespace {

TSquareList64 ListOf(std::initializer_list<const char*> squares) {
  TSquareList64 list;
  for (const char* square : squares) list.AddUnique(TSquare(SquareOf(square)));
  return list;
}

}  // namespace

TEST(CustomRegister, KeyTypeAndPawnSegment) {
  // The pawn's file is closed one rank above it: its origin is its own
  // square, and its segment ends above the fixed pawn below.
  TOwnedChessboard position = MakeOwnedPosition("Ka1 Qh1 Re6 Pe2 kh8 pe5");
  const TSquareList64 fixed = ListOf({"e6", "e2"});
  const TPositionTypeCode key = BuildCustomPositionTypeCode(*position, fixed, TSquareList64{});
  EXPECT_TRUE(key & CUSTOM_POSITION_TYPE_BIT);
  EXPECT_EQ(GetCustomPositionType(*position, FixedSquareSet(fixed), true), "KQkp(e5)+Re6+Pe2");
  EXPECT_EQ(GetCustomPositionType(*position, FixedSquareSet(fixed), false), "KQkp+Re6+Pe2");

  TGlobalRegister reg(key, *position, FixedSquareSet(fixed));
  // The white king, the queen and the black king each have 64 - 2 fixed = 62 squares. The pawn has
  // three, e5, e4 and e3, because the fixed pawn on e2 stops it.
  EXPECT_EQ(reg.GetPositionCount(), 62ull * 62 * 62 * 3);
  TOwnedChessboard decoded;
  const uint64_t index = reg.GetCustomIndex(*position);
  ASSERT_TRUE(GetPositionOfCustomIndex(reg, index, *decoded));
  EXPECT_TRUE(std::equal(position->m_Board.begin(), position->m_Board.end(), decoded->m_Board.begin()));
  EXPECT_LT(index, reg.GetPositionCount());

  TGlobalRegister plain(PositionTypeCodeOf("Q"));
  std::vector<TSquare> squares;
  // A register of a plain type has no fixed figures to place.
  EXPECT_FALSE(plain.PlaceFixedFigures(*decoded, squares));
}

TEST(CustomRegister, TooManyMobileMenHaveNoKey) {
  TOwnedChessboard position = MakeOwnedPosition("Ka1 Qh1 Qg1 Re6 Pe2 kh8 pe5 pa7 pb7");
  // Nine men with one fixed leave eight mobile, which gives no key; fixing e2 as well leaves
  // seven, which does.
  EXPECT_EQ(BuildCustomPositionTypeCode(*position, ListOf({"e6"}), TSquareList64{}), 0u);
  EXPECT_NE(BuildCustomPositionTypeCode(*position, ListOf({"e6", "e2"}), TSquareList64{}), 0u);
}

TEST(CustomRegister, FixedSquaresTellRegistersApart) {
  TPrecalcFolder folder;
  TManualClock clock;
  TGlobalRegisterContainer container(clock);
  TOwnedChessboard first = MakeOwnedPosition("Ka1 Qh1 Ra6 Pb2 Pc2 Pe2 kh8 pe5");
  TOwnedChessboard second = MakeOwnedPosition("Ka1 Qh1 Rb6 Pb2 Pc2 Pe2 kh8 pe5");
  TSquareList64 fixed[2], keyed[2];
  for (TOwnedChessboard* position : {&first, &second}) (*position)->m_pSearchData->m_chSingleQueenChooseTargets = 0;
  const TPositionTypeCode key = first->GetRegisterPositionTypeCode(fixed[0], keyed[0]);
  ASSERT_TRUE(key & CUSTOM_POSITION_TYPE_BIT);
  // Only the square of the fixed rook differs, a6 against b6, and the key does not show it. The
  // two loads and two map entries below prove that the container still tells them apart.
  EXPECT_EQ(second->GetRegisterPositionTypeCode(fixed[1], keyed[1]), key);
  EXPECT_FALSE(container.GetRegisterOfPosition(*first));
  EXPECT_FALSE(container.GetRegisterOfPosition(*second));
  EXPECT_EQ(container.m_nLoadsStarted.load(), 2u);
  EXPECT_EQ(container.m_mapRegisters.size(), 2u);
  std::map<std::string, TGlobalRegisterContainer::TRegisterInfo> report;
  container.CollectRegisterReport(report);
  EXPECT_EQ(report.count("CustomRegister (details not available)"), 1u);
}
