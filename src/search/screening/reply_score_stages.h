#pragma once
// The scoring stages of a black reply between the unblocking tests and the
// moved-figure stages: the scores of the single special heuristics, and the
// capture group (the captured figure's class and Black's recapture risk,
// heavy figures, pawns, officers, and the black king's captures), which ends
// with the figures that step next to their own king. They only move replies
// up or down the list; none of them refutes or drops a reply.

#include "search/screening/reply_stages.h"

namespace screening {

// Plain class of a figure kind: pawn 1, knight and bishop 2, rook 3, queen 4,
// king 5, nothing 0.
uint8_t PlainClassOfKind(uint8_t kind);
// The weight of a captured class: steep when Black's material is strong.
int CaptureWeight(uint8_t capturedClass, bool bBlackMaterialStrong);

void ScoreSpecialHeuristics(TScreeningState& state, TScreenedReply& reply);
// The parts of the special-heuristic scores that need no screening state:
// those of the node's word (the held king, whose king replies compare the
// black king's flights before and after, counted here unless known; the
// sea-snake; the sweeping rook), and the main-diagonal key figure leaving the
// black king's diagonals, which costs the captured class as well.
struct TKingFlights {
  uint8_t nBefore = 0;
  uint8_t nAfter = 0;
  bool bKnown = false;
};
void ScoreHeuristicsOfWord(TChessboard& node, const TSearchData& data, TScreenedReply& reply,
                           const TKingFlights& flights);
void ScoreMainDiagonal(const TChessboard& node, TSquare sqKeyFigure, int capturedClass, TScreenedReply& reply);
void ScoreCaptureGroup(TScreeningState& state, TScreenedReply& reply);
void ScorePromotion(TScreeningState& state, TScreenedReply& reply);
// The placement of a black rook's reply before the lines around the kings:
// under F_QUICK_SEARCH_DEEPER the distance to its own king, under
// SH_KEYLINE a step onto the key file, else its mobility, the white king's
// rank and file, and an undefended white minor figure in its sight. True
// when the lines around the kings are still to be weighed (the last case).
bool ScoreRookPlacementLines(const TChessboard& node, TScreenedReply& reply);
// The stages of replies that move a black knight, rook or queen.
void ScoreOfficerReply(TScreeningState& state, TScreenedReply& reply);

// White can take on the square of the position: the king beside it with the
// square unguarded once the king has left, an unpinned figure (in check only
// one that also meets the check), or en passant.
bool CanWhiteCaptureOnSquareByRuleW(TChessboard& position, int square);

}  // namespace screening
