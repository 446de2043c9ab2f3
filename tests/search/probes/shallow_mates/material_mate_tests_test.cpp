// The short mate tests of the material rules: the same answers as the
// board's exact tests, without any register.
#include <gtest/gtest.h>

#include <string>

#include "support/positions.h"

namespace {

TEST(MaterialMateTests, AnswerLikeTheExactTests) {
  struct TCase {
    const char* m_Figures;
    uint8_t m_nOneColorPlayMode;  // 3: Black may pass
    bool m_bMateInOne;
    bool m_bMateWithinThreePlies;
  };
  const TCase cases[] = {
      {"Kb6 ka8 Qc1", 0, true, true},        // Qc8 mates at once, which counts
      {"Kf7 kh8 Bd3", 0, false, false},      // every bishop move on b1-h7 stalemates
      {"Kf7 kh8 Rh1 ph7", 0, false, true},   // zugzwang: the pawn must move, then Rg1-g8
      {"Kf7 kh8 Rh1 ph7", 3, false, false},  // the pass answers the zugzwang
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.m_Figures) + " mode " + std::to_string(c.m_nOneColorPlayMode));
    TOwnedChessboard position = MakeOwnedPosition(c.m_Figures);
    position->m_nMoves = position->m_nRootMoves = 3;
    position->m_OneColorPlayMode = c.m_nOneColorPlayMode;
    EXPECT_EQ(position->HasWhiteMateInOneForGlobalRegister(), c.m_bMateInOne);
    EXPECT_EQ(position->HasMateWithinThreePliesForGlobalRegister(), c.m_bMateWithinThreePlies);
    EXPECT_EQ(position->HasWhiteMateInOne(), c.m_bMateInOne);
    EXPECT_EQ(position->HasMateWithinThreePlies(), c.m_bMateWithinThreePlies);
  }
}

}  // namespace
