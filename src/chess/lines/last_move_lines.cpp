// Pins and lines opened by the last move: the white figure that the black
// line figure which has just moved pins against the white king, the line
// figure that now looks through the square the mover left, and whether White
// wins the black figure that has just moved.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

template <TChessboard::TPinnedPawns Pawns>
bool DoesPinTakeAMoveFromPawn(const TChessboard& position, int pawn, int pinner, int step);

// The kind bit of the line through two squares: ROOK on a rank or file,
// BISHOP on a diagonal.
uint8_t LineKindBetween(int a, int b) { return ShareRankOrFile(a, b) ? ROOK : BISHOP; }

}  // namespace

template <TChessboard::TPinnedPawns Pawns>
uint8_t TChessboard::RateWhitePinByLastBlackMove() {
  const int pinner = m_LastMove.m_To, king = m_WhiteKing.Square();
  if (pinner == king || !ShareLine(pinner, king)) return 0;
  const uint8_t line = LineKindBetween(pinner, king);
  if (!IsBlack(m_Board[pinner]) || !(KindOf(m_Board[pinner]) & line)) return 0;
  const int step = StepTowards(pinner, king);
  const TSquare pinned = FirstOccupiedOnRay(m_bbOccupied, pinner, Sign(FileOf(king) - FileOf(pinner)),
                                            Sign(RankOf(king) - RankOf(pinner)));
  // Nothing between them is a check, not a pin; a white line figure of the
  // line's kind may take the pinner.
  if (pinned == king || !IsWhite(m_Board[pinned]) || (KindOf(m_Board[pinned]) & line)) return 0;
  if (!IsPathEmpty(pinned, king)) return 0;
  if (m_Board[pinned] == WHITE_PAWN && !DoesPinTakeAMoveFromPawn<Pawns>(*this, pinned, pinner, step)) return 0;

  const int file = FileOf(pinned), rank = RankOf(pinned);
  if (IsSquareAttackedByWhiteExceptKing(file, rank)) return 1;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t blackAttackers = ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(file, rank, attackers);
  const int distance = SquareDistance(pinned, king);
  if (distance <= 1 && blackAttackers <= 1) return 1;
  if (distance == 2 && blackAttackers == 1) return CanWhiteGuardSquareInOneMove2(file, rank, 0) ? 1 : 2;
  return CanWhiteGuardSquareInOneMove(file, rank) ? 1 : 2;
}

namespace {

// Steps of the pin and line tests of the last move.
template <TChessboard::TPinnedPawns Pawns>
bool DoesPinTakeAMoveFromPawn(const TChessboard& position, int pawn, int pinner, int step) {
  if constexpr (Pawns == TChessboard::NoPawns) return false;
  // Black figures the pawn could take, pinner aside.
  auto blackToTake = [&](bool bPinnerCounts) {
    for (int side : {-1, +1}) {
      if (FileOf(pawn) + side < 0 || FileOf(pawn) + side > 7) continue;
      const int target = pawn + 8 + side;
      if (IsBlack(position.m_Board[target]) && (bPinnerCounts || target != pinner)) return true;
    }
    return false;
  };
  // Pinned along its file the pawn keeps its push, so only a capture is lost.
  if (step == 8 || step == -8) return blackToTake(true);
  return position.m_Board[pawn + 8] == EMPTY || blackToTake(false);
}

}  // namespace

template uint8_t TChessboard::RateWhitePinByLastBlackMove<TChessboard::WithPawns>();
template uint8_t TChessboard::RateWhitePinByLastBlackMove<TChessboard::NoPawns>();

namespace {

template <uint8_t Mover>
TSquare FindSliderUncoveredByMoveOf(TChessboard& position, int target) {
  const int vacated = position.m_LastMove.m_From;
  const TSquare slider = FirstOccupiedOnRay(position.m_bbOccupied, vacated, Sign(FileOf(vacated) - FileOf(target)),
                                            Sign(RankOf(vacated) - RankOf(target)));
  if (slider == NO_SQUARE) return NO_SQUARE;
  const TFigureCode figure = position.m_Board[slider];
  if ((figure & COLOUR_MASK) != Mover || !(KindOf(figure) & LineKindBetween(vacated, target))) return NO_SQUARE;
  if (position.IsFigurePinnedForMove<Mover>(slider, target)) return NO_SQUARE;

  const int file = FileOf(slider), rank = RankOf(slider);
  bool defended;
  uint8_t attacker;
  if constexpr (Mover == BLACK) {
    TEmptiedSquare emptied(position, target);
    defended = position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
  } else {
    TLiftedFigure lifted(position, static_cast<TSquare>(target));
    defended = position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
  }
  if (defended) return slider;
  // Otherwise only the own king beside it defends, against at most one attacker.
  const int king = Mover == WHITE ? position.m_WhiteKing.Square() : position.m_BlackKing.Square();
  if (SquareDistance(king, slider) > 1) return NO_SQUARE;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t count = Mover == WHITE
                            ? position.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers)
                            : position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  return count <= 1 ? slider : NO_SQUARE;
}

}  // namespace

TSquare TChessboard::FindSliderUncoveredByLastMove(int file, int rank) {
  const int target = MakeSquare(file, rank);
  return IsWhite(m_Board[m_LastMove.m_To]) ? FindSliderUncoveredByMoveOf<WHITE>(*this, target)
                                           : FindSliderUncoveredByMoveOf<BLACK>(*this, target);
}

bool TChessboard::IsLastMovedBlackFigureCapturable() const { return CanSideToMoveWinLastMovedFigure(); }
