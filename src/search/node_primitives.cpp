/*
 * Tests the current position for the search nodes and keeps the list of DLFU squares. The squares
 * are held both in the board and in the search data, while the list's length and the origin
 * squares are in the search data alone, so adding and removing change the arrays in step. The
 * officer tests combine the board's figure counts with scans of its squares.
 */
#include <algorithm>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "search/search_data.h"

namespace {

constexpr bool IsBlackOfficer(TFigureCode code) {
  return IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN;
}

int BlackOfficerCount(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  return counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] + counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS];
}

bool HaveSameSquaresBut(const TChessboard& a, const TChessboard& b, int skipped) {
  for (int square = 0; square < 64; ++square)
    if (square != skipped && a.m_Board[square] != b.m_Board[square]) return false;
  return true;
}

}  // namespace

// Returns the new entry's index, or NO_SQUARE when the square is already listed, the list holds 8
// entries, or a pawn-derived figure meets an open list that does not admit it. The heuristic bit
// and the admission flag are set before the last two checks.
uint8_t TChessboard::AddDLFUSquare(uint8_t square) {
  TSearchData& data = *m_pSearchData;
  if (m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
    if (std::find(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), square) != std::end(m_aDLFUSquares))
      return NO_SQUARE;
  }
  const bool bPawnDerived = m_Board[square] == BLACK_PAWN || IsFigureFromBlackPawnMove(square);
  const bool bAtRoot = m_nMoves == m_nRootMoves;
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
    m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    if (!bAtRoot) {
      // A list started below the root is keyed by where its figures stood at
      // the top of the line.
      data.m_nDLFUOpenedAtMoves = m_nMoves;
      data.m_bDLFUOpenedAtRoot = 0;
      if (bPawnDerived) data.m_bDLFUAdmitsPawnFigures = 1;
    }
  }
  if (bAtRoot && bPawnDerived) data.m_bDLFUAdmitsPawnFigures = 1;
  if (bPawnDerived && !data.m_bDLFUAdmitsPawnFigures) return NO_SQUARE;
  if (data.m_nDLFUSquares >= 8) return NO_SQUARE;

  const uint8_t index = data.m_nDLFUSquares++;
  // Follows the figure back through the moves that brought it here: a knight that went b8-d7-f6
  // gets origin b8.
  TSquare origin = square;
  for (const TChessboard* position = this; position->m_pParent; position = position->m_pParent)
    if (position->m_LastMove.m_To == origin) origin = position->m_LastMove.m_From;
  data.m_aDLFUSquares[index] = square;
  data.m_aDLFUOriginSquares[index] = origin;
  m_aDLFUSquares[index] = square;
  return index;
}

void TChessboard::RemoveDLFUSquareAt(uint8_t index, uint8_t* pCount) {
  TSearchData& data = *m_pSearchData;
  uint8_t& count = pCount ? *pCount : data.m_nDLFUSquares;
  if (index >= count) return;
  for (int i = index; i + 1 < count; ++i) {
    m_aDLFUSquares[i] = m_aDLFUSquares[i + 1];
    data.m_aDLFUSquares[i] = data.m_aDLFUSquares[i + 1];
    data.m_aDLFUOriginSquares[i] = data.m_aDLFUOriginSquares[i + 1];
  }
  --count;
}

// Looks for a board that differs from this one at most on the square of the only capture so far,
// that of a black pawn.
bool TChessboard::MatchesStoredPositionOrAncestor() const {
  const TSearchData& data = *m_pSearchData;
  if (m_nBlackFiguresCaptured != 1 || m_nWhiteFiguresCaptured != 0 || data.m_aBlackCapturedFigures[0] != BLACK_PAWN)
    return false;
  const int captured = data.m_aBlackCaptureSquares[0];
  const int kingDistance =
      std::max(Distance(FileOf(captured) - m_BlackKing.m_File), Distance(RankOf(captured) - m_BlackKing.m_Rank));
  // More than one king step away from the black king, only captures on squares 0 to 15 are
  // considered.
  if (kingDistance > 1 && captured >= 16) return false;
  if (data.m_pRootChessboard && HaveSameSquaresBut(*this, *data.m_pRootChessboard, captured)) return true;
  const int below = m_nRootMoves - m_nMoves;
  // Steps down from the root two plies at a time, so the same side is to move: with 9 root plies
  // and 5 left, slots 8 and 6 are compared.
  for (int d = 2; d <= 6 && below >= d; d += 2) {
    const TChessboard& earlier = data.m_pPlyStack[m_nRootMoves - d + 1];
    if (earlier.m_nWhiteFiguresCaptured == 0 && earlier.m_nBlackFiguresCaptured == 0 &&
        HaveSameSquaresBut(*this, earlier, captured))
      return true;
  }
  return false;
}

bool TChessboard::DidCaptureLeaveBlackOfficersImmobile() {
  // The parent's board still shows what stood on the target square before the move.
  if (!m_pParent || m_LastMove.m_To >= 64 || !IsBlackOfficer(m_pParent->m_Board[m_LastMove.m_To])) return false;
  if (BlackOfficerCount(*this) == 0) return true;
  TSquareSet work{};
  return AreBlackOfficersBoxedInByOwnFigures(work);
}

// A pinned officer that could otherwise move counts as mobile.
bool TChessboard::HasMobileBlackOfficer() {
  if (BlackOfficerCount(*this) == 0) return false;
  for (int square = 0; square < 64; ++square)
    if (IsBlackOfficer(m_Board[square]) && CanBlackFigureMoveIgnoringPins(FileOf(square), RankOf(square))) return true;
  return false;
}

// With officers on a8, d5 and e5 and only d5 listed, the result is 1.
uint8_t TChessboard::CountBlackOfficersOutsideDLFUList() {
  const TSquare* listed = m_aDLFUSquares;
  const TSquare* listedEnd = listed + std::min<int>(m_pSearchData->m_nDLFUSquares, 8);
  uint8_t count = 0;
  // Officers on the board edge never count.
  for (int square = 0; square < 64; ++square)
    if (IsBlackOfficer(m_Board[square]) && !IsEdgeLine(FileOf(square)) && !IsEdgeLine(RankOf(square)) &&
        std::find(listed, listedEnd, square) == listedEnd)
      ++count;
  return count;
}

// Serves as the entry for depths 1 and 2 in the black node's probe tables.
bool TChessboard::HasWhiteMateInOneForwarder() { return HasWhiteMateInOne(); }
