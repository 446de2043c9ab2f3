/*
 * Checks how many threads a pass asks for, as a pure function of the facts about the position and
 * the machine. Each case changes a common starting set of facts and compares the answer, where 0
 * means no request.
 */
#include "search/threads/pass_driver.h"

#include <gtest/gtest.h>

namespace {

// Eight threads, ten first moves, six cores, 15 plies, officers on the board.
TThreadRequestFacts EightThreadsTenMoves() {
  // The braces zero the fields not set here, so no moves are wanted and the other flags start
  // false.
  TThreadRequestFacts facts{};
  facts.nPlies = 15;
  facts.bMayNegotiate = true;
  facts.nThreads = 8;
  facts.nFirstMoves = 10;
  facts.nProcessorCount = 6;
  return facts;
}

TEST(ThreadRequest, CasesAndGates) {
  struct TCase {
    const char* m_sName;
    void (*m_fnChange)(TThreadRequestFacts&);
    int m_nExpected;
  };
  // With T = 8, C = 10 and p = 6 the first row is min(16, 10, 12) = 10. Four cores give 2p = 8, no
  // more than the threads already there. With 100 threads, min(200, 150, 200) = 150 is cut to 127.
  const TCase cases[] = {
      {"idle threads: the smallest of 2T, C and 2p", [](TThreadRequestFacts&) {}, 10},
      {"light ending asks for 3T/2", [](TThreadRequestFacts& f) { f.bNoOfficers = true, f.nFirstMoves = 16; }, 12},
      {"four cores cannot run more", [](TThreadRequestFacts& f) { f.nProcessorCount = 4; }, 0},
      {"then the wanted moves decide", [](TThreadRequestFacts& f) { f.nProcessorCount = 4, f.nWanted = 9; }, 9},
      {"wanted capped at 2T", [](TThreadRequestFacts& f) { f.nProcessorCount = 4, f.nWanted = 40; }, 16},
      {"3T with a lone heavy defender",
       [](TThreadRequestFacts& f) { f.nProcessorCount = 4, f.nWanted = 40, f.bLoneHeavyBlackDefender = true; }, 24},
      {"never above 127",
       [](TThreadRequestFacts& f) { f.nThreads = 100, f.nFirstMoves = 150, f.nProcessorCount = 100; }, 127},
      {"nothing forcing among many moves",
       [](TThreadRequestFacts& f) { f.nThreads = 2, f.nFirstMoves = 17; }, 3},
      {"13 plies ask for nothing", [](TThreadRequestFacts& f) { f.nPlies = 13; }, 0},
      {"no negotiation", [](TThreadRequestFacts& f) { f.bMayNegotiate = false; }, 0},
      {"the material forbids it", [](TThreadRequestFacts& f) { f.bNoThreadRequest = true; }, 0},
      {"once per problem", [](TThreadRequestFacts& f) { f.bRequestedBefore = true; }, 0},
  };
  for (const TCase& entry : cases) {
    TThreadRequestFacts facts = EightThreadsTenMoves();
    entry.m_fnChange(facts);
    EXPECT_EQ(ComputeThreadRequest(facts), entry.m_nExpected) << entry.m_sName;
  }
}

}  // namespace
