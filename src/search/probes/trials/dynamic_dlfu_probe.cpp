// The forced-mate probe with a dynamic blocked-figure list: a bounded search
// over the white moves that the node analysis keeps, which may add squares
// to the SH_DONTLETFIGUREUNBLOCK list on the way. The special-heuristics
// selection asks it, together with the nearly immobile heavy figure test,
// whether the forced-mate advice is worth its while.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "problems/problem.h"

namespace {

bool SearchForcedMateWithDynamicDLFU(TChessboard& position, int16_t whiteMoves, bool bTop = false);
bool DoesWhiteMoveForceMateWithDynamicDLFU(TChessboard& position, TMove move, int16_t whiteMoves);

uint8_t GenerateWhiteMovesInSquareOrder(const TChessboard& position, TMove* pMoves) {
  if (position.m_WhiteKingChecker != CHECKER_NONE) return position.GenerateWhiteCheckEvasions(pMoves);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square)
    if (IsWhite(position.m_Board[square])) count += position.GenerateWhiteFigureMoves(square, pMoves + count);
  return count;
}

}  // namespace

uint8_t TChessboard::ProbeForcedMateWithDynamicDLFU(int16_t whiteMoves, uint8_t top) {
  if (!top) return SearchForcedMateWithDynamicDLFU(*this, whiteMoves) ? 1 : 0;
  if (HasWhiteMateInOne()) return 1;
  TSearchData& data = *m_pSearchData;
  const uint8_t addedBefore = data.m_bDLFUDynamicPending;
  bool mated = false, keySquare = false;
  uint8_t added = 0;
  {
    TChessboardRestorer restorer(this);
    m_SpecialHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
    m_HeurParams = ComputeHeurParams();
    mated = SearchForcedMateWithDynamicDLFU(*this, whiteMoves, true);
    keySquare = (m_SpecialHeuristics & SH_KEYSQUARE) != 0;
    added = data.m_bDLFUDynamicPending;
  }
  data.m_bDLFUDynamicPending = addedBefore != 0;
  // A mate hands back whether the search added squares to the list.
  if (!mated) return 0;
  return keySquare ? 1 : added;
}

namespace {

bool SearchForcedMateWithDynamicDLFU(TChessboard& position, int16_t whiteMoves, bool bTop) {
  if (!bTop && position.FindMateByIterativeDeepeningUpTo7Plies()) return true;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t kept = position.ScoreAndFilterAttackerMoves(GenerateWhiteMovesInSquareOrder(position, moves), moves);
  if (position.m_SpecialHeuristics & SH_KEYSQUARE) return true;
  if (whiteMoves <= 0) return false;
  for (int i = 0; i < kept; ++i)
    if (DoesWhiteMoveForceMateWithDynamicDLFU(position, moves[i], whiteMoves)) return true;
  return false;
}

bool DoesWhiteMoveForceMateWithDynamicDLFU(TChessboard& position, TMove move, int16_t whiteMoves) {
  TChessboard& child = position.CopyToNextPly();
  if (child.MakeWhiteMove(move) == MM_NOTMADE) return false;
  TMove replies[MAX_SIDE_MOVES];
  const int count = child.GenerateLegalBlackMoves(replies);
  bool anyLegal = false;
  for (auto [reply, played, made] : PlayedBlackReplies(child, count, replies)) {
    if (made == MM_DEFENDS) return false;
    anyLegal = true;
    // Going back to a position of the line is Black's answer.
    const uint16_t limit = position.m_pProblem ? position.m_pProblem->SearchPlies() : reply.m_nMoves;
    if (reply.FindRepeatedAncestor(limit)) return false;
    if (!SearchForcedMateWithDynamicDLFU(reply, static_cast<int16_t>(whiteMoves - 1), false)) return false;
  }
  return anyLegal || child.m_BlackKingChecker != CHECKER_NONE;
}

}  // namespace
