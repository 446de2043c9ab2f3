#pragma once
// What the forced-mate tests share: the root's heuristics word by
// verification mode, and the temporary register's records for comparing two
// runs.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"

class TProblem;

// The root's word: the forced-mate heuristic alone, or the automatic
// selection's word with it (its search data as the selection leaves it).
void SetRootHeuristics(TChessboard& root, int8_t verify);

// The temporary register's records, sorted: the own table and every
// sub-register of every ply count.
std::vector<std::string> RegisterRecords(TProblem& problem, uint16_t maxPlies);

// What a node leaves as it found it: its squares, heuristics word and
// parameters, and plies left.
struct TNodeRecord {
  std::array<TFigureCode, 64> m_Squares;
  TSpecialHeuristics m_Word;
  uint32_t m_nParams;
  uint16_t m_nMoves;
  explicit TNodeRecord(const TChessboard& position)
      : m_Word(position.m_SpecialHeuristics), m_nParams(position.m_HeurParams), m_nMoves(position.m_nMoves) {
    std::copy(position.m_Board.begin(), position.m_Board.end(), m_Squares.begin());
  }
  bool operator==(const TNodeRecord&) const = default;
};

// A quiet move whose replies the verified screening all drops on the
// pattern verdict: no stalemate, the move counts as mate.
struct TPatternDroppedReplies {
  const char* fen;
  const char* quietMove;
};
inline constexpr TPatternDroppedReplies PATTERN_DROPPED_REPLIES[] = {
    {"8/8/2k5/2B5/8/1QR5/8/1K6 w - - 0 1", "b3f7"},
    {"3n4/4B3/8/8/3K4/4B3/4k3/2Q5 w - - 0 1", "d4e4"},
};
// The node of plies left tries the case's quiet move alone, a preset list
// held in move, under the forced-mate and edge heuristics with the edge
// rule's exceptions; its child's move count reads 99 until the screening
// publishes the replies. The parameters are computed last, from the search
// data as the caller left it.
void TryQuietMoveAlone(TChessboard& node, uint16_t plies, const TPatternDroppedReplies& c, TMove& move);

// The tabs a search log line opens with: how deep its node lies below the
// log's root.
inline int LeadingTabs(const std::string& line) { return int(line.find_first_not_of('\t')); }
