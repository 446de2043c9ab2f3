/*
 * Walks the move trees below the perft starts and then the public problems, handing a thinned
 * selection of positions to the caller's function.
 */
#include "support/check_fixture.h"

#include "board/perft_cases_support.h"
#include "board/query_crosscheck_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

constexpr int FIXTURE_DEPTH = 3;

// The counter starts anew for each tree: stride 4 visits positions 0, 4, 8 and so on. The stride
// must not be 0.
void VisitStartTree(TOwnedChessboard& start, int stride, const std::function<void(TChessboard&)>& visit) {
  int seen = 0;
  VisitTree(*start, FIXTURE_DEPTH, [&](TChessboard& position) {
    if (seen++ % stride == 0) visit(position);
  });
}

}  // namespace

void VisitCheckFixture(int stride, const std::function<void(TChessboard&)>& visit) {
  for (const TPerftCase& perft : g_aQuickPerftCases) {
    TOwnedChessboard start = FENPosition(perft.m_pFEN, 0);
    VisitStartTree(start, stride, visit);
  }
  for (const TPublicProblem& problem : LoadPublicProblems()) {
    TOwnedChessboard start = FENPosition(problem.m_sFEN, uint16_t(2 * problem.m_nMoves - 1));
    VisitStartTree(start, stride, visit);
  }
}
