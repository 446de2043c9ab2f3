// The king-zone, line and square terms of the node analysis: counts and
// predicates about the squares around the black king, about single squares
// and about lines, read as score terms. Nothing is played; a figure lifted
// for a question is put back by its guard.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"
#include "search/analysis/analysis_utilities.h"

namespace {

// The square after `square` in the direction of the step, or NO_SQUARE off the board.
int StepFrom(int square, int fileStep, int rankStep) {
  const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
  return IsOnBoard(file, rank) ? MakeSquare(file, rank) : NO_SQUARE;
}

TBitboard DiagonalNeighbours(int square) { return g_abbKingAttacks[square] & BishopLines(square); }
TBitboard OrthogonalNeighbours(int square) { return g_abbKingAttacks[square] & RookLines(square); }

}  // namespace

uint8_t CountBlackPawnsInBoxAround(const TFigureCode* pSquares, int square) {
  uint8_t count = 0;
  for (int file = std::max(FileOf(square) - 2, 0); file <= std::min(FileOf(square) + 2, 7); ++file)
    for (int rank = std::max(RankOf(square) - 2, 0); rank <= std::min(RankOf(square) + 2, 7); ++rank)
      count += pSquares[MakeSquare(file, rank)] == BLACK_PAWN;
  return count;
}

// Counts around the black king.

namespace {

// Helpers of the king-zone terms: the attack count by the pin rule of the
// lists; the square's distance along the black king's edge, 1 when at least
// the minimum; one of the two rook lines; a white line piece reaching the
// black king's zone along its own file or rank.
template <TAttackerPins Pins>
uint8_t CountWhiteAttacksAroundBlackKingAs(const TChessboard& position) {
  uint8_t total = 0;
  uint8_t attackers[exchange::MAX_ATTACKERS];
  ForEachNeighbour(position.m_BlackKing.Square(), [&](int square) {
    total += position.ListWhiteAttackersOfSquare<King, Pins, XRay>(FileOf(square), RankOf(square), attackers);
  });
  return total;
}

}  // namespace

uint8_t TChessboard::CountUnpinnedWhiteAttacksAroundBlackKing() {
  return CountWhiteAttacksAroundBlackKingAs<SkipPinned>(*this);
}
uint8_t TChessboard::CountWhiteAttacksAroundBlackKing() {
  return CountWhiteAttacksAroundBlackKingAs<MarkPinned>(*this);
}

bool TChessboard::HasBlackKingMoreFlightSquaresThan(int n) {
  // The king is taken as lifted, so that a line through its square stays open.
  const int king = m_BlackKing.Square();
  const TBitboard free = g_abbKingAttacks[king] & ~FiguresOf(BLACK);
  return CountSquares(free & ~WhiteAttacksAmong(free, SquareBit(king))) > n;
}

// Square and line predicates.

uint8_t TChessboard::CountWeaklyGuardedSquaresOnRay(int file, int rank, int fileStep, int rankStep) const {
  uint8_t count = 0;
  for (int square = StepFrom(MakeSquare(file, rank), fileStep, rankStep); square != NO_SQUARE;
       square = StepFrom(square, fileStep, rankStep)) {
    uint8_t guards[exchange::MAX_ATTACKERS];
    const uint8_t guardCount = ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(FileOf(square), RankOf(square), guards);
    // Pawn guards that nothing but the king defends can be driven off or taken.
    bool bWeak = true;
    for (int i = 0; i < guardCount && bWeak; ++i) {
      const int guard = exchange::EntrySquare(guards[i]);
      uint8_t defender = 0;
      bWeak = m_Board[guard] == BLACK_PAWN &&
              !FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(guard), RankOf(guard), defender);
    }
    count += bWeak;
  }
  return count;
}

namespace {

uint8_t RateSquareAlongBlackKingEdge(const TChessboard& position, int square, int minimumDistance) {
  const uint8_t edge = position.GetBlackKingEdgeCode();
  if (edge == NO_EDGE) return NO_EDGE;
  const int king = position.m_BlackKing.Square();
  // Along a file edge (a- or h-file) the ranks differ, along a rank edge the files.
  const bool bFileEdge = edge == 1 || edge == 3;
  return (bFileEdge ? RankDistance(square, king) : FileDistance(square, king)) >= minimumDistance;
}

}  // namespace

uint8_t TChessboard::IsSquareTwoAlongEdgeFromBlackKing(int square) const {
  return RateSquareAlongBlackKingEdge(*this, square, 2);
}
uint8_t TChessboard::IsSquareThreeAlongEdgeFromBlackKing(int square) const {
  return RateSquareAlongBlackKingEdge(*this, square, 3);
}

bool TChessboard::IsFileStretchAttackedByWhiteWithFigureLifted(int firstFile, int lastFile, int lastRank, int square) {
  const TEmptiedSquare lifted(*this, square);
  for (int file = firstFile; file <= lastFile; ++file)
    for (int rank = 0; rank <= lastRank; ++rank)
      if (IsSquareAttackedByWhiteByRays(file, rank)) return true;
  return false;
}

bool TChessboard::HasWhiteControlledSquareInAreaWithFigureLifted(int firstFile, int lastFile, int lastRank, int square) {
  const TLiftedFigure lifted(*this, TSquare(square));
  return HasWhiteControlledSquareInArea(firstFile, lastFile, lastRank);
}

bool TChessboard::CanBlackFigureMoveIgnoringPins(int file, int rank) {
  const int square = MakeSquare(file, rank);
  const TBitboard emptyOrWhite = ~FiguresOf(BLACK);
  switch (m_Board[square]) {
    case BLACK_KING: return HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
    case BLACK_PAWN: {
      if (rank == 0) return false;
      const int below = square - 8;
      if (m_Board[below] == EMPTY) return true;
      for (int side : {-1, +1})
        if (IsOnBoard(file + side, rank - 1) && IsWhite(m_Board[below + side])) return true;
      // En passant against a white pawn that has just stepped two squares beside it.
      const TMove& last = m_LastMove;
      return rank == 3 && m_Board[last.m_To] == WHITE_PAWN && last.m_From + 16 == last.m_To &&
             RankOf(last.m_To) == 3 && FileDistance(last.m_To, square) == 1;
    }
    case BLACK_BISHOP: return DiagonalNeighbours(square) & emptyOrWhite;
    case BLACK_ROOK: return OrthogonalNeighbours(square) & emptyOrWhite;
    case BLACK_QUEEN: return HasBlackQueenFreeNeighbour(file, rank);
    case BLACK_KNIGHT: return g_abbKnightAttacks[square] & emptyOrWhite;
    default: return false;
  }
}

bool TChessboard::HasBlackQueenFreeNeighbour(int file, int rank) const {
  return g_abbKingAttacks[MakeSquare(file, rank)] & ~FiguresOf(BLACK);
}

bool TChessboard::CanBishopStepIntoInnerBoard(int square) const {
  const bool bWhite = IsWhite(m_Board[square]);
  const uint8_t colour = bWhite ? WHITE : BLACK;
  constexpr TBitboard INNER_BOARD = 0x007E7E7E7E7E7E00ULL;  // b2-g7
  for (TBitboard steps = DiagonalNeighbours(square) & INNER_BOARD & ~FiguresOf(colour); steps;) {
    const int to = PopLowestSquare(steps);
    // The pin test lets a step along the line to the own king pass.
    if (!(bWhite ? IsFigurePinnedForMove<WHITE>(square, to) : IsFigurePinnedForMove<BLACK>(square, to))) return true;
  }
  return false;
}

bool TChessboard::CanWhiteLinePieceHitOfficerBesideBlackKing(int square) const {
  const int king = m_BlackKing.Square();
  const int rankStep = Sign(RankOf(king) - RankOf(square));
  if (FileDistance(square, king) <= 1 || rankStep == 0) return false;
  const int fileStep = Sign(FileOf(king) - FileOf(square));
  // The piece goes along its file onto a square level with the king's zone
  // that Black cannot take on, then along that rank onto the officer.
  for (int stop = StepFrom(square, 0, rankStep); stop != NO_SQUARE; stop = StepFrom(stop, 0, rankStep)) {
    uint8_t taker = 0;
    if (RankDistance(stop, king) <= 1 && !IsWhite(m_Board[stop]) &&
        !FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(stop), RankOf(stop), taker)) {
      const int target = FirstFigureOnRay(FileOf(stop), RankOf(stop), fileStep, 0);
      if (target != NO_SQUARE && IsBlack(m_Board[target]) && IsOfficerKind(KindOf(m_Board[target])) &&
          FileDistance(target, king) <= 1)
        return true;
    }
    if (m_Board[stop] != EMPTY) break;
  }
  return false;
}

// The rook lines through a square.

namespace {

bool IsLinePieceNearBlackKing(const TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(square, king) <= 1) return true;
  // Along its file (rank) over empty squares onto a square level with the
  // king's zone.
  const auto reachesZone = [&](int fileStep, int rankStep) {
    for (int next = StepFrom(square, fileStep, rankStep); next != NO_SQUARE; next = StepFrom(next, fileStep, rankStep)) {
      if (fileStep ? FileDistance(next, king) <= 1 : RankDistance(next, king) <= 1) return true;
      if (position.m_Board[next] != EMPTY) return false;
    }
    return false;
  };
  return (FileDistance(square, king) <= 1 && reachesZone(0, Sign(RankOf(king) - RankOf(square)))) ||
         (RankDistance(square, king) <= 1 && reachesZone(Sign(FileOf(king) - FileOf(square)), 0));
}

}  // namespace

template <bool bFile>
uint8_t TChessboard::RateRookLineThroughSquare(int file, int rank) {
  // The bits of the line: examined, a white rook or queen on it, that figure
  // attacked, and near the black king.
  constexpr uint8_t EXAMINED = bFile ? 2 : 1, HELD = bFile ? 8 : 4, ATTACKED = bFile ? 32 : 16, NEAR = bFile ? 128 : 64;
  const int origin = MakeSquare(file, rank), king = m_BlackKing.Square();
  const int own = bFile ? rank : file;
  const auto lineSquare = [&](int index) { return bFile ? MakeSquare(file, index) : MakeSquare(index, rank); };
  // A black figure on the line must be one White can clear away from it.
  const auto isWhiteAttackWithOriginEmptied = [&](int square) {
    return IsSquareAttackedByWhiteByRaysWithSquareEmptied(square, origin);
  };
  int whitePiece = NO_SQUARE;
  uint8_t blackFigures = 0;
  bool bDefendedBlackFigure = false;
  for (int index = 1; index <= 6; ++index) {
    const int square = lineSquare(index);
    const TFigureCode code = m_Board[square];
    if (index == own || code == EMPTY) continue;
    if (IsWhite(code)) {
      if (!IsRookOrQueenOf(WHITE, code)) return 0;
      whitePiece = square;
      continue;
    }
    if constexpr (bFile) {
      if (bDefendedBlackFigure) return 0;
    } else if (++blackFigures == 2) {
      return 0;
    }
    if (IsRookOrQueenOf(BLACK, code)) {
      const bool bPinnedOffLine = WouldVacatingSquareExposeBlackKing(FileOf(square), RankOf(square)) &&
                                  (bFile ? FileOf(king) != file : RankOf(king) != rank);
      if (m_BlackKingChecker == CHECKER_NONE && !bPinnedOffLine && !isWhiteAttackWithOriginEmptied(square)) return 0;
    } else if (!bFile) {
      if (IsSquareAttackedByBlackExceptKing(FileOf(square), RankOf(square))) return 0;
      if (SquareDistance(square, king) == 1 && !isWhiteAttackWithOriginEmptied(square)) return 0;
    }
    if constexpr (bFile) {
      uint8_t defenders[exchange::MAX_ATTACKERS];
      const uint8_t count = ListBlackAttackersOfSquare<King, SkipPinned, XRay>(FileOf(square), RankOf(square), defenders);
      if (count > 1) return 0;
      bDefendedBlackFigure = count == 1;
    }
  }
  if (whitePiece == NO_SQUARE)
    for (int edge : {0, 7})
      if (edge != own && IsRookOrQueenOf(WHITE, m_Board[lineSquare(edge)])) {
        whitePiece = lineSquare(edge);
        break;
      }
  if (whitePiece == NO_SQUARE) return bFile && bDefendedBlackFigure ? 0 : EXAMINED;
  uint8_t rating = EXAMINED | HELD;
  if (IsLineBetweenHeldByLinePieces(file, rank, FileOf(whitePiece), RankOf(whitePiece))) {
    if (IsSquareAttackedByBlack(FileOf(whitePiece), RankOf(whitePiece))) rating |= ATTACKED;
    if (IsLinePieceNearBlackKing(*this, whitePiece)) rating |= NEAR;
  }
  return rating;
}

uint8_t TChessboard::RateRookLinesThroughSquare(int file, int rank) {
  return uint8_t(RateRookLineThroughSquare<false>(file, rank) + RateRookLineThroughSquare<true>(file, rank));
}
