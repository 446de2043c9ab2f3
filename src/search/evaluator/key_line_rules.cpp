// The rule blocks of the key-line, key-diagonal and black-queen-check
// heuristics. Each looks only at the black move that led to the position:
// a black rook or queen running along the problem's key file, a black bishop
// or queen running along its key diagonal, or the black queen giving one
// more check in a run of checks White cannot stop by winning her. Under the
// heuristic such a move means the key idea has failed, so the position is
// doubtful.

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

bool HasBlackMovedAlongKeyFile(const TChessboard& position);
bool HasBlackMovedAlongKeyDiagonal(const TChessboard& position);
bool HasBlackQueenRenewedCheck(const TChessboard& position);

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
  if ((m_SpecialHeuristics & SH_KEYLINE) && HasBlackMovedAlongKeyFile(*this)) return doubtful(SH_KEYLINE);
  if ((m_SpecialHeuristics & SH_KEYDIAGONAL) && HasBlackMovedAlongKeyDiagonal(*this)) return doubtful(SH_KEYDIAGONAL);
  if ((m_SpecialHeuristics & SH_DONTLETBLACKQUEENCHECKTWICE) && HasBlackQueenRenewedCheck(*this))
    return doubtful(SH_DONTLETBLACKQUEENCHECKTWICE);
  return PATTERN_GO_ON;
}

namespace {

// Steps of the key-line, key-diagonal and black-queen-check rules: a black
// rook or queen moved along the problem's key file; a black bishop or queen
// along its key diagonal; the black queen checks again from a new square
// after checking from the square she left, White cannot win her cheaply and
// has no second queen with an unpinned figure taking her.
bool HasBlackMovedAlongKeyFile(const TChessboard& position) {
  if (!position.m_pProblem) return false;
  const int keyFile = position.m_pProblem->m_nKeyLineFile;
  return FileOf(position.m_LastMove.m_From) == keyFile && FileOf(position.m_LastMove.m_To) == keyFile &&
         HasAllBits(position.m_Board[position.m_LastMove.m_To], ROOK);
}

bool HasBlackMovedAlongKeyDiagonal(const TChessboard& position) {
  return position.m_pProblem && position.m_pProblem->IsOnKeyDiagonal(position.m_LastMove.m_From) &&
         position.m_pProblem->IsOnKeyDiagonal(position.m_LastMove.m_To) &&
         HasAllBits(position.m_Board[position.m_LastMove.m_To], BISHOP);
}

bool HasBlackQueenRenewedCheck(const TChessboard& position) {
  const int from = position.m_LastMove.m_From, to = position.m_LastMove.m_To;
  if (position.m_WhiteKingChecker == CHECKER_NONE || position.m_Board[to] != BLACK_QUEEN) return false;
  // The grandparent is the position before White's last move; the queen
  // checked there from the square she has just left.
  const TChessboard* before = position.m_pParent ? position.m_pParent->m_pParent : nullptr;
  if (!before || !before->m_pParent || !IsWhiteCheckedFrom(*before, from)) return false;
  // A one-step slide along the rim is how a queen dodges, not a new attack.
  if (IsEdgeSquare(to) && SquareDistance(from, to) == 1) return false;
  const int queens = position.m_aFigureCounts[FC_WHITE_QUEENS];
  if (queens > 1 || KingDistance(position) < 3) {
    // With White's own queen close at hand a check two moves ago is needed as well.
    const TChessboard* earlier = before->m_pParent->m_pParent;
    if (!earlier || !earlier->m_pParent || earlier->m_WhiteKingChecker == CHECKER_NONE) return false;
  }
  if (position.IsBlackKingBoxedByQueenAndPawnOnSeventh() && !position.HasBlackQueenCheckedRepeatedly(4)) return false;
  if (position.CanWhiteWinQueenOnLastTarget()) return false;
  if (queens <= 1) return true;
  uint8_t attacker;
  return !position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), attacker);
}

}  // namespace
