#include <gtest/gtest.h>

#include "search/screening/global_rules/global_rules_crosscheck_support.h"

// Each global rule, wherever it refutes a reply on a sample of random
// positions inside its conditions, agrees with the plain exact search: White
// has no mate in the plies left. The slow test draws many more.

namespace {

void ExpectNoMateAfterRefutation(TGlobalRule rule, int positions, uint16_t plies, uint32_t seed,
                                 uint64_t minRefuted) {
  TGlobalRuleTally tally;
  CrossCheckGlobalRule(rule, positions, plies, seed, tally);
  EXPECT_TRUE(tally.m_Mates.empty()) << tally.m_Mates.size() << " refuted replies are mates, first "
                                     << tally.m_Mates.front();
  EXPECT_GE(tally.m_nRefuted, minRefuted) << "of " << tally.m_nReplies << " replies";
}

TEST(GlobalRulesCrossCheck, PawnRaceRule) { ExpectNoMateAfterRefutation(TGlobalRule::PAWN_RACE, 300, 5, 3801, 20); }
TEST(GlobalRulesCrossCheck, FreeKingRule) { ExpectNoMateAfterRefutation(TGlobalRule::FREE_KING, 300, 5, 3802, 20); }
TEST(GlobalRulesCrossCheck, MinorFiguresRule) {
  ExpectNoMateAfterRefutation(TGlobalRule::MINOR_FIGURES, 300, 5, 3803, 5);
}

// The stage as both screenings run it, rules in their order behind the setting.
TEST(GlobalRulesCrossCheck, WholeStage) { ExpectNoMateAfterRefutation(TGlobalRule::WHOLE_STAGE, 300, 5, 3804, 20); }

}  // namespace
