/*
 * Rebuilds what the position record derives from its squares: figure counts, white figure lists,
 * king squares and checker codes. Four thin entry points choose by template arguments whether a
 * failure throws and whether capture counters survive; one pass over the board then does the work
 * through the same counting and king-placing helpers that serve single changes. The white pass at
 * the end edits the record directly, without a rebuild.
 */
#include <algorithm>

#include "board/board_tables.h"
#include "board/chess_exception.h"
#include "board/chessboard.h"
#include "search/search_data.h"

namespace {

template <bool bThrow>
bool Fail(const char* message) {
  if constexpr (bThrow) throw ChessException(message);
  return false;
}

bool IsOnPromotionOrBaseRank(int square) { return RankOf(square) == 0 || RankOf(square) == 7; }

}  // namespace

void TChessboard::CountAndListFigure(TFigureCode code, TSquare square) {
  int index = FigureCountIndex(code);
  if (index < 0) return;
  // The count before the increment is also the next free slot: the first rook gets slot 0, the
  // second slot 1, and a third finds 2 and invalidates the lists. Counting goes on after that.
  uint8_t listed = m_aFigureCounts[index]++;
  if (!m_bFigureListsValid) return;
  auto append = [&](TSquare* list) {
    if (listed < 2) list[listed] = square;
    else m_bFigureListsValid = 0;
  };
  switch (code) {
    case WHITE_ROOK: append(m_aWhiteRooks); break;
    case WHITE_KNIGHT: append(m_aWhiteKnights); break;
    case WHITE_BISHOP:
      // Two listed bishops therefore stand on squares of opposite colours while the lists are
      // valid.
      if (listed == 1 && SquareColour(m_aWhiteBishops[0]) == SquareColour(square)) m_bFigureListsValid = 0;
      else append(m_aWhiteBishops);
      break;
    case WHITE_QUEEN:
      if (listed == 0) m_WhiteQueen = square;
      else m_bFigureListsValid = 0;
      break;
  }
}

void TChessboard::UncountFigure(TFigureCode code, TSquare square) {
  int index = FigureCountIndex(code);
  if (index < 0) return;
  uint8_t listed = m_aFigureCounts[index]--;
  // Only a drop from two to one can need a move within a list. With rooks on a1 and h1, losing a1
  // copies h1 into slot 0; slot 1 keeps its old value, which the count of 1 leaves outside the
  // list.
  if (!m_bFigureListsValid || listed != 2) return;
  TSquare* list = code == WHITE_ROOK     ? m_aWhiteRooks
                  : code == WHITE_BISHOP ? m_aWhiteBishops
                  : code == WHITE_KNIGHT ? m_aWhiteKnights
                                         : nullptr;
  if (list && list[0] == square) list[0] = list[1];
}

void TChessboard::PlaceKing(TFigureCode king, TSquare square) {
  TKingSquare& kingSquare = king == WHITE_KING ? m_WhiteKing : m_BlackKing;
  kingSquare = {static_cast<int8_t>(FileOf(square)), static_cast<int8_t>(RankOf(square))};
  // Must follow the store above, because the distance is computed from m_BlackKing.
  if (king == BLACK_KING) SetBlackKingEdgeDistance();
}

void TChessboard::SetBlackKingEdgeDistance() {
  int distance = std::min(g_abEdgeDistance[m_BlackKing.m_File], g_abEdgeDistance[m_BlackKing.m_Rank]);
  // Replaces just the two distance bits and keeps the other flags; a distance of 2 is stored as
  // 0x10.
  m_wFlags2 = static_cast<uint16_t>((m_wFlags2 & ~F2_BLACK_KING_EDGE_DISTANCE) |
                                    (distance << F2_BLACK_KING_EDGE_DISTANCE_SHIFT));
}

template <bool bThrow, bool bInChain>
bool TChessboard::RecalculateDerivedMembers(bool bResetHeuristics) {
  std::fill(std::begin(m_aFigureCounts), std::end(m_aFigureCounts), 0);
  std::fill(std::begin(m_aWhiteRooks), std::end(m_aWhiteRooks), NO_SQUARE);
  std::fill(std::begin(m_aWhiteBishops), std::end(m_aWhiteBishops), NO_SQUARE);
  std::fill(std::begin(m_aWhiteKnights), std::end(m_aWhiteKnights), NO_SQUARE);
  m_WhiteQueen = NO_SQUARE;
  // Set before the loop, since CountAndListFigure lists nothing while it is 0 and clears it when a
  // figure does not fit.
  m_bFigureListsValid = 1;
  int whiteKings = 0, blackKings = 0;
  for (int square = 0; square < 64; ++square) {
    TFigureCode code = m_Board[square];
    if (code == WHITE_KING || code == BLACK_KING) {
      (code == WHITE_KING ? whiteKings : blackKings)++;
      PlaceKing(code, static_cast<TSquare>(square));
    } else if ((code == WHITE_PAWN || code == BLACK_PAWN) && IsOnPromotionOrBaseRank(square)) {
      return Fail<bThrow>("Pawns cannot occupy 1st nor 8th line of the chessboard.");
    } else {
      CountAndListFigure(code, static_cast<TSquare>(square));
    }
  }
  // Checked before the checker search, which would otherwise start from a king square this pass
  // never set.
  if (whiteKings != 1 || blackKings != 1) return Fail<bThrow>("Illegal number of kings.");

  m_WhiteKingChecker = FindBlackCheckersOfSquare(m_WhiteKing.m_File, m_WhiteKing.m_Rank, nullptr, nullptr);
  m_BlackKingChecker = FindWhiteCheckersOfSquare(m_BlackKing.m_File, m_BlackKing.m_Rank, nullptr, nullptr);
  if (!bInChain || !m_pParent) {
    m_nWhiteFiguresCaptured = 0;
    m_nBlackFiguresCaptured = 0;
  }
  // A checker code that is negative as a signed byte means no check, so both being 0 or more means
  // both kings are attacked.
  if (static_cast<int8_t>(m_WhiteKingChecker) >= 0 && static_cast<int8_t>(m_BlackKingChecker) >= 0)
    return Fail<bThrow>("Both kings attacked.");
  // Reached only by accepted positions; a rejected one keeps its old flags and heuristics.
  if (bResetHeuristics) {
    m_wFlags = 0;
    m_SpecialHeuristics = 0;
  }
  return true;
}

bool TChessboard::RecalculateFromSquares(bool bResetHeuristics) {
  return RecalculateDerivedMembers<true, false>(bResetHeuristics);
}
bool TChessboard::TryRecalculateFromSquares(bool bResetHeuristics) {
  return RecalculateDerivedMembers<false, false>(bResetHeuristics);
}
bool TChessboard::RecalculateFromSquaresInChain(bool bResetHeuristics) {
  return RecalculateDerivedMembers<true, true>(bResetHeuristics);
}
bool TChessboard::TryRecalculateFromSquaresInChain(bool bResetHeuristics) {
  return RecalculateDerivedMembers<false, true>(bResetHeuristics);
}

bool TChessboard::MakeWhitePassInPlace() {
  TSquare kingSquare = static_cast<TSquare>(m_WhiteKing.Square());
  // A last move from the king's square to itself records the pass.
  m_LastMove.m_From = kingSquare;
  m_LastMove.m_To = kingSquare;
  m_LastMove.m_Promotion = 0;
  --m_nMoves;
  // Uses the count already lowered above, so the entry cleared is that of the ply after the pass;
  // the count must be at least 1 on entry.
  if (m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves] = 0;
  if (m_pParent) m_BlackKingChecker = m_pParent->m_BlackKingChecker;
  return true;
}
