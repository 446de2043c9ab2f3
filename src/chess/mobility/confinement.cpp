// Confinement of black line figures: whether a black queen, rook or bishop
// can reach, along its lines, a square where White does not win it, and the
// boxed-in tests built on that. A figure that is shut in cannot defend, which
// is what SH_DONTLETFIGUREUNBLOCK keeps in force. The walks collect the white
// figures that guard the figure's surroundings in a guard set: they are the
// guards that must stay in place.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsQueenStepMatedAtOnce(TChessboard& position, TSquare queen, TSquare target);
bool IsListedFigureWalledIn(const TChessboard& position, int square);

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

bool HoldsBlack(const TChessboard& position, int file, int rank) {
  return IsBlack(position.m_Board[MakeSquare(file, rank)]);
}

// A neighbour the figure could step onto: on the board and free of black
// figures, the black king counting as a wall only when kingCounts is set.
bool IsOpenNeighbour(const TChessboard& position, int file, int rank, bool kingCounts) {
  if (!IsOnBoardSquare(file, rank)) return false;
  const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
  return !IsBlack(code) || (code == BLACK_KING && !kingCounts);
}

}  // namespace

// Pins and the safety of a square.

bool TChessboard::IsBlackFigurePinnedForStep(int file, int rank, int fileStep, int rankStep) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int square = MakeSquare(file, rank);
  if (!ShareLine(square, m_BlackKing.Square()) || square == m_BlackKing.Square()) return false;
  // A figure on an edge square can be pinned only along that edge, and only
  // when the king stands on the same edge line.
  const bool inner = !IsEdgeLine(file) && !IsEdgeLine(rank);
  const bool edgeShared = BlackKingEdgeDistance() == 0 &&
                          ((IsEdgeLine(file) && file == kingFile) || (IsEdgeLine(rank) && rank == kingRank));
  if (!inner && !edgeShared) return false;
  if (fileStep * (rank - kingRank) == rankStep * (file - kingFile)) return false;
  return WouldVacatingSquareExposeBlackKing(file, rank);
}

TSquare TChessboard::PickLeastValuableUsableWhiteAttacker(int count, const uint8_t* pAttackers, int reference) const {
  TSquare cheapest = NO_SQUARE;
  int bound = 99;
  for (int i = 0; i < count; ++i) {
    const uint8_t entry = pAttackers[i];
    if (entry & ATTACKER_XRAY) continue;
    const int square = entry & 63;
    // A pinned guard still counts when it can take along the line it is
    // pinned on, which the reference square then closes.
    if (entry & ATTACKER_PINNED) {
      const int king = m_WhiteKing.Square();
      if (reference < 0 || reference > 63 || !ShareLine(square, reference) || !IsPathEmpty(square, reference) ||
          !ShareLine(square, king) || !IsPathEmpty(square, king))
        continue;
    }
    const int value = FigureValue(m_Board[square]);
    if (value < bound) bound = value, cheapest = static_cast<TSquare>(square);
  }
  return cheapest;
}

bool TChessboard::IsSquareSafeForBlackFigure(int file, int rank, int figureFile, int figureRank, uint8_t& singleGuard,
                                             TSquareSet& guards) const {
  uint8_t white[32], black[32];
  const int whiteCount = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, white);
  if (whiteCount == 0) return true;
  const TSquare guard = PickLeastValuableUsableWhiteAttacker(whiteCount, white, MakeSquare(figureFile, figureRank));
  if (guard == NO_SQUARE) return true;
  // A pawn guard wins the figure whatever defends the square.
  if (m_Board[guard] == WHITE_PAWN) {
    guards.AddUnique(guard);
    singleGuard = 0;
    return false;
  }
  const int blackCount = ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, black);
  singleGuard = whiteCount == 1;
  if (blackCount == 0) {
    guards.AddUnique(guard);
    return false;
  }
  // Its own only defender: the figure would stand there undefended.
  if (blackCount == 1) return (black[0] & 63) != MakeSquare(figureFile, figureRank);
  return true;
}

// Escape walks: can the figure go on from a square one step away.

namespace {

// Helpers of the confinement walks.
template <bool bDiagonals>
bool HasEscapeAlongLinesFrom(const TChessboard& position, int file, int rank, int figureFile, int figureRank,
                             uint8_t officerFlag, TSquareSet& guards) {
  static constexpr int8_t kRookSteps[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
  static constexpr int8_t kBishopSteps[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
  const auto& steps = bDiagonals ? kBishopSteps : kRookSteps;
  const TSquareSet saved = guards;
  int singlyGuardedLosses = 0;
  for (const auto& step : steps) {
    for (int f = file + step[0], r = rank + step[1]; IsOnBoardSquare(f, r); f += step[0], r += step[1]) {
      const TFigureCode code = position.m_Board[MakeSquare(f, r)];
      if (IsBlack(code)) break;
      if (code == EMPTY && SquareDistance(f, r, figureFile, figureRank) <= 1) continue;
      const bool freeingWhite = IsWhite(code) && (officerFlag ? code > WHITE_PAWN : (code & ROOK) == ROOK);
      if (freeingWhite) {
        guards = saved;
        return true;
      }
      uint8_t singleGuard = 0;
      if (position.IsSquareSafeForBlackFigure(f, r, figureFile, figureRank, singleGuard, guards)) {
        guards = saved;
        return true;
      }
      singlyGuardedLosses += singleGuard;
      if (code != EMPTY) break;
    }
  }
  // Three diagonals guarded each by a single white figure are more than the
  // guards can hold at once.
  if (bDiagonals && singlyGuardedLosses >= 3) {
    guards = saved;
    return true;
  }
  return false;
}

}  // namespace

bool TChessboard::HasEscapeAlongRookLinesFrom(int file, int rank, int figureFile, int figureRank, uint8_t officerFlag,
                                              TSquareSet& guards) const {
  return HasEscapeAlongLinesFrom<false>(*this, file, rank, figureFile, figureRank, officerFlag, guards);
}

bool TChessboard::HasEscapeAlongDiagonalsFrom(int file, int rank, int figureFile, int figureRank, uint8_t officerFlag,
                                              TSquareSet& guards) const {
  return HasEscapeAlongLinesFrom<true>(*this, file, rank, figureFile, figureRank, officerFlag, guards);
}

// Confinement walks.

bool TChessboard::IsBlackQueenConfined(int file, int rank, TSquareSet& reached, TSquareSet& guards) {
  const TSquare queen = MakeSquare(file, rank);
  reached.AddUnique(queen);
  const TSquareSet saved = guards;
  auto freed = [&] {
    guards = saved;
    return false;
  };
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || IsBlackFigurePinnedForStep(file, rank, df, dr)) continue;
      for (int f = file + df, r = rank + dr, steps = 0; IsOnBoardSquare(f, r); f += df, r += dr, ++steps) {
        const TSquare square = MakeSquare(f, r);
        const TFigureCode code = m_Board[square];
        if (IsWhite(code) && (code & ROOK) == ROOK) return freed();
        if (IsWhite(code)) {
          // A white figure that a cheaper black figure takes opens the line.
          uint8_t attackers[32];
          const int count = ListBlackAttackersOfSquare<King, MarkPinned, XRay>(f, r, attackers);
          int best = 99;
          for (int i = 0; i < count; ++i)
            if (attackers[i] < 64) best = std::min<int>(best, FigureValue(m_Board[attackers[i]]));
          if (best < 9) return freed();
        }
        if (IsBlack(code)) break;
        uint8_t singleGuard = 0;
        if (!IsSquareSafeForBlackFigure(f, r, file, rank, singleGuard, guards)) {
          if (code != EMPTY) break;
          continue;
        }
        if (code == EMPTY && IsQueenStepMatedAtOnce(*this, queen, square)) continue;
        reached.AddUnique(square);
        if (steps > 0) return freed();
        if (HasEscapeAlongRookLinesFrom(f, r, file, rank, 0, guards) ||
            HasEscapeAlongDiagonalsFrom(f, r, file, rank, 0, guards))
          return freed();
        if (code != EMPTY) break;
      }
    }
  return true;
}

namespace {

// A queen beside its own king that steps out while White is to move and not in
// check: when White then mates at once, the step is no way out.
bool IsQueenStepMatedAtOnce(TChessboard& position, TSquare queen, TSquare target) {
  if (!(position.m_nMoves & 1) || SquareDistance(queen, position.m_BlackKing.Square()) != 1 ||
      position.m_WhiteKingChecker != CHECKER_NONE)
    return false;
  TTrialMove step(position, queen, target, 0);
  return !position.IsSquareAttackedByBlackExceptKing(position.m_WhiteKing.m_File, position.m_WhiteKing.m_Rank) &&
         position.HasWhiteMateInOne();
}

template <bool bRook>
bool IsBlackLineFigureConfined(const TChessboard& position, int file, int rank, uint8_t& counter, TSquareSet& guards,
                               uint8_t officerFlag) {
  static constexpr int8_t kRookSteps[4][2] = {{0, -1}, {0, +1}, {-1, 0}, {+1, 0}};
  static constexpr int8_t kBishopSteps[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
  const auto& steps = bRook ? kRookSteps : kBishopSteps;
  counter = 1;
  const bool escapes = bRook ? position.HasEscapeAlongRookLinesFrom(file, rank, file, rank, 1, guards)
                             : position.HasEscapeAlongDiagonalsFrom(file, rank, file, rank, officerFlag, guards);
  if (escapes) return false;
  for (const auto& step : steps) {
    if (position.IsBlackFigurePinnedForStep(file, rank, step[0], step[1])) continue;
    for (int f = file + step[0], r = rank + step[1]; IsOnBoardSquare(f, r); f += step[0], r += step[1]) {
      const TFigureCode code = position.m_Board[MakeSquare(f, r)];
      if (IsWhite(code) && code > WHITE_PAWN) return false;
      if (IsBlack(code)) break;
      uint8_t singleGuard = 0;
      if (position.IsSquareSafeForBlackFigure(f, r, file, rank, singleGuard, guards)) {
        ++counter;
        if constexpr (bRook) {
          // A usable square further along does not by itself free the rook.
          if (position.HasEscapeAlongRookLinesFrom(f, r, file, rank, 0, guards)) return false;
        } else {
          if (SquareDistance(f, r, file, rank) > 1) return false;
          if (position.HasEscapeAlongDiagonalsFrom(f, r, file, rank, officerFlag, guards)) return false;
        }
      }
      if (code != EMPTY) break;
    }
  }
  return true;
}

}  // namespace

bool TChessboard::IsBlackBishopConfined(int file, int rank, uint8_t& counter, TSquareSet& guards,
                                        uint8_t officerFlag) const {
  return IsBlackLineFigureConfined<false>(*this, file, rank, counter, guards, officerFlag);
}

bool TChessboard::IsBlackRookConfined(int file, int rank, uint8_t& counter, TSquareSet& guards) const {
  return IsBlackLineFigureConfined<true>(*this, file, rank, counter, guards, 1);
}

namespace {

// Directions in which the black rook (queen) on the square has a move to a
// square where White does not win it.
template <bool bQueen>
uint8_t CountSafeDirectionsOfBlackLineFigure(const TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  TSquareSet guards;
  uint8_t directions = 0;
  for (const auto& step : g_abKingSteps) {
    if ((!bQueen && step[0] != 0 && step[1] != 0) || position.IsBlackFigurePinnedForStep(file, rank, step[0], step[1]))
      continue;
    for (int f = file + step[0], r = rank + step[1]; IsOnBoardSquare(f, r); f += step[0], r += step[1]) {
      const TFigureCode code = position.m_Board[MakeSquare(f, r)];
      if (IsBlack(code)) break;
      uint8_t singleGuard = 0;
      if (position.IsSquareSafeForBlackFigure(f, r, file, rank, singleGuard, guards)) {
        ++directions;
        break;
      }
      if (code != EMPTY) break;
    }
  }
  return directions;
}

}  // namespace

uint8_t TChessboard::CountSafeDirectionsOfBlackRook(int square) const {
  return CountSafeDirectionsOfBlackLineFigure<false>(*this, square);
}

uint8_t TChessboard::CountSafeDirectionsOfBlackQueen(int square) const {
  return CountSafeDirectionsOfBlackLineFigure<true>(*this, square);
}

// Boxed-in figures: walled in by their own figures, and, with the confinement
// flag, shut in even where a neighbour is open.

bool TChessboard::IsBlackFigureBoxedIn(int square, const TBoxedInOptions& options) {
  TSquareSet reached, guards;
  uint8_t counter = 1;
  const int file = FileOf(square), rank = RankOf(square);
  switch (m_Board[square]) {
    case BLACK_BISHOP:
      return IsBlackBishopBoxedIn(file, rank, counter, guards, options);
    case BLACK_ROOK:
      return IsBlackRookBoxedIn(file, rank, counter, guards, options);
    case BLACK_QUEEN:
      return IsBlackQueenBoxedIn(file, rank, reached, guards, options);
    case BLACK_KNIGHT:
      return AreAllNeighbourSquaresBlack(square, options.kingCounts);
    default:
      return false;
  }
}

bool TChessboard::AreAllNeighbourSquaresBlack(int square, bool kingCounts) const {
  for (const auto& step : g_abKingSteps)
    if (IsOpenNeighbour(*this, FileOf(square) + step[0], RankOf(square) + step[1], kingCounts)) return false;
  return true;
}

bool TChessboard::IsBlackQueenBoxedIn(int file, int rank, TSquareSet& reached, TSquareSet& guards,
                                      const TBoxedInOptions& options) {
  reached.AddUnique(MakeSquare(file, rank));
  const TSquareSet saved = guards;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !IsOpenNeighbour(*this, file + df, rank + dr, options.kingCounts)) continue;
      if (!options.confinement || !IsBlackQueenConfined(file, rank, reached, guards)) {
        guards = saved;
        return false;
      }
    }
  return true;
}

bool TChessboard::IsBlackRookBoxedIn(int file, int rank, uint8_t& counter, TSquareSet& guards,
                                     const TBoxedInOptions& options) const {
  static constexpr int8_t kSteps[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
  counter = 1;
  const TSquareSet saved = guards;
  for (const auto& step : kSteps) {
    if (!IsOpenNeighbour(*this, file + step[0], rank + step[1], options.kingCounts)) continue;
    if (!options.confinement || !IsBlackRookConfined(file, rank, counter, guards)) {
      guards = saved;
      return false;
    }
  }
  return true;
}

namespace {

// A white pawn on the bishop's diagonal that Black cannot win or push past
// closes that side as firmly as a black figure.
bool IsWhitePawnHeldFirmly(const TChessboard& position, int file, int rank) {
  uint8_t attackers[32];
  if (position.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) > 2) return false;
  if (rank < 6) {
    for (int side : {-1, +1})
      if (IsOnBoardSquare(file + side, rank + 1) && position.m_Board[MakeSquare(file + side, rank + 1)] == BLACK_PAWN)
        return false;
  }
  if (rank > 1)
    for (int side : {-1, +1})
      if (IsOnBoardSquare(file + side, rank - 1) && position.m_Board[MakeSquare(file + side, rank - 1)] == WHITE_PAWN)
        return true;
  const int defenders = position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  if (defenders > 1) return true;
  // The single defender: its own square, the pinned mark taken off.
  return defenders == 1 && !position.IsSquareAttackedByBlack(FileOf(attackers[0] & 63), RankOf(attackers[0] & 63));
}

}  // namespace

bool TChessboard::IsBlackBishopBoxedIn(int file, int rank, uint8_t& counter, TSquareSet& guards,
                                       const TBoxedInOptions& options) const {
  counter = 1;
  for (int df : {-1, +1})
    for (int dr : {-1, +1}) {
      const int f = file + df, r = rank + dr;
      if (!IsOpenNeighbour(*this, f, r, options.kingCounts)) continue;
      if (!options.pawnRuleOff && m_Board[MakeSquare(f, r)] == WHITE_PAWN && IsWhitePawnHeldFirmly(*this, f, r))
        continue;
      if (!options.confinement || !IsBlackBishopConfined(file, rank, counter, guards, options.officerFlag))
        return false;
    }
  return true;
}

// Single steps of black figures.

bool TChessboard::CanBlackFigureMoveOneStep(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  auto canStep = [&](int df, int dr) {
    return IsOnBoardSquare(file + df, rank + dr) && !HoldsBlack(*this, file + df, rank + dr) &&
           !IsBlackFigurePinnedForStep(file, rank, df, dr);
  };
  auto anyStep = [&](const auto& steps) {
    for (const auto& step : steps)
      if (canStep(step[0], step[1])) return true;
    return false;
  };
  switch (m_Board[square]) {
    case BLACK_KING:
      return HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
    case BLACK_PAWN: {
      if (rank == 0) return false;
      if (m_Board[square - 8] == EMPTY && !IsBlackFigurePinnedForStep(file, rank, 0, -1)) return true;
      for (int side : {-1, +1})
        if (IsOnBoardSquare(file + side, rank - 1) && IsWhite(m_Board[MakeSquare(file + side, rank - 1)]) &&
            !IsBlackFigurePinnedForStep(file, rank, side, -1))
          return true;
      return false;
    }
    case BLACK_BISHOP:
      return anyStep(g_abDiagonalSteps);
    case BLACK_ROOK:
      return anyStep(g_abOrthogonalSteps);
    case BLACK_QUEEN:
      return anyStep(g_abKingSteps);
    case BLACK_KNIGHT:
      // A jump never stays on a line: a pinned knight has no move at all.
      if (IsBlackFigurePinned(file, rank)) return false;
      for (const auto& jump : g_abKnightJumps)
        if (IsOnBoardSquare(file + jump[0], rank + jump[1]) && !HoldsBlack(*this, file + jump[0], rank + jump[1]))
          return true;
      return false;
    default:
      return false;
  }
}

bool TChessboard::CanBlockingBlackNeighbourMove(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  auto neighbourCanMove = [&](const auto& steps) {
    for (const auto& step : steps) {
      const int f = file + step[0], r = rank + step[1];
      if (!IsOnBoardSquare(f, r) || !HoldsBlack(*this, f, r)) continue;
      if (!IsOnBoardSquare(f + step[0], r + step[1])) continue;
      if (CanBlackFigureMoveOneStep(MakeSquare(f, r))) return true;
    }
    return false;
  };
  switch (m_Board[square]) {
    case BLACK_BISHOP:
      return neighbourCanMove(g_abDiagonalSteps);
    case BLACK_ROOK:
      return neighbourCanMove(g_abOrthogonalSteps);
    case BLACK_QUEEN:
      return neighbourCanMove(g_abKingSteps);
    case BLACK_KNIGHT:
      for (const auto& jump : g_abKnightJumps) {
        const int f = file + jump[0], r = rank + jump[1];
        if (IsOnBoardSquare(f, r) && HoldsBlack(*this, f, r) && CanBlackFigureMoveOneStep(MakeSquare(f, r)))
          return true;
      }
      return false;
    default:
      return false;
  }
}

// The listed figures after the last move: a move beside one of them, which
// must still stand walled in on its root square.

bool TChessboard::IsLastMoveBesideBoxedInListedFigure() {
  const TSearchData& data = *m_pSearchData;
  const int count = std::min<int>(data.m_nDLFUSquares, 8);
  if (count == 0) return false;
  const int target = m_LastMove.m_To;
  bool beside = false;
  for (int i = 0; i < count && !beside; ++i) {
    const int listed = data.m_aDLFUSquares[i];
    if (listed > 63 || SquareDistance(listed, target) != 1) continue;
    const TFigureCode code = m_Board[listed];
    const int difference = std::abs(target - listed);
    if (code == BLACK_KNIGHT || !IsBlack(code)) continue;
    beside = code == BLACK_QUEEN || ((code & ROOK) == ROOK && (difference == 1 || difference == 8)) ||
             ((code & BISHOP) == BISHOP && (difference == 7 || difference == 9));
  }
  if (!beside) return false;
  for (int i = 0; i < count; ++i) {
    const TSquare root = data.m_aDLFUSquares[i];
    m_aDLFUSquares[i] = TraceFigureFromRoot(root);
    if (m_aDLFUSquares[i] != root) return false;
  }
  for (int i = 0; i < count; ++i)
    if (!IsListedFigureWalledIn(*this, data.m_aDLFUSquares[i])) return false;
  return true;
}

namespace {

bool IsListedFigureWalledIn(const TChessboard& position, int square) {
  auto walled = [&](const auto& steps) {
    for (const auto& step : steps) {
      const int f = FileOf(square) + step[0], r = RankOf(square) + step[1];
      if (IsOnBoardSquare(f, r) && !HoldsBlack(position, f, r)) return false;
    }
    return true;
  };
  switch (position.m_Board[square]) {
    case BLACK_BISHOP:
      return walled(g_abDiagonalSteps);
    case BLACK_ROOK:
      return walled(g_abOrthogonalSteps);
    case BLACK_QUEEN:
      return walled(g_abKingSteps);
    case BLACK_KNIGHT:
      return walled(g_abKnightJumps);
    default:
      return true;
  }
}

}  // namespace
