/*
 * Checks the names and keys of position types, strings of figure letters with white in capitals
 * and black in small letters. The first tests pack the letters into a numeric key, unpack them and
 * derive the key from a board. The others make file names, take letters out of a type, and step
 * through the types in order. The last one also asks which material is ruled out as unable to
 * mate.
 */
#include "registers/global/indexes/position_types.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "support/positions.h"

TEST(PositionTypes, KeysPackLettersAndUnpackBack) {
  // Each letter takes four bits, the first letter highest, and the whole is shifted left by one.
  // RRp has the digits 2, 2, A: 0x22A doubled is 0x454.
  const struct {
    const char* type;
    TPositionTypeCode code;
  } cases[] = {{"Q", 0x2}, {"Qr", 0x2E}, {"RRp", 0x454}, {"ppppp", 0x155554}, {"", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PositionTypeCodeOf(c.type), c.code) << c.type;
    EXPECT_EQ(PositionTypeOfCode(c.code), c.type) << c.type;
  }
  // A key with the custom bit does not unpack into letters, even if the rest would be a valid Q.
  EXPECT_THROW(PositionTypeOfCode(CUSTOM_POSITION_TYPE_BIT | 2), std::runtime_error);
  EXPECT_THROW(PositionTypeCodeOf("K"), std::runtime_error);
}

TEST(PositionTypes, BoardTypeAndStandardKey) {
  TOwnedChessboard bare = MakeOwnedPosition("Ke1 ke8");
  EXPECT_EQ(bare->GetPositionType(), "");
  TSquareList64 fixed, keyed;
  EXPECT_EQ(bare->GetRegisterPositionTypeCode(fixed, keyed), 0u);

  TOwnedChessboard rrp = MakeOwnedPosition("Ke1 Ra1 Rh1 ke8 pd7");
  EXPECT_EQ(rrp->GetPositionType(), "RRp");
  EXPECT_EQ(rrp->GetRegisterPositionTypeCode(fixed, keyed), 0x454u);
  EXPECT_EQ(fixed.m_nCount, 0);

  // Six figures: no standard key, and below the search root no custom one.
  TOwnedChessboard six = MakeOwnedPosition("Ke1 Qd1 Ra1 Rh1 Bc1 ke8 pd7 pe7");
  EXPECT_EQ(six->GetPositionTypeCode(), 0u);
  six->m_nRootMoves = uint16_t(six->m_nMoves + 2);
  // The copy shows that asking for a key leaves the board as it was.
  const TChessboard before = PlainCopyOf(*six);
  EXPECT_EQ(six->GetRegisterPositionTypeCode(fixed, keyed), 0u);
  EXPECT_TRUE(HasSameRecord(before, *six));
}

TEST(PositionTypes, FileNamesAndLetterRemoval) {
  // An underscore follows each black figure letter, so Qq and QQ stay different names even on a
  // file system that ignores case. The file letters of squares, as in a5 and d5, get none.
  EXPECT_EQ(GetPositionTypeFileName("Qq"), "Qq_");
  EXPECT_EQ(GetPositionTypeFileName("Qrp"), "Qr_p_");
  EXPECT_EQ(GetPositionTypeFileName("RRp"), "RRp_");
  EXPECT_EQ(GetPositionTypeFileName("KQkp(a5)+Rd4"), "KQk_p_(a5)+Rd4");
  EXPECT_EQ(GetPositionTypeFileName("KQk+pd5"), "KQk_+p_d5");

  // Only one of the two rooks goes.
  EXPECT_EQ(RemoveFromPosType("RRp", 'R'), "Rp");
  try {
    RemoveFromPosType("Rp", 'Q');
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Error in RemoveFromPosType: pos.type Rp does not contain Q");
  }
  // The other type must be exactly one letter shorter; here two letters would have to go.
  EXPECT_THROW(GetIndexToRemoveToObtainOtherPosType("QRp", "Q"), std::runtime_error);
  EXPECT_EQ(GetIndexToRemoveToObtainOtherPosType("QRp", "Qp"), 1);
  // No single removal turns QRp into Bp, which gives -1 and not an exception.
  EXPECT_EQ(GetIndexToRemoveToObtainOtherPosType("QRp", "Bp"), -1);
}

TEST(PositionTypeWalk, NextSignatureAndTheSignaturesWithoutData) {
  struct TStep {
    const char* from;
    bool pawns;
    const char* to;  // null: the walk ends
  };
  // The last letter moves on in the order Q R B N P q r b n p, with P and p skipped when pawns are
  // off. Once it is used up, the letter before it moves on and the tail is reset to that letter:
  // Qnn becomes RRR and QRp becomes QBB. The first letter stays white, so Nn ends the walk.
  for (const TStep& step : {TStep{"QQ", false, "QR"}, {"QR", false, "QB"}, {"QB", false, "QN"}, {"QN", false, "Qq"},
                            {"QN", true, "QP"}, {"NP", true, "Nq"}, {"Qn", false, "RR"}, {"Nn", false, nullptr},
                            {"Np", true, "PP"}, {"Pp", true, nullptr}, {"N", false, nullptr}, {"N", true, "P"}, {"P", true, nullptr},
                            {"Qnn", false, "RRR"}, {"QRp", true, "QBB"}}) {
    SCOPED_TRACE(step.from);
    std::string letters = step.from;
    const bool advanced = NextPositionType(int(letters.size()), letters.data(), step.pawns);
    EXPECT_EQ(advanced, step.to != nullptr);
    if (step.to) {
      EXPECT_EQ(letters, step.to);
    }
  }
  int count = 0;
  // The count rises before each step, so QQ itself is included: 8 + 7 + 6 + 5 = 26. The bound of
  // 100 stops a walk that never ends.
  for (std::string letters = "QQ"; ++count < 100 && NextPositionType(2, letters.data(), false);) {
  }
  EXPECT_EQ(count, 26);  // 4 white first letters times the letters at or after them, Nn the last

  // Black's letters matter too: NNq is ruled out, while NNp and NNqq are not.
  for (const auto& [letters, impossible] : std::vector<std::pair<std::string, bool>>{
           {"B", true}, {"N", true}, {"Q", false}, {"Bp", true}, {"Np", false}, {"NN", true}, {"Nqq", true},
           {"Npq", false}, {"NNq", true}, {"NNp", false}, {"Bqp", true}, {"Bpp", false}, {"Bnn", true},
           {"NNqq", false}, {"RRq", false}})
    EXPECT_EQ(IsMateImpossibleMaterial(letters), impossible) << letters;
}
