// Material and capture terms of the node analysis: the black officers White
// attacks and can win, a square attacked by some other white figure than a
// given one, safe captures on a set of squares, a white line piece pinning an
// immobile black figure, and a black queen hit by the last move. Static
// reads of the board; a figure lifted for a question is put back by its guard.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

constexpr int ATTACKER_LIST_SIZE = 32;

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && IsOfficerKind(KindOf(code)); }

// A real (unmarked) white attacker of the square worth less than a rook and
// a half: the queen cannot let it take.
bool HasCheapRealWhiteAttacker(const TChessboard& position, int square) {
  uint8_t entries[ATTACKER_LIST_SIZE];
  const uint8_t count =
      position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), entries);
  for (uint8_t i = 0; i < count; ++i)
    if (entries[i] < ATTACKER_PINNED && FigureValue(position.m_Board[entries[i]]) < 6) return true;
  return false;
}

// A black officer that Black defends, but that White wins all the same: an
// unpinned pawn takes it, or a cheap figure takes the queen.
bool IsDefendedBlackOfficerWonCheaply(const TChessboard& position, int square) {
  if (position.IsSquareAttackedByUnpinnedWhitePawn(FileOf(square), RankOf(square))) return true;
  return position.m_Board[square] == BLACK_QUEEN && HasCheapRealWhiteAttacker(position, square);
}

// The inner block b2-g7; captures outside it, on the edge, count double.
constexpr bool IsOutsideInnerBlock(int square) { return FileOf(square) == 0 || FileOf(square) == 7 || square <= 8 || square >= 55; }

}  // namespace

uint8_t TChessboard::ListAttackedBlackOfficers(TSquare* pSquares, uint8_t* pFlags) {
  constexpr int MAX_LISTED = 16;
  uint8_t listed = 0;
  for (int square = 0; square < 64 && listed < MAX_LISTED; ++square) {
    const TFigureCode code = m_Board[square];
    if (!IsBlackOfficer(code)) continue;
    const int file = FileOf(square), rank = RankOf(square);
    uint8_t flag;
    if (IsSquareAttackedByBlack(file, rank)) {
      if (!IsDefendedBlackOfficerWonCheaply(*this, square)) continue;
      flag = 1;
    } else {
      uint8_t attackers[ATTACKER_LIST_SIZE];
      const uint8_t count = ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
      if (count == 0) continue;
      flag = FigureValue(m_Board[PickLeastValuableFigure(count, attackers)]) < FigureValue(code);
      if (!flag && count == 1) {
        // The only attacker may itself shut a black line to the officer.
        TLiftedFigure lifted(*this, attackers[0]);
        if (IsSquareAttackedByBlack(file, rank)) continue;
      }
    }
    pSquares[listed] = TSquare(square);
    pFlags[listed++] = flag;
  }
  return listed;
}

bool TChessboard::CanWhiteWinBlackOfficer() const {
  for (int square = 0; square < 64; ++square) {
    if (!IsBlackOfficer(m_Board[square])) continue;
    const int file = FileOf(square), rank = RankOf(square);
    uint8_t attacker;
    if (IsSquareAttackedByBlack(file, rank) ? IsDefendedBlackOfficerWonCheaply(*this, square)
                                            : FindWhiteAttackerOfSquare<King, SkipPinned>(file, rank, attacker))
      return true;
  }
  return false;
}

bool TChessboard::IsSquareAttackedByOtherWhiteFigure(int square, int excluded) const {
  uint8_t entries[ATTACKER_LIST_SIZE];
  const uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), entries);
  return count >= 2 || (count == 1 && (entries[0] & 63) != excluded);
}

uint8_t TChessboard::ClassifySafeWhiteCapturesOnSquares(const TSquareSet& squares) {
  uint8_t result = SAFE_CAPTURES_NONE;
  for (int i = 0; i < squares.m_nCount; ++i) {
    const int square = squares.m_aSquares[i];
    if (!CanWhiteCaptureOnSquareSafely(FileOf(square), RankOf(square))) continue;
    if (IsOutsideInnerBlock(square)) return SAFE_CAPTURES_ON_EDGE;
    result = SAFE_CAPTURES_INNER;
  }
  return result;
}

bool TChessboard::DoesWhiteLinePiecePinImmobileBlackFigure(int square) const {
  const TFigureCode figure = m_Board[square];
  const int king = m_BlackKing.Square();
  if (!IsWhite(figure) || square == king || !ShareLine(square, king)) return false;
  const bool bStraight = ShareRankOrFile(square, king);
  const uint8_t lineBit = bStraight ? ROOK : BISHOP;
  if (!HasAllBits(figure, WHITE | lineBit)) return false;
  const TSquare first = FirstFigureOnRay(FileOf(square), RankOf(square), Sign(FileOf(king) - FileOf(square)),
                                         Sign(RankOf(king) - RankOf(square)));
  if (first == NO_SQUARE || first == king) return false;
  const TFigureCode pinned = m_Board[first];
  // A figure that moves along the pin line is not held by it.
  if (!IsBlack(pinned) || KindOf(pinned) == PAWN || HasAllBits(pinned, BLACK | lineBit)) return false;
  return IsPathEmpty(first, king);
}

bool TChessboard::IsBlackQueenAttackedByLastMove() const {
  const int to = m_LastMove.m_To, from = m_LastMove.m_From;
  for (TBitboard queens = FiguresWithBits(BLACK, QUEEN); queens;) {
    const int queen = PopLowestSquare(queens);
    if (IsSquareAttackedByFigureAt(queen, to)) return true;
    // The move may have opened a white line onto the queen behind its origin.
    if (from == queen || !ShareLine(from, queen) || !IsPathEmpty(from, queen)) continue;
    const TSquare behind =
        FirstFigureOnRay(FileOf(from), RankOf(from), Sign(FileOf(from) - FileOf(queen)), Sign(RankOf(from) - RankOf(queen)));
    if (behind == NO_SQUARE) continue;
    const uint8_t lineBit = ShareRankOrFile(from, queen) ? ROOK : BISHOP;
    if (HasAllBits(m_Board[behind], WHITE | lineBit)) return true;
  }
  return false;
}

uint8_t TChessboard::EvaluateBlackEscape() {
  TSquare officers[MAX_SAFE_CAPTURERS];
  uint8_t flags[MAX_SAFE_CAPTURERS];
  uint8_t count;
  {
    TEmptiedSquare lifted(*this, m_BlackKing.Square());
    count = ListAttackedBlackOfficers(officers, flags);
  }
  for (uint8_t i = 0; i < count; ++i)
    if (HasBlackFigureSafeMove(officers[i])) return BLACK_OFFICER_ESCAPES;
  return 0;
}
