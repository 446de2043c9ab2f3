// What White's figures can still do around the black king or a promotion
// square: whether moving a figure away opens a white line onto the king's
// surroundings, whether a figure alone guards a square next to the black king,
// whether a figure can come in one move to guard a square there, whether White
// has such an approach that also unmasks a line onto the king, whether a
// figure moving like a queen reaches the black queen or a square Black cannot
// take it on, and whether White still guards Black's promotion
// square once a figure is gone.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"
#include "platform/scoped_value.h"

uint8_t TChessboard::ListWhiteBishopsOrQueensSeeingSquare(int square, TSquare* pSquares) const {
  const TBitboard seeing = BishopAttacks(square, m_bbOccupied) & FiguresWithBits(WHITE, BISHOP);
  const TBitboard queens = FiguresWithBits(WHITE, QUEEN);
  uint8_t count = 0;
  for (TBitboard bishops = seeing & ~queens; bishops;) pSquares[count++] = TSquare(PopLowestSquare(bishops));
  for (TBitboard found = seeing & queens; found;) pSquares[count++] = TSquare(PopLowestSquare(found));
  return count;
}

// The figure on `square` is the only figure between the line piece and the
// end of its walk (the end excluded).
bool TChessboard::IsOnlyFigureBetween(int square, int linePiece, int end) const {
  return linePiece != end && (Between(linePiece, end) & m_bbOccupied) == SquareBit(square);
}

bool TChessboard::DoesVacatingSquareOpenWhiteLineNextToBlackKing(int square) {
  if (!m_aFigureCounts[FC_WHITE_ROOKS] && !m_aFigureCounts[FC_WHITE_QUEENS] && !m_aFigureCounts[FC_WHITE_BISHOPS])
    return false;
  if (!IsWhite(m_Board[square])) return false;
  const int king = m_BlackKing.Square();
  const int file = FileOf(square), rank = RankOf(square);
  TSquare pieces[16];
  // A rook or queen on a file (rank) beside the king, walking up to the king's rank (file).
  if (std::abs(file - FileOf(king)) <= 1) {
    const uint8_t count = ListWhiteRooksAndQueensOnFile(file, pieces);
    for (int i = 0; i < count; ++i)
      if (IsOnlyFigureBetween(square, pieces[i], MakeSquare(file, RankOf(king)))) return true;
  }
  if (std::abs(rank - RankOf(king)) <= 1) {
    const uint8_t count = ListWhiteRooksAndQueensOnRank(rank, pieces);
    for (int i = 0; i < count; ++i)
      if (IsOnlyFigureBetween(square, pieces[i], MakeSquare(FileOf(king), rank))) return true;
  }
  // A diagonal through the square that goes on, over empty squares, to the king's neighbourhood.
  if (std::abs(FileDistance(square, king) - RankDistance(square, king)) > 1) return false;
  const uint8_t count = ListWhiteBishopsOrQueensSeeingSquare(square, pieces);
  for (int i = 0; i < count; ++i) {
    const int fileStep = Sign(file - FileOf(pieces[i])), rankStep = Sign(rank - RankOf(pieces[i]));
    for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
      if (SquareDistance(MakeSquare(f, r), king) <= 1) return true;
      if (m_Board[MakeSquare(f, r)] != EMPTY) break;
    }
  }
  return false;
}

bool TChessboard::IsWhiteFigureSoleGuardNextToBlackKing(int file, int rank) {
  TSquareSet guarded;
  return CollectBlackKingZoneSquaresGuardedOnlyBy(MakeSquare(file, rank), guarded) > 0;
}

// Black cannot take the figure from `from` on the square: no black figure
// but the king takes it, and the king is out of reach or the square has a
// second white guard (an x-ray behind the figure included).
bool TChessboard::IsSafeQueenLanding(int from, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  {
    TEmptiedSquare lifted(*this, from);
    uint8_t taker;
    if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return false;
  }
  if (SquareDistance(m_BlackKing.Square(), square) >= 2) return true;
  uint8_t guards[32];
  return ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, guards) > 1;
}

bool TChessboard::HasWhiteQueenSafeMoveFromSquare(int square) {
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
      if (!IsOnBoard(file, rank) || IsFigurePinnedForMove<WHITE>(square, MakeSquare(file, rank))) continue;
      for (; IsOnBoard(file, rank); file += fileStep, rank += rankStep) {
        const int target = MakeSquare(file, rank);
        const TFigureCode code = m_Board[target];
        if (code == BLACK_QUEEN) return true;
        if (IsWhite(code)) break;
        if (IsSafeQueenLanding(square, target)) return true;
        if (code != EMPTY) break;
      }
    }
  return false;
}

bool TChessboard::DoesWhiteGuardPromotionSquareWithoutFigure(int file, int figureSquare) {
  TLiftedFigure lifted(*this, TSquare(figureSquare));
  // The guard is asked of the position as it stands, not of a check it may be in.
  TScopedValue<uint8_t, uint8_t> noCheck(m_WhiteKingChecker, CHECKER_NONE);
  const int promotion = MakeSquare(file, 0);
  if (SquareDistance(m_WhiteKing.Square(), promotion) <= 1) {
    TLiftedFigure king(*this, m_WhiteKing.Square());
    if (!IsSquareAttackedByBlack(file, 0)) return true;
  }
  uint8_t guard;
  return FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, 0, guard);
}

// While the white king is in check only the figure's legal evasions count:
// one that lands on the square must leave it guarded by White, any other must
// make the moved figure (or a line it uncovers) attack it.
static bool DoesEvasionCoverSquare(TChessboard& position, const TMove* pEvasions, uint8_t count, int target) {
  TSquareSet landing;
  landing.AddUnique(TSquare(target));
  for (int i = 0; i < count; ++i) {
    const bool covers = pEvasions[i].m_To == target ? position.AreSquaresAttackedByWhiteAfterMove(landing, pEvasions[i])
                                                    : position.DoesMovedWhiteFigureAttackSquare(pEvasions[i], target);
    if (covers) return true;
  }
  return false;
}

bool TChessboard::CanWhiteFigureCoverBlackKingNeighbourInOneMove(int square) {
  const TFigureCode figure = m_Board[square];
  const int king = m_BlackKing.Square();
  if (!IsWhite(figure)) return false;
  // A pawn level with the king or past it can only move away from its zone.
  if (figure == WHITE_PAWN && RankOf(square) >= RankOf(king)) return false;
  const bool bInCheck = m_WhiteKingChecker != CHECKER_NONE;
  TMove evasions[MAX_FIGURE_MOVES];
  const uint8_t evasionCount =
      bInCheck ? FilterLegalWhiteMoves(evasions, GenerateWhiteFigureMoves(square, evasions)) : 0;
  for (TBitboard around = g_abbKingAttacks[king] & ~SquareBit(square); around;) {
    const int target = PopLowestSquare(around);
    if (IsSquareAttackedByFigureAt(target, square)) continue;
    if (bInCheck) {
      if (DoesEvasionCoverSquare(*this, evasions, evasionCount, target)) return true;
      continue;
    }
    bool bCovers = false;
    switch (KindOf(figure)) {
      case KING:
        bCovers = CanWhiteKingCoverSquare(square, target);
        break;
      case PAWN:
        bCovers = CanWhitePawnCoverSquare(square, target);
        break;
      case KNIGHT:
        bCovers = CanWhiteKnightCoverSquare(square, target);
        break;
      case ROOK:
        bCovers = CanWhiteRookCoverSquare(square, target);
        break;
      case BISHOP:
        bCovers = CanWhiteLineFigureCoverSquare(square, target, BISHOP);
        break;
      case QUEEN:
        bCovers = CanWhiteLineFigureCoverSquare(square, target, QUEEN);
        break;
    }
    if (bCovers) return true;
    // A queen on a line to the square attacks it already: it unmasks nothing.
    if (KindOf(figure) != QUEEN && CanWhiteFigureUnmaskLineOnSquare(square, target)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteKingCoverSquare(int from, int target) {
  if (SquareDistance(from, target) == 2)
    for (TBitboard steps = g_abbKingAttacks[from] & g_abbKingAttacks[target]; steps;) {
      const int step = PopLowestSquare(steps);
      if (!IsWhite(m_Board[step]) && !IsSquareAttackedByBlack(FileOf(step), RankOf(step))) return true;
    }
  return from == KingHome(WHITE) && CanWhiteCastlingRookCoverSquare(target);
}

// The rook castles onto f1 (d1) and looks along the first rank or up its
// file; the king leaving e1 opens the first rank.
bool TChessboard::CanWhiteCastlingRookCoverSquare(int target) {
  constexpr int home = KingHome(WHITE);
  const bool bFirstRank = RankOf(target) == 0;
  if ((bFirstRank || FileOf(target) == 5) && m_Board[home + 3] == WHITE_ROOK && m_Board[home + 1] == EMPTY &&
      m_Board[home + 2] == EMPTY && HasCastlingRights(home, home + 3) &&
      !IsCastlingPathAttackedBy<BLACK>(home, home + 2) && IsPathEmptyBut(home + 1, target, home))
    return true;
  return (bFirstRank || FileOf(target) == 3) && m_Board[home - 4] == WHITE_ROOK && m_Board[home - 1] == EMPTY &&
         m_Board[home - 2] == EMPTY && m_Board[home - 3] == EMPTY && HasCastlingRights(home, home - 4) &&
         !IsCastlingPathAttackedBy<BLACK>(home, home - 2) && IsPathEmptyBut(home - 1, target, home);
}

bool TChessboard::CanWhitePawnCoverSquare(int from, int target) const {
  const int file = FileOf(from), rank = RankOf(from);
  const int fileGap = FileDistance(from, target), rise = RankOf(target) - rank;
  const auto movable = [&](int to) { return !IsFigurePinnedForMove<WHITE>(from, to); };
  const auto takes = [&](int file, int rank) {
    return IsOnBoard(file, rank) && IsBlack(m_Board[MakeSquare(file, rank)]) && movable(MakeSquare(file, rank));
  };
  const int ahead = from + 8;
  // From its new square the pawn takes toward the target; far from the
  // promotion rank only squares from the fourth rank up are worth it.
  if (RankOf(target) >= 3) {
    if (fileGap == 2 && rise == 2 && takes((file + FileOf(target)) / 2, rank + 1)) return true;
    if (fileGap == 1 && rise == 2 && m_Board[ahead] == EMPTY && movable(ahead)) return true;
    if (fileGap == 1 && rise == 3 && rank == 1 && m_Board[ahead] == EMPTY && m_Board[ahead + 8] == EMPTY &&
        movable(ahead + 8))
      return true;
    if (fileGap == 0 && rise == 2 && (takes(file - 1, rank + 1) || takes(file + 1, rank + 1))) return true;
  }
  if (rank != 6) return false;
  // The promoted figure, whatever its kind, reaches the target by a jump or a
  // line.
  const auto promotionReaches = [&](int to) {
    return to != target && movable(to) &&
           (IsKnightJump(to, target) || (ShareLine(to, target) && IsPathEmptyBut(to, target, from)));
  };
  if (m_Board[ahead] == EMPTY && promotionReaches(ahead)) return true;
  for (const int side : {-1, +1})
    if (IsOnBoard(file + side, 7) && IsBlack(m_Board[ahead + side]) && promotionReaches(ahead + side)) return true;
  return false;
}

// A bishop or queen walks each ray its pin allows; from a square it stops on
// (a black figure taken included) it must see the target over empty squares.
bool TChessboard::CanWhiteLineFigureCoverSquare(int from, int target, uint8_t kindBits) const {
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (kindBits == BISHOP ? !fileStep || !rankStep : !fileStep && !rankStep) continue;
      int file = FileOf(from) + fileStep, rank = RankOf(from) + rankStep;
      if (!IsOnBoard(file, rank) || IsFigurePinnedForMove<WHITE>(from, MakeSquare(file, rank))) continue;
      for (; IsOnBoard(file, rank); file += fileStep, rank += rankStep) {
        const int stop = MakeSquare(file, rank);
        if (IsWhite(m_Board[stop])) break;
        if (DoesLineFigureReach(stop, target, kindBits)) return true;
        if (m_Board[stop] != EMPTY) break;
      }
    }
  return false;
}

// Off the target's lines the rook turns one corner; on them it takes the one
// black figure in its way.
bool TChessboard::CanWhiteRookCoverSquare(int from, int target) const {
  if (!ShareRankOrFile(from, target)) {
    for (const int corner : {MakeSquare(FileOf(target), RankOf(from)), MakeSquare(FileOf(from), RankOf(target))})
      if (!IsWhite(m_Board[corner]) && IsPathEmpty(from, corner) && IsPathEmpty(corner, target) &&
          !IsFigurePinnedForMove<WHITE>(from, corner))
        return true;
    return false;
  }
  const TBitboard inTheWay = Between(from, target) & m_bbOccupied;
  if (CountSquares(inTheWay) != 1) return false;
  const int blocker = LowestSquare(inTheWay);
  return IsBlack(m_Board[blocker]) && !IsFigurePinnedForMove<WHITE>(from, blocker);
}

bool TChessboard::CanWhiteKnightCoverSquare(int from, int target) const {
  for (TBitboard jumps = g_abbKnightAttacks[from] & g_abbKnightAttacks[target]; jumps;) {
    const int jump = PopLowestSquare(jumps);
    if (!IsWhite(m_Board[jump]) && !IsFigurePinnedForMove<WHITE>(from, jump)) return true;
  }
  return false;
}

template <typename MoveTest>
bool TChessboard::HasLegalWhiteMoveWhere(int from, MoveTest test) {
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = GenerateWhiteFigureMoves(from, moves);
  const bool bKing = m_Board[from] == WHITE_KING;
  for (int i = 0; i < count; ++i) {
    if (!test(moves[i])) continue;
    const int to = moves[i].m_To;
    if (bKing ? !IsSquareAttackedByBlackWithSquareEmptied(FileOf(to), RankOf(to), from)
              : !IsFigurePinnedForMove<WHITE>(from, to))
      return true;
  }
  return false;
}

bool TChessboard::CanWhiteFigureUnmaskLineOnSquare(int from, int target) {
  if (!IsPathEmpty(from, target)) return false;
  const int file = FileOf(from), rank = RankOf(from);
  // Away from the target, behind the figure.
  const int fileStep = Sign(file - FileOf(target)), rankStep = Sign(rank - RankOf(target));
  const bool bStraight = ShareRankOrFile(from, target), bDiagonal = ShareDiagonal(from, target);
  const bool bRooks = m_aFigureCounts[FC_WHITE_ROOKS] || m_aFigureCounts[FC_WHITE_QUEENS];
  const bool bBishops = m_aFigureCounts[FC_WHITE_BISHOPS] || m_aFigureCounts[FC_WHITE_QUEENS];
  // A rook (bishop) screening a diagonal (straight) line leaves it by any step
  // of its own.
  const auto stepsOff = [&](const int (&steps)[4][2]) {
    for (const auto& step : steps) {
      const int toFile = file + step[0], toRank = rank + step[1];
      if (!IsOnBoard(toFile, toRank)) continue;
      const int to = MakeSquare(toFile, toRank);
      if (!IsWhite(m_Board[to]) && !IsFigurePinnedForMove<WHITE>(from, to)) return true;
    }
    return false;
  };
  switch (KindOf(m_Board[from])) {
    case ROOK:
      return bDiagonal && bBishops && IsWhiteBishopOrQueenFirstOnRay(file, rank, fileStep, rankStep) &&
             stepsOff({{-1, 0}, {1, 0}, {0, -1}, {0, 1}});
    case BISHOP:
      return bStraight && bRooks && IsWhiteRookOrQueenFirstOnRay(file, rank, fileStep, rankStep) &&
             stepsOff({{-1, -1}, {-1, 1}, {1, -1}, {1, 1}});
    case QUEEN:
      return false;
  }
  if (bStraight && bRooks && IsWhiteRookOrQueenFirstOnRay(file, rank, fileStep, rankStep)) {
    const bool bOnFile = FileOf(target) == file;
    return HasLegalWhiteMoveWhere(
        from, [&](const TMove& move) { return bOnFile ? FileOf(move.m_To) != file : RankOf(move.m_To) != rank; });
  }
  if (bDiagonal && bBishops && IsWhiteBishopOrQueenFirstOnRay(file, rank, fileStep, rankStep))
    return HasLegalWhiteMoveWhere(from, [&](const TMove& move) { return !IsSquareBetween(move.m_To, from, target); });
  return false;
}

bool TChessboard::HasWhiteApproachMoveTowardBlackKing() {
  if (!m_aFigureCounts[FC_WHITE_QUEENS] && !m_aFigureCounts[FC_WHITE_ROOKS] && !m_aFigureCounts[FC_WHITE_BISHOPS])
    return false;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsWhite(figure) || figure == WHITE_QUEEN) continue;
    if (figure == WHITE_KING ? CanWhiteKingApproachBlackKing(square) : CanWhiteFigureApproachBlackKing(square))
      return true;
  }
  return false;
}

// From distance 3 the king steps to a square two from the black king that
// Black does not attack, unmasking a white line onto the king's surroundings.
bool TChessboard::CanWhiteKingApproachBlackKing(int square) {
  const int king = m_BlackKing.Square();
  if (SquareDistance(square, king) != 3 || !DoesVacatingSquareOpenWhiteLineNextToBlackKing(square)) return false;
  for (TBitboard steps = g_abbKingAttacks[square]; steps;) {
    const int step = PopLowestSquare(steps);
    if (SquareDistance(step, king) != 2 || IsWhite(m_Board[step])) continue;
    TEmptiedSquare lifted(*this, square);
    if (!IsSquareAttackedByBlack(FileOf(step), RankOf(step))) return true;
  }
  return false;
}

// A figure that alone guards a square next to the black king stays; another
// one beside the king's lines, with a second line piece of the right kind,
// that can tighten the net and has a move off the line it screens.
bool TChessboard::CanWhiteFigureApproachBlackKing(int square) {
  const TFigureCode figure = m_Board[square];
  const int king = m_BlackKing.Square();
  const int otherRooks = m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_WHITE_QUEENS] - (figure == WHITE_ROOK);
  const int otherBishops =
      m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_QUEENS] - (figure == WHITE_BISHOP);
  const int fileGap = FileDistance(square, king), rankGap = RankDistance(square, king);
  const bool bNear = fileGap <= 1 || rankGap <= 1, bDiagonal = std::abs(fileGap - rankGap) <= 1;
  if (!(bNear && otherRooks) && !(bDiagonal && otherBishops)) return false;
  if (IsWhiteFigureSoleGuardNextToBlackKing(FileOf(square), RankOf(square)) ||
      !CanWhiteFigureCoverBlackKingNeighbourInOneMove(square))
    return false;
  const TMove move = FindFirstLegalMoveOfWhiteFigure(square);
  return (move.m_From || move.m_To) && DoesVacatingSquareOpenWhiteLineNextToBlackKing(square);
}
