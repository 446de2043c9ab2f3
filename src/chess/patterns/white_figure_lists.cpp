// The short white figure lists read by line, one move of a white figure found
// without a move list, and the two post-passes over a scored move list of the
// defence screening: whether the kept moves are all of one figure, and the
// penalty on moves that box the white king in near the edge.

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// Neighbour steps tried for a one-step move, as (file step, rank step).
constexpr int8_t kBishopSteps[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr int8_t kRookSteps[4][2] = {{-1, 0}, {0, -1}, {0, +1}, {+1, 0}};
constexpr int8_t kQueenSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, +1}, {0, -1}, {0, +1}, {+1, -1}, {+1, 0}, {+1, +1}};

// Penalties by the white king's distance to the edge (0, 1, 2), and the one
// for a move beside a king away from the edge.
constexpr int8_t kEdgePenalties[3] = {18, 9, 5};
constexpr int8_t kCentrePenalty = 4;

}  // namespace

// White rooks and queens on a line.

namespace {

template <bool bFile>
uint8_t ListWhiteRooksAndQueensOnLine(const TChessboard& position, int line, TSquare* pSquares) {
  auto onLine = [&](TSquare square) { return square < 64 && (bFile ? FileOf(square) : RankOf(square)) == line; };
  uint8_t count = 0;
  if (position.m_bFigureListsValid) {
    for (int i = 0; i < position.m_aFigureCounts[FC_WHITE_ROOKS] && i < 2; ++i)
      if (onLine(position.m_aWhiteRooks[i])) pSquares[count++] = position.m_aWhiteRooks[i];
    if (position.m_aFigureCounts[FC_WHITE_QUEENS] && onLine(position.m_WhiteQueen))
      pSquares[count++] = position.m_WhiteQueen;
    return count;
  }
  const TBitboard lineSquares = bFile ? FileSquares(line) : RankSquares(line);
  const TBitboard queens = position.FiguresWithBits(WHITE, QUEEN);
  for (TBitboard rooks = position.FiguresWithBits(WHITE, ROOK) & ~queens & lineSquares; rooks;)
    pSquares[count++] = static_cast<TSquare>(PopLowestSquare(rooks));
  for (TBitboard onLineQueens = queens & lineSquares; onLineQueens;)
    pSquares[count++] = static_cast<TSquare>(PopLowestSquare(onLineQueens));
  return count;
}

}  // namespace

uint8_t TChessboard::ListWhiteRooksAndQueensOnFile(int file, TSquare* pSquares) const {
  return ListWhiteRooksAndQueensOnLine<true>(*this, file, pSquares);
}
uint8_t TChessboard::ListWhiteRooksAndQueensOnRank(int rank, TSquare* pSquares) const {
  return ListWhiteRooksAndQueensOnLine<false>(*this, rank, pSquares);
}

// The first move of a white figure, found in a fixed order.

TMove TChessboard::FindFirstLegalMoveOfWhiteFigure(int square) const {
  const TFigureCode figure = m_Board[square];
  auto allowed = [&](int target) { return !IsFigurePinnedForMove<WHITE>(square, target); };
  auto move = [&](int target) {
    const uint8_t promotion = figure == WHITE_PAWN && RankOf(target) == 7 ? QUEEN : 0;
    return TMove{static_cast<TSquare>(square), static_cast<TSquare>(target), promotion, 0};
  };
  const TMove none{};
  if (m_WhiteKingChecker == CHECKER_DOUBLE) return none;
  if (m_WhiteKingChecker != CHECKER_NONE) {
    const int checker = m_WhiteKingChecker, king = m_WhiteKing.Square();
    if (IsSquareAttackedByFigureAt(checker, square) && allowed(checker)) return move(checker);
    if (!ShareLine(checker, king) || SquareDistance(checker, king) <= 1) return none;
    // The squares between, from the king's side outward.
    const int step = StepTowards(king, checker);
    for (int target = king + step; target != checker; target += step) {
      const bool reaches =
          figure == WHITE_PAWN
              ? target == square + 8 || (RankOf(square) == 1 && target == square + 16 && m_Board[square + 8] == EMPTY)
              : IsSquareAttackedByFigureAt(target, square);
      if (reaches && allowed(target)) return move(target);
    }
    return none;
  }
  auto firstStep = [&](const auto& steps) {
    for (const auto& step : steps) {
      const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
      if (!IsOnBoard(file, rank)) continue;
      const int target = MakeSquare(file, rank);
      if (!IsWhite(m_Board[target]) && allowed(target)) return move(target);
    }
    return none;
  };
  switch (figure) {
    case WHITE_PAWN: {
      if (RankOf(square) == 7) return none;
      if (m_Board[square + 8] == EMPTY && allowed(square + 8)) return move(square + 8);
      for (int side : {-1, +1}) {
        if (!IsOnBoard(FileOf(square) + side, RankOf(square) + 1)) continue;
        const int target = square + 8 + side;
        if (IsBlack(m_Board[target]) && allowed(target)) return move(target);
      }
      return none;
    }
    case WHITE_BISHOP:
      return firstStep(kBishopSteps);
    case WHITE_ROOK:
      return firstStep(kRookSteps);
    case WHITE_QUEEN:
      return firstStep(kQueenSteps);
    case WHITE_KNIGHT: {
      if (IsWhiteFigurePinned(FileOf(square), RankOf(square))) return none;
      const int knightClass = g_abKnightSquareClass[square];
      for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump) {
        const int target = square + g_anKnightJumpOffsets[knightClass][jump];
        if (!IsWhite(m_Board[target])) return move(target);
      }
      return none;
    }
    default:
      return none;
  }
}

// Post-passes over a scored move list.

bool TChessboard::AreAllKeptMovesOfOneFigure(const TChessboard& position, const TMove* pMoves, int count) {
  if (count <= 0 || pMoves[0].m_Priority == MOVE_DROPPED || position.m_Board[pMoves[0].m_From] == BLACK_PAWN)
    return false;
  for (int i = 1; i < count && pMoves[i].m_Priority != MOVE_DROPPED; ++i)
    if (pMoves[i].m_From != pMoves[0].m_From) return false;
  return true;
}

void TChessboard::LowerScoreOfMovesBesideWhiteKingNearEdge(TMove* pMoves, int count) const {
  if (count <= 0) return;
  const int kingFile = m_WhiteKing.m_File, kingRank = m_WhiteKing.m_Rank;
  const TSquare figure = pMoves[0].m_From;
  bool changed = false;
  // Scores stay signed bytes; a penalty never wraps a score round to the
  // dropped mark.
  auto lower = [&](TMove& move, int penalty) {
    move.m_Priority = static_cast<int8_t>(std::max(-128, move.m_Priority - penalty));
    changed = true;
  };
  auto forEachTakingPart = [&](auto visit) {
    for (int i = 0; i < count; ++i)
      if (pMoves[i].m_Priority != MOVE_DROPPED && pMoves[i].m_From == figure) visit(pMoves[i]);
  };
  for (int distance = 0; distance < 3; ++distance) {
    const int8_t penalty = kEdgePenalties[distance];
    // A king on an edge file is boxed in by a figure beside it on its rank,
    // one on an edge rank by a figure beside it on its file.
    if (kingFile == distance || kingFile == 7 - distance)
      forEachTakingPart([&](TMove& move) {
        if (RankOf(move.m_To) == kingRank && LineDistance(FileOf(move.m_To), kingFile) == 1) lower(move, penalty);
      });
    if (kingRank == distance || kingRank == 7 - distance)
      forEachTakingPart([&](TMove& move) {
        if (FileOf(move.m_To) == kingFile && LineDistance(RankOf(move.m_To), kingRank) == 1) lower(move, penalty);
      });
  }
  if (!changed)
    forEachTakingPart([&](TMove& move) {
      const bool besideOnLine = (RankOf(move.m_To) == kingRank || FileOf(move.m_To) == kingFile) &&
                                SquareDistance(move.m_To, m_WhiteKing.Square()) == 1;
      if (besideOnLine) lower(move, kCentrePenalty);
    });
  // Equal scores keep the order in which the moves were generated.
  if (changed) StableSortMoves(pMoves, pMoves + count);
}
