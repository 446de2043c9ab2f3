// White move scoring: the general order of White's moves before a search
// tries them (checks, then mate threats, then quiet moves), and the order of
// the queen-against-rook search (mates, rook wins keeping the queen, double
// checks and safe queen checks). Each move is played once on the child slot;
// the sort is stable, so moves of equal score keep their generation order.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Scores of the general white order; smaller is tried earlier.
constexpr int8_t SCORE_CHECK = -8;
constexpr int8_t SCORE_MATE_THREAT = -4;
constexpr int8_t SCORE_SAFE_NEW_QUEEN = -4;
constexpr int8_t SCORE_FIGURE_LEFT_TO_BE_TAKEN = +2;
constexpr int8_t SCORE_BLACK_PROMOTES = +4;

// Priorities of the queen-against-rook order (signed bytes).
constexpr int8_t PRIORITY_MATE = -128;
constexpr int8_t PRIORITY_ROOK_WON = -64;
constexpr int8_t PRIORITY_FORCING_CHECK = -32;

// The value a black promotion gains: the new figure plus what it takes.
constexpr uint8_t PROMOTION_GAIN = 8;

uint8_t SortLegalFirst(TMove* moves, uint8_t count) {
  StableSortMoves(moves, moves + count);
  return uint8_t(
      std::count_if(moves, moves + count, [](const TMove& move) { return move.m_Priority != MOVE_DROPPED; }));
}

// The white queen of the position: the listed one, else the first from a1.
int FindWhiteQueen(const TChessboard& position) {
  if (position.m_bFigureListsValid) return position.m_WhiteQueen;
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_QUEEN) return square;
  return NO_SQUARE;
}

bool CanBlackTakeQueen(TChessboard& position) {
  const int queen = FindWhiteQueen(position);
  return queen != NO_SQUARE && position.CanBlackTakeOnSquare(queen);
}

int8_t ScoreWhiteMove(TChessboard& child) {
  int score = child.m_BlackKingChecker != CHECKER_NONE  ? SCORE_CHECK
              : child.HasWhiteMateInOneAfterBlackPass() ? SCORE_MATE_THREAT
                                                        : 0;
  const int to = child.m_LastMove.m_To;
  const TFigureCode moved = child.m_Board[to];
  if (child.m_LastMove.PromotedKind() == QUEEN) {
    if (!child.CanBlackTakeOnSquare(to)) score += SCORE_SAFE_NEW_QUEEN;
  } else if (IsWhite(moved) && KindOf(moved) >= BISHOP && child.CanBlackTakeOnSquare(to)) {
    score += SCORE_FIGURE_LEFT_TO_BE_TAKEN;
  }
  if (child.GetBlackPromotionThreatValue() != 0) score += SCORE_BLACK_PROMOTES;
  return int8_t(score);
}

}  // namespace

uint8_t TChessboard::ScoreAndSortWhiteMoves(uint8_t count, TMove* moves) {
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove played = moves[i];
    moves[i].m_Priority = child.MakeWhiteMove(played) == MM_MADE ? ScoreWhiteMove(child) : MOVE_DROPPED;
  }
  return SortLegalFirst(moves, count);
}

uint8_t TChessboard::ScoreAndSortWhiteMovesByRookCapture(TMove* moves, uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove played = moves[i];
    if (child.MakeWhiteMove(played) != MM_MADE) {
      moves[i].m_Priority = MOVE_DROPPED;
      continue;
    }
    if (child.m_BlackKingChecker != CHECKER_NONE && !child.HasBlackAnswerToCheck()) {
      moves[i].m_Priority = PRIORITY_MATE;
      continue;
    }
    if (m_Board[moves[i].m_To] == BLACK_ROOK && (m_aFigureCounts[FC_WHITE_QUEENS] == 0 || !CanBlackTakeQueen(child))) {
      moves[i].m_Priority = PRIORITY_ROOK_WON;
      continue;
    }
    // With two white queens the first one is tested, which need not be the
    // checking one: then only the black king's capture counts against it.
    const uint8_t checker = child.m_BlackKingChecker;
    if (checker == CHECKER_DOUBLE ||
        (checker != CHECKER_NONE && child.m_Board[checker] == WHITE_QUEEN && !CanBlackTakeQueen(child)))
      moves[i].m_Priority = PRIORITY_FORCING_CHECK;
  }
  return SortLegalFirst(moves, count);
}

uint8_t TChessboard::GetBlackPromotionThreatValue() {
  uint8_t best = 0;
  for (int pawn = 8; pawn < 16; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    for (int side : {-1, 0, +1}) {
      const int file = FileOf(pawn) + side;
      if (file < 0 || file > 7) continue;
      const int target = pawn - 8 + side;
      const TFigureCode taken = m_Board[target];
      if (side == 0 ? taken != EMPTY : !IsWhite(taken)) continue;
      const uint8_t gain = uint8_t(PROMOTION_GAIN + (taken == EMPTY ? 0 : FigureValue(taken)));
      const TMove promotion{TSquare(pawn), TSquare(target), QUEEN, 0};
      if (gain > best && !CanWhiteCaptureOnSquareAfterMove(target, promotion)) best = gain;
    }
  }
  return best;
}
