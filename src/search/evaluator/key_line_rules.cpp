// The rule blocks of the key-line, key-diagonal and black-queen-check
// heuristics. Each looks only at the black move that led to the position:
// a black rook or queen running along the problem's key file, a black bishop
// or queen running along its key diagonal, or the black queen giving one
// more check in a run of checks White cannot stop by winning her. Under the
// heuristic such a move means the key idea has failed, so the position is
// doubtful.

#include "board/geometry.h"
#include "board/material.h"
#include "board/search_data.h"
#include "problems/problem.h"

namespace {

// White is in check in the position, by two figures or by one on the square.
bool IsWhiteCheckedFrom(const TChessboard& position, int square) {
  const uint8_t checker = position.m_WhiteKingChecker;
  return checker == CHECKER_DOUBLE || checker == square;
}

}  // namespace

int8_t TChessboard::ApplyKeyLineAndQueenCheckRules(TPatternCall& call) {
  // The log names the heuristic whose rule cut the line.
  auto doubtful = [&call](TSpecialHeuristics reason) {
    call.nReason = int32_t(reason);
    return PATTERN_DOUBTFUL;
  };
  if ((m_SpecialHeuristics & SH_KEYLINE) && HasBlackMovedAlongKeyFile()) return doubtful(SH_KEYLINE);
  if ((m_SpecialHeuristics & SH_KEYDIAGONAL) && HasBlackMovedAlongKeyDiagonal()) return doubtful(SH_KEYDIAGONAL);
  if ((m_SpecialHeuristics & SH_DONTLETBLACKQUEENCHECKTWICE) && HasBlackQueenRenewedCheck())
    return doubtful(SH_DONTLETBLACKQUEENCHECKTWICE);
  return PATTERN_GO_ON;
}

bool TChessboard::HasBlackMovedAlongKeyFile() const {
  if (!m_pProblem) return false;
  const int keyFile = m_pProblem->m_nKeyLineFile;
  return FileOf(m_LastMove.m_From) == keyFile && FileOf(m_LastMove.m_To) == keyFile &&
         HasAllBits(m_Board[m_LastMove.m_To], ROOK);
}

bool TChessboard::HasBlackMovedAlongKeyDiagonal() const {
  if (!m_pProblem || !IsValidKeyDiagonal(m_pProblem->m_shKeyDiagonal)) return false;
  const uint16_t diagonal = static_cast<uint16_t>(m_pProblem->m_shKeyDiagonal);
  const uint8_t first = diagonal >> 8, second = diagonal & 0xFF;
  return IsMoveInDiagonalLineWithSquare(m_LastMove.m_From, first, second) &&
         IsMoveInDiagonalLineWithSquare(m_LastMove.m_To, first, second) && HasAllBits(m_Board[m_LastMove.m_To], BISHOP);
}

bool TChessboard::HasBlackQueenRenewedCheck() const {
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  if (m_WhiteKingChecker == CHECKER_NONE || m_Board[to] != BLACK_QUEEN) return false;
  // The grandparent is the position before White's last move; the queen
  // checked there from the square she has just left.
  const TChessboard* before = m_pParent ? m_pParent->m_pParent : nullptr;
  if (!before || !before->m_pParent || !IsWhiteCheckedFrom(*before, from)) return false;
  // A one-step slide along the rim is how a queen dodges, not a new attack.
  if (IsEdgeSquare(to) && SquareDistance(from, to) == 1) return false;
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS];
  if (queens > 1 || KingDistance(*this) < 3) {
    // With White's own queen close at hand a check two moves ago is needed as well.
    const TChessboard* earlier = before->m_pParent->m_pParent;
    if (!earlier || !earlier->m_pParent || earlier->m_WhiteKingChecker == CHECKER_NONE) return false;
  }
  if (IsBlackKingBoxedByQueenAndPawnOnSeventh() && !HasBlackQueenCheckedRepeatedly(4)) return false;
  if (CanWhiteWinQueenOnLastTarget()) return false;
  if (queens <= 1) return true;
  uint8_t attacker;
  return !FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), attacker);
}
