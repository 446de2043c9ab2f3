// Board tests the candidate sub-search asks of the node or of the position
// after the candidate: whether the moved white figure hangs, whether a black
// figure guards a blocked figure it may let out, and whether the black king
// may take on an edge square beside it.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/patterns/candidate_analysis.h"

namespace {

// Black wins back at least this much (in pawns) on the moved figure's square:
// the figure counts as in danger.
constexpr uint8_t DANGEROUS_GAIN = 2;

}  // namespace

void TChessboard::AssessMovedWhiteFigure(TCandidateMoveAnalysis& rec, TChessboard& child) {
  const TMove& move = child.m_LastMove;
  if (move.IsPass() || child.m_Board[move.m_To] == WHITE_KING) {
    rec.m_bWhiteFigureInDanger = false;
    return;
  }
  rec.m_bWhiteFigureInDanger = child.GetBlackGainAfterWhiteMove(true) >= DANGEROUS_GAIN;
}

bool TChessboard::AttacksUnpinnedBlockedFigure(TSquare square) const {
  const int listed = std::min<int>(m_pSearchData->m_nDLFUSquares, std::size(m_aDLFUSquares));
  for (int i = 0; i < listed; ++i) {
    const int figure = m_aDLFUSquares[i];
    if (figure == NO_SQUARE || figure == square) continue;
    if (!IsBlack(m_Board[figure]) || m_Board[figure] == BLACK_KING) continue;
    if (IsSquareAttackedByFigureAt(figure, square) && !IsBlackFigurePinned(FileOf(figure), RankOf(figure))) return true;
  }
  return false;
}

bool TChessboard::CanBlackKingTakeOnEdgeSquare(int file, int rank) {
  const TSquare target = TSquare(MakeSquare(file, rank));
  const TSquare king = TSquare(m_BlackKing.Square());
  if (!IsEdgeSquare(target) || SquareDistance(target, king) != 1) return false;
  {
    TLiftedFigure lifted(*this, king);
    if (IsSquareAttackedByWhite(file, rank)) return false;
  }
  TChessboard& after = CopyToNextPly();
  TMove capture{king, target, 0, 0};
  const uint8_t made = after.MakeBlackMove(capture, false);
  if (made == MM_NOTMADE) return false;
  return made == MM_DEFENDS || !after.HasWhiteMateInOne();
}
