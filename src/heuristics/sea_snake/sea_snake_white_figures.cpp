// The white side of the sea-snake pattern: White must be in zugzwang too, so
// every white figure but the king is boxed in, or is the only guard of
// squares a free black figure could reach, or keeps a black rook pinned
// while the white king walks. These are the tests of one white figure and of
// the pinned black rook on the king's route.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

TBitboard DiagonalNeighbours(int square) { return g_abbKingAttacks[square] & BishopLines(square); }
TBitboard OrthogonalNeighbours(int square) { return g_abbKingAttacks[square] & RookLines(square); }

// The square holds a white figure that blocks a boxed figure's step: any
// white figure but the king, and the king too when it counts.
bool IsBlockedByWhite(const TChessboard& position, int square, bool bKingCounts) {
  const TFigureCode figure = position.m_Board[square];
  return IsWhite(figure) && (bKingCounts || figure != WHITE_KING);
}

// A free diagonal neighbour of a boxed bishop that the black king would take
// the bishop from: on the edge, next to the black king, and unguarded by
// White with the bishop lifted.
bool IsBlackKingTrapSquare(TChessboard& position, int bishop, int square) {
  if (position.m_Board[square] != EMPTY || !IsEdgeSquare(square) ||
      SquareDistance(square, position.m_BlackKing.Square()) != 1)
    return false;
  TEmptiedSquare lifted(position, bishop);
  return !position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
}

// The squares the figure on the square can move to by its legal moves.
TBitboard WhiteFigureTargets(TChessboard& position, int square) {
  TChessboard& whiteToMove = (position.m_nMoves & 1) ? position : position.PlayBlackPassOnNextPly();
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = whiteToMove.GenerateWhiteFigureMoves(square, moves);
  count = whiteToMove.FilterLegalWhiteMoves(moves, count);
  TBitboard targets = 0;
  for (uint8_t i = 0; i < count; ++i) targets |= SquareBit(moves[i].m_To);
  return targets;
}

TBitboard BlackFigureTargets(TChessboard& position, int square) {
  const TSquareList64 list = position.ListBlackFigureTargetSquares(square);
  TBitboard targets = 0;
  for (int i = 0; i < list.m_nCount; ++i) targets |= SquareBit(list.m_aSquares[i]);
  return targets;
}

}  // namespace

template <bool bKingCounts>
bool TChessboard::IsWhiteFigureBoxedInBy(int square) {
  const TFigureCode figure = m_Board[square];
  // A pawn is held by what stands in front of it, not boxed in.
  if (!IsWhite(figure) || KindOf(figure) == PAWN || KindOf(figure) == KING) return false;
  if (KindOf(figure) == KNIGHT) {
    for (TBitboard jumps = g_abbKnightAttacks[square]; jumps;)
      if (!IsBlockedByWhite(*this, PopLowestSquare(jumps), bKingCounts)) return false;
    return true;
  }
  if (figure & ROOK)
    for (TBitboard steps = OrthogonalNeighbours(square); steps;)
      if (!IsBlockedByWhite(*this, PopLowestSquare(steps), bKingCounts)) return false;
  if (figure & BISHOP)
    for (TBitboard steps = DiagonalNeighbours(square); steps;) {
      const int step = PopLowestSquare(steps);
      if (!IsBlockedByWhite(*this, step, bKingCounts) && !IsBlackKingTrapSquare(*this, square, step)) return false;
    }
  return true;
}

template bool TChessboard::IsWhiteFigureBoxedInBy<false>(int square);
template bool TChessboard::IsWhiteFigureBoxedInBy<true>(int square);

bool TChessboard::IsSquareAttackedByBoxedInWhiteFigure(int file, int rank) {
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  for (uint8_t i = 0; i < count; ++i) {
    const int square = attackers[i] & 63;
    if (KindOf(m_Board[square]) != PAWN && IsWhiteFigureBoxedIn(square)) return true;
  }
  return false;
}

bool TChessboard::CollectSoleGuardSquares(int square, const TSquareSet& otherBlack, TSoleGuardMap& guards) {
  guards.clear();
  if (otherBlack.m_nCount == 0) return false;
  const TBitboard reach = WhiteFigureTargets(*this, square);
  bool bAdded = false;
  for (int i = 0; i < otherBlack.m_nCount; ++i) {
    const TSquare black = otherBlack.m_aSquares[i];
    const TBitboard blackReach = BlackFigureTargets(*this, black);
    // A white figure that the free black figure can take guards nothing.
    if (HasSquare(blackReach, square)) {
      guards.clear();
      return true;
    }
    for (TBitboard shared = reach & blackReach; shared;) {
      const int target = PopLowestSquare(shared);
      uint8_t attackers[MAX_SAFE_CAPTURERS];
      if (ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(target), RankOf(target), attackers) != 1) continue;
      guards[black].AddUnique(TSquare(target));
      bAdded = true;
    }
  }
  return bAdded;
}

bool TChessboard::IsWhitePawnFree(int square, bool& bSoleGuardOfKingSquare) {
  bSoleGuardOfKingSquare = false;
  const TBitboard captures = g_abbPawnAttacks[ColourIndex(WHITE)][square];
  if (captures & FiguresOf(BLACK)) return true;
  // The pawn itself guards its capture squares: the question is whether any
  // other white figure does.
  for (TBitboard near = captures & g_abbKingAttacks[m_BlackKing.Square()]; near;) {
    const int target = PopLowestSquare(near);
    TEmptiedSquare lifted(*this, square);
    uint8_t attacker = 0;
    if (!FindWhiteAttackerOfSquare<NoKing, MarkPinned>(FileOf(target), RankOf(target), attacker)) {
      bSoleGuardOfKingSquare = true;
      return false;
    }
  }
  const TBitboard above = FileSquares(FileOf(square)) & ~((SquareBit(square) << 1) - 1);
  return (above & FiguresWithBits(BLACK, PAWN)) == 0;
}

namespace {

// The pendulum on P does not hold the square: it is one of its two squares,
// or the figure does not attack it from P, or no longer once it swings to Q.
bool IsOutOfPendulumReach(TChessboard& position, int square, int pendulum, int other) {
  return square == pendulum || square == other || !position.IsSquareAttackedByFigureAt(square, pendulum) ||
         !position.DoesFigureAttackSquareAfterMoveBySquares(square, other, pendulum, other);
}

// Where the white king may stand on its walk to the pendulum on P: squares
// without a white figure that Black does not attack with the pendulum
// lifted, or that the pendulum does not hold (it does not attack them, or no
// longer once it swings to Q), and the two pendulum squares themselves.
// Without Q: the squares Black does not attack.
TBitboard SeaSnakeKingWalkSquares(TChessboard& position, int pendulum, int other) {
  TBitboard allowed = 0;
  for (int square = 0; square < 64; ++square) {
    if (IsWhite(position.m_Board[square])) continue;
    const int file = FileOf(square), rank = RankOf(square);
    bool bAllowed;
    if (other == NO_SQUARE) {
      bAllowed = !position.IsSquareAttackedByBlack(file, rank);
    } else if (IsOutOfPendulumReach(position, square, pendulum, other)) {
      bAllowed = true;
    } else {
      TEmptiedSquare lifted(position, pendulum);
      uint8_t attacker = 0;
      bAllowed = !position.FindBlackAttackerOfSquare<King, MarkPinned>(file, rank, attacker);
    }
    if (bAllowed) allowed |= SquareBit(square);
  }
  return allowed;
}

bool HasWhiteKingRouteTo(const TChessboard& position, int target, TBitboard allowed) {
  return position.FindKingRouteLength(position.m_WhiteKing.m_File, position.m_WhiteKing.m_Rank, FileOf(target),
                                      RankOf(target), allowed) != KING_ROUTE_NONE;
}

// The pinner of a black rook on its king's diagonal cannot be taken: beside
// the black king it stays guarded, and no other black figure attacks it
// (unless the black king is in check from another figure).
bool IsPinnerSafe(TChessboard& position, int pinner) {
  const int file = FileOf(pinner), rank = RankOf(pinner);
  if (SquareDistance(pinner, position.m_BlackKing.Square()) == 1) {
    TEmptiedSquare liftedKing(position, position.m_BlackKing.Square());
    if (!position.IsSquareAttackedByWhiteByRays(file, rank)) return false;
  }
  const uint8_t checker = position.m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != pinner) return true;
  uint8_t attacker = 0;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

}  // namespace

bool TChessboard::DoesPinnedRookBlockKingRoute(int rook, int pendulum, int other) {
  if (HasWhiteKingRouteTo(*this, pendulum, SeaSnakeKingWalkSquares(*this, pendulum, other))) return false;
  TEmptiedSquare liftedRook(*this, rook);
  return HasWhiteKingRouteTo(*this, pendulum, SeaSnakeKingWalkSquares(*this, pendulum, other));
}

TSquare TChessboard::FindPinnedBlackRookBlockingRoute(const TSeaSnakeRecord& record) {
  if (record.m_nPendulumSquare == NO_SQUARE || record.m_nPendulumOtherSquare == NO_SQUARE ||
      m_aFigureCounts[FC_BLACK_ROOKS] == 0 || CountFlightsWithKingLifted(*this) != 0)
    return NO_SQUARE;
  TSquare pendulum, other;
  if (!LocatePendulumFigure(record, pendulum, other)) return NO_SQUARE;
  const int king = m_BlackKing.Square();
  for (TBitboard rooks = FiguresWithBits(BLACK, ROOK) & ~FiguresWithBits(BLACK, QUEEN); rooks;) {
    const int rook = PopLowestSquare(rooks);
    if (!ShareDiagonal(rook, king) || !IsBlackFigurePinned(FileOf(rook), RankOf(rook))) continue;
    const uint8_t pinner = FindWhiteBishopOrQueenOnRay(FileOf(rook), RankOf(rook), Sign(FileOf(rook) - FileOf(king)),
                                                       Sign(RankOf(rook) - RankOf(king)));
    if (pinner == NO_SQUARE || !IsPinnerSafe(*this, pinner)) continue;
    if (DoesPinnedRookBlockKingRoute(rook, pendulum, other)) return TSquare(rook);
  }
  return NO_SQUARE;
}

bool TChessboard::LocatePendulumFigure(const TSeaSnakeRecord& record, TSquare& pendulum, TSquare& other) const {
  pendulum = record.m_nPendulumSquare;
  other = record.m_nPendulumOtherSquare;
  if (pendulum != NO_SQUARE && m_Board[pendulum] == record.m_nPendulumFigure) return true;
  if (other != NO_SQUARE && m_Board[other] == record.m_nPendulumFigure) {
    std::swap(pendulum, other);
    return true;
  }
  pendulum = FindKeyFigureSquare(record);
  return pendulum != NO_SQUARE;
}

bool TChessboard::PlanPinningBishopRoute(int bishop, int rook, const TSeaSnakeRecord& record,
                                         std::vector<TSeaSnakeRouteStep>& route) {
  route.clear();
  if (m_Board[bishop] != WHITE_BISHOP) return false;
  if (!(m_nMoves & 1)) {
    if (m_BlackKingChecker != CHECKER_NONE) return false;
    return PlayBlackPassOnNextPly().PlanPinningBishopRoute(bishop, rook, record, route);
  }
  TMove moves[MAX_SIDE_MOVES + 1];
  uint8_t count = GenerateWhiteFigureMoves(bishop, moves);
  moves[count++] = TMove{TSquare(bishop), TSquare(bishop), 0, 0};  // the bishop stays
  TSquare pendulum, other;
  if (!LocatePendulumFigure(record, pendulum, other)) return false;

  // Per square of the white king: where the bishop may stand meanwhile.
  std::array<TSquareSet, 64> bishopSquares{};
  TBitboard allowed = 0;
  uint8_t considered = 0;
  const int king = m_WhiteKing.Square();
  for (uint8_t i = 0; i < count; ++i) {
    const int to = moves[i].m_To;
    if (to != bishop && m_Board[to] != EMPTY) continue;
    ++considered;
    TChessboardRestorer restoreBishop(this);
    if (to != bishop && !MoveFigureForTest(*this, bishop, to)) continue;
    if (IsSquareAttackedByBlack(m_WhiteKing.m_File, m_WhiteKing.m_Rank)) continue;
    for (int u = 0; u < 64; ++u) {
      if (u != king && IsWhite(m_Board[u])) continue;
      bool bAttacked;
      {
        TEmptiedSquare liftedKing(*this, king);
        TEmptiedSquare liftedPendulum(*this, pendulum);
        bAttacked = IsSquareAttackedByBlack(FileOf(u), RankOf(u));
      }
      if (bAttacked || (other != NO_SQUARE && !IsOutOfPendulumReach(*this, u, pendulum, other))) continue;
      TChessboardRestorer restoreKing(this);
      if (u != king && !MoveFigureForTest(*this, king, u)) continue;
      if (!IsBlackFigurePinned(FileOf(rook), RankOf(rook)) || CountFlightsWithKingLifted(*this) != 0) continue;
      allowed |= SquareBit(u);
      bishopSquares[u].AddUnique(TSquare(to));
    }
  }

  const int kingFile = FileOf(king), kingRank = RankOf(king);
  int8_t table[64];
  for (int u = 0; u < 64; ++u) table[u] = HasSquare(allowed | SquareBit(king), u) ? KING_ROUTE_OPEN : KING_ROUTE_BARRED;
  TSquare path[64];
  const uint8_t length = FindKingRoute(kingFile, kingRank, FileOf(pendulum), RankOf(pendulum), table,
                                       path, 0, nullptr, KING_ROUTE_NONE);
  if (length == KING_ROUTE_NONE) return false;
  for (uint8_t i = 0; i < length; ++i) {
    TSeaSnakeRouteStep step{path[i], bishopSquares[path[i]]};
    // A square where every bishop move keeps the pin restricts nothing.
    if (step.m_BishopSquares.m_nCount == considered) step.m_BishopSquares.Clear();
    route.push_back(step);
  }
  return true;
}

bool TChessboard::ClassifyWhiteFiguresForSeaSnake(TSeaSnakeRecord& record, const TSeaSnakeWorkLists& lists,
                                                  TSquareSet& idlePawns, TSeaSnakeFigureSquares& figureSquares,
                                                  std::vector<TSeaSnakeRouteStep>& route) {
  const TSquare rook = FindPinnedBlackRookBlockingRoute(record);
  route.clear();
  TSeaSnakeFigureSquares guards;
  int pinners = 0;
  TSquare pinner = NO_SQUARE;
  const int blackKing = m_BlackKing.Square();
  for (TBitboard whites = FiguresOf(WHITE) & ~FiguresWithBits(WHITE, KING); whites;) {
    const TSquare square = TSquare(PopLowestSquare(whites));
    const TFigureCode figure = m_Board[square];
    if ((square < 56 && m_Board[square + 8] == BLACK_PAWN) || lists.m_KeyWhiteFigures.Contains(square) ||
        lists.m_RookWork.Contains(square))
      continue;
    // A knight near the black king guards its field; three files and three
    // ranks away it is too far to matter.
    if (KindOf(figure) == KNIGHT && SquareDistance(square, blackKing) <= 3 &&
        !(FileDistance(square, blackKing) == 3 && RankDistance(square, blackKing) == 3))
      continue;
    if (IsWhiteFigureBoxedIn(square)) continue;
    TSoleGuardMap own;
    if (KindOf(figure) == PAWN) {
      bool bSoleGuard = false;
      if (IsWhitePawnFree(square, bSoleGuard)) {
        if (!CollectSoleGuardSquares(square, lists.m_OtherBlackFigures, own)) return false;
      } else if (!bSoleGuard) {
        idlePawns.AddUnique(square);
      }
    } else if (!CollectSoleGuardSquares(square, lists.m_OtherBlackFigures, own)) {
      // Only the bishop that keeps the rook pinned on the king's walk may
      // have nothing to guard.
      if (rook == NO_SQUARE || !PlanPinningBishopRoute(square, rook, record, route)) return false;
      ++pinners;
      pinner = square;
    }
    if (!own.empty()) guards[square] = own;
  }
  figureSquares = guards;
  if (pinners > 1) {
    route.clear();
    return false;
  }
  if (pinners == 1) {
    record.m_nPinnedRookSquare = int8_t(rook);
    record.m_nPinningBishopSquare = pinner;
  } else {
    route.clear();
  }
  return true;
}
