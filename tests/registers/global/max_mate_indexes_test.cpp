/*
 * Checks the search for the positions with the longest mate of a type. A scan over the register's
 * values collects the indexes of the highest one, and a cache file can keep the whole list for
 * later calls. Stepping then shows these positions one by one from a list that outlives a single
 * call, so it is reset before and after use. The last test takes the longest mate over types
 * reached by a capture, from data files in a scratch folder.
 */
#include "registers/global/max_mate_indexes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "board/record/owned_chessboard.h"
#include "global_register_support.h"
#include "registers/global/indexes/position_types.h"
#include "support/positions.h"

namespace {

// Fills the register as a loaded plain array, so the scan works on these values without any data
// file.
void InstallValues(TGlobalRegister& reg, const std::vector<uint8_t>& values) {
  reg.m_pData = static_cast<uint8_t*>(std::malloc(values.size()));
  std::memcpy(reg.m_pData, values.data(), values.size());
  reg.m_nDataBytes = values.size();
  reg.m_bLoaded = 1;
}

}  // namespace

TEST(MaxMateIndexes, NoMateWritesNoCache) {
  TPrecalcFolder folder;
  TGlobalRegister q(PositionTypeCodeOf("Q"));
  InstallValues(q, ValueFile(40960, 7, 0));  // the header byte is never a value
  std::set<uint64_t> indexes;
  // 0 means no mate at all; the cache was asked for, yet there is nothing to write.
  EXPECT_EQ(q.CollectMaxMateIndexes(indexes, 10, true), 0);
  EXPECT_TRUE(indexes.empty());
  EXPECT_FALSE(std::filesystem::exists(q.GetMaxMateIndexesCachePath()));
}

TEST(MaxMateIndexes, ScanFillsTheCacheThatAnswersWhole) {
  TPrecalcFolder folder;
  TGlobalRegister q(PositionTypeCodeOf("Q"));
  std::vector<uint8_t> values = ValueFile(40960, 0, 1);
  for (uint64_t i : {100, 200, 300}) values[i] = 9;
  values[400] = 255;  // unknown, not a value
  InstallValues(q, values);
  std::set<uint64_t> indexes;
  // The limit of 2 keeps the lowest two of the three indexes. The result is the stored value 9,
  // not a number of plies.
  EXPECT_EQ(q.CollectMaxMateIndexes(indexes, 2, false), 9);
  EXPECT_EQ(indexes, (std::set<uint64_t>{100, 200}));
  indexes.clear();
  // With the cache the limit of 1 does not cut the list, since a shortened list in the file would
  // be wrong for a later call.
  EXPECT_EQ(q.CollectMaxMateIndexes(indexes, 1, true), 9);  // the cache takes them all
  EXPECT_EQ(indexes.size(), 3u);
  std::set<uint64_t> cached;
  EXPECT_EQ(q.ReadMaxMateIndexesCache(cached), 9);
  EXPECT_EQ(cached, indexes);
}

TEST(MaxMateIndexes, OnePositionGivesOneEntry) {
  TPrecalcFolder folder;
  TGlobalRegister rr(PositionTypeCodeOf("RR"));
  TOwnedChessboard position = MakeOwnedPosition("Ka1 Ra3 Rb3 kh8");
  const uint64_t first = rr.GetIndex(*position);
  const uint64_t a3 = uint64_t(SquareOf("a3")), b3 = uint64_t(SquareOf("b3"));
  // The rooks are the two digits above 640. With a3 = 16 and b3 = 17 swapping them moves the index
  // by (1104 - 1041) * 640 = 40320.
  const uint64_t swapped = first + ((b3 * 64 + a3) - (a3 * 64 + b3)) * 640;
  std::vector<uint8_t> values = ValueFile(rr.GetPositionCount(), 0, 0);
  values[first] = values[swapped] = 4;
  InstallValues(rr, values);
  std::set<uint64_t> indexes;
  EXPECT_EQ(rr.CollectMaxMateIndexes(indexes, 10, false), 4);
  // Both indexes hold the value but show the same placement, so only the lower one is listed.
  EXPECT_EQ(indexes, (std::set<uint64_t>{std::min(first, swapped)}));

  ResetMaxMateIndexList();
  TOwnedChessboard shown;
  uint32_t skipped = 0;
  // Nothing lies before the start, which gives -1; running off the end gives 0. Stepping back from
  // the end shows the last entry again.
  EXPECT_EQ(StepMaxMateIndexList<TStepDirection::Backward>(rr, *shown, nullptr, skipped), -1);
  EXPECT_EQ(StepMaxMateIndexList<TStepDirection::Forward>(rr, *shown, nullptr, skipped), 4);
  EXPECT_EQ(shown->m_Board[SquareOf("a3")], WHITE_ROOK);
  EXPECT_EQ(StepMaxMateIndexList<TStepDirection::Forward>(rr, *shown, nullptr, skipped), 0);  // the end
  EXPECT_EQ(StepMaxMateIndexList<TStepDirection::Backward>(rr, *shown, nullptr, skipped), 4);
  ResetMaxMateIndexList();
}

TEST(MaxMateIndexes, NextCombinationWalksAllSubsets) {
  unsigned subset[2] = {0, 1};
  // From {0, 1} the walk goes over {0, 2}, {0, 3}, {1, 2} and {1, 3} to {2, 3}; the start is
  // counted beforehand.
  int count = 1;
  while (NextCombination(4, 2, subset)) ++count;
  EXPECT_EQ(count, 6);
}

TEST(MaxMateIndexes, LongestMatesOfRelatedTypesLoadAndDropTheirRegisters) {
  TPrecalcFolder folder;
  for (const auto& [type, longest] : {std::pair{"Q", 10}, std::pair{"R", 16}}) {
    std::vector<uint8_t> values = ValueFile(40960, 0, 1);
    // A single index holds the longest mate, the others a mate of 1.
    values[77] = uint8_t(longest);
    folder.Write(type, "", values);
  }
  TOwnedChessboard templatePosition;
  EXPECT_EQ(LongestMateOfType("Q", *templatePosition), 10);
  EXPECT_FALSE(IsGlobalRegisterOfPositionLoaded(MakePosition("Kf7 Qa2 kh7")));  // dropped again
  TGlobalRegister qr(PositionTypeCodeOf("QR"));
  // Losing the queen leaves R with 16, losing the rook leaves Q with 10, and the larger counts.
  EXPECT_EQ(LongestMateOfRelatedTypes(qr, *templatePosition), 16);  // by capturing the queen
  g_pGlobalRegisterContainer->ReleaseRegisters(false);
}
