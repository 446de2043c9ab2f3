/*
 * Turns the facts of one finished run into its result line and verdict. The rules are tried in a
 * fixed order and the first that applies returns, so a time limit outranks a move-order failure,
 * and both outrank the comparison of key moves. Everything is computed from the facts passed in,
 * with no shared state.
 */
#include "engine/run_result_line.h"

#include <cstdio>

#include "problems/problem_options.h"

namespace {

// Formats twice: the first pass only measures, the second writes. The arguments must match the
// format exactly, with strings passed as const char*.
std::string Printf(const char* format, auto... arguments) {
  const int size = std::snprintf(nullptr, 0, format, arguments...);
  // One byte more for the terminating null that snprintf writes; the resize below drops it again.
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, arguments...);
  text.resize(static_cast<size_t>(size));
  return text;
}

bool HasExpectation(const TRunResultFacts& facts) {
  return (facts.nOptions & ProblemOption::Answer) || facts.bHasMainVariant;
}

// What the run should have found: the answer, else the main variant's key.
TMoveList ExpectedKeyMoves(const TRunResultFacts& facts) {
  if (facts.nOptions & ProblemOption::Answer) return facts.answer;
  TMoveList expected;
  if (facts.mainVariantKey) expected.push_back(*facts.mainVariantKey);
  return expected;
}

bool IsJudgedOk(const TRunResultFacts& facts) {
  // The Answer option takes precedence over a main variant, and the order of the moves found does
  // not matter.
  if (facts.nOptions & ProblemOption::Answer) return TMoveList::SameMovesAnyOrder(facts.found, facts.answer);
  // A main variant without a key move gives nothing to compare, so the run passes.
  if (!facts.mainVariantKey) return true;
  // The key must be the sole move found; a second solution fails the test.
  return facts.found.size() == 1 && facts.found[0].IsSameMove(*facts.mainVariantKey);
}

}  // namespace

TRunResultLine FormatRunResultLine(const TRunResultFacts& facts) {
  const char* tag = facts.sModeTag.c_str();
  const int id = facts.nId;
  const char* mirror = facts.bMirrored ? " M1" : " M0";
  // Cast to match %lld, whatever type uint64_t is on the platform.
  const long long ms = static_cast<long long>(facts.nTimeMs);
  const bool bJudged = HasExpectation(facts);

  // A stopped run found only part of what it would have: never judged.
  if (facts.bTimeLimitHit) {
    const int seconds = static_cast<int>(facts.nTimeLimitSeconds);
    if (bJudged)
      return {Printf("[%s] Test #%d%s failed: Solving time limit hit: %d seconds\n", tag, id, mirror, seconds),
              TRunVerdict::Failed};
    return {Printf("[%s] Prob.#%d%s Solving time limit hit: %d seconds\n", tag, id, mirror, seconds),
            TRunVerdict::Failed};
  }
  if ((facts.nOptions & ProblemOption::ExpectedSortWhiteMoves) && !facts.sExpectedSortFailure.empty())
    return {Printf("[%s] Test #%d%s failed: %s\n", tag, id, mirror, facts.sExpectedSortFailure.c_str()),
            TRunVerdict::Failed};
  // Comes after the failure test above, so ok is reported only when no order failure was recorded.
  if (facts.nOptions & ProblemOption::ExpectedSortWhiteMovesOnly)
    return {Printf("[%s] Test #%d%s ok (%lld msec) - ExpectedSortWhiteMovesOnly.\n", tag, id, mirror, ms),
            TRunVerdict::Ok};
  if (bJudged) {
    if (IsJudgedOk(facts)) return {Printf("[%s] Test #%d%s ok (%lld msec).\n", tag, id, mirror, ms), TRunVerdict::Ok};
    return {Printf("[%s] Test #%d%s failed:\n\tfound:\n%s\tshould be:\n%s", tag, id, mirror,
                   facts.found.ToNumberedText(true).c_str(), ExpectedKeyMoves(facts).ToNumberedText(true).c_str()),
            TRunVerdict::Failed};
  }
  const std::string found = facts.found.empty() ? "No solution" : facts.sFoundText;
  return {Printf("[%s] Prob.#%d%s %s (%lld msec).\n", tag, id, mirror, found.c_str(), ms), TRunVerdict::Info};
}
