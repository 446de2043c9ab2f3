// Attack questions asked with one square emptied, and Black's pawn centre.
//
// A figure about to move, to be taken or to be lifted still stands on the
// squares; emptying its square for one question opens every line through it
// (may a king step along the line on which it is attacked?) without copying
// the record. Only the squares change: the king fields, counts and lists keep
// naming the figure, so a king on the emptied square still attacks.

#include <initializer_list>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"

bool TChessboard::IsSquareAttackedByBlackWithSquareEmptied(int file, int rank, int emptied) {
  TEmptiedSquare empty(*this, emptied);
  return IsSquareAttackedByBlack(file, rank);
}

bool TChessboard::IsSquareAttackedByBlackExceptKingWithSquareEmptied(int file, int rank, int emptied) {
  TEmptiedSquare empty(*this, emptied);
  return IsSquareAttackedByBlackExceptKing(file, rank);
}

bool TChessboard::IsSquareAttackedByWhiteExceptKingWithSquareEmptied(int file, int rank, int emptied) {
  TEmptiedSquare empty(*this, emptied);
  return IsSquareAttackedByWhiteExceptKingByRays(file, rank);
}

template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t TChessboard::ListBlackAttackersOfSquareWithSquareEmptied(int file, int rank, uint8_t* pAttackers,
                                                                 int emptied) {
  TEmptiedSquare empty(*this, emptied);
  return ListBlackAttackersOfSquare<K, P, X>(file, rank, pAttackers);
}

template uint8_t TChessboard::ListBlackAttackersOfSquareWithSquareEmptied<NoKing, MarkPinned, XRay>(int, int,
                                                                                                   uint8_t*, int);
template uint8_t TChessboard::ListBlackAttackersOfSquareWithSquareEmptied<NoKing, SkipPinned, NoXRay>(int, int,
                                                                                                      uint8_t*, int);

// Black's pawn centre.

namespace {

constexpr int kD4 = 27, kE4 = 28, kD5 = 35, kE5 = 36;
constexpr int kC4 = 26, kF4 = 29, kC5 = 34, kF5 = 37;

}  // namespace

bool TChessboard::DoBlackPawnsControlCentre() const {
  if (!m_aFigureCounts[FC_BLACK_PAWNS]) return false;
  // A square counts when a black pawn may take there without leaving a line
  // on which it shields its king.
  auto countCovered = [&](std::initializer_list<int> squares) {
    int covered = 0;
    for (int square : squares)
      for (TBitboard pawns = g_abbPawnAttacks[ColourIndex(WHITE)][square] & FiguresWithBits(BLACK, PAWN); pawns;)
        if (!IsFigurePinnedForMove<BLACK>(PopLowestSquare(pawns), square)) {
          ++covered;
          break;
        }
    return covered;
  };
  const int centre = countCovered({kD5, kE5, kE4, kD4});
  if (centre != 3) return centre == 4;
  return centre + countCovered({kC4, kC5, kF4, kF5}) > 4;
}
