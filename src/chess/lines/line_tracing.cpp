// The line that led to a position, read back through the parent chain:
// where a figure of the root (or of the position after the first move) stands
// now, where a figure stood at the root, and White's checking cycles that
// came back to an earlier position with only black figures gone. The walks
// read the records the search has stacked and write nothing.

#include <cassert>

#include "board/chessboard.h"
#include "board/record/search_data.h"

namespace {

// The chain below a root holds at most one record per slot of the ply stack.
constexpr int MAX_LINE_RECORDS = PLY_STACK_SIZE + 1;

// The parent of a record in the line of the search; null at the root. A
// position set up from a FEN text has a made-up line above it (the castlings
// it withholds, the double step that allows en passant): those moves were
// never played in the problem, so the line ends below them.
const TChessboard* LineParent(const TChessboard& record) {
  const TChessboard* parent = record.m_pParent;
  if (!parent || (record.m_pSearchData && record.m_pSearchData->m_SetupHistory.Holds(parent))) return nullptr;
  return parent;
}

// Follows the figure on the square through the moves of the chain, oldest
// first, leaving out the moves of the oldest `skipped` records (0 from the
// root, 1 from after the line's first move). NO_SQUARE once a move ends on
// the figure's square: it was captured. Castling moves only the king and an
// en-passant capture ends elsewhere; neither is followed.
TSquare TraceFigureForward(const TChessboard& position, TSquare square, int skipped) {
  const TChessboard* line[MAX_LINE_RECORDS];
  int count = 0;
  for (const TChessboard* record = &position; LineParent(*record); record = LineParent(*record)) {
    assert(count < MAX_LINE_RECORDS);
    line[count++] = record;
  }
  for (int i = count - 1 - skipped; i >= 0; --i) {
    const TMove& move = line[i]->m_LastMove;
    if (move.IsPass()) continue;
    if (move.m_From == square)
      square = move.m_To;
    else if (move.m_To == square)
      return NO_SQUARE;
  }
  return square;
}

// The position repeats an earlier one with White to move when every square
// holds the same figure or a black figure of then is gone.
bool MatchesAfterBlackLosses(const TChessboard& now, const TChessboard& earlier) {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = now.m_Board[square];
    if (code != earlier.m_Board[square] && !(code == EMPTY && IsBlack(earlier.m_Board[square]))) return false;
  }
  return true;
}

}  // namespace

TSquare TChessboard::TraceFigureFromRoot(TSquare square) const { return TraceFigureForward(*this, square, 0); }

TSquare TChessboard::TraceFigureFromAfterFirstMove(TSquare square) const {
  return TraceFigureForward(*this, square, 1);
}

TSquare TChessboard::TraceFigureBackToRoot(TSquare square) const {
  for (const TChessboard* record = this; LineParent(*record); record = LineParent(*record)) {
    const TMove& move = record->m_LastMove;
    if (!move.IsPass() && move.m_To == square) square = move.m_From;
  }
  return square;
}

bool TChessboard::IsRepetitionAfterWhiteCaptures(int16_t minPairs) const {
  // The cheap tests first: this runs at every node of the mate search.
  if (m_nRootMoves - m_nMoves < 2 * minPairs || !m_pParent || !m_aFigureCounts[FC_WHITE_KNIGHTS]) return false;
  int pairs = 0, whiteCaptures = 0, knightMoves = 0;
  for (const TChessboard* whiteToMove = this;;) {
    const TChessboard* blackToMove = LineParent(*whiteToMove);
    if (!blackToMove) return false;
    const TMove& blackMove = whiteToMove->m_LastMove;
    if (!blackMove.IsPass() && blackToMove->m_Board[blackMove.m_To] != EMPTY) return false;
    whiteToMove = LineParent(*blackToMove);
    if (!whiteToMove) return false;
    // Only a run of checks forces Black round the cycle.
    if (blackToMove->m_BlackKingChecker == CHECKER_NONE) return false;
    const TMove& whiteMove = blackToMove->m_LastMove;
    if (!whiteMove.IsPass() && whiteToMove->m_Board[whiteMove.m_To] != EMPTY) ++whiteCaptures;
    if (blackToMove->m_Board[whiteMove.m_To] == WHITE_KNIGHT) ++knightMoves;
    ++pairs;
    if (pairs < minPairs || !whiteCaptures || !knightMoves) continue;
    if (MatchesAfterBlackLosses(*this, *whiteToMove)) return true;
  }
}
