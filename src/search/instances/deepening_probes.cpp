// The members of the iterative-deepening probe, one per bound.

#include <algorithm>

#include "search/probes/deepening_probes.h"

namespace {

template <int nBlackNodeKind>
bool FindMateByDeepeningUpTo(TChessboard& position, uint16_t bound) {
  return position.RunDeepeningTries<nBlackNodeKind>(std::min(bound, position.m_nMoves), [](TChessboard& tried) {
    return tried.FindMate<nBlackNodeKind, 0, 1>(true);
  });
}

}  // namespace

template <int nBlackNodeKind, uint16_t N>
bool TChessboard::FindMateByIterativeDeepening() {
  return FindMateByDeepeningUpTo<nBlackNodeKind>(*this, N);
}

bool TChessboard::FindMateByIterativeDeepeningUpTo(uint16_t plies) { return FindMateByDeepeningUpTo<0>(*this, plies); }

// 0x7fff stands for every ply left.
constexpr uint16_t ALL_PLIES_LEFT = 0x7fff;

bool TChessboard::FindMateByIterativeDeepeningUpTo3Plies() { return FindMateByIterativeDeepening<0, 3>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo5Plies() { return FindMateByIterativeDeepening<0, 5>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo7Plies() { return FindMateByIterativeDeepening<0, 7>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo9Plies() { return FindMateByIterativeDeepening<0, 9>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo9PliesB() { return FindMateByIterativeDeepening<0, 9>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo11Plies() { return FindMateByIterativeDeepening<0, 11>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo13Plies() { return FindMateByIterativeDeepening<0, 13>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo15Plies() { return FindMateByIterativeDeepening<0, 15>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo17Plies() { return FindMateByIterativeDeepening<0, 17>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo19Plies() { return FindMateByIterativeDeepening<0, 19>(); }
bool TChessboard::FindMateByIterativeDeepeningUpToPliesLeft() { return FindMateByIterativeDeepening<0, ALL_PLIES_LEFT>(); }

// The final pass of Black's-defence analysis probes with the kind-2 node.
template bool TChessboard::FindMateByIterativeDeepening<2, 3>();
template bool TChessboard::FindMateByIterativeDeepening<2, 5>();
template bool TChessboard::FindMateByIterativeDeepening<2, 7>();
template bool TChessboard::FindMateByIterativeDeepening<2, 9>();
template bool TChessboard::FindMateByIterativeDeepening<2, 11>();
template bool TChessboard::FindMateByIterativeDeepening<2, 13>();
template bool TChessboard::FindMateByIterativeDeepening<2, 15>();
template bool TChessboard::FindMateByIterativeDeepening<2, 17>();
