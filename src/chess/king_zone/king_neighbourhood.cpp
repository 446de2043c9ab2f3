// Small tests of the squares near the two kings and of the mobility of the
// black figures, asked by the defence screening, the pattern evaluator, the
// special heuristics and the shallow mate tests. A king or figure lifted or
// shifted for a question is put back before returning.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

// Any material other than the two balances below returns true before the flights are counted, so
// false always means that one of them is on the board.
bool TChessboard::TestBlackKingMobilityInQueenEnding() {
  const uint8_t* counts = m_aFigureCounts;
  if (!counts[FC_BLACK_QUEENS] || !counts[FC_BLACK_PAWNS]) return true;
  const int whiteOfficers = counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS];
  const bool bQueenAgainst = counts[FC_WHITE_QUEENS] == 1 && !counts[FC_WHITE_PAWNS] &&
                             whiteOfficers <= counts[FC_BLACK_ROOKS] + counts[FC_BLACK_QUEENS] - 1;
  const bool bPawnAgainst = counts[FC_WHITE_PAWNS] == 1 && !counts[FC_WHITE_QUEENS] && whiteOfficers == 0;
  if (!bQueenAgainst && !bPawnAgainst) return true;
  const bool bWhiteInCheck = m_WhiteKingChecker != CHECKER_NONE;
  // More flights ask for more: none passes outright, one needs White not in check, two also need
  // the kings within three squares, and three or more fail.
  switch (CountBlackKingFlightSquaresFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) {
    case 0:
      return true;
    case 1:
      return !bWhiteInCheck;
    case 2:
      return SquareDistance(m_WhiteKing.Square(), m_BlackKing.Square()) <= 3 && !bWhiteInCheck;
    default:
      return false;
  }
}

// Only listed squares exactly two king steps away count, since the neighbours shared with such a
// square are the steps that bring the king beside it.
bool TChessboard::CanWhiteKingStepTowardListedSquare(int count, const TSquare* pSquares) {
  const int king = m_WhiteKing.Square();
  for (int i = 0; i < count; ++i) {
    if (SquareDistance(king, pSquares[i]) != 2) continue;
    for (TBitboard common = g_abbKingAttacks[king] & g_abbKingAttacks[pSquares[i]]; common;) {
      const int step = PopLowestSquare(common);
      if (IsWhite(m_Board[step])) continue;
      // With the king off its square, a black line running through it also covers the step behind.
      // The guard restores it before the next step.
      TEmptiedSquare lifted(*this, king);
      if (!IsSquareAttackedByBlack(FileOf(step), RankOf(step))) return true;
    }
  }
  return false;
}

uint8_t TChessboard::CountFreeSquaresOfBlackKingTowardWhiteKing() {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int df = m_WhiteKing.m_File - kingFile, dr = m_WhiteKing.m_Rank - kingRank;
  // The larger distance picks the side, a tie going to the file. With the black king on g4 and the
  // white king on e1 (two files, three ranks), f3, g3 and h3 are asked.
  const bool bRank = std::abs(dr) > std::abs(df);
  TEmptiedSquare lifted(*this, m_BlackKing.Square());
  uint8_t count = 0;
  for (const int offset : {-1, 0, +1}) {
    const int file = bRank ? kingFile + offset : kingFile + Sign(df);
    const int rank = bRank ? kingRank + Sign(dr) : kingRank + offset;
    if (IsOnBoard(file, rank) && !IsSquareAttackedByWhiteByRays(file, rank)) ++count;
  }
  return count;
}

// Searches depth first without remembering visited squares, so paths may turn back and the work
// can grow eightfold per step. Steps must start at 1 or more, as the recursion ends only at 1.
bool TChessboard::CanBlackKingReachOpenSquareInSteps(TChessboard& position, int steps, int file, int rank) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int toFile = file + df, toRank = rank + dr;
      if ((!df && !dr) || !IsOnBoard(toFile, toRank) || position.IsSquareAttackedByWhite(toFile, toRank)) continue;
      // An open square: more than three flights for the king standing there.
      if (steps == 1 ? position.CountBlackKingFlightSquaresFrom(toFile, toRank) > 3
                     : CanBlackKingReachOpenSquareInSteps(position, steps - 1, toFile, toRank))
        return true;
    }
  return false;
}

bool TChessboard::TestWhiteKingCheckNearFirstRank(int square) {
  if (m_WhiteKingChecker == CHECKER_NONE || RankOf(square) > 1) return false;
  const int file = FileOf(square), king = m_WhiteKing.Square();
  // The corner is the first-rank square on this file or, if White stands there, a neighbour White
  // also holds, the lower file tried first.
  int corner = MakeSquare(file, 0);
  if (IsWhite(m_Board[corner])) {
    if (file > 0 && IsWhite(m_Board[corner - 1])) corner -= 1;
    else if (file < 7 && IsWhite(m_Board[corner + 1])) corner += 1;
    else return false;
  }
  if (ShareLine(corner, king)) return false;
  if (SquareDistance(square, king) == 1 && !IsSquareAttackedByBlack(file, RankOf(square))) return false;
  const int lastTarget = m_LastMove.m_To;
  if (!ShareLine(lastTarget, corner)) return false;
  if (SquareDistance(lastTarget, corner) <= 1) {
    TEmptiedSquare lifted(*this, square);
    if (!IsSquareAttackedByBlack(FileOf(corner), RankOf(corner))) return false;
  }
  // Beyond two squares no common neighbour exists. At two, off a shared line, there are two: king
  // e2 and corner g1 share f1 and f2, and either one left unattacked by Black fails the test.
  if (SquareDistance(king, corner) > 2) return true;
  for (TBitboard common = g_abbKingAttacks[king] & g_abbKingAttacks[corner]; common;) {
    const int between = PopLowestSquare(common);
    if (!IsSquareAttackedByBlack(FileOf(between), RankOf(between))) return false;
  }
  return true;
}

bool TChessboard::HasOnlyMobileBlackRookOrQueenAndNoKingFlight() {
  TSquareSet mobile;
  // The set's first entry is read only once the count is known to be one.
  if (CollectMobileBlackFigures(&mobile) != 1) return false;
  return IsRookOrQueenOf(BLACK, m_Board[mobile.m_aSquares[0]]) &&
         !HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
}

bool TChessboard::IsAnyBlackFigureOpenToTacticalTest() {
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    // A figure this far back that an unpinned white pawn attacks is passed over without asking for
    // its safe moves.
    if (RankOf(square) >= 6 && IsSquareAttackedByUnpinnedWhitePawn(FileOf(square), RankOf(square))) continue;
    if (HasBlackFigureSafeMove(square)) return true;
  }
  return false;
}

bool TChessboard::HasOpenLinesToOwnKingAndSquare(int square, int other) const {
  if (!ShareLine(square, other)) return false;
  // An empty square counts as black here and is measured against the black king.
  const int king = IsWhite(m_Board[square]) ? m_WhiteKing.Square() : m_BlackKing.Square();
  return ShareLine(square, king) && IsPathEmpty(square, king) && IsPathEmpty(square, other);
}

bool TChessboard::IsWhiteKingAttackedAfterFigureShift(int from, int to) {
  // The shift stays on the board until the attack test below has its answer.
  TTrialMove shift(*this, TSquare(from), TSquare(to), KindOf(m_Board[from]));
  return IsSquareAttackedByBlack(m_WhiteKing.m_File, m_WhiteKing.m_Rank);
}

bool TChessboard::CanWhiteFigureMoveSafelyNextToBlackKing(int square) {
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = FilterLegalWhiteMoves(moves, GenerateWhiteFigureMoves(square, moves));
  const int king = m_BlackKing.Square();
  for (uint8_t i = 0; i < count; ++i) {
    const int to = moves[i].m_To, file = FileOf(to), rank = RankOf(to);
    // Support must come from another figure, so the mover's old square is emptied. A queen going
    // from h5 to h7 beside a king on g8 needs, say, a bishop on d3.
    if (SquareDistance(to, king) != 1 || !IsSquareAttackedByWhiteWithSquareEmptied(file, rank, square)) continue;
    uint8_t attacker;
    // The king is left out as a capturer because the support just found forbids it to take.
    if (!FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteQueenMoveSafelyNextToBlackKing() {
  for (TBitboard queens = FiguresWithBits(WHITE, QUEEN); queens;)
    if (CanWhiteFigureMoveSafelyNextToBlackKing(PopLowestSquare(queens))) return true;
  return false;
}
