// Moves onto and off lines: the figures that can legally step onto a square
// (interposers against a check), the moves of a figure that leave a line
// (the figure in front of a battery, a pinned or pinning figure), whether a
// white figure can move at all, the black figure a white line figure pins,
// and whether a white figure can take or block the single attacker of a
// square. Pins are judged by the pin test of the legality filters.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// Room for the unfiltered reachers of one square as (file, rank) pairs.
constexpr int MAX_REACHER_PAIRS = 24;

}  // namespace

// Figures that can move onto a square.

template <uint8_t Side>
uint8_t TChessboard::ListFiguresMovableOntoSquareOf(int file, int rank, uint8_t* pSquares) const {
  uint8_t reachers[2 * MAX_REACHER_PAIRS];
  const uint8_t count = ListFiguresReachingEmptySquare<Side>(file, rank, reachers);
  const int target = MakeSquare(file, rank);
  uint8_t kept = 0;
  for (int i = 0; i < count; ++i) {
    const int from = MakeSquare(reachers[2 * i], reachers[2 * i + 1]);
    if (IsFigurePinnedForMove<Side>(from, target)) continue;
    pSquares[2 * kept] = reachers[2 * i];
    pSquares[2 * kept + 1] = reachers[2 * i + 1];
    ++kept;
  }
  return kept;
}

template uint8_t TChessboard::ListFiguresMovableOntoSquareOf<WHITE>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListFiguresMovableOntoSquareOf<BLACK>(int, int, uint8_t*) const;

uint8_t TChessboard::ListBlackFiguresMovableOntoSquare(int file, int rank, uint8_t* pSquares) const {
  return ListFiguresMovableOntoSquareOf<BLACK>(file, rank, pSquares);
}
uint8_t TChessboard::ListWhiteFiguresMovableOntoSquare(int file, int rank, uint8_t* pSquares) const {
  return ListFiguresMovableOntoSquareOf<WHITE>(file, rank, pSquares);
}

// Figure moves off a line.

template <uint8_t Side, bool bList>
uint8_t TChessboard::FindMovesOffLine(int file, int rank, int fileStep, int rankStep, TMove* pMoves) {
  constexpr uint8_t enemy = Opponent(Side);
  const int from = MakeSquare(file, rank);
  const TFigureCode figure = m_Board[from];
  TMove* out = pMoves;
  // Writes the move in list mode; true when the search may stop.
  auto found = [&](int to) {
    if constexpr (bList) WriteMove(out, from, to);
    return !bList;
  };
  auto onLine = [&](int stepFile, int stepRank) {
    return (stepFile == fileStep && stepRank == rankStep) || (stepFile == -fileStep && stepRank == -rankStep);
  };
  auto free = [&](int to) { return !IsFigurePinnedForMove<Side>(from, to); };

  if (figure == (Side | KING)) {
    TLiftedFigure lifted(*this, static_cast<TSquare>(from));
    for (const auto& step : g_abKingStepOrder) {
      const int toFile = file + step[0], toRank = rank + step[1];
      if (onLine(step[0], step[1]) || !IsOnBoard(toFile, toRank)) continue;
      const int to = MakeSquare(toFile, toRank);
      if (m_Board[to] & Side) continue;
      const bool attacked =
          Side == WHITE ? IsSquareAttackedByBlack(toFile, toRank) : IsSquareAttackedByWhiteByRays(toFile, toRank);
      if (!attacked && found(to)) return 1;
    }
  } else if (figure == (Side | PAWN)) {
    const int forward = Side == WHITE ? 1 : -1;
    const int ahead = from + 8 * forward;
    if (fileStep != 0 && m_Board[ahead] == EMPTY && free(ahead) && found(ahead)) return 1;
    for (int side : {-1, +1}) {
      if (file + side < 0 || file + side > 7 || onLine(side, forward)) continue;
      const int to = ahead + side;
      if ((m_Board[to] & enemy) && free(to) && found(to)) return 1;
    }
  } else if (figure == (Side | KNIGHT)) {
    // A knight is pinned for every jump or for none.
    const bool moves = Side == WHITE ? CanWhiteKnightMove(file, rank) : CanBlackKnightMove(file, rank);
    if constexpr (bList) {
      if (moves) out += GenerateKnightMovesOf<Side>(file, rank, out);
    } else {
      return moves;
    }
  } else if (figure == (Side | BISHOP) || figure == (Side | ROOK) || figure == (Side | QUEEN)) {
    for (const auto& step : g_abKingSteps) {
      const bool diagonal = step[0] && step[1];
      if (!(figure & (diagonal ? BISHOP : ROOK)) || onLine(step[0], step[1])) continue;
      for (int toFile = file + step[0], toRank = rank + step[1]; IsOnBoard(toFile, toRank);
           toFile += step[0], toRank += step[1]) {
        const int to = MakeSquare(toFile, toRank);
        if (m_Board[to] & Side) break;
        if (free(to) && found(to)) return 1;
        if (m_Board[to] != EMPTY || !bList) break;
      }
    }
  }
  return static_cast<uint8_t>(out - pMoves);
}

template uint8_t TChessboard::FindMovesOffLine<WHITE, false>(int, int, int, int, TMove*);
template uint8_t TChessboard::FindMovesOffLine<BLACK, false>(int, int, int, int, TMove*);
template uint8_t TChessboard::FindMovesOffLine<BLACK, true>(int, int, int, int, TMove*);

bool TChessboard::CanBlackFigureMoveOffLine(int file, int rank, int fileStep, int rankStep) {
  return FindMovesOffLine<BLACK, false>(file, rank, fileStep, rankStep, nullptr);
}
bool TChessboard::CanWhiteFigureMoveOffLine(int file, int rank, int fileStep, int rankStep) {
  return FindMovesOffLine<WHITE, false>(file, rank, fileStep, rankStep, nullptr);
}
uint8_t TChessboard::ListBlackFigureMovesOffLine(int file, int rank, int fileStep, int rankStep, TMove* pMoves) {
  return FindMovesOffLine<BLACK, true>(file, rank, fileStep, rankStep, pMoves);
}

bool TChessboard::HasBlackFigureSafeMoveOffLine(int file, int rank, int fileStep, int rankStep, int square) {
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = ListBlackFigureMovesOffLine(file, rank, fileStep, rankStep, moves);
  for (int i = 0; i < count; ++i)
    if (!CanWhiteCaptureOnSquareAfterMove(square, moves[i])) return true;
  return false;
}

bool TChessboard::HasWhiteFigureLegalMove(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (m_Board[square] != WHITE_PAWN) return FindMovesOffLine<WHITE, false>(file, rank, 0, 0, nullptr);
  // A pawn's push is on no line the query excludes here.
  const int ahead = square + 8;
  if (m_Board[ahead] == EMPTY && !IsFigurePinnedForMove<WHITE>(square, ahead)) return true;
  for (int side : {-1, +1}) {
    if (file + side < 0 || file + side > 7) continue;
    if (IsBlack(m_Board[ahead + side]) && !IsFigurePinnedForMove<WHITE>(square, ahead + side)) return true;
  }
  return false;
}

// Pins and single attackers.

TSquare TChessboard::FindBlackFigurePinnedByWhiteFigure(int square) const {
  const TFigureCode pinner = m_Board[square];
  const int king = m_BlackKing.Square();
  const bool straight = FileOf(square) == FileOf(king) || RankOf(square) == RankOf(king);
  if (straight ? !IsRookOrQueenOf(WHITE, pinner) : !(ShareDiagonal(square, king) && IsBishopOrQueenOf(WHITE, pinner)))
    return 0;
  const TBitboard between = Between(square, king) & m_bbOccupied;
  if (CountSquares(between) != 1) return 0;
  const int pinned = LowestSquare(between);
  const TFigureCode code = m_Board[pinned];
  // A pawn, or a figure that moves along the line, is not held completely.
  if (!IsBlack(code) || code == BLACK_PAWN || (code & (straight ? ROOK : BISHOP))) return 0;
  return static_cast<TSquare>(pinned);
}

bool TChessboard::CanWhiteFigureParrySingleAttackerOfSquare(int figureSquare, int target) {
  const int file = FileOf(target), rank = RankOf(target);
  uint8_t attackers[40];
  const uint8_t count = ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(file, rank, attackers);
  int unpinned = 0, attacker = 0;
  for (int i = 0; i < count; ++i)
    if (attackers[i] < ATTACKER_PINNED) {
      ++unpinned;
      attacker = attackers[i];
    }
  if (unpinned != 1) return false;
  // The black king guards the target too.
  if (SquareDistance(target, m_BlackKing.Square()) == 1 && !IsSquareAttackedByWhite(file, rank)) return false;

  if (figureSquare == m_WhiteKing.Square()) {
    if (SquareDistance(attacker, figureSquare) != 1) return false;
    TLiftedFigure lifted(*this, static_cast<TSquare>(figureSquare));
    return !IsSquareAttackedByBlack(FileOf(attacker), RankOf(attacker));
  }
  auto free = [&](int to) { return !IsFigurePinnedForMove<WHITE>(figureSquare, to); };
  if (IsSquareAttackedByFigureAt(attacker, figureSquare) && free(attacker)) return true;
  if (!ShareLine(attacker, target) || SquareDistance(attacker, target) < 2) return false;
  // A pawn steps between by its push, the others by the squares they attack.
  auto reaches = [&](int square) {
    if (m_Board[figureSquare] != WHITE_PAWN) return IsSquareAttackedByFigureAt(square, figureSquare);
    return square == figureSquare + 8 ||
           (RankOf(figureSquare) == 1 && square == figureSquare + 16 && m_Board[figureSquare + 8] == EMPTY);
  };
  const int step = StepTowards(target, attacker);
  for (int square = target + step; square != attacker; square += step)
    if (reaches(square) && free(square)) return true;
  return false;
}
