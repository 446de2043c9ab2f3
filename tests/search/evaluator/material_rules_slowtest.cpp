#include <gtest/gtest.h>

#include <string>

#include "search/evaluator/material_cross_check_support.h"

// The cross-check of the material rules on many more positions and up to
// nine plies; the "doubtful" answers are searched as well, for the record.
TEST(MaterialRulesSlow, NoMateAnswersHoldAgainstExhaustiveSearch) {
  const TMaterialCrossCheck tally = CrossCheckMaterialRules(1812, 400, {3, 5, 7, 9});
  EXPECT_GT(tally.nNoMate, 2000);
  for (const std::string& fen : tally.noMateButMate) ADD_FAILURE() << "mate despite 'no mate': " << fen;
  RecordProperty("positions", tally.nPositions);
  RecordProperty("no_mate_checked", tally.nNoMate);
  RecordProperty("doubtful_checked", tally.nDoubtful);
  RecordProperty("doubtful_but_mate", int(tally.doubtfulButMate.size()));
  std::printf("material rules: %d positions, %d 'no mate' searched, %d 'doubtful' searched, %zu of them mate\n",
              tally.nPositions, tally.nNoMate, tally.nDoubtful, tally.doubtfulButMate.size());
  for (const std::string& fen : tally.doubtfulButMate) std::printf("  doubtful but mate: %s\n", fen.c_str());
}
