#pragma once
// The special heuristics the quicker-mate probes of a forced-mate node run
// under, by the node's VerifyHeuristics mode. The forced-mate tree itself
// prunes by SH_FINDFORCEDMATE; its probes are short mate searches that the
// other heuristics may cut as well:
// - NO: none at all (word 0, parameters 0);
// - YES: the node's word less SH_FINDFORCEDMATE (and less
//   SH_ASSERTBLACKKINGSURROUNDED while the forced-mate cycle runs twice);
// - PARTIALLY: as YES, with the edge rule of the black king softened: its
//   strict form (the king may not move at all) is taken away, and where
//   White's officers could hardly keep the king on the edge the rule gives
//   way to the surround assertion.

#include <algorithm>
#include <cstdlib>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"

namespace forced_mate {

struct TProbeHeuristics {
  TSpecialHeuristics word = 0;
  bool bReleaseStrictKing = false;  // the probes run with m_bKeepKingStrict clear
};

// Against the strict edge rule: a queen and a bishop alone besides pawns.
inline bool HasQueenAndBishopOnly(const TChessboard& node) {
  const uint8_t* counts = node.m_aFigureCounts;
  return counts[FC_WHITE_QUEENS] == 1 && counts[FC_WHITE_BISHOPS] == 1 && counts[FC_WHITE_ROOKS] == 0 &&
         counts[FC_WHITE_KNIGHTS] == 0;
}

// Against the plain edge rule: four officers or more, none a queen and at
// most one a rook, with the white king three squares or more from the black.
inline bool HasMinorArmyFarFromBlackKing(const TChessboard& node) {
  const uint8_t* counts = node.m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] != 0 || counts[FC_WHITE_ROOKS] > 1) return false;
  if (counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] < 4) return false;
  const TKingSquare &white = node.m_WhiteKing, &black = node.m_BlackKing;
  return std::max(std::abs(white.m_File - black.m_File), std::abs(white.m_Rank - black.m_Rank)) > 2;
}

template <int VerifyHeuristics>
TProbeHeuristics ChooseProbeHeuristics(const TChessboard& node) {
  if constexpr (VerifyHeuristics == VERIFY_HEURISTICS_NO) {
    return {};
  } else {
    const TSearchData& data = *node.m_pSearchData;
    TProbeHeuristics probe{node.m_SpecialHeuristics & ~TSpecialHeuristics(SH_FINDFORCEDMATE), false};
    if (data.m_bFFMCycleTwice) probe.word &= ~TSpecialHeuristics(SH_ASSERTBLACKKINGSURROUNDED);
    if constexpr (VerifyHeuristics == VERIFY_HEURISTICS_PARTIALLY) {
      if (probe.word & SH_KEEPKINGONTHEEDGE) {
        probe.bReleaseStrictKing = data.m_bKeepKingStrict != 0;
        if (probe.bReleaseStrictKing ? HasQueenAndBishopOnly(node) : HasMinorArmyFarFromBlackKing(node))
          probe.word = (probe.word & ~TSpecialHeuristics(SH_KEEPKINGONTHEEDGE)) | SH_ASSERTBLACKKINGSURROUNDED;
      }
    }
    return probe;
  }
}

// The strict edge rule taken away for the probes and given back after them.
class TStrictKingRelease {
 public:
  TStrictKingRelease(TSearchData& data, bool bRelease)
      : m_Data(data), m_bRelease(bRelease), m_bSaved(data.m_bKeepKingStrict) {
    if (m_bRelease) m_Data.m_bKeepKingStrict = 0;
  }
  ~TStrictKingRelease() {
    if (m_bRelease) m_Data.m_bKeepKingStrict = m_bSaved;
  }
  TStrictKingRelease(const TStrictKingRelease&) = delete;
  TStrictKingRelease& operator=(const TStrictKingRelease&) = delete;

 private:
  TSearchData& m_Data;
  const bool m_bRelease;
  const uint8_t m_bSaved;
};

// The node under its probe heuristics for the scope's lifetime: word,
// parameters and the strict edge flag come back on every way out. The flag
// is cleared before the parameters are derived, since they encode it.
template <int VerifyHeuristics>
class TProbeHeuristicsScope {
 public:
  explicit TProbeHeuristicsScope(TChessboard& node)
      : m_Probe(ChooseProbeHeuristics<VerifyHeuristics>(node)),
        m_StrictKing(*node.m_pSearchData, m_Probe.bReleaseStrictKing),
        m_Word(node, m_Probe.word) {}

 private:
  const TProbeHeuristics m_Probe;
  const TStrictKingRelease m_StrictKing;
  const THeuristicsScope m_Word;
};

}  // namespace forced_mate
