// Black's interpositions on a line and White's pawn guards of a square on it:
// the line tests near the black king ask which black moves could block a line
// between two squares (also after a move played in place), and whether two
// white pawns hold a square so that nothing Black puts there survives.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

constexpr uint8_t kUnderPromotions[4] = {QUEEN, ROOK, BISHOP, KNIGHT};

}  // namespace

uint8_t TChessboard::ListBlackInterpositions(int a, int b, TMove* pMoves) {
  if (!ShareLine(a, b) || SquareDistance(a, b) < 2) return 0;
  uint8_t count = 0;
  if (m_BlackKingChecker != CHECKER_NONE) {
    TMove evasions[MAX_SIDE_MOVES];
    const uint8_t found = GenerateBlackCheckEvasions(evasions);
    for (uint8_t i = 0; i < found; ++i)
      if (IsSquareBetween(evasions[i].m_To, a, b)) pMoves[count++] = evasions[i];
    return count;
  }
  const int step = StepTowards(a, b);
  for (int square = a + step; square != b; square += step) {
    uint8_t movers[2 * 24];
    const uint8_t found = ListBlackFiguresMovableOntoSquare(FileOf(square), RankOf(square), movers);
    for (uint8_t i = 0; i < found && count + 4 <= MAX_SIDE_MOVES; ++i) {
      const TSquare from = TSquare(MakeSquare(movers[2 * i], movers[2 * i + 1]));
      const bool bPromotes = m_Board[from] == BLACK_PAWN && RankOf(square) == 0;
      if (!bPromotes) {
        pMoves[count++] = TMove{from, TSquare(square), 0, 0};
        continue;
      }
      for (const uint8_t kind : kUnderPromotions) pMoves[count++] = TMove{from, TSquare(square), kind, 0};
    }
  }
  return count;
}

uint8_t TChessboard::ListBlackInterpositionsAfterMove(int a, int b, int from, int to, TMove* pMoves) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(TMove{TSquare(from), TSquare(to), 0, 0});
  return ListBlackInterpositions(a, b, pMoves);
}

bool TChessboard::IsSquareGuardedByTwoFreeWhitePawns(int file, int rank) const {
  if (file <= 0 || file >= 7 || rank <= 0) return false;
  const int left = MakeSquare(file - 1, rank - 1), right = MakeSquare(file + 1, rank - 1);
  if (m_Board[left] != WHITE_PAWN || m_Board[right] != WHITE_PAWN) return false;
  // A pawn pinned along the diagonal it captures on still guards the square.
  auto isHeld = [&](int pawn, int captureSense) {
    const int df = FileOf(pawn) - m_WhiteKing.m_File, dr = RankOf(pawn) - m_WhiteKing.m_Rank;
    const bool bOnKingLine = df == 0 || dr == 0 || std::abs(df) == std::abs(dr);
    return bOnKingLine && df != captureSense * dr && WouldVacatingSquareExposeWhiteKing(FileOf(pawn), RankOf(pawn));
  };
  return !isHeld(left, +1) && !isHeld(right, -1);
}

// Interference squares of Black's lines.

namespace {

// The first figure met from the square in the direction is a black line
// figure that moves along it; its square, or NO_SQUARE.
int FindBlackLineFigureFrom(const TChessboard& position, int square, int fileStep, int rankStep) {
  const bool bDiagonal = fileStep != 0 && rankStep != 0;
  for (int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep; IsOnBoard(file, rank);
       file += fileStep, rank += rankStep) {
    const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
    if (code == EMPTY) continue;
    const bool bMovesAlong = bDiagonal ? IsBishopOrQueenOf(BLACK, code) : IsRookOrQueenOf(BLACK, code);
    return bMovesAlong ? MakeSquare(file, rank) : NO_SQUARE;
  }
  return NO_SQUARE;
}

}  // namespace

bool TChessboard::IsInterferenceSquareOfBlackLines(const TMove& move) const {
  const int target = move.m_To;
  if (IsBlack(m_Board[target])) return false;
  int found = 0;
  int directions[8];
  for (int i = 0; i < 8; ++i) {
    const int fileStep = g_abQueenDirections[i][0], rankStep = g_abQueenDirections[i][1];
    if (FindBlackLineFigureFrom(*this, target, fileStep, rankStep) != NO_SQUARE) directions[found++] = i;
  }
  if (found >= 3) return true;
  if (found < 2) return false;
  // Two figures on opposite sides stand on one line through the target:
  // the white figure there cuts only one line.
  const int8_t* a = g_abQueenDirections[directions[0]];
  const int8_t* b = g_abQueenDirections[directions[1]];
  return a[0] != -b[0] || a[1] != -b[1];
}
