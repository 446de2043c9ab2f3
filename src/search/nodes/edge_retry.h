#pragma once
// The black king kept on the edge: the retry of a white node with the king
// held strictly on the edge, the bishop endings in which a king that has just
// stepped onto the edge is worth holding there, and the proof of a one-colour
// play reduction. The template bodies are instantiated in
// search/instances/node_retries.cpp.

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"

// A search of a node with the black king held strictly on the edge: the
// node's heuristics word and parameters and the thread's strict flag come
// back, and the count of such searches goes down, when the scope ends.
class TStrictEdgeScope {
 public:
  // extra: more heuristics to hold with the edge for this search.
  TStrictEdgeScope(TChessboard& node, TSpecialHeuristics extra)
      : m_Node(node),
        m_Data(*node.m_pSearchData),
        m_Word(node.m_SpecialHeuristics),
        m_nParams(node.m_HeurParams),
        m_bStrict(m_Data.m_bKeepKingStrict) {
    ++m_Data.m_nEdgeEntryNesting;
    node.m_SpecialHeuristics |= SH_KEEPKINGONTHEEDGE | extra;
    m_Data.m_bKeepKingStrict = 1;
    node.m_HeurParams = node.ComputeHeurParams();
  }
  ~TStrictEdgeScope() {
    --m_Data.m_nEdgeEntryNesting;
    m_Node.m_SpecialHeuristics = m_Word;
    m_Node.m_HeurParams = m_nParams;
    m_Data.m_bKeepKingStrict = m_bStrict;
  }
  TStrictEdgeScope(const TStrictEdgeScope&) = delete;
  TStrictEdgeScope& operator=(const TStrictEdgeScope&) = delete;

 private:
  TChessboard& m_Node;
  TSearchData& m_Data;
  const TSpecialHeuristics m_Word;
  const uint32_t m_nParams;
  const uint8_t m_bStrict;
};

// The retry of a white node with the black king held strictly on the edge,
// for each kind of node.
template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::RetryWithKingKeptOnTheEdge() {
  // With only two minor figures the white king has to come near as well.
  TSpecialHeuristics extra = 0;
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] == 0 && counts[FC_WHITE_ROOKS] == 0 && CountMinorFigures(counts, WHITE) <= 2) {
    TSquareSet figures{};
    if (AddWhiteNonPawnFiguresControllingBlackKingZone(figures) > 0) extra = SH_AREKINGSNEAR;
  }
  TStrictEdgeScope edge(*this, extra);
  const int8_t result = FindMate<nBlackNodeKind, bLogMoves, 1>(true);
  return IsMate(result) ? result : RESULT_NO_MATE;
}

inline bool IsOnBoardEdge(int square) {
  return FileOf(square) == 0 || FileOf(square) == 7 || RankOf(square) == 0 || RankOf(square) == 7;
}

// The thinned-out bishop endings in which a black king that has just stepped
// onto the edge is worth holding there: no rooks or queens, Black with one
// bishop (or only its pass right), White with at most one bishop, on the
// other square colour.
bool IsOppositeBishopEnding(const TChessboard& position);

// The proof of a one-colour play reduction: Black's pass right stands for a
// bishop that can only shuffle on one square colour, so a mate proved with
// a black bishop on every free square of that colour holds for the pass
// right too.
template <int nBlackNodeKind, int bLogMoves>
bool TChessboard::IsMateAfterBlackBishopOnEverySquare() {
  const uint8_t mode = m_OneColorPlayMode;
  m_OneColorPlayMode = 0;
  m_HeurParams = ComputeHeurParams();
  TChessboard saved;
  saved = *this;
  for (int i = 0; i < 32; ++i) {
    *this = saved;
    // Mode 1 takes the dark squares a1, c1 ... b2, d2 ...; mode 2 the light ones.
    const int rank = i / 4;
    const int file = 2 * (i % 4) + (rank % 2 ? (mode & 1) : 1 - (mode & 1));
    const TSquare square = TSquare(MakeSquare(file, rank));
    m_LastMove.m_From = m_LastMove.m_To = square;
    if (m_Board[square] != EMPTY) continue;
    SetSquare(square, BLACK_BISHOP);
    ++m_aFigureCounts[FC_BLACK_BISHOPS];
    if (m_WhiteKingChecker != CHECKER_NONE &&
        !IsSquareAttackedByBlackExceptKing(m_WhiteKing.m_File, m_WhiteKing.m_Rank))
      m_WhiteKingChecker = CHECKER_NONE;
    const bool bProbed = m_nMoves > 2 && !(m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) &&
                         (nBlackNodeKind == NODE_KIND_SOLVING ? LookForQuickerMate() : LookForQuickerMateInBlackNode<NODE_KIND_DEFENCE_PROOF>());
    if (bProbed || IsMate(FindMate<nBlackNodeKind, bLogMoves, 1>(true))) continue;
    *this = saved;
    m_OneColorPlayMode = mode;
    m_HeurParams = ComputeHeurParams();
    return false;
  }
  return true;
}
