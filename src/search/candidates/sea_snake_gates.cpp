// SH_SEASNAKE: the sub-search gates of the candidates. Near the horizon a
// check on the walking king is settled by a short mate search run without
// the sea-snake rules; deeper, only a check by a pinned black figure can be
// punished at once. The pawn breakthrough beside a bishop pendulum is the
// one way to win that the walk itself never tries.

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/search_data.h"

bool TChessboard::HasQuickMateOrPendulumBlock() {
  const TSpecialHeuristics withoutSeaSnake = m_SpecialHeuristics & ~SH_SEASNAKE;
  auto probe = [&](bool (TChessboard::*search)()) {
    THeuristicsScope scope(*this, withoutSeaSnake);
    return (this->*search)();
  };
  switch (m_nMoves) {
    case 1: return HasWhiteMateInOne();
    case 3: return HasMateWithinThreePlies();
    case 5: return probe(&TChessboard::FindMateByIterativeDeepeningUpTo5Plies);
    case 7: return probe(&TChessboard::FindMateByIterativeDeepeningUpTo7Plies);
    case 9: return probe(&TChessboard::FindMateByIterativeDeepeningUpTo9Plies);
    case 11: return probe(&TChessboard::FindMateByIterativeDeepeningUpTo11Plies);
    default: break;
  }
  // The checker decides: only one that is or was pinned to its king can be exploited.
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  const TChessboard* before = m_pParent ? m_pParent->m_pParent : nullptr;
  const bool wasPinned = before && before->IsFigurePinnedForMove<BLACK>(from, to);
  if (!IsBlackFigurePinned(FileOf(to), RankOf(to)) && !wasPinned) return false;

  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckEvasions(evasions);
  for (int i = 0; i < count; ++i) {
    TChessboard& after = CopyToNextPly();
    TMove evasion = evasions[i];
    if (after.MakeWhiteMove(evasion) != MM_MADE) continue;
    const bool escapes = evasions[i].m_To == to ? after.HasBlackReplyAvoidingMate()
                                                : after.HasBlackReplyAvoidingMateExtended();
    if (!escapes) return true;
  }
  return false;
}

bool TChessboard::IsPawnBreakthroughBesidePendulumWinning(int pendulum) {
  constexpr int FIFTH_RANK = 4, SEVENTH_RANK = 6;
  if (pendulum < 0 || pendulum >= 64 || m_WhiteKing.m_Rank != FIFTH_RANK) return false;
  if (m_Board[pendulum] != BLACK_BISHOP || RankOf(pendulum) != SEVENTH_RANK) return false;
  if (SquareDistance(m_WhiteKing.Square(), pendulum) != 2) return false;
  // The pawn on the right goes when both can: it is the later one found.
  int pawn = -1;
  for (int side : {FileOf(pendulum) - 1, FileOf(pendulum) + 1}) {
    if (side < 0 || side > 7) continue;
    const int square = MakeSquare(side, SEVENTH_RANK);
    if (m_Board[square] == WHITE_PAWN && m_Board[square + 8] == EMPTY) pawn = square;
  }
  if (pawn < 0 || IsFigurePinnedForMove<WHITE>(pawn, pawn + 8)) return false;
  THeuristicsScope scope(*this, m_SpecialHeuristics & ~SH_SEASNAKE);
  return DoesWhiteMoveForceMate(TMove{TSquare(pawn), TSquare(pawn + 8), QUEEN, 0});
}
