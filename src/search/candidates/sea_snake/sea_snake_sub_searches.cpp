// SH_SEASNAKE: the short searches the sea-snake candidates ask in narrow
// cases. A "mate" answer here makes the generator report a mate at the node,
// so every one of them is a search result on the real position, never a
// guess; the tests that only keep or drop candidates look no deeper than a
// few plies.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/candidates/sea_snake/sea_snake_candidates.h"

using sea_snake::WithoutSeaSnake;

namespace {

// More White moves than any stipulation asks; keeps the plies in range.
constexpr int MAX_MATE_MOVES = 0x3fff;

}  // namespace

bool TChessboard::FindWhiteMateAfterBlackPromotion() { return HasMateWithinThreePlies3(); }

// Taking the pendulum figure may leave Black, frozen apart from it, without
// a move: the king's capture is acceptable only when it is legal and Black
// is not stalemated after it.
bool TChessboard::IsKingCaptureOfKeyFigureSafe(int file, int rank) {
  const int king = m_WhiteKing.Square();
  const int target = MakeSquare(file, rank);
  if (SquareDistance(king, target) != 1) return false;
  TMove capture{TSquare(king), TSquare(target), 0, 0};
  TChessboard& child = CopyToChildSlot(*this);
  if (child.MakeWhiteMove(capture) != MM_MADE) return false;
  return child.m_BlackKingChecker != CHECKER_NONE || child.HasBlackLegalMove();
}

bool TChessboard::HasWhiteMateAfterReply() { return HasMateWithinThreePliesCapped(); }

// A step off the first rank frees the king from the back-rank threats of
// Black's second-rank pawns; it counts only when it forces the mate.
bool TChessboard::HasWhiteKingMoveOffFirstRank() {
  if (m_nMoves < 3) return false;  // a quiet king step cannot mate by itself
  const int king = m_WhiteKing.Square();
  TMove steps[MAX_FIGURE_MOVES];
  const uint8_t count = GenerateWhiteFigureMoves(king, steps);
  return WithoutSeaSnake(*this, [&] {
    for (uint8_t i = 0; i < count; ++i)
      if (RankOf(steps[i].m_To) >= 1 && DoesWhiteMoveForceMateWithin13Plies(steps[i])) return true;
    return false;
  });
}

// The officer's return is Black's best try the caller foresees; a mate is
// claimed only when White mates from the position as it stands, within the
// given White moves (and the plies left), whatever Black does. The squares
// name the officer and its origin for the caller's reading only.
bool TChessboard::HasMateAfterOfficerReturn(int moves, int, int) {
  if (moves <= 0) return false;
  return FindMateByIterativeDeepeningUpTo(uint16_t(2 * std::min(moves, MAX_MATE_MOVES) - 1));
}

// A threat the figure makes at no cost: the move is legal, Black cannot win
// the figure on its new square, and after a black pass White mates in one or
// within three plies.
uint8_t TChessboard::AppendSafeMateThreatMovesOfFigure(int square, uint8_t count, TMove* moves) {
  const TFigureCode figure = m_Board[square];
  if (!IsWhite(figure)) return count;
  TMove tries[MAX_FIGURE_MOVES];
  const uint8_t tried = GenerateWhiteFigureMoves(square, tries);
  for (uint8_t i = 0; i < tried; ++i) {
    const TMove move = tries[i];
    if (IsMoveAmong(moves, count, move)) continue;
    const int from = move.m_From, to = move.m_To;
    if (KindOf(figure) != KING &&
        CanBlackWinMovedWhiteFigure(KindOf(figure), FileOf(from), RankOf(from), FileOf(to), RankOf(to)))
      continue;
    TChessboard& child = CopyToChildSlot(*this);
    TMove played = move;
    if (child.MakeWhiteMove(played) != MM_MADE || !child.DoesWhiteThreatenMateAfterBlackPass()) continue;
    moves[count++] = move;
  }
  return count;
}
