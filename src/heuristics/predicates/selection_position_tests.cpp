// Position tests the special-heuristics selection consults about the black
// camp: whether the black pawns are frozen under a white bishop, whether the
// black king's corner escape square is open, and whether the black king is
// walled in by its own figures.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"

namespace {

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// The sides of the black king a figure lies on, one bit each.
enum TKingSide : uint8_t { SIDE_ABOVE = 1, SIDE_BELOW = 2, SIDE_LEFT = 4, SIDE_RIGHT = 8, ALL_SIDES = 15 };

uint8_t SidesOfKing(int kingSquare, int file, int rank) {
  uint8_t sides = 0;
  if (rank > RankOf(kingSquare)) sides |= SIDE_ABOVE;
  if (rank < RankOf(kingSquare)) sides |= SIDE_BELOW;
  if (file < FileOf(kingSquare)) sides |= SIDE_LEFT;
  if (file > FileOf(kingSquare)) sides |= SIDE_RIGHT;
  return sides;
}

constexpr int MIN_FROZEN_PAWNS = 3;
constexpr int MIN_PLIES_FOR_FROZEN_PAWNS = 16;

}  // namespace

uint8_t TChessboard::CountGoodMovesOfBlackFigure(int square, uint8_t limit) {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().CountGoodMovesOfBlackFigure(square, limit);
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(square, moves);
  uint8_t good = 0;
  for (uint8_t i = 0; i < count && good < limit; ++i) {
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    // A move the move maker already judges lost for White is as good as any.
    if (made != MM_MADE || (!child.CanSideToMoveWinLastMovedFigure() && !child.HasWhiteMateInOne())) ++good;
  }
  return good;
}

bool TChessboard::HasGoodBlackFigureMove() {
  for (int square = 0; square < 64; ++square)
    if (IsBlack(m_Board[square]) && m_Board[square] != BLACK_KING && CountGoodMovesOfBlackFigure(square, 1)) return true;
  return false;
}

uint8_t TChessboard::CountBlackOfficersWithGoodMoves() {
  uint8_t officers = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (IsBlack(figure) && IsOfficerKind(KindOf(figure)) && CountGoodMovesOfBlackFigure(square, 1)) ++officers;
  }
  return officers;
}

namespace {

// A black pawn pinned to its king off the king's file cannot push.
// A pinned pawn may still push along the king's file; elsewhere the pin holds it.
bool IsBlackPawnHeldByPin(const TChessboard& position, int file, int rank) {
  return file != FileOf(position.m_BlackKing.Square()) && position.WouldVacatingSquareExposeBlackKing(file, rank);
}

}  // namespace

bool TChessboard::AreBlackPawnsFrozenUnderWhiteBishop() {
  if (m_nMoves < MIN_PLIES_FOR_FROZEN_PAWNS || m_aFigureCounts[FC_WHITE_BISHOPS] == 0 ||
      m_aFigureCounts[FC_BLACK_PAWNS] < MIN_FROZEN_PAWNS || HasGoodBlackFigureMove())
    return false;
  int frozen = 0;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int file = FileOf(square), rank = RankOf(square);
    // A pawn that can take a white figure is not frozen, and neither are the others.
    for (const int side : {-1, 1})
      if (IsOnBoardSquare(file + side, rank - 1) && IsWhite(m_Board[MakeSquare(file + side, rank - 1)])) return false;
    if (m_Board[MakeSquare(file, rank - 1)] != EMPTY) continue;
    if (IsBlackPawnHeldByPin(*this, file, rank)) continue;
    // A pinned neighbour on a lower rank would free the pawn's path once it moves.
    if (rank < 6)
      for (const int side : {-1, 1})
        if (IsOnBoardSquare(file + side, rank) && m_Board[MakeSquare(file + side, rank)] == BLACK_PAWN &&
            IsBlackPawnHeldByPin(*this, file + side, rank))
          return false;
    // A white figure stepping in front could be taken: the push is only postponed.
    if (CanBlackCaptureOnSquareAfterLiftingFigure(file, rank - 1, square)) return false;
    uint8_t attackers[32];
    const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank - 1, attackers);
    for (int i = 0; i < count; ++i)
      if (m_Board[attackers[i] & 63] == WHITE_BISHOP) {
        ++frozen;
        break;
      }
  }
  return frozen >= MIN_FROZEN_PAWNS;
}

bool TChessboard::IsCornerEscapeSquareFree() const {
  const int king = m_BlackKing.Square();
  const int file = FileOf(king), rank = RankOf(king);
  if (EdgeDistance(king) != 0 || g_abEdgeDistance[file] > 2 || g_abEdgeDistance[rank] > 2) return false;
  const int escapeFile = file < 4 ? 1 : 6, escapeRank = rank < 4 ? 1 : 6;
  return m_Board[MakeSquare(escapeFile, escapeRank)] == EMPTY && !IsSquareAttackedByWhite(escapeFile, escapeRank);
}

bool TChessboard::IsBlackKingFortified() const {
  constexpr int MAX_UNFORTIFYING_FIGURES = 8;
  if (CountFiguresBesidesKing(m_aFigureCounts, BLACK) <= MAX_UNFORTIFYING_FIGURES) return false;
  const int king = m_BlackKing.Square();
  int occupied = 0, innerOccupied = 0, black = 0, outerBlack = 0, heldInner = 0;
  uint8_t sides = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      const int file = FileOf(king) + df, rank = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !IsOnBoardSquare(file, rank)) continue;
      const TFigureCode code = m_Board[MakeSquare(file, rank)];
      if (code == EMPTY) continue;
      const bool inner = std::abs(df) <= 1 && std::abs(dr) <= 1;
      ++occupied;
      innerOccupied += inner;
      if (!IsBlack(code)) continue;
      ++black;
      if (!inner) {
        ++outerBlack;
      } else {
        // An inner guard White outnumbers falls, and the wall with it.
        uint8_t whites[32], blacks[32];
        const int attacking = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, whites);
        if (attacking > 1 && ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, blacks) < attacking)
          continue;
        ++heldInner;
      }
      sides |= SidesOfKing(king, file, rank);
    }
  if (heldInner > 1 && outerBlack > 1 && sides == ALL_SIDES) return true;
  return occupied > 6 && black > 2 && innerOccupied > 1;
}
