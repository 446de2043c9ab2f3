#include "board/chessboard.h"

// Not yet built: the promoted-queen and promoted-figure rules; neutral behaviour: no verdict, the next block decides.
int8_t TChessboard::ApplyPromotedQueenRules(TPatternCall&) { return PATTERN_GO_ON; }
int8_t TChessboard::ApplyPromotedFigureRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the key-line, key-diagonal and black-queen-check rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyKeyLineAndQueenCheckRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the no-figure-loss rule; neutral behaviour: no verdict.
int8_t TChessboard::ApplyNoFigureLossRule(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the kings-near rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyKingsNearRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the king-near-corner and king-on-the-edge rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyKingNearCornerAndEdgeRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the extended-edge rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyExtendedEdgeRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the black-king-surrounded rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyBlackKingSurroundedRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the material rules of the evaluator's tail; neutral behaviour: no verdict (undecided).
int8_t TChessboard::ApplyMaterialRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the unblocked-figure rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyUnblockedFigureRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: whether a listed blocked figure near a given one can move out; neutral behaviour: false (none is freed).
bool TChessboard::IsNearbyStrongerBlockedFigureFreed(uint8_t) { return false; }
bool TChessboard::IsNearbyBlockedFigureFreed(uint8_t) { return false; }

// Not yet built: the unopposed promotion of a sixth- to eighth-rank white pawn; neutral behaviour: false (the
// save-queen rules search for the quick mate).
bool TChessboard::CanWhitePawnPromoteUnopposed() { return false; }
// Not yet built: the screening's second-ring escapes of the black king; neutral behaviour: 0 (the promotion race
// gives no verdict with a heavy figure and the king off the edge).
template <int N>
uint8_t TChessboard::CountBlackKingSecondRingEscapes() { return 0; }
template uint8_t TChessboard::CountBlackKingSecondRingEscapes<2>();
template uint8_t TChessboard::CountBlackKingSecondRingEscapes<5>();
// Not yet built: the screening's count of white pawns below the black king; neutral behaviour: 0.
uint8_t TChessboard::CountWhitePawnsBelowBlackKing() const { return 0; }
