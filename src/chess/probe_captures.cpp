// In-place probes about captures: members of the probe family that ask, of
// the position one or two moves would produce, who attacks a square, who can
// take the figure on it and whether White wins it by the exchange. Each saves
// the record, plays its moves with PlayMoveInPlace, asks, and restores every
// byte; the record's m_nMoves is the one before the move throughout, so its
// parity still tells which side played it.

#include <initializer_list>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"

namespace {

// White has at most sixteen figures; a list with x-rays names each once.
constexpr int kMostFiguresOfASide = 16;

uint8_t ValueOf(TFigureCode code) { return g_abFigureValue[KindOf(code)]; }

}  // namespace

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

template <bool bKingTakesToo>
bool TChessboard::CanBlackTakeOnSquareAfterMove(int square, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  const int file = FileOf(square), rank = RankOf(square), king = m_BlackKing.Square();
  // The check the move gives, pinned checkers included: they check all the same.
  uint8_t checkers[kMostFiguresOfASide];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(FileOf(king), RankOf(king), checkers);
  m_BlackKingChecker = count == 0 ? CHECKER_NONE : count == 1 ? checkers[0] & 63 : CHECKER_DOUBLE;
  auto kingTakes = [&] {
    if (SquareDistance(king, square) != 1) return false;
    TEmptiedSquare lifted(*this, king);
    return !IsSquareAttackedByWhiteByRays(file, rank);
  };
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != square) return kingTakes();
  uint8_t taker;
  if ((bKingTakesToo && kingTakes()) || FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return true;
  // En passant of a white pawn the move has just brought two squares forward,
  // when the record has Black to move.
  if (m_Board[square] != WHITE_PAWN || rank != 3 || m_LastMove.m_To != square || m_LastMove.m_From != square - 16 ||
      (m_nMoves & 1))
    return false;
  for (int side : {-1, +1}) {
    const TMove capture{static_cast<TSquare>(square + side), static_cast<TSquare>(square - 8), 0, 0};
    if (file + side >= 0 && file + side <= 7 && m_Board[square + side] == BLACK_PAWN &&
        !IsBlackEnPassantIllegal(capture))
      return true;
  }
  return false;
}

bool TChessboard::CanBlackTakeFigureAfterMove(int square, const TMove& move) {
  return CanBlackTakeOnSquareAfterMove<false>(square, move);
}

bool TChessboard::CanBlackCaptureOnSquareAfterMoveByRef(int square, const TMove& move) {
  return CanBlackTakeOnSquareAfterMove<true>(square, move);
}

// White winning a figure by the exchange after a move.

bool TChessboard::CanWhiteWinOnSquare(int file, int rank) {
  const int target = MakeSquare(file, rank), whiteKing = m_WhiteKing.Square();
  const int blackKingDistance = SquareDistance(m_BlackKing.Square(), target);
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target) {
    if (SquareDistance(whiteKing, target) != 1) return false;
    TLiftedFigure lifted(*this, static_cast<TSquare>(whiteKing));
    return !IsSquareAttackedByBlack(file, rank);
  }
  uint8_t white[kMostFiguresOfASide];
  uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, white);
  if (m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) KeepWhiteRookSquares(white, count);
  const TSquare capturer = PickLeastValuableFigure(count, white);
  if (capturer == NO_SQUARE) return false;
  const uint8_t capturerValue = ValueOf(m_Board[capturer]);
  if (capturerValue < ValueOf(m_Board[target])) return true;
  int direct = 0;
  for (int i = 0; i < count; ++i) direct += white[i] < ATTACKER_PINNED;
  const bool alone = count == 1;

  // Black's recaptures: against the king every black figure counts, pinned
  // ones too, and the black king may not come near; a lone capturer is taken
  // off first so that a black line figure behind it counts.
  uint8_t black[kMostFiguresOfASide];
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
  const uint8_t recapturerValue = ValueOf(m_Board[PickLeastValuableFigure(recaptures, black)]);
  if (direct >= 2 && ValueOf(m_Board[PickLeastValuableFigureExcept(count, white, capturer)]) < recapturerValue)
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
