// The special heuristics that a problem file names, applied to a position.

#include <strings.h>

#include <algorithm>

#include "problems/problem.h"
#include "registers/square_set_text.h"
#include "search/search_data.h"

namespace {

// The special heuristics that exclude one another: setting one clears the
// other two.
TSpecialHeuristics ExcludedBy(TSpecialHeuristics bit) {
  switch (bit) {
    case SH_KEEPKINGONTHEEDGE:
      return SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE;
    case SH_KEEPKINGWITHINEXTEDGE:
      return SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE;
    case SH_ASSERTBLACKKINGSURROUNDED:
      return SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE;
    default:
      return 0;
  }
}

// Sets the word and recomputes m_HeurParams at once, so that the parameters match the new word.
void SetHeuristics(TChessboard& position, TSpecialHeuristics word) {
  position.m_SpecialHeuristics = word;
  position.m_HeurParams = position.ComputeHeurParams();
}

}  // namespace

// Entries add to or take from the heuristics the position already has; those not named keep their
// state. Any text other than "OFF", the empty one included, switches the bit on.
void TProblem::ApplyProblemSpecialHeuristics(TChessboard& position) const {
  if (m_mapProblemSpecialHeuristics.empty()) return;
  for (const auto& [bitValue, parameters] : m_mapProblemSpecialHeuristics) {
    const auto bit = static_cast<TSpecialHeuristics>(bitValue);
    if (strcasecmp(parameters.c_str(), "OFF") == 0) {
      SetHeuristics(position, position.m_SpecialHeuristics & ~bit);
      continue;
    }
    SetHeuristics(position, position.m_SpecialHeuristics | bit);
    // Of the three that exclude one another, the entry handled last stays set. "OFF" clears its
    // own bit and does not bring back one cleared here.
    if (const TSpecialHeuristics excluded = ExcludedBy(bit))
      SetHeuristics(position, position.m_SpecialHeuristics & ~excluded);
    if (bit == SH_DONTLETFIGUREUNBLOCK) ApplyDontLetFigureUnblockSquares(position, parameters);
  }
  // Needed once more because ApplyDontLetFigureUnblockSquares changes the position after the last
  // SetHeuristics call.
  position.m_HeurParams = position.ComputeHeurParams();
}

void TProblem::ApplyDontLetFigureUnblockSquares(TChessboard& position, const std::string& squareList) const {
  TSquareSet squares = ParseSetOfSquares(squareList);
  // The file names squares for the unmirrored board. In a mirrored run the files swap and the
  // ranks stay: c3 becomes f3, as 7 - 2 = 5.
  if (m_bMirroredRun || m_bMirrorTestRun)
    for (int i = 0; i < squares.m_nCount; ++i) {
      const TSquare square = squares.m_aSquares[i];
      squares.m_aSquares[i] = static_cast<TSquare>(MakeSquare(7 - FileOf(square), RankOf(square)));
    }
  if (position.m_nPass >= 2) return;
  position.m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  // The list holds at most eight figures; further squares are dropped.
  TSearchData& searchData = *position.m_pSearchData;
  // The count is cut before the copy, so copy_n stays within eight squares. SetDLFUSquares comes
  // last, when list and count are both filled.
  searchData.m_nDLFUSquares = static_cast<uint8_t>(std::min<int>(squares.m_nCount, 8));
  std::copy_n(squares.m_aSquares, searchData.m_nDLFUSquares, searchData.m_aDLFUSquares);
  position.SetDLFUSquares();
}
