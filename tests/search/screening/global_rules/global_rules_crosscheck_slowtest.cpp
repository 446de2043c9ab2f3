#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "search/screening/global_rules/global_rules_crosscheck_support.h"

// The global rules against the plain exact search on many more random
// positions than the fast test draws, the minor-figures rule also four white
// moves before the horizon and the free-king rule also with its conditions
// taken at seven plies.

namespace {

void ExpectNoMateAfterRefutation(TGlobalRule rule, int positions, uint16_t plies, uint32_t seed) {
  TGlobalRuleTally tally;
  CrossCheckGlobalRule(rule, positions, plies, seed, tally);
  EXPECT_TRUE(tally.m_Mates.empty()) << tally.m_Mates.size() << " refuted replies are mates, first "
                                     << tally.m_Mates.front();
  EXPECT_GT(tally.m_nRefuted, 0u);
  ::testing::Test::RecordProperty("refuted", std::to_string(tally.m_nRefuted));
  std::printf("%llu positions, %llu replies, %llu refuted\n", (unsigned long long)tally.m_nPositions,
              (unsigned long long)tally.m_nReplies, (unsigned long long)tally.m_nRefuted);
}

TEST(GlobalRulesCrossCheckSlow, PawnRaceRule) { ExpectNoMateAfterRefutation(TGlobalRule::PAWN_RACE, 5000, 5, 38011); }
TEST(GlobalRulesCrossCheckSlow, FreeKingRule) { ExpectNoMateAfterRefutation(TGlobalRule::FREE_KING, 5000, 5, 38021); }
TEST(GlobalRulesCrossCheckSlow, FreeKingRuleAtSevenPlies) {
  ExpectNoMateAfterRefutation(TGlobalRule::FREE_KING, 500, 7, 38022);
}
TEST(GlobalRulesCrossCheckSlow, MinorFiguresRule) {
  ExpectNoMateAfterRefutation(TGlobalRule::MINOR_FIGURES, 5000, 5, 38031);
}
TEST(GlobalRulesCrossCheckSlow, MinorFiguresRuleAtSevenPlies) {
  ExpectNoMateAfterRefutation(TGlobalRule::MINOR_FIGURES, 1000, 7, 38032);
}
TEST(GlobalRulesCrossCheckSlow, WholeStage) { ExpectNoMateAfterRefutation(TGlobalRule::WHOLE_STAGE, 5000, 5, 38041); }

}  // namespace
