#pragma once
// A search of a node with the black king held strictly on the edge: the
// node's heuristics word and parameters and the thread's strict flag come
// back, and the count of such searches goes down, when the scope ends.

#include "board/chessboard.h"
#include "search/search_data.h"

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
