// The members of the iterative-deepening probe, one per bound.

#include <algorithm>

#include "search/probes/deepening/deepening_probes.h"

namespace {

template <int nBlackNodeKind>
bool FindMateByDeepeningUpTo(TChessboard& position, uint16_t bound) {
  // The bound is clipped to the plies left: a bound of 9 with 5 left searches up to 5.
  return position.RunDeepeningTries<nBlackNodeKind>(std::min(bound, position.m_nMoves), [](TChessboard& tried) {
    return tried.FindMate<nBlackNodeKind, 0, 1>(true);
  });
}

}  // namespace

// N counts plies and is the bound, except in the proof kind with the quicker-mate switch off,
// where the plies left decide instead.
template <int nBlackNodeKind, uint16_t N>
bool TChessboard::FindMateByIterativeDeepening() {
  // Black's-defence analysis without the quicker-mate switch wants any
  // shorter mate: every ply but the last two (below two plies, every ply).
  if constexpr (nBlackNodeKind == NODE_KIND_DEFENCE_PROOF) {
    // With 9 plies left the bound is 7. With 1 left the cast wraps -1 to 65535, and the clipping
    // in FindMateByDeepeningUpTo brings it back to 1.
    if (m_pProblem && !m_pProblem->m_bQuickerMateSearch)
      return FindMateByDeepeningUpTo<nBlackNodeKind>(*this, uint16_t(m_nMoves - 2));
  }
  return FindMateByDeepeningUpTo<nBlackNodeKind>(*this, N);
}

// The bound is chosen at run time here, and the black node is of the solving kind whatever the
// caller is.
bool TChessboard::FindMateByIterativeDeepeningUpTo(uint16_t plies) {
  return FindMateByDeepeningUpTo<NODE_KIND_SOLVING>(*this, plies);
}

// 0x7fff stands for every ply left.
constexpr uint16_t ALL_PLIES_LEFT = 0x7fff;

bool TChessboard::FindMateByIterativeDeepeningUpTo3Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 3>();
}
bool TChessboard::FindMateByIterativeDeepeningUpTo5Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 5>();
}
bool TChessboard::FindMateByIterativeDeepeningUpTo7Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 7>();
}
// The line-move probe of the forced-mate search calls this on the position after each legal black
// reply.
bool TChessboard::FindMateByIterativeDeepeningUpTo9Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 9>();
}
// Runs the same instance as the member above, so both give the same search.
bool TChessboard::FindMateByIterativeDeepeningUpTo9PliesB() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 9>();
}
bool TChessboard::FindMateByIterativeDeepeningUpTo11Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 11>();
}
bool TChessboard::FindMateByIterativeDeepeningUpTo13Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 13>();
}
bool TChessboard::FindMateByIterativeDeepeningUpTo15Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 15>();
}
bool TChessboard::FindMateByIterativeDeepeningUpTo17Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 17>();
}
bool TChessboard::FindMateByIterativeDeepeningUpTo19Plies() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, 19>();
}
// One try at the deepest horizon (none with no ply left).
bool TChessboard::FindMateBySingleTryUpTo9Plies() {
  // The third argument equals the bound, so with 5 plies left the one try is at 5. With none left
  // it is 1 against a bound of 0, which leaves nothing to try.
  const uint16_t horizon = std::min<uint16_t>(9, m_nMoves);
  return RunDeepeningTries(
      horizon, [](TChessboard& tried) { return tried.FindMate<NODE_KIND_SOLVING, 0, 1>(true); },
      std::max<uint16_t>(horizon, 1));
}
// With 21 plies left, the smaller of 0x7fff and 21 is 21, so the clipping alone sets the depth.
bool TChessboard::FindMateByIterativeDeepeningUpToPliesLeft() {
  return FindMateByIterativeDeepening<NODE_KIND_SOLVING, ALL_PLIES_LEFT>();
}

// The final pass of Black's-defence analysis probes with the kind-2 node.
template bool TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 3>();
// The template's body stands in this source file, so other files can link only to the bounds
// instantiated here. The solving kind goes up to 19 but this list ends at 17, and a further bound
// for the proof kind needs its own line.
template bool TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 5>();
template bool TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 7>();
template bool TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 9>();
template bool TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 11>();
template bool TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 13>();
template bool TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 15>();
template bool TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 17>();
