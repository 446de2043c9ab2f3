#pragma once
// The scoring stages of a black reply between the unblocking tests and the
// moved-figure stages: the scores of the single special heuristics, and the
// capture group (the captured figure's class and Black's recapture risk,
// heavy figures, pawns, officers, and the black king's captures), which ends
// with the figures that step next to their own king. They only move replies
// up or down the list; none of them refutes or drops a reply.

#include "board/record/material_counts.h"
#include "search/screening/reply_stages.h"

namespace screening {

// The class on a board with these figure counts: a knight or bishop weighs 3
// where neither side has a queen or rook, unless bMinorStaysTwo
// (capture_scores.cpp).
uint8_t ClassOfKindOnBoard(const uint8_t* counts, uint8_t kind, bool bMinorStaysTwo);
// The weight of a captured class: steep when Black's material is strong
// (capture_scores.cpp).
int CaptureWeight(uint8_t capturedClass, bool bBlackMaterialStrong);

// The scores of the single special heuristics (special_heuristic_scores.cpp).
void ScoreSpecialHeuristics(TScreeningState& state, TScreenedReply& reply);
// The parts of the special-heuristic scores that need no screening state
// (special_heuristic_scores.cpp): those of the node's word (the held king,
// whose king replies compare the black king's flights before and after,
// counted here unless known; the sea-snake; the sweeping rook), and the
// main-diagonal key figure leaving the black king's diagonals, which costs the
// captured class as well.
struct TKingFlights {
  uint8_t nBefore = 0;
  uint8_t nAfter = 0;
  bool bKnown = false;
};
void ScoreHeuristicsOfWord(TChessboard& node, const TSearchData& data, TScreenedReply& reply,
                           const TKingFlights& flights);
void ScoreMainDiagonal(const TChessboard& node, TSquare sqKeyFigure, int capturedClass, TScreenedReply& reply);
// The capture group (capture_scores.cpp).
void ScoreCaptureGroup(TScreeningState& state, TScreenedReply& reply);
// Black promotions (promotion_scores.cpp); marks a checking promotion against
// a white king short of safe flights (bPromotionChecksCrampedKing).
void ScorePromotion(TScreeningState& state, TScreenedReply& reply);
// Black king replies (every king reply is counted in the loop), and the one
// test of other replies on a listed pawn's free run (king_reply_scores.cpp).
void ScoreKingReply(TScreeningState& state, TScreenedReply& reply);
// The squares around the king's new square and its distance to the listed
// pawns; a 2nd-rank pawn White stops may take the applied edge score back
// (king_neighbourhood_scores.cpp).
void ScoreKingNeighbourhood(TScreeningState& state, TScreenedReply& reply, int8_t& edgeScore);
// The listed black pawns White could take, after every reply
// (pawn_reply_scores.cpp).
void ScoreListedPawns(TScreeningState& state, TScreenedReply& reply);
// The moved-figure stages: a pawn's (pawn_reply_scores.cpp); for every
// other figure the bishop stage first (bishop_reply_scores.cpp), with its test
// of the square below a listed pawn, then those of a knight, rook or queen
// (officer_reply_scores.cpp).
void ScorePawnReply(TScreeningState& state, TScreenedReply& reply);
void ScoreBishopReply(TScreeningState& state, TScreenedReply& reply);
// The placement of a black rook's reply before the lines around the kings:
// under F_QUICK_SEARCH_DEEPER the distance to its own king, under
// SH_KEYLINE a step onto the key file, else its mobility, the white king's
// rank and file, and an undefended white minor figure in its sight. True
// when the lines around the kings are still to be weighed, the last case
// (officer_reply_scores.cpp).
bool ScoreRookPlacementLines(const TChessboard& node, TScreenedReply& reply);
void ScoreOfficerReply(TScreeningState& state, TScreenedReply& reply);
// The moved figure attacks White's single queen, the attack checks too, or
// the reply uncovers a black line piece onto it (white_queen_stage.cpp).
void ScoreWhiteQueenThreats(TScreeningState& state, TScreenedReply& reply);
// The last group (pawn_and_edge_stages.cpp): the reply and White's lead
// pawn; White's promotion stopped by the reply or allowed by it; a square
// vacated beside the black king that the edge heuristics hold; and, while
// White is about to win Black's lone officer, the officer kept from capture.
void ScoreLeadWhitePawn(TScreeningState& state, TScreenedReply& reply);
void ScoreWhitePromotion(TScreeningState& state, TScreenedReply& reply);
void ScoreSquareVacatedBesideEdgeKing(TScreeningState& state, TScreenedReply& reply);
void ScoreLoneOfficerKeptFromCapture(TScreeningState& state, TScreenedReply& reply);
// How many more squares around the white king (and, with three or more
// white line figures, around the black king) the moved black line figure
// reaches from its new square than from its old one (officer_reply_scores.cpp).
int ZoneLinesGain(TScreeningState& state, TScreenedReply& reply);

// White can take on the square of the position: the king beside it with the
// square unguarded once the king has left, an unpinned figure (in check only
// one that also meets the check), or en passant (promotion_scores.cpp).
bool CanWhiteCaptureOnSquareByRuleW(TChessboard& position, int square);

}  // namespace screening
