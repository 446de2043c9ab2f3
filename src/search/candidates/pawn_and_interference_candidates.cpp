// Two stages of the forced-mate candidate lists: a white pawn stepping from
// the sixth to the seventh rank, safe there, that threatens to promote with
// check next move; and a quiet white move onto a square where two black line
// pieces meet, cutting one of them off from a flight square of the black
// king. Lifted figures and trial moves are put back before each returns.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsAmongFirst(const TMove* pMoves, int count, const TMove& move) {
  for (int i = 0; i < count; ++i)
    if (pMoves[i].IsSameMove(move)) return true;
  return false;
}

bool IsBlackLinePiece(TFigureCode code) { return IsBlack(code) && (code & (BISHOP | ROOK)); }

// Steps of the sixth-rank pawn candidates: White holds the square with the
// pawn (and the captured figure, NO_SQUARE for none) lifted; the step onto the
// seventh rank is safe; the pawn there promotes next move with a safe check.
bool IsSquareHeldByWhiteWithPawnLifted(TChessboard& position, int square, int pawn, int captured) {
  TLiftedFigure liftedPawn(position, TSquare(pawn));
  // The captured figure is lifted through a guard of its own, or not at all.
  std::optional<TLiftedFigure> liftedCaptured;
  if (captured != NO_SQUARE) liftedCaptured.emplace(position, TSquare(captured));
  uint8_t defender;
  return position.FindWhiteAttackerOfSquare<King, MarkPinned>(FileOf(square), RankOf(square), defender);
}

bool CanSeventhRankPawnPromoteWithCheck(TChessboard& position, int pawn, int seventh, bool bCapture) {
  const int king = position.m_BlackKing.Square();
  const int file = FileOf(seventh);
  for (int fileStep : {0, -1, +1}) {
    if (!IsOnBoard(file + fileStep, 7)) continue;
    const int promotion = MakeSquare(file + fileStep, 7);
    const TFigureCode there = position.m_Board[promotion];
    if (fileStep == 0 ? there != EMPTY : !IsBlack(there) || KindOf(there) == KING) continue;
    // The new figure checks along a clear line: the pawn's squares of the
    // sixth and seventh rank are empty by then.
    if (!ShareLine(promotion, king)) continue;
    const TBitboard vacated = SquareBit(pawn) | SquareBit(seventh);
    if (Between(promotion, king) & position.m_bbOccupied & ~vacated) continue;
    uint8_t attacker;
    if (position.FindBlackAttackerOfSquareWithTwoSquaresEmptied(file + fileStep, 7, attacker, pawn, seventh)) continue;
    if (SquareDistance(promotion, king) == 1 &&
        !IsSquareHeldByWhiteWithPawnLifted(position, promotion, pawn, bCapture ? seventh : NO_SQUARE))
      continue;
    return true;
  }
  return false;
}

bool IsSixthRankPawnStepSafe(TChessboard& position, int pawn, int seventh) {
  const bool bCapture = position.m_Board[seventh] != EMPTY;
  const int whiteKing = position.m_WhiteKing.Square();
  // A capture along the diagonal of the white king keeps its pin; a push
  // keeps a pin along the file.
  const bool bKeepsLine = HasSquare(LineThrough(whiteKing, pawn), seventh);
  if (ShareLine(pawn, whiteKing) && !bKeepsLine &&
      position.WouldVacatingSquareExposeWhiteKing(FileOf(pawn), RankOf(pawn)))
    return false;
  if (position.m_WhiteKingChecker != CHECKER_NONE && !(bCapture && position.m_WhiteKingChecker == seventh))
    return false;
  uint8_t attacker;
  if (position.FindBlackAttackerOfSquareWithSquareEmptied<NoKing, SkipPinned>(FileOf(seventh), RankOf(seventh),
                                                                              attacker, pawn))
    return false;
  return SquareDistance(seventh, position.m_BlackKing.Square()) != 1 ||
         IsSquareHeldByWhiteWithPawnLifted(position, seventh, pawn, NO_SQUARE);
}

}  // namespace

uint8_t TChessboard::AppendWhitePawnMovesFromSixthRank(uint8_t count, TMove* pMoves, uint8_t capacity) {
  const int given = count;
  for (int pawn = MakeSquare(0, 5); pawn <= MakeSquare(7, 5) && count < capacity; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    for (int fileStep : {0, -1, +1}) {
      if (!IsOnBoard(FileOf(pawn) + fileStep, 6)) continue;
      const int seventh = pawn + 8 + fileStep;
      const TFigureCode target = m_Board[seventh];
      if (fileStep == 0 ? target != EMPTY : !IsBlack(target)) continue;
      const TMove move{TSquare(pawn), TSquare(seventh), 0, 0};
      if (!IsSixthRankPawnStepSafe(*this, pawn, seventh) ||
          !CanSeventhRankPawnPromoteWithCheck(*this, pawn, seventh, fileStep != 0) || IsAmongFirst(pMoves, given, move))
        continue;
      pMoves[count++] = move;
      if (count == capacity) break;
    }
  }
  return count;
}

uint8_t TChessboard::AppendMovesToSquaresHitByTwoBlackLinePieces(uint8_t count, TMove* pMoves, uint8_t capacity) {
  TMove legal[SIDE_MOVE_LIST_SIZE];
  const uint8_t legalCount = FilterLegalWhiteMoves(legal, GenerateWhiteMoveList(*this, legal));
  const int given = count;
  for (uint8_t i = 0; i < legalCount && count < capacity; ++i) {
    const TMove& move = legal[i];
    if (IsAmongFirst(pMoves, given, move) || IsBlack(m_Board[move.m_To])) continue;
    uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
    const uint8_t attackerCount =
        ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(move.m_To), RankOf(move.m_To), attackers);
    int linePieces = 0;
    for (uint8_t a = 0; a < attackerCount; ++a) linePieces += IsBlackLinePiece(m_Board[attackers[a]]);
    if (linePieces < 2) continue;
    for (uint8_t a = 0; a < attackerCount; ++a) {
      const int piece = attackers[a];
      if (!IsBlackLinePiece(m_Board[piece])) continue;
      if (DoesBlackFigureGuardBlackKingFlight(FileOf(piece), RankOf(piece)) &&
          !DoesBlackFigureGuardBlackKingFlightAfterMove(FileOf(piece), RankOf(piece), move)) {
        pMoves[count++] = move;
        break;
      }
    }
  }
  return count;
}

bool TChessboard::DoesBlackFigureGuardBlackKingFlight(int file, int rank) const {
  const int figure = MakeSquare(file, rank), king = m_BlackKing.Square();
  TBitboard flights = g_abbKingAttacks[king] & ~FiguresOf(BLACK);
  while (flights)
    if (IsSquareAttackedByFigureAt(PopLowestSquare(flights), figure)) return true;
  return false;
}

bool TChessboard::DoesBlackFigureGuardBlackKingFlightAfterMove(int file, int rank, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return DoesBlackFigureGuardBlackKingFlight(file, rank);
}
