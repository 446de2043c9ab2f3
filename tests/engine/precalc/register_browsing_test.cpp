/*
 * Steps through the positions of one register type, pastes positions by index, shows register
 * information and walks the longest mates, checking that a refused action leaves the shown
 * position unchanged. The fixture generates the KRK values first, and a register of the same type
 * computes the indexes the results are compared with. Answers come back through the shown board,
 * the status text and the host's recorded texts.
 */
#include "engine/precalc/register_browsing.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "engine/precalc/move_annotation.h"
#include "engine/precalc/precalc_support.h"
#include "engine/status_texts.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/max_mate_indexes.h"

namespace {

// Rh1-h8 mates at once, which is why the status text expected for this position starts with #1.
constexpr const char* KRK = "k7/8/1K6/8/8/8/8/7R w - - 0 1";

class RegisterBrowsing : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nLanguageId = 1;
    GenerateValueFile("8/8/8/8/8/2k5/8/KR6 w - - 0 1");
    // The list of longest mates outlives a single test, so it is emptied here; otherwise the first
    // step back in LongestMatesStartAtRankOne could find a list.
    ResetMaxMateIndexList();
  }
  uint64_t IndexOf(const TChessboard& position) { return m_Register.GetIndex(position); }

  TGenerationFolder m_Folder;
  TRecordingHost m_Host{TMessageAnswer::No};
  TGlobalRegister m_Register{PositionTypeCodeOf("R")};
};

TEST_F(RegisterBrowsing, StepsStopAtTheEndsAndKeepTheShownPosition) {
  TOwnedChessboard shown = TOwnedChessboard::FromFEN(KRK, 5);
  ASSERT_TRUE(StepToAdjacentPositionOfType(*shown, +1));
  // Indexes without a position are skipped, so the step may be larger than 1 and only the
  // direction is checked. Stepping back must reach exactly the old index.
  EXPECT_GT(IndexOf(*shown), IndexOf(*TOwnedChessboard::FromFEN(KRK, 5)));
  ASSERT_TRUE(StepToAdjacentPositionOfType(*shown, -1));
  EXPECT_EQ(IndexOf(*shown), IndexOf(*TOwnedChessboard::FromFEN(KRK, 5)));

  // From the first position no earlier one; the shown position stays.
  uint64_t firstIndex = 0;
  // Counts up from 0 to the first index that decodes to a position, so that nothing can come
  // before it.
  for (TOwnedChessboard scratch; !m_Register.DecodeIndexWithoutPawns(firstIndex, *scratch);) ++firstIndex;
  ASSERT_TRUE(PastePositionByIndex(*shown, std::to_string(firstIndex)));
  const std::string first = shown->GetFEN(true);
  EXPECT_FALSE(StepToAdjacentPositionOfType(*shown, -1));
  EXPECT_EQ(shown->GetFEN(true), first);
  EXPECT_TRUE(m_Host.m_vTexts.empty());
}

TEST_F(RegisterBrowsing, InformationAndPastedIndexes) {
  TOwnedChessboard black = TOwnedChessboard::FromFEN("k7/8/1K6/8/8/8/8/7R b - - 0 1", 5);
  const std::string before = black->GetFEN(false);
  // A known status text shows that the refusal for Black to move goes to the host alone and does
  // not touch the status.
  SetStatusText("unchanged");
  ShowPositionRegisterInfo(*black);
  ASSERT_EQ(m_Host.m_vTexts.size(), 1u);
  EXPECT_EQ(m_Host.m_vTexts[0], "Information: No information about positions before Black's move");
  EXPECT_EQ(GetStatusText(), "unchanged");
  EXPECT_EQ(black->GetFEN(false), before);

  TOwnedChessboard shown = TOwnedChessboard::FromFEN(KRK, 5);
  ShowPositionRegisterInfo(*shown);
  EXPECT_EQ(GetStatusText(), "#1 (index of this position: " + std::to_string(IndexOf(*shown)) + ")");

  // Index 0 puts both kings and the rook on one square: no position, no
  // message, and the shown position stays whole.
  const std::string shownFen = shown->GetFEN(false);
  m_Host.m_vTexts.clear();
  // The spaces around the number are accepted: a parsing failure would have produced a message, as
  // the refused inputs below do.
  EXPECT_FALSE(PastePositionByIndex(*shown, " 0 "));
  EXPECT_TRUE(m_Host.m_vTexts.empty());
  EXPECT_EQ(shown->GetFEN(false), shownFen);

  const uint64_t other = IndexOf(*TOwnedChessboard::FromFEN("8/8/8/3k4/8/8/1R6/K7 w - - 0 1", 5));
  EXPECT_TRUE(PastePositionByIndex(*shown, std::to_string(other)));
  EXPECT_EQ(IndexOf(*shown), other);

  for (const char* refused : {"", "12a", "99999999999999999999999"}) {
    m_Host.m_vTexts.clear();
    EXPECT_FALSE(PastePositionByIndex(*shown, refused)) << refused;
    ASSERT_EQ(m_Host.m_vTexts.size(), 1u);
    // "12a" is no number, while the empty string and the number too large for 64 bits count as
    // invalid indexes. For the empty string the first comparison fails, so refused[2] is not read
    // beyond its end.
    EXPECT_EQ(m_Host.m_vTexts[0], std::string("Information: ") + (*refused == '1' && refused[2] == 'a'
                                                                      ? "Expected a integer number"
                                                                      : "Invalid index"));
  }
}

TEST_F(RegisterBrowsing, LongestMatesStartAtRankOne) {
  TOwnedChessboard shown = TOwnedChessboard::FromFEN(KRK, 5);
  EXPECT_FALSE(StepLongestMatePositions(*shown, true));  // no list yet
  // The step forward builds the list and shows its first entry, the rank 1 in "(1/", with the KRK
  // maximum of 16 moves.
  ASSERT_TRUE(StepLongestMatePositions(*shown, false));
  const std::string status = GetStatusText();
  EXPECT_EQ(status.substr(0, status.find(' ')), "#16");
  EXPECT_NE(status.find("(1/"), std::string::npos) << status;
  const std::string first = shown->GetFEN(false);
  EXPECT_FALSE(StepLongestMatePositions(*shown, true));  // at the first entry nothing happens
  EXPECT_EQ(shown->GetFEN(false), first);
}

// The scratch copies of the shown position share its search data: none is
// left behind, and the shown position keeps its own record, owned by it.
TEST_F(RegisterBrowsing, ScratchCopiesLeaveTheShownPositionItsOwnSearchData) {
  const int64_t before = TSearchData::LiveCount();
  {
    TOwnedChessboard shown = TOwnedChessboard::FromFEN(KRK, 5);
    const TSearchData* const own = shown->m_pSearchData;
    ASSERT_TRUE(StepToAdjacentPositionOfType(*shown, +1));
    ASSERT_TRUE(PastePositionByIndex(*shown, std::to_string(IndexOf(*TOwnedChessboard::FromFEN(KRK, 5)))));
    ASSERT_TRUE(StepLongestMatePositions(*shown, false));
    TGlobalRegister any;
    TMoveAnnotations out;
    AnnotateMovesFromGlobalRegister(*shown, any, out);
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(shown->m_pSearchData, own);
    EXPECT_EQ(own->m_pOwnerChessboard, shown.get());
    // Only the record of the shown board may be left: the temporary board used for the index above
    // is destroyed at the end of its statement, and the scratch copies must have released their
    // share.
    EXPECT_EQ(TSearchData::LiveCount(), before + 1);
  }
  EXPECT_EQ(TSearchData::LiveCount(), before);
}

}  // namespace
