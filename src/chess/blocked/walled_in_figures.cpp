// Walled-in and blocked figures: whether a single figure can move at all,
// judged from the figures around it rather than from a move generation. A
// black figure walled in by its own men, white officers that cannot usefully
// move, and white figures stuck under guarded black pawns.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

bool HoldsBlack(const TChessboard& position, int file, int rank) {
  return IsBlack(position.m_Board[MakeSquare(file, rank)]);
}

template <typename TSteps>
bool AreAllStepsBlack(const TChessboard& position, int file, int rank, const TSteps& steps) {
  for (const auto& step : steps)
    if (IsOnBoardSquare(file + step[0], rank + step[1]) && !HoldsBlack(position, file + step[0], rank + step[1]))
      return false;
  return true;
}

}  // namespace

// Black figures walled in by their own men.

template <bool bNeighboursToo>
bool TChessboard::IsBlackFigureWalledInAs(const TChessboard& position, int file, int rank) {
  const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
  if (code == BLACK_KNIGHT) return AreAllStepsBlack(position, file, rank, g_abKnightJumps);
  if (code == BLACK_PAWN) {
    if (rank == 0 || position.m_Board[MakeSquare(file, rank - 1)] == EMPTY) return false;
    for (int side : {-1, +1})
      if (IsOnBoardSquare(file + side, rank - 1) && IsWhite(position.m_Board[MakeSquare(file + side, rank - 1)]))
        return false;
    return true;
  }
  if (!IsBlack(code) || code == BLACK_KING) return true;
  if ((code & ROOK) == ROOK) {
    static constexpr int8_t kSteps[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
    if (!AreAllStepsBlack(position, file, rank, kSteps)) return false;
    // A heavy neighbour that can itself move would let this one out after it.
    if constexpr (bNeighboursToo)
      for (const auto& step : kSteps) {
        const int f = file + step[0], r = rank + step[1];
        if (!IsOnBoardSquare(f, r)) continue;
        const TFigureCode neighbour = position.m_Board[MakeSquare(f, r)];
        if (IsBlack(neighbour) && (neighbour & ROOK) == ROOK && neighbour != BLACK_KING &&
            !IsBlackFigureWalledInAs<false>(position, f, r))
          return false;
      }
  }
  if ((code & BISHOP) == BISHOP && !AreAllStepsBlack(position, file, rank, g_abDiagonalSteps)) return false;
  return true;
}

bool TChessboard::IsBlackFigureWalledIn(const TChessboard& position, int file, int rank) {
  return IsBlackFigureWalledInAs<true>(position, file, rank);
}

bool TChessboard::IsBlackFigureWalledInByNeighbours(const TChessboard& position, int file, int rank) {
  return IsBlackFigureWalledInAs<false>(position, file, rank);
}

// White figures that cannot usefully move.

bool TChessboard::IsWhiteFigureWalledInByOwnFigures(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  auto allWhite = [&](const auto& steps) {
    for (const auto& step : steps) {
      const int f = file + step[0], r = rank + step[1];
      if (!IsOnBoardSquare(f, r)) continue;
      const TFigureCode code = m_Board[MakeSquare(f, r)];
      if (!IsWhite(code) || code == WHITE_KING) return false;
    }
    return true;
  };
  switch (m_Board[square]) {
    case WHITE_KNIGHT:
      return allWhite(g_abKnightJumps);
    case WHITE_BISHOP:
      return allWhite(g_abDiagonalSteps);
    case WHITE_ROOK:
      return allWhite(g_abOrthogonalSteps);
    case WHITE_QUEEN:
      return allWhite(g_abKingSteps);
    default:
      return false;
  }
}

bool TChessboard::IsWhiteFigureWalledIn(int square) const {
  if (m_Board[square] != WHITE_BISHOP) return IsWhiteFigureWalledInByOwnFigures(square);
  // A bishop is also shut in by an empty diagonal neighbour next to the black
  // king that no other white figure covers: it would be taken there.
  const int file = FileOf(square), rank = RankOf(square), blackKing = m_BlackKing.Square();
  for (const auto& step : g_abDiagonalSteps) {
    const int f = file + step[0], r = rank + step[1];
    if (!IsOnBoardSquare(f, r)) continue;
    const int neighbour = MakeSquare(f, r);
    const TFigureCode code = m_Board[neighbour];
    if (IsWhite(code) && code != WHITE_KING) continue;
    if (code != EMPTY || SquareDistance(neighbour, blackKing) != 1) return false;
    for (TBitboard others = FiguresOf(WHITE) & ~SquareBit(square); others;)
      if (IsSquareAttackedByFigureAt(neighbour, PopLowestSquare(others))) return false;
  }
  return true;
}

namespace {

bool IsWhitePawnCaptureFree(const TChessboard& position, int pawn, int target) {
  return IsBlack(position.m_Board[target]) && !position.IsFigurePinnedForMove<WHITE>(pawn, target);
}

// A knight's jump square stays shut: a white pawn there that can neither push
// nor take, a white figure that cannot make room, or a square Black holds.
bool IsKnightJumpSquareShut(TChessboard& position, int file, int rank) {
  const TSquare square = MakeSquare(file, rank);
  const TFigureCode code = position.m_Board[square];
  if (code == WHITE_PAWN) {
    if (rank == 7 || KindOf(position.m_Board[square + 8]) != PAWN) return false;
    for (int side : {-1, +1})
      if (IsOnBoardSquare(file + side, rank + 1) &&
          IsWhitePawnCaptureFree(position, square, MakeSquare(file + side, rank + 1)))
        return false;
    return true;
  }
  if (code == WHITE_KING) return !position.HasWhiteKingFlightSquare();
  if (IsWhite(code)) return position.IsWhiteFigureWalledIn(square);
  if (IsBlack(code) && KindOf(code) >= BISHOP) return false;
  if (!position.IsSquareAttackedByBlack(file, rank)) return false;
  if (rank < 6 && position.m_aFigureCounts[FC_BLACK_PAWNS])
    for (int side : {-1, +1}) {
      const int f = file + side;
      if (IsOnBoardSquare(f, rank + 1) && position.m_Board[MakeSquare(f, rank + 1)] == BLACK_PAWN &&
          !position.IsFigurePinnedForMove<BLACK>(MakeSquare(f, rank + 1), square))
        return true;
    }
  uint8_t attackers[32];
  return position.ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers) <= 1;
}

}  // namespace

bool TChessboard::IsWhiteOfficerImmobile(int square) {
  if (IsWhiteFigureWalledInByOwnFigures(square)) return true;
  if (m_Board[square] != WHITE_KNIGHT) return false;
  for (const auto& jump : g_abKnightJumps) {
    const int f = FileOf(square) + jump[0], r = RankOf(square) + jump[1];
    if (IsOnBoardSquare(f, r) && !IsKnightJumpSquareShut(*this, f, r)) return false;
  }
  return true;
}

uint8_t TChessboard::CountImmobileWhiteOfficers(TChessboard& position) {
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square)
    if (IsWhite(position.m_Board[square]) && position.m_Board[square] > WHITE_PAWN)
      count += position.IsWhiteOfficerImmobile(square);
  return count;
}

bool TChessboard::CanUnpinnedWhitePawnCaptureOnSquare(int target) const {
  const int file = FileOf(target), rank = RankOf(target);
  if (rank < 2) return false;
  if (m_WhiteKingChecker == CHECKER_DOUBLE || (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target))
    return false;
  for (int side : {-1, +1}) {
    const int f = file + side;
    if (!IsOnBoardSquare(f, rank - 1)) continue;
    const TSquare pawn = MakeSquare(f, rank - 1);
    if (m_Board[pawn] == WHITE_PAWN && !IsFigurePinnedForMove<WHITE>(pawn, target)) return true;
  }
  // En passant: the black pawn just came past the capturing pawn's square.
  if (rank != 4 || m_Board[target] != BLACK_PAWN || !m_pParent || m_LastMove.m_From != target + 16 ||
      m_LastMove.m_To != target)
    return false;
  for (int side : {-1, +1}) {
    const int f = file + side;
    if (!IsOnBoardSquare(f, rank)) continue;
    const TSquare pawn = MakeSquare(f, rank);
    if (m_Board[pawn] == WHITE_PAWN && !IsFigurePinnedForMove<WHITE>(pawn, target + 8)) return true;
  }
  return false;
}

// The white figure can leave its square unless a guarded black pawn in front
// of it keeps it there: one that a listed blocked figure would take back, or
// one that a black officer guards while shut in itself.
bool TChessboard::CanWhiteFigureMoveUnlessBlockedByGuardedPawn(int file, int rank) {
  const TSquare square = MakeSquare(file, rank);
  if (rank < 6 && m_Board[square + 8] == BLACK_PAWN) {
    if ((m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && CanListedFigureTakeOnSquare(square + 8)) return false;
    uint8_t attackers[32];
    const int count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank + 1, attackers);
    for (int i = 0; i < count; ++i)
      if (KindOf(m_Board[attackers[i]]) >= BISHOP &&
          IsBlackFigureBoxedIn(attackers[i], {.kingCounts = true, .confinement = true}))
        return false;
  }
  if (m_Board[square] == WHITE_KING) return HasWhiteKingFlightSquareInCheck();
  return CanWhiteFigureMoveWithoutLoss(square);
}

// Listed blocked figures that take on a square.

bool TChessboard::CanListedFigureTakeOnSquare(int target) const {
  const int count = std::min<int>(m_pSearchData->m_nDLFUSquares, 8);
  for (int i = 0; i < count; ++i) {
    const TSquare square = m_aDLFUSquares[i];
    if (square > 63 || square == target || !IsSquareAttackedByFigureAt(target, square)) continue;
    const uint8_t colour = IsWhite(m_Board[square]) ? WHITE : BLACK;
    const bool pinned =
        colour == WHITE ? IsFigurePinnedForMove<WHITE>(square, target) : IsFigurePinnedForMove<BLACK>(square, target);
    if (!pinned) return true;
  }
  return false;
}
