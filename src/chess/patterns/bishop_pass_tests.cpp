// The tests of the bishop-pass reduction of SH_ONECOLORPLAYPOSSIBLE. A lone
// black bishop on the squares White's forces never touch may be replaced by
// Black's right to pass only when its moves are mere waiting moves: it must
// not guard anything next to its king that White needs, no pawn may give
// Black a tempo or White a target on the bishop's colour, and every white
// knight must be the one guard of some square next to the black king, so
// that the bishop could not have made a difference there.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

namespace {

// A black pawn on square may move to target as far as pins go.
bool MayBlackPawnMove(const TChessboard& position, int square, int target) {
  return !position.IsFigurePinnedForMove<BLACK>(square, target);
}

// The knight is the only white figure covering the square, x-rays included.
bool IsKnightSoleGuardOfSquare(const TChessboard& position, int knight, int file, int rank) {
  if (!IsOnBoard(file, rank)) return false;
  uint8_t attackers[exchange::MAX_ATTACKERS];
  return position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) == 1 &&
         exchange::EntrySquare(attackers[0]) == knight;
}

}  // namespace

bool TChessboard::TestWhiteKnightsForBishopPassReduction() {
  if (!m_bFigureListsValid) return false;
  const int king = m_BlackKing.Square();
  const int knights = std::min<int>(m_aFigureCounts[FC_WHITE_KNIGHTS], 2);
  for (int i = 0; i < knights; ++i) {
    const TKnightSquaresNextToKing squares = ListKnightAttacksNextToKing(m_aWhiteKnights[i], king);
    if (squares.m_nCount == 0) return false;
    bool bNeeded = false;
    for (int j = 0; j < squares.m_nCount && !bNeeded; ++j) {
      const int square = squares.m_aSquares[j];
      const TFigureCode figure = m_Board[square];
      uint8_t attackers[exchange::MAX_ATTACKERS];
      const bool bOccupied = IsBlack(figure) && figure != BLACK_BISHOP;
      bNeeded = !bOccupied &&
                ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers) <= 1;
    }
    if (!bNeeded) return false;
  }
  return true;
}

bool TChessboard::TestPawnsForBishopPassReduction(int colour) {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0 && m_aFigureCounts[FC_BLACK_PAWNS] == 0) return true;
  for (int square = 8; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    if (SquareColour(square) == colour) return false;
    const int below = square - 8;
    if (IsBlack(m_Board[below])) continue;
    if (IsWhite(m_Board[below])) {
      if (IsSquareAttackedByBlack(FileOf(below), RankOf(below))) return false;
      continue;
    }
    // A capture towards the a-file, then towards the h-file, would change
    // the pawn's colour of squares and give Black a tempo White cannot read.
    if (FileOf(square) > 0 && IsWhite(m_Board[below - 1]) && MayBlackPawnMove(*this, square, below - 1)) return false;
    if (FileOf(square) < 7 && IsWhite(m_Board[below + 1]) && MayBlackPawnMove(*this, square, below + 1)) return false;
    if (!MayBlackPawnMove(*this, square, below)) continue;
    // The push must walk into White's guard, not under Black's.
    if (!IsSquareAttackedByWhite(FileOf(below), RankOf(below))) return false;
    if (IsSquareAttackedByBlack(FileOf(below), RankOf(below))) return false;
  }
  for (int square = 8; square < 56; ++square) {
    if (m_Board[square] != WHITE_PAWN) continue;
    if (SquareColour(square) != colour) return false;
    if (m_Board[square + 8] == BLACK_PAWN) continue;
    const int rank = RankOf(square);
    if (rank < 2 || rank > 4) return false;
  }
  return true;
}

bool TChessboard::TestBlackBishopForPassReduction(int square) {
  const int king = m_BlackKing.Square();
  if (SquareDistance(square, king) > 1) return true;
  const TChessboard* parent = m_pParent;
  const TChessboard* grandparent = parent ? parent->m_pParent : nullptr;
  if (m_nRootMoves >= m_nMoves + 3 && grandparent) {
    // The bishop has just taken a white figure that came to its square: it
    // was busy capturing, not guarding.
    if (parent->m_LastMove.m_To == square && grandparent->m_Board[square] == EMPTY) return true;
    // The black king has just stepped beside it of its own free will.
    const TChessboard* greatGrandparent = grandparent->m_pParent;
    if (grandparent->m_Board[grandparent->m_LastMove.m_To] == BLACK_KING && greatGrandparent &&
        greatGrandparent->m_BlackKingChecker == CHECKER_NONE)
      return true;
  }
  return IsSquareAttackedByWhite(FileOf(square), RankOf(square)) && SquareColour(square) != SquareColour(king);
}

bool TChessboard::IsBlackBishopMobileForPassReduction(int square) const {
  if (m_aFigureCounts[FC_BLACK_PAWNS] == 0) return true;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  return GenerateBlackFigureMoves(square, moves) > 4;
}

bool TChessboard::AreWhiteKnightsSoleGuardsNearBlackKing() {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int knights = std::min<int>(m_aFigureCounts[FC_WHITE_KNIGHTS], 2);
  for (int i = 0; i < knights; ++i) {
    const int knight = m_aWhiteKnights[i];
    const int file = FileOf(knight), rank = RankOf(knight);
    const int fileSign = Sign(kingFile - file), rankSign = Sign(kingRank - rank);
    const int fileDistance = LineDistance(file, kingFile), rankDistance = LineDistance(rank, kingRank);
    const int distance = SquareDistance(file, rank, kingFile, kingRank);
    if (distance > 3 || (fileDistance == 3 && rankDistance == 3)) return false;
    if (fileDistance == 0) {
      const int target = rank + 2 * rankSign;
      if (!IsKnightSoleGuardOfSquare(*this, knight, file - 1, target) &&
          !IsKnightSoleGuardOfSquare(*this, knight, file + 1, target))
        return false;
    } else if (rankDistance == 0) {
      const int target = file + 2 * fileSign;
      if (!IsKnightSoleGuardOfSquare(*this, knight, target, rank - 1) &&
          !IsKnightSoleGuardOfSquare(*this, knight, target, rank + 1))
        return false;
    } else if (distance == 3) {
      const bool bFileFar = fileDistance == 3;
      if (!IsKnightSoleGuardOfSquare(*this, knight, file + (bFileFar ? 2 : 1) * fileSign,
                                     rank + (bFileFar ? 1 : 2) * rankSign))
        return false;
    } else if (!IsKnightSoleGuardOfSquare(*this, knight, file + fileSign, rank + 2 * rankSign) &&
               !IsKnightSoleGuardOfSquare(*this, knight, file + 2 * fileSign, rank + rankSign)) {
      return false;
    }
  }
  return true;
}
