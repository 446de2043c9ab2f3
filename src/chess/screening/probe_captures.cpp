// In-place probes about captures: members of the probe family that ask, of
// the position one or two moves would produce, who attacks a square, who can
// take the figure on it and whether White wins it by the exchange. Each saves
// the record, plays its moves with PlayMoveInPlace, asks, and restores every
// byte; the record's m_nMoves is the one before the move throughout, so its
// parity still tells which side played it.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

// Attacks after a move.

bool TChessboard::IsSquareAttackedByBlackAfterMoveWithFigureLifted(int file, int rank, const TMove& move,
                                                                    int lifted) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  SetSquare(lifted, EMPTY);
  return IsSquareAttackedByBlack(file, rank);
}

bool TChessboard::AreSquaresAttackedByWhiteAfterMove(const TSquareSet& squares, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  for (int i = 0; i < squares.m_nCount; ++i)
    if (!IsSquareAttackedByWhite(FileOf(squares.m_aSquares[i]), RankOf(squares.m_aSquares[i]))) return false;
  return true;
}

bool TChessboard::IsSquareAttackedByWhiteAfterMoveAndRemoval(int square, const TMove& move, int removed) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  TakeFigureOff(static_cast<TSquare>(removed));
  return IsSquareAttackedByWhite(FileOf(square), RankOf(square));
}

uint8_t TChessboard::ListBlackAttackersOfEighthRankSquareAfterMove(int file, const TMove& move, uint8_t* pAttackers) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, 7, pAttackers);
}

uint8_t TChessboard::ListWhiteMovesAfterWhichSquareIsAttacked(TMove* pMoves, int square) {
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) count = GenerateWhiteCheckEvasions(moves);
  else
    for (int from = 0; from < 64; ++from) count += GenerateWhiteFigureMoves(from, moves + count);
  count = FilterLegalWhiteMoves(moves, count);
  uint8_t listed = 0;
  for (int i = 0; i < count; ++i) {
    TChessboardRestorer restorer(this);
    PlayMoveInPlace(moves[i]);
    uint8_t attacker;
    if (FindWhiteAttackerOfSquare<King, SkipPinned>(FileOf(square), RankOf(square), attacker))
      pMoves[listed++] = moves[i];
  }
  return listed;
}

// Black's captures after a move.

template <TAttackerKing K>
bool TChessboard::CanBlackTakeOnSquareAfterMove(int square, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  // The check the move gives, counted afresh (pinned checkers check all the
  // same), also after a move that left the mover's own king attacked.
  const int king = m_BlackKing.Square();
  uint8_t checkers[MAX_FIGURES_OF_A_SIDE];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(FileOf(king), RankOf(king), checkers);
  m_BlackKingChecker = count == 0 ? CHECKER_NONE : count == 1 ? checkers[0] & 63 : CHECKER_DOUBLE;
  return CanCaptureOnSquare<BLACK, K>(square);
}

bool TChessboard::CanBlackTakeFigureAfterMove(int square, const TMove& move) {
  return CanBlackTakeOnSquareAfterMove<NoKing>(square, move);
}

bool TChessboard::CanBlackCaptureOnSquareAfterMoveByRef(int square, const TMove& move) {
  return CanBlackTakeOnSquareAfterMove<King>(square, move);
}

// White winning a figure by the exchange after a move.

bool TChessboard::CanWhiteWinOnSquare(int file, int rank) {
  const int target = MakeSquare(file, rank), whiteKing = m_WhiteKing.Square();
  const int blackKingDistance = SquareDistance(m_BlackKing.Square(), target);
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target) return CanWhiteKingTakeOn(target);
  uint8_t white[MAX_FIGURES_OF_A_SIDE];
  uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, white);
  if (m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) KeepWhiteRookSquares(white, count);
  const TSquare capturer = PickLeastValuableFigure(count, white);
  if (capturer == NO_SQUARE) return false;
  const uint8_t capturerValue = FigureValue(m_Board[capturer]);
  if (capturerValue < FigureValue(m_Board[target])) return true;
  int direct = 0;
  for (int i = 0; i < count; ++i) direct += white[i] < ATTACKER_PINNED;
  const bool alone = count == 1;

  // Black's recaptures: against the king every black figure counts, pinned
  // ones too, and the black king may not come near; a lone capturer is taken
  // off first so that a black line figure behind it counts.
  uint8_t black[MAX_FIGURES_OF_A_SIDE];
  uint8_t recaptures;
  if (capturer == whiteKing) {
    if (blackKingDistance == 1) return false;
    TLiftedFigure lifted(*this, static_cast<TSquare>(whiteKing));
    uint8_t defender;
    if (FindBlackAttackerOfSquare<NoKing, MarkPinned>(file, rank, defender)) return false;
    recaptures = 0;
  } else if (alone) {
    TEmptiedSquare lifted(*this, capturer);
    recaptures = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, black);
  } else {
    recaptures = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, black);
  }
  if (!recaptures) return !(alone && blackKingDistance == 1);
  const uint8_t recapturerValue = FigureValue(m_Board[PickLeastValuableFigure(recaptures, black)]);
  if (direct >= 2 && FigureValue(m_Board[PickLeastValuableFigureExcept(count, white, capturer)]) < recapturerValue)
    return true;
  if (recaptures == 1 && direct >= 2 && recapturerValue >= capturerValue)
    return blackKingDistance >= 2 || direct >= 3;
  return false;
}

bool TChessboard::CanWhiteWinOnSquareAfterMoveOf(int file, int rank, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CanWhiteWinOnSquare(file, rank);
}

bool TChessboard::CanWhiteWinOnSquareAfterMove(int file, int rank, int from, int to) {
  return CanWhiteWinOnSquareAfterMoveOf(file, rank, TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), 0, 0});
}

bool TChessboard::CanWhiteWinOnSquareAfterTwoMoves(int file, int rank, const TMove& first, const TMove& second) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(first);
  return CanWhiteWinOnSquareAfterMoveOf(file, rank, second);
}
