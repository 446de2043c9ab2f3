#pragma once
// The result line of a console or regression run, and its verdict: the key
// moves found are judged against the problem's expected answer, or its main
// variant's key move, when it has either; otherwise the line only reports
// them. The first rule that applies:
//   time limit hit                 "[tag] Test #5 M0 failed: Solving time limit hit: 60 seconds"
//   expected move order failed     "[tag] Test #5 M0 failed: ExpectedSortWhiteMoves failed: move 2"
//   expected move order only       "[tag] Test #5 M0 ok (12 msec) - ExpectedSortWhiteMovesOnly."
//   judged ok / failed             "[tag] Test #5 M0 ok (12 msec)." / the found and expected lists
//   nothing to judge against       "[tag] Prob.#5 M0 Qd1-h5 (12 msec)." or "No solution"

#include <cstdint>
#include <optional>
#include <string>

#include "board/move.h"
#include "engine/solve_request.h"
#include "registers/move_list.h"

struct TRunResultFacts {
  std::string sModeTag;  // "SnglSolution, 1thrd(s)"
  int32_t nId = 0;
  bool bMirrored = false;
  uint64_t nTimeMs = 0;
  bool bTimeLimitHit = false;
  uint32_t nTimeLimitSeconds = 0;
  uint32_t nOptions = 0;             // the problem's option word
  std::string sExpectedSortFailure;  // "" when the expected order held
  TMoveList answer;                  // with the Answer option
  bool bHasMainVariant = false;
  std::optional<TMove> mainVariantKey;  // none when the main variant has no move
  TMoveList found;
  std::string sFoundText;  // the found moves as the line names them
};

struct TRunResultLine {
  std::string m_sText;
  TRunVerdict m_Verdict = TRunVerdict::NotRun;
};

TRunResultLine FormatRunResultLine(const TRunResultFacts& facts);
