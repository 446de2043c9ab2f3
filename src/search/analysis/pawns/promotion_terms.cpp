// Terms about pawns and promotions: whether a white pawn promotes in time or
// unhindered, whether the white king escorts a pawn through, whether the
// black king reaches its own pawns and whether the white king can get in
// its way, whether a black figure came from a recent pawn move, and whether
// a black pawn beside its king still has a free move (Black's tempo moves).
// Only the last plays moves, on the ply slots below the position.

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

constexpr int SEVENTH_RANK = 6, EIGHTH_RANK = 7;
// How many earlier black moves the recent-pawn test follows back.
constexpr int RECENT_BLACK_MOVES = 6;

bool IsWhiteToMove(const TChessboard& position) { return position.m_nMoves % 2 == 1; }

// The position whose last move was Black's move before the given one's: one
// ply back when White moved last, then two plies per black move.
const TChessboard* PreviousBlackMovePosition(const TChessboard& position) {
  const TChessboard* parent = position.m_pParent;
  if (!IsWhiteToMove(position)) return parent;
  return parent ? parent->m_pParent : nullptr;
}

// The empty promotion square Q of a pawn beside the white king: one black
// figure attacks it and no other black figure can come to guard it.
bool IsPromotionSquareHeldByOneBlackGuard(TChessboard& position, int file) {
  uint8_t attackers[32];
  if (position.ListBlackAttackersOfSquare<King, SkipPinned, XRay>(file, EIGHTH_RANK, attackers) != 1) return false;
  TMove guards[MAX_SIDE_MOVES];
  const uint8_t count = position.ListBlackMovesGuardingSquare(file, EIGHTH_RANK, guards);
  for (uint8_t i = 0; i < count; ++i)
    if (guards[i].m_From != attackers[0]) return false;
  return true;
}

}  // namespace

bool TChessboard::CanSomeWhitePawnPromoteInTime(TChessboard& record) {
  // The race tests play on the slot the record may be; it must come back as it was.
  TChessboardRestorer restorer(&record);
  for (int square = 8; square < 56; ++square)
    if (m_Board[square] == WHITE_PAWN && CanWhitePawnPromoteInTime(square)) return true;
  return false;
}

bool TChessboard::HasFreeWhitePawnOnSeventh() {
  for (int pawn = 8 * SEVENTH_RANK; pawn < 8 * EIGHTH_RANK; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN || m_Board[pawn + 8] != EMPTY) continue;
    const int file = FileOf(pawn);
    if (!IsSquareAttackedByBlack(file, SEVENTH_RANK) && !IsSquareAttackedByBlack(file, EIGHTH_RANK) &&
        !CanAnyBlackFigureGuardSquare(file, EIGHTH_RANK))
      return true;
  }
  return false;
}

bool TChessboard::CanWhiteKingEscortPawnToPromotion() {
  const int kingFile = m_WhiteKing.m_File;
  if (m_WhiteKing.m_Rank < SEVENTH_RANK || !m_pParent) return false;
  const TKingSquare& before = m_pParent->m_WhiteKing;
  const auto isBlackAt = [&](int file) { return IsOnBoard(file, EIGHTH_RANK) && IsBlack(m_Board[MakeSquare(file, EIGHTH_RANK)]); };
  for (const int side : {-1, +1}) {
    const int file = kingFile + side;
    if (!IsOnBoard(file, SEVENTH_RANK) || m_Board[MakeSquare(file, SEVENTH_RANK)] != WHITE_PAWN) continue;
    const TFigureCode onPromotion = m_Board[MakeSquare(file, EIGHTH_RANK)];
    if (IsWhite(onPromotion) || isBlackAt(kingFile + 2 * side) || isBlackAt(kingFile)) continue;
    // A king that stood by the square already brings nothing new.
    if (SquareDistance(before.m_File, before.m_Rank, file, EIGHTH_RANK) <= 1) continue;
    if (IsBlack(onPromotion)) {
      if (!IsSquareAttackedByBlack(file, EIGHTH_RANK) && !CanAnyBlackFigureGuardSquare(file, EIGHTH_RANK)) return true;
    } else if (IsPromotionSquareHeldByOneBlackGuard(*this, file)) {
      return true;
    }
  }
  return false;
}

bool TChessboard::CanWhiteKingObstructBlackKingRoute(const TSquareSet& pawns, const TSquare* pRoute) {
  const int step = pRoute[1], whiteKing = m_WhiteKing.Square();
  if (SquareDistance(whiteKing, step) != 2) return false;
  TSquareSet between;
  GetCommonNeighbourSquares(whiteKing, step, between);
  for (int i = 0; i < between.m_nCount; ++i) {
    const TSquare o = between.m_aSquares[i];
    if (IsSquareAttackedByBlack(FileOf(o), RankOf(o))) continue;
    uint8_t verdict;
    {
      TChessboardRestorer restorer(this);
      if (m_Board[o] != EMPTY) TakeFigureOff(o);
      TakeFigureOff(TSquare(whiteKing));
      PutFigureOn(WHITE_KING, o);
      const TSquare start = pRoute[0];
      if (start != m_BlackKing.Square() && m_Board[start] == EMPTY) {
        TakeFigureOff(TSquare(m_BlackKing.Square()));
        PutFigureOn(BLACK_KING, start);
      }
      verdict = AreBlackPawnsFarFromBlackKing(pawns);
    }
    if (verdict != PAWNS_NEAR_KING) return true;
  }
  return false;
}

bool TChessboard::IsFigureFromRecentBlackPawnMove(int square) {
  if (!m_pParent) return false;
  // At the root only a mate search from a game position has a line behind it.
  if (m_nMoves == m_nRootMoves && !(m_pProblem && m_pProblem->m_bAuxMateSearch)) return false;
  int traced = square;
  if (m_LastMove.m_To == square) {
    traced = m_LastMove.m_From;
    if (m_pParent->m_Board[traced] == BLACK_PAWN) return true;
  }
  const TChessboard* position = PreviousBlackMovePosition(*this);
  for (int step = 0; step < RECENT_BLACK_MOVES && position && position->m_pParent; ++step) {
    if (position->m_LastMove.m_To == traced) {
      traced = position->m_LastMove.m_From;
      if (position->m_pParent->m_Board[traced] == BLACK_PAWN) return true;
    }
    position = position->m_pParent->m_pParent;
  }
  return false;
}

bool TChessboard::HasBlackPawnBesideKingFreeMove() {
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!IsOnBoard(file + fileStep, rank + rankStep)) continue;
      const int square = MakeSquare(file + fileStep, rank + rankStep);
      if (m_Board[square] == BLACK_PAWN && HasUnpunishedBlackPawnMove(square)) return true;
    }
  return false;
}

bool TChessboard::HasUnpunishedBlackPawnMoveBlackToMove(int square) {
  const bool bPawn = m_Board[square] == BLACK_PAWN;
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(square, moves);
  for (auto [child, move, made] : PlayedBlackReplies(*this, count, moves)) {
    // A reply the special heuristics refuse is no punishment White can show.
    if (made == MM_DEFENDS) return true;
    const bool bPunished = child.HasWhiteMateInOne() || child.CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal() ||
                           (!bPawn && (child.CanSideToMoveWinLastMovedFigure() || child.CanWhiteWinLastMovedBlackFigure()));
    if (!bPunished) return true;
  }
  return false;
}

bool TChessboard::HasUnpunishedBlackPawnMove(int square) {
  if (!IsWhiteToMove(*this)) return HasUnpunishedBlackPawnMoveBlackToMove(square);
  if (m_WhiteKingChecker == CHECKER_NONE) return PlayWhitePassOnNextPly().HasUnpunishedBlackPawnMoveBlackToMove(square);
  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckEvasions(evasions);
  for (auto [child, move] : PlayedWhiteMoves(*this, count, evasions)) {
    if (move.m_To == square || !child.HasUnpunishedBlackPawnMoveBlackToMove(square)) return false;
  }
  return true;
}
