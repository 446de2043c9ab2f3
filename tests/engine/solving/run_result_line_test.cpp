/*
 * Checks how the facts of one finished run become one log line and a verdict, without a search.
 * Each test fills a TRunResultFacts, hands it to FormatRunResultLine and compares text and
 * verdict. Several tests go on changing the same facts, so a later expectation rests on the fields
 * set before it. Together they fix a precedence: an interruption hides the time limit, the limit
 * hides a failed move sort, and that failure hides keys that match the answer.
 */
#include "engine/solving/regression.h"

#include <gtest/gtest.h>

#include "problems/problem.h"
#include "support/positions.h"

namespace {

// Gives the plain case: problem 5, 12 msec, one thread, not mirrored. Fields not set here keep
// their defaults, so a test names only what it is about.
TRunResultFacts Facts(uint32_t options, std::vector<const char*> found) {
  TRunResultFacts facts;
  facts.sModeTag = "SnglSolution,  1thrd(s)";
  facts.nId = 5;
  facts.nTimeMs = 12;
  facts.nOptions = options;
  for (const char* move : found) facts.found.push_back(MakeMove(move));
  return facts;
}

TMoveList Moves(std::vector<const char*> moves) {
  TMoveList list;
  for (const char* move : moves) list.push_back(MakeMove(move));
  return list;
}

}  // namespace

TEST(RunResultLine, AnswerJudgedAsASetInAnyOrder) {
  TRunResultFacts facts = Facts(ProblemOption::Answer, {"d1h5", "d1b3"});
  facts.answer = Moves({"d1b3", "d1h5"});
  TRunResultLine line = FormatRunResultLine(facts);
  EXPECT_EQ(line.m_sText, "[SnglSolution,  1thrd(s)] Test #5 M0 ok (12 msec).\n");
  EXPECT_EQ(line.m_Verdict, TRunVerdict::Ok);

  facts.found.push_back(MakeMove("e3h6"));  // a third key
  line = FormatRunResultLine(facts);
  // Each list keeps its own order and is numbered from 1: the found keys as the search gave them,
  // the expected ones as the answer has them. So d1-h5 leads the first list and d1-b3 the second.
  EXPECT_EQ(line.m_sText,
            "[SnglSolution,  1thrd(s)] Test #5 M0 failed:\n\tfound:\n\n1. d1-h5\n2. d1-b3\n3. e3-h6\n"
            "\tshould be:\n\n1. d1-b3\n2. d1-h5\n");
  EXPECT_EQ(line.m_Verdict, TRunVerdict::Failed);

  facts.found = Moves({"d1b3"});  // a key missing
  EXPECT_EQ(FormatRunResultLine(facts).m_Verdict, TRunVerdict::Failed);
}

TEST(RunResultLine, MainVariantKeyJudgesWithoutAnAnswer) {
  // No Answer option is set, so the main variant's key is the expectation. The line still says
  // "Test", not "Prob.", because there is something to judge.
  TRunResultFacts facts = Facts(0, {"f8g7"});
  facts.bHasMainVariant = true;
  facts.mainVariantKey = MakeMove("f8g7");
  facts.bMirrored = true;
  EXPECT_EQ(FormatRunResultLine(facts).m_sText, "[SnglSolution,  1thrd(s)] Test #5 M1 ok (12 msec).\n");
  facts.found.push_back(MakeMove("c3c7"));  // two keys never equal one
  EXPECT_EQ(FormatRunResultLine(facts).m_sText,
            "[SnglSolution,  1thrd(s)] Test #5 M1 failed:\n\tfound:\n\n1. f8-g7\n2. c3-c7\n\tshould be:\n\n1. f8-g7\n");
  facts.mainVariantKey.reset();  // a main variant without moves judges nothing wrong
  EXPECT_EQ(FormatRunResultLine(facts).m_Verdict, TRunVerdict::Ok);
}

TEST(RunResultLine, RowsInTheirOrder) {
  TRunResultFacts facts = Facts(ProblemOption::Answer | ProblemOption::ExpectedSortWhiteMoves, {"d1b3"});
  facts.answer = Moves({"d1b3"});
  // The found key equals the answer, so the failure can come only from this text.
  facts.sExpectedSortFailure = "ExpectedSortWhiteMoves failed: move 2";
  EXPECT_EQ(FormatRunResultLine(facts).m_sText,
            "[SnglSolution,  1thrd(s)] Test #5 M0 failed: ExpectedSortWhiteMoves failed: move 2\n");

  // The sort failure stays set; the line shows that the limit is told in its place.
  facts.bTimeLimitHit = true;
  facts.nTimeLimitSeconds = 64;
  EXPECT_EQ(FormatRunResultLine(facts).m_sText,
            "[SnglSolution,  1thrd(s)] Test #5 M0 failed: Solving time limit hit: 64 seconds\n");

  // The user's stop proves nothing: neither ok nor failed, whatever was found.
  facts.bInterrupted = true;
  const TRunResultLine interrupted = FormatRunResultLine(facts);
  EXPECT_EQ(interrupted.m_sText, "[SnglSolution,  1thrd(s)] Test #5 M0 interrupted (12 msec).\n");
  EXPECT_EQ(interrupted.m_Verdict, TRunVerdict::Interrupted);

  // Starts from fresh facts, since the stop and the limit set above would otherwise still decide
  // the line.
  facts = Facts(ProblemOption::ExpectedSortWhiteMovesOnly, {});
  const TRunResultLine only = FormatRunResultLine(facts);
  EXPECT_EQ(only.m_sText, "[SnglSolution,  1thrd(s)] Test #5 M0 ok (12 msec) - ExpectedSortWhiteMovesOnly.\n");
  EXPECT_EQ(only.m_Verdict, TRunVerdict::Ok);
}

TEST(RunResultLine, WithoutExpectationOnlyReports) {
  // With neither an Answer option nor a main variant there is nothing to judge: the line says
  // "Prob." and the verdict is Info.
  TRunResultFacts facts = Facts(0, {"h5g6"});
  facts.sModeTag = "AllSolutions,  8^2thrd(s)";
  facts.sFoundText = "h5:g6";
  TRunResultLine line = FormatRunResultLine(facts);
  EXPECT_EQ(line.m_sText, "[AllSolutions,  8^2thrd(s)] Prob.#5 M0 h5:g6 (12 msec).\n");
  EXPECT_EQ(line.m_Verdict, TRunVerdict::Info);
  // sFoundText still holds "h5:g6", yet the line says "No solution": the list of found keys
  // decides, not the text.
  facts.found.clear();
  EXPECT_EQ(FormatRunResultLine(facts).m_sText, "[AllSolutions,  8^2thrd(s)] Prob.#5 M0 No solution (12 msec).\n");
  facts.bTimeLimitHit = true;
  facts.nTimeLimitSeconds = 1;
  line = FormatRunResultLine(facts);
  EXPECT_EQ(line.m_sText, "[AllSolutions,  8^2thrd(s)] Prob.#5 M0 Solving time limit hit: 1 seconds\n");
  // A run cut by the limit is Failed even where no result was expected.
  EXPECT_EQ(line.m_Verdict, TRunVerdict::Failed);
  // The keys found so far are no result; keys proved whole before the limit
  // cut their lengths are.
  facts.found = Moves({"h5g6"});
  EXPECT_EQ(FormatRunResultLine(facts).m_sText,
            "[AllSolutions,  8^2thrd(s)] Prob.#5 M0 Solving time limit hit: 1 seconds\n");
  facts.bKeyLengthsLeftOpen = true;
  facts.sFoundText = "h5:g6 (length left open)";
  line = FormatRunResultLine(facts);
  EXPECT_EQ(line.m_sText,
            "[AllSolutions,  8^2thrd(s)] Prob.#5 M0 Solving time limit hit: 1 seconds, keys h5:g6 (length left open)\n");
  EXPECT_EQ(line.m_Verdict, TRunVerdict::Failed);
  // The stop outranks even the keys proved before the limit.
  facts.bInterrupted = true;
  EXPECT_EQ(FormatRunResultLine(facts).m_sText, "[AllSolutions,  8^2thrd(s)] Prob.#5 M0 interrupted (12 msec).\n");
}

// Without the final pass the found keys are real mates, but nothing proves
// that no other first move mates.
TEST(RunResultLine, FinalPassSkippedProvesNoAbsence) {
  struct TCase {
    uint32_t options;
    std::vector<const char*> found;
    std::vector<const char*> answer;
    const char* text;
    TRunVerdict verdict;
  };
  // The note goes wherever the run claims something. An expected "no solution" turns into a
  // failure, while found keys that match the answer still pass, with the note in the line.
  const TCase cases[] = {
      {ProblemOption::Answer, {}, {}, "[SnglSolution,  1thrd(s)] Test #5 M0 failed: No solution (final pass skipped)\n",
       TRunVerdict::Failed},
      {ProblemOption::Answer, {"d1b3"}, {"d1b3"},
       "[SnglSolution,  1thrd(s)] Test #5 M0 ok (final pass skipped) (12 msec).\n", TRunVerdict::Ok},
      {ProblemOption::Answer, {"d1b3"}, {"d1b3", "d1h5"},
       "[SnglSolution,  1thrd(s)] Test #5 M0 failed (final pass skipped):\n\tfound:\n\n1. d1-b3\n"
       "\tshould be:\n\n1. d1-b3\n2. d1-h5\n",
       TRunVerdict::Failed},
      {0, {}, {}, "[SnglSolution,  1thrd(s)] Prob.#5 M0 No solution (final pass skipped) (12 msec).\n",
       TRunVerdict::Info},
      {ProblemOption::ExpectedSortWhiteMovesOnly, {}, {},
       "[SnglSolution,  1thrd(s)] Test #5 M0 ok (final pass skipped) (12 msec) - ExpectedSortWhiteMovesOnly.\n",
       TRunVerdict::Ok},
  };
  for (const TCase& c : cases) {
    TRunResultFacts facts = Facts(c.options, c.found);
    facts.answer = Moves(c.answer);
    facts.bFinalPassSkipped = true;
    const TRunResultLine line = FormatRunResultLine(facts);
    EXPECT_EQ(line.m_sText, c.text);
    EXPECT_EQ(line.m_Verdict, c.verdict) << c.text;
  }

  // A main variant without moves judges nothing wrong, except a "no
  // solution" that is not proved.
  TRunResultFacts facts = Facts(0, {});
  facts.bHasMainVariant = true;
  facts.bFinalPassSkipped = true;
  // Compare RowsInTheirOrder's neighbour above, where two found keys and no expected one gave Ok;
  // here no key was found and its absence is unproved.
  EXPECT_EQ(FormatRunResultLine(facts).m_Verdict, TRunVerdict::Failed);
  // The stop and the time limit already tell that the run is incomplete.
  facts.bTimeLimitHit = true;
  facts.nTimeLimitSeconds = 3;
  // The line carries no note about the final pass once the limit is told.
  EXPECT_EQ(FormatRunResultLine(facts).m_sText,
            "[SnglSolution,  1thrd(s)] Test #5 M0 failed: Solving time limit hit: 3 seconds\n");
}
