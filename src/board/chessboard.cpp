/*
 * Sets up an empty position, copies one together with its search data, and frees that data; the
 * destructor does not free it, so the owner has to call DeleteSearchData.
 */
#include "board/chessboard.h"

#include <algorithm>

#include "search/search_data.h"

TChessboard::TChessboard(bool bWithSearchData) {
  std::fill(std::begin(m_Board), std::end(m_Board), EMPTY);
  m_pProblem = nullptr;
  std::fill(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), 0xFF);
  m_pParent = nullptr;
  m_pSearchData = nullptr;
  m_LastMove = {};
  m_nMoves = 0;
  m_nRootMoves = 0;
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  m_wFlags = 0;
  m_wFlags2 = F2_PASS_ROOT_MARK;
  m_OneColorPlayMode = 0;
  m_nWhiteFiguresCaptured = 0;
  m_nBlackFiguresCaptured = 0;
  m_UnusedBits = 0;
  m_nPass = 1;
  m_WhiteKing = {-1, -1};
  m_BlackKing = {-1, -1};
  m_WhiteKingChecker = CHECKER_NONE;
  m_BlackKingChecker = CHECKER_NONE;
  std::fill(std::begin(m_aFigureCounts), std::end(m_aFigureCounts), 0);
  std::fill(std::begin(m_aWhiteRooks), std::end(m_aWhiteRooks), NO_SQUARE);
  std::fill(std::begin(m_aWhiteBishops), std::end(m_aWhiteBishops), NO_SQUARE);
  std::fill(std::begin(m_aWhiteKnights), std::end(m_aWhiteKnights), NO_SQUARE);
  m_WhiteQueen = NO_SQUARE;
  // Empty lists are complete while there are no white figures, so they start out valid.
  m_bFigureListsValid = 1;
  if (bWithSearchData) m_pSearchData = new TSearchData(this);
}

TChessboard::TChessboard(const TChessboard& source) {
  *this = source;
  // Must follow the assignment, which has just copied the source's pointer; the clone gives each
  // position its own record.
  m_pSearchData = source.m_pSearchData ? TSearchData::Clone(*source.m_pSearchData, this) : nullptr;
}

// The history test reads the search data, so it comes before the delete. Plain copies sharing the
// record must not use it afterwards.
void TChessboard::DeleteSearchData() {
  // A line made up by the FEN reader goes with the search data.
  if (m_pSearchData && m_pSearchData->m_SetupHistory.Holds(m_pParent)) m_pParent = nullptr;
  delete m_pSearchData;
  m_pSearchData = nullptr;
}
