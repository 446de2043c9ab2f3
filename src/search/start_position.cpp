/*
 * Makes a position the root of a search of the given plies. It sets the ply counts, recalculates
 * what follows from the squares, and rejects a start in which the side not to move stands in
 * check. Only then are the problem's progress and material written, so a rejected position leaves
 * those as they were, although the board's own ply counts have changed.
 */
#include "board/chess_exception.h"
#include "problems/problem.h"

namespace {

// Material of a position in the order the problem keeps it: figures (kings
// included) and pawns of both colours, white figures, white pawns, black
// figures, black pawns, all men, white men, black men, black queens.
void StoreMaterial(const TChessboard& position, uint8_t* material) {
  uint8_t whiteFigures = 0, whitePawns = 0, blackFigures = 0, blackPawns = 0, blackQueens = 0;
  for (TFigureCode code : position.m_Board) {
    if (code == EMPTY) continue;
    const bool pawn = KindOf(code) == PAWN;
    if (IsWhite(code))
      ++(pawn ? whitePawns : whiteFigures);
    else
      ++(pawn ? blackPawns : blackFigures);
    if (code == BLACK_QUEEN) ++blackQueens;
  }
  // The full initial array gives 16, 16, 8, 8, 8, 8, 32, 16, 16, 1.
  const uint8_t counts[10] = {uint8_t(whiteFigures + blackFigures),
                              uint8_t(whitePawns + blackPawns),
                              whiteFigures,
                              whitePawns,
                              blackFigures,
                              blackPawns,
                              uint8_t(whiteFigures + blackFigures + whitePawns + blackPawns),
                              uint8_t(whiteFigures + whitePawns),
                              uint8_t(blackFigures + blackPawns),
                              blackQueens};
  std::copy(std::begin(counts), std::end(counts), material);
}

}  // namespace

void TChessboard::InitSearchAtStartPosition(uint16_t plies, bool bValidate, const TChessboard* countSource) {
  m_nMoves = plies;
  m_nRootMoves = plies;
  if (bValidate)
    RecalculateFromSquares(false);
  else
    RecalculateFromSquaresInChain(false);
  // An odd count means White moves first (a mate in 3 has 5 plies), so Black's king may not be
  // attacked already; with an even count Black moves first and the test turns round.
  if (plies % 2 == 1 && IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank))
    throw ChessException("Black king cannot be checked in the mate task starting postition.");
  if (plies % 2 == 0 && IsSquareAttackedByBlack(m_WhiteKing.m_File, m_WhiteKing.m_Rank))
    throw ChessException("White king cannot be checked in the mate-defence task starting postition.");
  // A board without a problem is ready here; the rest writes to the problem alone.
  if (!m_pProblem) return;
  m_pProblem->m_fProgressPercent.exchange(0.0f);
  m_pProblem->m_nAnalysedPositionsRun.exchange(0);
  m_pProblem->m_nAnalysedPositions.exchange(0);
  StoreMaterial(countSource ? *countSource : *this, m_pProblem->m_aMaterial);
}
