// Small mate tests of the sea-snake candidate stages: the bind holds while
// every black move but the key figure's loses at once, so the candidate
// generator settles many positions with short dedicated searches before it
// lists candidates. Here: a short win in which a queen promotion Black cannot
// take counts as won, and whether a white king step off the first rank
// forces mate.

#include "board/search_data.h"

template <int N>
bool TChessboard::HasMateOrSafeQueenPromotion() {
  if constexpr (N == 1) {
    return HasWhiteMateInOneOrSafeQueenPromotion();
  } else {
    if (HasWhiteMateInOne()) return true;
    TMove moves[SIDE_MOVE_LIST_SIZE];
    const uint8_t count = GenerateWhiteMoveList(*this, moves);
    for (uint8_t i = 0; i < count; ++i) {
      TChessboard& child = CopyToNextPly();
      if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
      // A new queen Black cannot take decides the ending at once.
      if (moves[i].PromotedKind() == QUEEN && !child.CanBlackTakeNewWhiteFigure(moves[i].m_To)) return true;
      if (m_nMoves <= 1) continue;
      const bool bWins = SweepBlackReplies(
          child, [](TChessboard& reply, const TMove&) { return reply.HasMateOrSafeQueenPromotion<N - 1>(); });
      if (bWins) return true;
    }
    return false;
  }
}

template bool TChessboard::HasMateOrSafeQueenPromotion<1>();
template bool TChessboard::HasMateOrSafeQueenPromotion<2>();
template bool TChessboard::HasMateOrSafeQueenPromotion<3>();
template bool TChessboard::HasMateOrSafeQueenPromotion<4>();

bool TChessboard::CanWhiteKingStepForceMate() {
  // The sea-snake bind is what the king step would break: judge it without.
  const TSpecialHeuristics savedWord = m_SpecialHeuristics;
  const uint32_t savedParams = m_HeurParams;
  m_SpecialHeuristics &= ~SH_SEASNAKE;
  TMove moves[8 + 2];
  const uint8_t count = GenerateWhiteKingMovesUnfiltered(m_WhiteKing.m_File, m_WhiteKing.m_Rank, moves);
  bool bMate = false;
  for (uint8_t i = 0; i < count && !bMate; ++i)
    bMate = moves[i].m_To >= 8 && DoesWhiteMoveForceMateWithin13Plies(moves[i]);
  m_SpecialHeuristics = savedWord;
  m_HeurParams = savedParams;
  return bMate;
}
