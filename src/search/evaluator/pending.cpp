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
// Not yet built: the three-moves-to-mate rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyThreeMovesToMateRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the save-queen-or-rook rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplySaveQueenOrRookRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: whether a listed blocked figure near a given one can move out; neutral behaviour: false (none is freed).
bool TChessboard::IsNearbyStrongerBlockedFigureFreed(uint8_t) { return false; }
bool TChessboard::IsNearbyBlockedFigureFreed(uint8_t) { return false; }
