// Square lists of the blocked figures: which figures stay where they are and
// which black pawns are stuck (read by the single-queen mate mode), whether
// black officers guard a square through a chain of black pawns, and which
// white figures a figure controls.

#include "board/chessboard.h"
#include "board/squares/geometry.h"
#include "board/types.h"

namespace {

bool IsBlackPawnAboveGuardedByOfficer(const TChessboard& position, int square);

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN; }

// A black pawn on the third rank or higher counts only when the squares of
// its file below it, down to the second rank, are already fixed.
bool StandsOnFixedFile(const TSquareList64& fixed, int square) {
  for (int below = square - 8; below >= 8; below -= 8)
    if (!fixed.Contains(TSquare(below))) return false;
  return true;
}

}  // namespace

bool TChessboard::IsSquareGuardedByBlackOfficerChain(int file, int rank) const {
  uint8_t attackers[40];
  const uint8_t count = ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
  for (int i = 0; i < count; ++i) {
    const int square = attackers[i];
    const TFigureCode code = m_Board[square];
    if (code == BLACK_KING) continue;
    if (code != BLACK_PAWN) return true;
    if (IsSquareGuardedByBlackOfficerChain(FileOf(square), RankOf(square))) return true;
  }
  return false;
}

void TChessboard::SplitFigureAndBlackPawnSquareLists(TSquareList64& fixed, TSquareList64& stuckPawns) const {
  fixed.Clear();
  stuckPawns.Clear();
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (code == EMPTY || code == BLACK_KING || code == WHITE_QUEEN) continue;
    if (code != BLACK_PAWN) {
      fixed.AddUnique(TSquare(square));
      continue;
    }
    if (!StandsOnFixedFile(fixed, square)) continue;
    fixed.AddUnique(TSquare(square));
    if (IsSquareGuardedByBlackOfficerChain(FileOf(square), RankOf(square))) continue;
    if (IsBlackPawnAboveGuardedByOfficer(*this, square)) continue;
    stuckPawns.AddUnique(TSquare(square));
  }
}

namespace {

// The square above the black pawn holds a black pawn that a black officer defends.
bool IsBlackPawnAboveGuardedByOfficer(const TChessboard& position, int square) {
  const int above = square + 8;
  if (above > 63 || position.m_Board[above] != BLACK_PAWN) return false;
  uint8_t attackers[40];
  const uint8_t count =
      position.ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(FileOf(above), RankOf(above), attackers);
  for (int i = 0; i < count; ++i)
    if (IsBlackOfficer(position.m_Board[attackers[i] & 63])) return true;
  return false;
}

}  // namespace

uint8_t TChessboard::ListWhiteFiguresControlledBy(int square, uint8_t* pList) const {
  const TFigureCode code = m_Board[square];
  const bool bWhite = IsWhite(code);
  uint8_t count = 0;
  // A figure pinned to its own king for a move onto the target is marked.
  const auto note = [&](int target) {
    if (!IsWhite(m_Board[target])) return;
    const bool bPinned = bWhite ? IsFigurePinnedForMove<WHITE>(square, target) : IsFigurePinnedForMove<BLACK>(square, target);
    pList[count++] = uint8_t(target + (bPinned ? ATTACKER_PINNED : 0));
  };
  const int file = FileOf(square), rank = RankOf(square);
  switch (KindOf(code)) {
    case PAWN: {
      const int forward = rank + (bWhite ? 1 : -1);
      for (int side : {-1, +1})
        if (IsOnBoard(file + side, forward)) note(MakeSquare(file + side, forward));
      break;
    }
    case KNIGHT: {
      const uint8_t squareClass = g_abKnightSquareClass[square];
      for (int i = 0; i < g_abKnightJumpCount[squareClass]; ++i) note(square + g_anKnightJumpOffsets[squareClass][i]);
      break;
    }
    case KING:
      for (const auto& step : g_abQueenDirections)
        if (IsOnBoard(file + step[0], rank + step[1])) note(MakeSquare(file + step[0], rank + step[1]));
      break;
    case EMPTY: break;
    default:
      for (const auto& step : g_abQueenDirections) {
        const bool bDiagonal = step[0] != 0 && step[1] != 0;
        if (!(code & (bDiagonal ? BISHOP : ROOK))) continue;
        for (int f = file + step[0], r = rank + step[1]; IsOnBoard(f, r); f += step[0], r += step[1])
          if (m_Board[MakeSquare(f, r)] != EMPTY) {
            note(MakeSquare(f, r));
            break;
          }
      }
  }
  return count;
}
