// Two questions the defence screening asks of the position after a black
// reply, White to move: can a white figure other than the king come to guard
// a square in one move (the promotion square of a black pawn, a square a
// black figure attacks), and can White land on a square with check (take
// the figure that just moved and check the black king at once)? Both read
// the board only; a square emptied for a test is put back.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

namespace {

constexpr int8_t BISHOP_DIRECTIONS[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr int8_t ROOK_SIDE_STEPS[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
constexpr int8_t PROMOTION_FILE_STEPS[3] = {0, -1, +1};  // the push, then the two captures

// Both squares on one edge line: a line from one through the other ends at
// the board's edge.
constexpr bool ShareEdgeLine(int a, int b) {
  return (IsEdgeLine(FileOf(a)) && FileOf(a) == FileOf(b)) || (IsEdgeLine(RankOf(a)) && RankOf(a) == RankOf(b));
}

// Steps of the guard and check-move tests.
// A move of the figure on `from` to `to` may be played as far as the white
// king's lines are concerned: the figure is off the king's lines, no line
// from the king runs on beyond it, it moves along the king's line, or no
// black line piece stands behind it.
bool IsGuardStepFreeOfPin(const TChessboard& position, int from, int to) {
  const int king = position.m_WhiteKing.Square();
  if (!ShareLine(from, king)) return true;
  if (IsEdgeSquare(from) && (!IsEdgeSquare(king) || !ShareEdgeLine(from, king))) return true;
  const int f = FileOf(from), r = RankOf(from);
  if ((f - FileOf(to)) * (r - position.m_WhiteKing.m_Rank) == (r - RankOf(to)) * (f - position.m_WhiteKing.m_File))
    return true;
  return !position.WouldVacatingSquareExposeWhiteKing(f, r);
}

}  // namespace

// A pawn stays free to move along its own pin: ahead on the king's file, or
// diagonally in front of the king onto the pinner.
bool TChessboard::CanPinnedWhitePawnMoveAlongPin(int square) const {
  const int king = m_WhiteKing.Square(), kingFile = m_WhiteKing.m_File;
  if (FileOf(square) == kingFile) return m_Board[square + 8] == EMPTY;
  if (kingFile > 0 && square == king + 7) return kingFile == 1 || IsBlack(m_Board[square + 7]);
  if (kingFile < 7 && square == king + 9) return kingFile == 6 || IsBlack(m_Board[square + 9]);
  return false;
}

namespace {

// In check only legal moves count: onto the target while White still
// attacks it, or elsewhere when the moved figure then sees it.
bool CanWhiteFigureGuardSquareInCheck(TChessboard& position, int square, int target) {
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = position.FilterLegalWhiteMoves(moves, position.GenerateWhiteFigureMoves(square, moves));
  for (uint8_t i = 0; i < count; ++i) {
    if (moves[i].m_To == target ? position.IsSquareAttackedByWhiteAfterMove(FileOf(target), RankOf(target), moves[i])
                                : position.DoesMovedWhiteFigureAttackSquare(moves[i], target))
      return true;
  }
  return false;
}

}  // namespace

bool TChessboard::CanWhitePawnGuardSquare(int square, int target) const {
  const int f = FileOf(square), r = RankOf(square), a = FileOf(target), b = RankOf(target);
  auto blackOn = [&](int file, int rank) { return IsOnBoard(file, rank) && IsBlack(m_Board[MakeSquare(file, rank)]); };
  auto emptyOn = [&](int file, int rank) { return m_Board[MakeSquare(file, rank)] == EMPTY; };
  auto allowed = [&](int file, int rank) { return IsGuardStepFreeOfPin(*this, square, MakeSquare(file, rank)); };
  // A pawn guards the two squares diagonally in front of it; low targets lie
  // behind every pawn step.
  if (b > 2) {
    const int df = std::abs(a - f), dr = b - r;
    if (df == 2 && dr == 2 && blackOn((a + f) / 2, r + 1) && allowed((a + f) / 2, r + 1)) return true;
    if (df == 1 && dr == 2 && emptyOn(f, r + 1) && allowed(f, r + 1)) return true;
    if (df == 1 && r == 1 && b == 4 && emptyOn(f, 2) && emptyOn(f, 3) && allowed(f, 3)) return true;
    if (df == 0 && dr == 2) {
      if (f > 0 && blackOn(f - 1, r + 1) && allowed(f - 1, r + 1)) return true;
      if (f < 7 && blackOn(f + 1, r + 1) && allowed(f + 1, r + 1)) return true;
    }
  }
  if (r != 6) return false;
  for (const int step : PROMOTION_FILE_STEPS) {
    const int file = f + step;
    if (!IsOnBoard(file, 7)) continue;
    const int promotion = MakeSquare(file, 7);
    if (promotion == target || (step == 0 ? !emptyOn(file, 7) : !blackOn(file, 7))) continue;
    if (!allowed(file, 7)) continue;
    const bool bKnight = std::abs(FileOf(promotion) - a) * std::abs(RankOf(promotion) - b) == 2;
    const bool bQueen = ShareLine(promotion, target) && IsPathClearWithSquareVacated(f, r, file, 7, a, b);
    if (bKnight || bQueen) return true;
  }
  return false;
}

namespace {

bool CanWhiteKnightGuardSquare(const TChessboard& position, int square, int target) {
  const int a = FileOf(target), b = RankOf(target);
  for (const auto& jump : g_abKnightJumps) {
    const int file = FileOf(square) + jump[0], rank = RankOf(square) + jump[1];
    if (!IsOnBoard(file, rank) || IsWhite(position.m_Board[MakeSquare(file, rank)])) continue;
    if (std::abs(file - a) * std::abs(rank - b) == 2 && IsGuardStepFreeOfPin(position, square, MakeSquare(file, rank)))
      return true;
  }
  return false;
}

// A bishop or queen walks its lines; from every square it reaches, a clear
// line onto the target (a queen's file, rank or diagonal, a bishop's
// diagonal) makes it a guard. Standing on a clear line already counts
// through the first step toward the target.
template <uint8_t Kind>
bool CanWhiteLineFigureGuardSquare(const TChessboard& position, int square, int target) {
  const int a = FileOf(target), b = RankOf(target);
  auto seesTarget = [&](int q) {
    if (q == target) return true;
    const int qf = FileOf(q), qr = RankOf(q);
    if constexpr (Kind == QUEEN) {
      if (qf != a && qr != b && std::abs(qf - a) != std::abs(qr - b)) return false;
    } else if (std::abs(qf - a) != std::abs(qr - b)) {
      return false;
    }
    return position.IsPathEmpty(q, target);
  };
  auto walk = [&](int fileStep, int rankStep) {
    int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
    if (!IsOnBoard(file, rank) || !IsGuardStepFreeOfPin(position, square, MakeSquare(file, rank))) return false;
    for (; IsOnBoard(file, rank); file += fileStep, rank += rankStep) {
      const int q = MakeSquare(file, rank);
      if (IsWhite(position.m_Board[q])) return false;
      if (seesTarget(q)) return true;
      if (IsBlack(position.m_Board[q])) return false;
    }
    return false;
  };
  if constexpr (Kind == BISHOP) {
    for (const auto& direction : BISHOP_DIRECTIONS)
      if (walk(direction[0], direction[1])) return true;
  } else {
    for (int fileStep = -1; fileStep <= 1; ++fileStep)
      for (int rankStep = -1; rankStep <= 1; ++rankStep)
        if ((fileStep || rankStep) && walk(fileStep, rankStep)) return true;
  }
  return false;
}

// A rook already on the target's line guards it now; it comes to guard it
// only by taking a lone black blocker. Off the line it turns a corner.
bool CanWhiteRookGuardSquare(const TChessboard& position, int square, int target) {
  const int f = FileOf(square), r = RankOf(square), a = FileOf(target), b = RankOf(target);
  if (f == a || r == b) {
    const TBitboard between = Between(square, target) & position.m_bbOccupied;
    if (CountSquares(between) != 1) return false;
    const int blocker = LowestSquare(between);
    return IsBlack(position.m_Board[blocker]) && IsGuardStepFreeOfPin(position, square, blocker);
  }
  auto viaCorner = [&](int corner) {
    return IsGuardStepFreeOfPin(position, square, corner) && !IsWhite(position.m_Board[corner]) &&
           position.IsPathEmpty(square, corner) && position.IsPathEmpty(corner, target);
  };
  return viaCorner(MakeSquare(a, r)) || viaCorner(MakeSquare(f, b));
}

// The figure steps off a clear line between the target and a white line
// piece of the other kind behind it, which then guards the target.
bool CanWhiteFigureUncoverGuard(const TChessboard& position, int square, int target) {
  const TFigureCode figure = position.m_Board[square];
  const int f = FileOf(square), r = RankOf(square);
  const bool bDiagonal = ShareDiagonal(square, target), bStraight = ShareRankOrFile(square, target);
  if ((!bDiagonal && !bStraight) || !position.IsPathEmpty(square, target)) return false;
  const int fileStep = Sign(f - FileOf(target)), rankStep = Sign(r - RankOf(target));  // away from the target
  const bool bBishops = position.m_aFigureCounts[FC_WHITE_BISHOPS] + position.m_aFigureCounts[FC_WHITE_QUEENS] > 0;
  const bool bRooks = position.m_aFigureCounts[FC_WHITE_ROOKS] + position.m_aFigureCounts[FC_WHITE_QUEENS] > 0;
  auto sideStepFree = [&](const int8_t (&steps)[4][2]) {
    for (const auto& step : steps) {
      const int file = f + step[0], rank = r + step[1];
      if (IsOnBoard(file, rank) && !IsWhite(position.m_Board[MakeSquare(file, rank)]) &&
          IsGuardStepFreeOfPin(position, square, MakeSquare(file, rank)))
        return true;
    }
    return false;
  };
  switch (KindOf(figure)) {
    case ROOK:
      return bDiagonal && bBishops && position.IsWhiteBishopOrQueenFirstOnRay(f, r, fileStep, rankStep) &&
             sideStepFree(ROOK_SIDE_STEPS);
    case BISHOP:
      return bStraight && bRooks && position.IsWhiteRookOrQueenFirstOnRay(f, r, fileStep, rankStep) &&
             sideStepFree(BISHOP_DIRECTIONS);
    case PAWN:
    case KNIGHT:
      break;
    default:
      return false;
  }
  if (bDiagonal ? !(bBishops && position.IsWhiteBishopOrQueenFirstOnRay(f, r, fileStep, rankStep))
                : !(bRooks && position.IsWhiteRookOrQueenFirstOnRay(f, r, fileStep, rankStep)))
    return false;
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = position.GenerateWhiteFigureMoves(square, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const int to = moves[i].m_To;
    if (!IsGuardStepFreeOfPin(position, square, to)) continue;
    const bool bOffLine = bDiagonal ? !IsSquareBetween(to, square, target)
                                    : (f == FileOf(target) ? FileOf(to) != f : RankOf(to) != r);
    if (bOffLine) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::CanWhiteGuardSquareInOneMove(int file, int rank) {
  const int target = MakeSquare(file, rank);
  const bool bInCheck = m_WhiteKingChecker != CHECKER_NONE;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsWhite(figure) || square == target || figure == WHITE_KING) continue;
    const bool bPawnOnPinLine = figure == WHITE_PAWN && CanPinnedWhitePawnMoveAlongPin(square);
    if (!bPawnOnPinLine && IsWhiteFigurePinned(FileOf(square), RankOf(square))) continue;
    if (bInCheck) {
      if (CanWhiteFigureGuardSquareInCheck(*this, square, target)) return true;
      continue;
    }
    bool bGuards = false;
    switch (KindOf(figure)) {
      case PAWN: bGuards = CanWhitePawnGuardSquare(square, target); break;
      case KNIGHT: bGuards = CanWhiteKnightGuardSquare(*this, square, target); break;
      case BISHOP: bGuards = CanWhiteLineFigureGuardSquare<BISHOP>(*this, square, target); break;
      case QUEEN: bGuards = CanWhiteLineFigureGuardSquare<QUEEN>(*this, square, target); break;
      case ROOK: bGuards = CanWhiteRookGuardSquare(*this, square, target); break;
    }
    if (bGuards || CanWhiteFigureUncoverGuard(*this, square, target)) return true;
  }
  return false;
}

// White lands on the square with check: any unpinned attacker while White is
// not in check or takes the checker there (the king only where Black does
// not guard the square); out of a double check only a king step that
// uncovers a white line on the black king.
bool TChessboard::CanWhiteMoveToSquareWithCheck(int target) {
  if (m_WhiteKingChecker == CHECKER_NONE || m_WhiteKingChecker == target) {
    const int file = FileOf(target), rank = RankOf(target);
    uint8_t attackers[exchange::MAX_ATTACKERS];
    const uint8_t count = IsSquareAttackedByBlack(file, rank)
                              ? ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers)
                              : ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
    for (uint8_t i = 0; i < count; ++i) {
      const TSquare from = TSquare(attackers[i]);
      TMove move{from, TSquare(target), 0, 0};
      if (m_Board[from] == WHITE_PAWN && rank == 7) {
        for (const uint8_t kind : {QUEEN, KNIGHT}) {
          move.m_Promotion = kind;
          if (DoesWhiteMoveGiveCheck(move)) return true;
        }
      } else if (DoesWhiteMoveGiveCheck(move)) {
        return true;
      }
    }
    return false;
  }
  if (m_WhiteKingChecker != CHECKER_DOUBLE) return false;
  return DoesWhiteKingStepUncoverCheck(target);
}

bool TChessboard::DoesWhiteKingStepUncoverCheck(int target) {
  const int king = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  if (SquareDistance(king, target) != 1) return false;
  {
    TEmptiedSquare lifted(*this, king);
    if (IsSquareAttackedByBlack(FileOf(target), RankOf(target))) return false;
  }
  if (!ShareLine(king, blackKing) || !IsPathEmpty(king, blackKing)) return false;
  const int fileStep = Sign(FileOf(king) - FileOf(blackKing)), rankStep = Sign(RankOf(king) - RankOf(blackKing));
  const int kf = FileOf(king), kr = RankOf(king);
  if (ShareRankOrFile(king, blackKing)) {
    if (!IsWhiteRookOrQueenFirstOnRay(kf, kr, fileStep, rankStep)) return false;
    return fileStep == 0 ? FileOf(target) != kf : RankOf(target) != kr;
  }
  if (!IsWhiteBishopOrQueenFirstOnRay(kf, kr, fileStep, rankStep)) return false;
  return !(ShareDiagonal(target, king) && ShareDiagonal(target, blackKing));
}
