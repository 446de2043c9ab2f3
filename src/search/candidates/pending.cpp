#include "board/chessboard.h"
#include "board/search_data.h"
#include "chess/patterns/candidate_analysis.h"

// Board tests of the candidate sub-search, not yet built. Each answers so
// that the sub-search neither sets a flag nor raises a counter on it.

// Not yet built: the moved figure's danger test; neutral behaviour: both flags left as they are (clear).
void TChessboard::AssessMovedWhiteFigure(TCandidateMoveAnalysis&, TChessboard&) {}
// Not yet built: the blocked figure's root among the key squares; neutral behaviour: false (no deeper search).
bool TChessboard::IsBlockedFigureRootInKeyList(TSquare) const { return false; }
// Not yet built: long-range white rooks beside the black king; neutral behaviour: none (no deeper search).
uint8_t TChessboard::CountLongRangeWhiteRooks() const { return 0; }
// Not yet built: the black pawn path test; neutral behaviour: false (the root analysis drops to depth 3).
bool TChessboard::TestBlackPawnPath(TSquare, bool) const { return false; }
// Not yet built: attacks on unpinned blocked figures; neutral behaviour: false (no blocked-pawn escape counted).
bool TChessboard::AttacksUnpinnedBlockedFigure(TSquare) const { return false; }
// Not yet built: the black minor's edge test; neutral behaviour: false (the queen check counts as not repelled).
bool TChessboard::DidBlackMinorLeaveEdgeDefended() const { return false; }
// Not yet built: the black king's capture on an edge square; neutral behaviour: false (the danger flag is set).
bool TChessboard::CanBlackKingTakeOnEdgeSquare(int, int) { return false; }
// Not yet built: the unblocked black pawn test; neutral behaviour: false (no single-escape verdict).
bool TChessboard::DoesCandidateUnblockBlackPawn() { return false; }
// Not yet built: the rating with the blocked list kept; neutral behaviour: 0 (the king pair is not tested).
uint8_t TChessboard::RateBlackMoveWithBlockedListKept(TMove&) { return 0; }
// Not yet built: the boxed-in test of a black figure; neutral behaviour: true (only king moves count as free).
bool TChessboard::IsBlackFigureImmobilised(int, bool, bool) { return true; }

