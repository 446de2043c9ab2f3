// The black-reply tests of the key-figure analysis. Black's escape from a
// line: after a white move of the line, a black reply that a quick mate does
// not punish (taking back the black move that began the line does not count,
// and a reply landing on the square that move left counts only when Black
// still has a figure move that avoids the quick mate). And whether every
// black move fails once the white king has walked to a given square.

#include <algorithm>
#include <iterator>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/search_data.h"

namespace {

// White, to move after the reply, mates within three plies at most (deeper
// positions are asked on a copy cut to three plies standing in the reply's
// place under `before`).
bool IsMatedWithinThreePlies(TChessboard& reply, TChessboard& before) {
  const uint16_t plies = reply.m_nMoves;
  if (plies <= 1) return false;
  if (plies <= 3) return reply.HasMateWithinThreePlies();
  TChessboard& capped = reply.CopyToNextPly();
  capped.m_nMoves = 3;
  capped.m_pParent = &before;
  return capped.HasMateWithinThreePlies();
}

}  // namespace

bool TChessboard::HasBlackReplyAvoidingQuickMateExceptTakeBack(const TMove& lineMove) {
  const int from = lineMove.m_From, to = lineMove.m_To;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    if (reply.m_From == to && reply.m_To == from) continue;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return true;  // judged hopeless for White
    if (child.HasWhiteMateInOne() || IsMatedWithinThreePlies(child, *this)) continue;
    if (reply.m_To != from || child.m_nMoves == 1) return true;
    const int escapes = child.m_nMoves == 3 ? child.HasBlackFigureMoveAvoidingMateInOne()
                                            : child.HasBlackFigureMoveAvoidingQuickMate();
    if (escapes > 0) return true;
  }
  return false;
}

// The white king put on the square as if it had walked there: a figure there
// is taken off (a listed blocked figure taken switches SH_DONTLETFIGUREUNBLOCK
// off for this position), and the king gives check when it uncovers one.
void TChessboard::PlaceWhiteKingForKeyFigureAnalysis(int square) {
  if (m_Board[square] != EMPTY && m_Board[square] != WHITE_KING) {
    const bool bListed = std::find(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), square) != std::end(m_aDLFUSquares);
    TakeFigureOff(TSquare(square));
    if ((m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && bListed) {
      m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
      m_HeurParams = ComputeHeurParams();
    }
  }
  SetSquare(m_WhiteKing.Square(), EMPTY);
  PutFigureOn(WHITE_KING, TSquare(square));
  uint8_t attackers[32];
  if (ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(m_BlackKing.m_File, m_BlackKing.m_Rank, attackers) != 0)
    m_BlackKingChecker = attackers[0] & 63;
}

// The key figure's square by the record: NO_SQUARE when it names none.
int TChessboard::FindKeyFigureOfRecord(const TKeyFigureRecord& record) const {
  if (record.m_sqKeyA > 63) return NO_SQUARE;
  if (m_Board[record.m_sqKeyA] == record.m_KeyFigure) return record.m_sqKeyA;
  if (record.m_sqKeyB <= 63 && m_Board[record.m_sqKeyB] == record.m_KeyFigure) return record.m_sqKeyB;
  const int found = FindKeyFigureSquare(record);
  return found <= 63 ? found : NO_SQUARE;
}

bool TChessboard::DoAllBlackMovesFailWithWhiteKingOnSquare(int file, int rank, const TKeyFigureRecord& record,
                                                           TSquareSet& kingSquares) {
  TChessboardRestorer restorer(this);
  const bool bKingBetweenPawns = IsBlackKingBetweenTwoAdvancedWhitePawns();
  PlaceWhiteKingForKeyFigureAnalysis(MakeSquare(file, rank));
  const int key = FindKeyFigureOfRecord(record);
  const int blackKing = m_BlackKing.Square();
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove move = moves[i];
    if (move.m_From == key || (bKingBetweenPawns && move.m_From == blackKing)) continue;
    // A pawn's move counts only where it pins a white figure to its king
    // with a free white figure behind its square.
    if (m_Board[move.m_From] == BLACK_PAWN &&
        !(HasFreeWhiteFigureBehindSquare(move.m_To) && !FindBlackPinOnWhiteKingLine() &&
          IsBlackPinOnWhiteKingLineAfterMove(move)))
      continue;
    if (m_pSearchData->m_SeaSnakeSquares.Contains(move.m_From)) return true;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;  // judged hopeless for White: Black escapes
    if (child.HasWhiteMateInOne()) continue;
    const bool bWins = key == NO_SQUARE ? child.HasWhiteWinningContinuation(move, kingSquares, record)
                                        : child.HasWhiteWinningContinuation2(move, kingSquares, record);
    if (!bWins) return false;
  }
  return true;
}
