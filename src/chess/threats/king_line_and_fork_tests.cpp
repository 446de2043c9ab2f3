// Double attacks the defence screening looks for after a black reply: a loose
// white figure on a line from the white king that a black line figure can
// pin or skewer, and how much White wins around a square by knight jumps and
// rays. Nothing here changes the position for longer than one question.

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

// The directions of a line from one square to another on it.
std::pair<int, int> LineStep(int from, int to) { return {Sign(FileOf(to) - FileOf(from)), Sign(RankOf(to) - RankOf(from))}; }

}  // namespace

// Black line figures against the white king's lines.

namespace {

// KindBit is ROOK for ranks and files or BISHOP for diagonals, and queens carry both bits, so they
// take part either way. The answer is yes if such a black figure already stands behind the given
// square on the king's line, or can move there without breaking a pin.
template <uint8_t KindBit>
bool CanBlackLineFigureAttackOnKingLine(const TChessboard& position, int square) {
  const auto [fileStep, rankStep] = LineStep(position.m_WhiteKing.Square(), square);
  // The stretch of the line beyond the figure, up to and with its first
  // figure: a black line figure there attacks already, one that can step
  // onto an empty square of it will.
  const TBitboard beyond = RayMask(square, fileStep, rankStep);
  const TSquare blocker = FirstOccupiedOnRay(position.m_bbOccupied, square, fileStep, rankStep);
  // With the king on e1, the figure on e3 and a blocker on e7, the ray beyond is e4 to e8 and the
  // blocker's own ray takes off e8. Removing occupied squares then leaves e4, e5 and e6 as
  // landings.
  const TBitboard stretch = blocker == NO_SQUARE ? beyond : beyond & ~RayMask(blocker, fileStep, rankStep);
  if (blocker != NO_SQUARE && HasAllBits(position.m_Board[blocker], BLACK | KindBit)) return true;
  const TBitboard empty = stretch & ~position.m_bbOccupied;
  for (TBitboard liners = position.FiguresWithBits(BLACK, KindBit); liners;) {
    const int liner = PopLowestSquare(liners);
    const bool bQueen = KindOf(position.m_Board[liner]) == QUEEN;
    // A queen may arrive from any direction, also when only a diagonal is asked about, so her full
    // reach is used.
    const TBitboard reach = bQueen ? QueenAttacks(liner, position.m_bbOccupied)
                                   : (KindBit == ROOK ? RookAttacks(liner, position.m_bbOccupied)
                                                      : BishopAttacks(liner, position.m_bbOccupied));
    for (TBitboard targets = reach & empty; targets;)
      if (!position.IsFigurePinnedForMove<BLACK>(liner, PopLowestSquare(targets))) return true;
  }
  return false;
}

}  // namespace

// The square must share a rank or file with the white king. LineStep takes only signs, so for a
// king on e1 and a square f3 it would follow a diagonal that does not contain f3.
bool TChessboard::CanBlackRookOrQueenAttackOnLine(int square) const {
  return CanBlackLineFigureAttackOnKingLine<ROOK>(*this, square);
}

bool TChessboard::CanBlackBishopOrQueenAttackOnDiagonal(int square) const {
  return CanBlackLineFigureAttackOnKingLine<BISHOP>(*this, square);
}

namespace {

bool IsWhiteFigureOnKingLineExposed(TChessboard& position, int square) {
  const int king = position.m_WhiteKing.Square();
  const int file = FileOf(square), rank = RankOf(square);
  // The white king itself takes care of a figure next to it.
  if (SquareDistance(king, square) == 1 && !position.IsSquareAttackedByBlackWithSquareEmptied(file, rank, king))
    return false;
  const uint8_t checker = position.m_WhiteKingChecker;
  // While White is in check, a recapture on this square helps only if it also answers the check,
  // by taking the checker or by landing between it and the king. Otherwise, and in double check,
  // the defenders are not asked.
  const bool bCheckElsewhere = checker != CHECKER_NONE && checker != square &&
                               (checker == CHECKER_DOUBLE || !(Between(king, checker) & SquareBit(square)));
  uint8_t defender = 0;
  if (!bCheckElsewhere && position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, defender)) return false;
  return ShareRankOrFile(king, square) ? position.CanBlackRookOrQueenAttackOnLine(square)
                                       : position.CanBlackBishopOrQueenAttackOnDiagonal(square);
}

}  // namespace

uint8_t TChessboard::TestWhiteFiguresOnWhiteKingLines() {
  if (!FiguresWithBits(BLACK, ROOK)) return 0;  // no black rook or queen
  const int king = m_WhiteKing.Square();
  const uint8_t checker = m_BlackKingChecker;
  // A double check forces the black king to move, so no line figure has time to attack. After a
  // single check only the checking figure is tested, since Black has to deal with it first.
  if (checker == CHECKER_DOUBLE) return 0;
  if (checker != CHECKER_NONE)
    return ShareLine(checker, king) && IsPathEmpty(checker, king) && IsWhiteFigureOnKingLineExposed(*this, checker);
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const TSquare first = FirstFigureOnRay(FileOf(king), RankOf(king), fileStep, rankStep);
      if (first != NO_SQUARE && IsWhite(m_Board[first]) && IsWhiteFigureOnKingLineExposed(*this, first)) return 1;
    }
  return 0;
}

// Forks around a square.

bool TChessboard::CanWhiteKnightReachSquare(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  // One knight that may leave its square is enough; a pinned one does not count.
  for (TBitboard knights = FiguresWithBits(WHITE, KNIGHT) & g_abbKnightAttacks[square]; knights;)
    if (!IsFigurePinnedForMove<WHITE>(PopLowestSquare(knights), square)) return true;
  return false;
}

namespace {

bool IsForkTargetWon(TChessboard& position, int target) {
  const int file = FileOf(target), rank = RankOf(target);
  const int blackKing = position.m_BlackKing.Square();
  const bool bKingTakesBack = SquareDistance(blackKing, target) == 1 &&
                              !position.IsSquareAttackedByWhiteWithSquareEmptied(file, rank, blackKing);
  const bool bBlackCheckedElsewhere =
      position.m_BlackKingChecker != CHECKER_NONE && position.m_BlackKingChecker != target;
  // If another white figure gives check, Black has no time for an ordinary recapture, and only one
  // by the king itself can save the target.
  if (bBlackCheckedElsewhere) return !bKingTakesBack;
  const bool bWhiteCheckedElsewhere =
      position.m_WhiteKingChecker != CHECKER_NONE && position.m_WhiteKingChecker != target;
  // A white king in check from elsewhere leaves no time to take the target. If the target is
  // itself the single checker, taking it answers the check and the test goes on.
  if (bWhiteCheckedElsewhere || bKingTakesBack) return false;
  uint8_t defender = 0;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, defender);
}

}  // namespace

// Returns 0 if nothing is won, 1 if no officer is among the won figures, 2 if one is, and 3 if
// that officer is Black's last or the last rook or queen.
uint8_t TChessboard::TestKnightForkFromSquare(int square) {
  // Eight knight jumps and eight rays give at most sixteen targets, so the array cannot overflow.
  TSquare recorded[16];
  uint8_t count = 0;
  for (TBitboard jumps = g_abbKnightAttacks[square]; jumps;) {
    const int target = PopLowestSquare(jumps);
    if (IsBlack(m_Board[target]) && IsOfficerKind(KindOf(m_Board[target])) &&
        CanWhiteKnightReachSquare(FileOf(target), RankOf(target)) && IsForkTargetWon(*this, target))
      recorded[count++] = TSquare(target);
  }
  const int king = m_WhiteKing.Square();
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const TSquare target = FirstFigureOnRay(FileOf(square), RankOf(square), fileStep, rankStep);
      if (target == NO_SQUARE || !IsBlack(m_Board[target]) || std::count(recorded, recorded + count, target)) continue;
      const int file = FileOf(target), rank = RankOf(target);
      const bool bLineTake = (fileStep && rankStep) ? CanWhiteBishopOrQueenTakeOnSquare(file, rank)
                                                    : CanWhiteRookOrQueenTakeOnSquare(file, rank);
      const bool bKingTake = SquareDistance(target, square) == 1 && SquareDistance(target, king) == 1 &&
                             !IsSquareAttackedByBlack(FileOf(square), RankOf(square)) &&
                             !IsSquareAttackedByBlackWithSquareEmptied(file, rank, king);
      if ((bLineTake || bKingTake) && IsForkTargetWon(*this, target)) recorded[count++] = target;
    }
  if (count == 0) return 0;
  uint8_t result = 1;
  const uint8_t* counts = m_aFigureCounts;
  const int blackOfficers = counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] + counts[FC_BLACK_BISHOPS] +
                            counts[FC_BLACK_KNIGHTS];
  const int blackHeavy = counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS];
  for (uint8_t i = 0; i < count; ++i) {
    const uint8_t kind = KindOf(m_Board[recorded[i]]);
    if (!IsOfficerKind(kind)) continue;
    // If Black has one rook and one knight, there are two officers but one heavy figure: winning
    // the rook gives 3, winning only the knight gives 2.
    if (blackOfficers == 1 || (blackHeavy == 1 && (kind == ROOK || kind == QUEEN))) return 3;
    result = 2;
  }
  return result;
}
