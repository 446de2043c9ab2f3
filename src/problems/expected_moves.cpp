// The check of the engine's order of the first white moves against the
// order the problem file expects.

#include <vector>

#include "problems/problem.h"

namespace {

// Added to both squares of a move that failed. Real squares lie below 64, so a marked one is
// recognisable and can be restored: 12 becomes 76 and back.
constexpr uint8_t FAILED_MARK = 64;

TSquare MirrorFile(TSquare square) { return static_cast<TSquare>(MakeSquare(7 - FileOf(square), RankOf(square))); }

}  // namespace

// With a position, a copy of the moves is scored and filtered first, so the caller's list keeps
// its order; the inner call passes null and goes straight to the comparison.
void TProblem::CheckExpectedSortWhiteMoves(const TMove* moves, int count, TChessboard* position) {
  if (position && !m_vExpectedSortWhiteMoves.empty()) {
    std::vector<TMove> ordered(moves, moves + count);
    const int kept = position->ScoreAndFilterAttackerMoves(static_cast<uint8_t>(count), ordered.data());
    CheckExpectedSortWhiteMoves(ordered.data(), kept, nullptr);
    return;
  }
  const bool bMirrored = m_bMirroredRun || m_bMirrorTestRun;
  for (size_t i = 0; i < m_vExpectedSortWhiteMoves.size(); ++i) {
    TMove& expected = m_vExpectedSortWhiteMoves[i];
    const TSquare from = bMirrored ? MirrorFile(expected.m_From) : expected.m_From;
    const TSquare to = bMirrored ? MirrorFile(expected.m_To) : expected.m_To;
    // The count is tested first: an expected move beyond the end of the list fails without reading
    // moves[i].
    const bool bAgrees = static_cast<int>(i) < count && moves[i].m_From == from && moves[i].m_To == to &&
                         moves[i].PromotedKind() == expected.PromotedKind();
    if (!bAgrees) {
      expected.m_From += FAILED_MARK;
      expected.m_To += FAILED_MARK;
      StopAllSolving();
      break;
    }
  }
  if (m_nOptions & ProblemOption::ExpectedSortWhiteMovesOnly) StopAllSolving();
}

// Reports the marked move, counted from 1, and takes its mark off again, so the expected list is
// usable for the next run.
std::string TProblem::GetExpectedSortWhiteMovesFailure() {
  for (size_t i = 0; i < m_vExpectedSortWhiteMoves.size(); ++i) {
    TMove& expected = m_vExpectedSortWhiteMoves[i];
    if (expected.m_From < FAILED_MARK && expected.m_To < FAILED_MARK) continue;
    expected.m_From -= FAILED_MARK;
    expected.m_To -= FAILED_MARK;
    return "ExpectedSortWhiteMoves failed: move " + std::to_string(i + 1);
  }
  return {};
}
