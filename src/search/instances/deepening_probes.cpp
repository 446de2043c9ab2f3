// The members of the iterative-deepening probe, one per bound.

#include <algorithm>

#include "search/probes/deepening_probes.h"

template <uint16_t N>
bool TChessboard::FindMateByIterativeDeepening() {
  return RunDeepeningTries(std::min<uint16_t>(N, m_nMoves),
                           [](TChessboard& position) { return position.FindMate<0, 0, 1>(true); });
}

// 0x7fff stands for every ply left.
constexpr uint16_t ALL_PLIES_LEFT = 0x7fff;

bool TChessboard::FindMateByIterativeDeepeningUpTo3Plies() { return FindMateByIterativeDeepening<3>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo5Plies() { return FindMateByIterativeDeepening<5>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo7Plies() { return FindMateByIterativeDeepening<7>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo9Plies() { return FindMateByIterativeDeepening<9>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo9PliesB() { return FindMateByIterativeDeepening<9>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo11Plies() { return FindMateByIterativeDeepening<11>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo13Plies() { return FindMateByIterativeDeepening<13>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo15Plies() { return FindMateByIterativeDeepening<15>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo17Plies() { return FindMateByIterativeDeepening<17>(); }
bool TChessboard::FindMateByIterativeDeepeningUpTo19Plies() { return FindMateByIterativeDeepening<19>(); }
bool TChessboard::FindMateByIterativeDeepeningUpToPliesLeft() { return FindMateByIterativeDeepening<ALL_PLIES_LEFT>(); }
