// Stand-ins for the parts of the node analysis and its neighbouring services
// not built yet. Each gives the neutral answer its callers expect, as its
// comment says.

#include "board/chessboard.h"
#include "board/search_data.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/estimate_pass.h"
#include "search/analysis/main_analysis.h"
#include "search/analysis/node_analysis.h"

// The neighbouring services of the estimate rules.
// Not yet built: the sea-snake squares and the edge target of the search data; neutral behaviour: none set.
TSquare TChessboard::GetSeaSnakeSquare() const { return NO_SQUARE; }
void TChessboard::SetSeaSnakePawnSquare(TSquare) {}
TSquare TChessboard::GetEdgeTargetSquare() const { return NO_SQUARE; }
// Not yet built: the release list of blocked figures; neutral behaviour: empty.
bool TChessboard::HasBlockedFigureReleaseList() const { return false; }
// Not yet built: the sea-snake and queen-wins-rooks win tests; neutral behaviour: 0 (no win found).
int16_t TChessboard::FindQueenWinOfBlackRooks(TMove&, int) { return 0; }
int16_t TChessboard::FindSeaSnakeWinWithin(TMove&, int) { return 0; }
int16_t TChessboard::FindSeaSnakeWinWithinAlt(TMove&, int) { return 0; }
int16_t TChessboard::FindSeaSnakeWinShort(TMove&, int) { return 0; }
// Not yet built: the queen check square's cover after the escape; neutral behaviour: false (not covered).
bool TChessboard::IsQueenCheckSquareCovered(int, const TMove&) { return false; }
// Not yet built: White's answer to a single escape; neutral behaviour: true (answered, nothing penalised).
bool TChessboard::CanWhiteAnswerSingleEscape(const TMove&) { return true; }
// Not yet built: White's hold of a promotion square; neutral behaviour: false.
bool TChessboard::IsPromotionSquareHeld(int) { return false; }
// Not yet built: the white pawn break; neutral behaviour: false (none).
bool TChessboard::FindWhitePawnBreak() { return false; }
// Not yet built: the promoted black figure trace; neutral behaviour: false (not promoted).
bool TChessboard::IsPromotedBlackFigure(int) const { return false; }
// Not yet built: the rook's target next to the black king; neutral behaviour: false.
bool TChessboard::FindRookTargetNearBlackKing(int) { return false; }
// Not yet built: the rook's line status; neutral behaviour: 0 (no open line).
uint8_t TChessboard::GetRookLineStatus(int, int) { return 0; }
// Not yet built: the black pawn lever at the white king; neutral behaviour: false.
bool TChessboard::HasBlackPawnLeverNearWhiteKing() { return false; }
// Not yet built: a black pawn next to the king of that routine's kind; neutral behaviour: false.
bool TChessboard::HasSpecialBlackPawnNextToKing() { return false; }
// Not yet built: the king-and-pawns test of a won pawn ending; neutral behaviour: false (not known won).
bool TChessboard::IsPawnEndingWonForWhite() { return false; }
// Not yet built: the lone officer's hold of the black pawns; neutral behaviour: false (not held).
bool TChessboard::CanSingleOfficerHoldBlackPawns(const TSquareSet&, int) { return false; }
// Not yet built: the move lists of the main analysis's node values; neutral behaviour: none listed.
uint8_t TChessboard::ListMateThreatMoves(int, TMove*, int) { return 0; }
uint8_t TChessboard::ListBreakMoves(int, int, int, TMove*, TMove*, int) { return 0; }
// Not yet built: the queen net after a queen promotion; neutral behaviour: false (no net).
bool TChessboard::TestQueenNetMoves(int, int, int, TMove*, TMove*, int) { return false; }
// Not yet built: the lone black bishop's verdict; neutral behaviour: 255 (none).
uint8_t TChessboard::RateBlackBishopWithoutWhiteQueen(int, int) { return 255; }
// Not yet built: Black's escape verdict; neutral behaviour: 0 (no escape).
uint8_t TChessboard::EvaluateBlackEscape() { return 0; }
// Not yet built: the verdict with Black allowed to pass; neutral behaviour: false (no safe capture).
bool TChessboard::GetPassVerdict() { return false; }
// Not yet built: a white promotion forced after every reply; neutral behaviour: false (not forced).
bool TChessboard::IsWhitePromotionForcedAfterMove() { return false; }
// Not yet built: a white pawn promoting in time; neutral behaviour: false (none).
bool TChessboard::HasWhitePawnPromotingInTime(TChessboard&) { return false; }
// Not yet built: the white figure Black can take after the move; neutral behaviour: 255 (none).
TSquare TChessboard::FindHangingWhiteFigureAfterMove(int) { return NO_SQUARE; }
// Not yet built: winning a black officer with a threat; neutral behaviour: false (no such capture).
bool TChessboard::CanWhiteWinBlackOfficerWithThreat() { return false; }

// The neighbouring services the board tests of the node analysis call.
// Not yet built: the black knight's stop of a pawn; neutral behaviour: true (the knight stops it).
bool TChessboard::CanBlackKnightStopPawnSquare(int, int, int) { return true; }
// Not yet built: a white officer reaching a file in time; neutral behaviour: false (none reaches it).
bool TChessboard::CanWhiteOfficerReachSquareSafely(int) { return false; }
// Not yet built: the filtered white moves of the rook nets; neutral behaviour: none (no net is proved).
uint8_t TChessboard::ListFilteredWhiteMoves(TMove*) { return 0; }
// Not yet built: the mate threat after a pass; neutral behaviour: false (no threat).
bool TChessboard::HasWhiteMateThreatAfterPass() { return false; }
// Not yet built: Black's reply against a threat square; neutral behaviour: true (Black has one).
bool TChessboard::HasBlackReplyAgainstThreatSquare(int, int) { return true; }
// Not yet built: the black pawn a rook wins above a square; neutral behaviour: 0 (none).
int TChessboard::FindRookWinnableBlackPawnAbove(int) { return 0; }
// Not yet built: the rook net against a lone black minor; neutral behaviour: false (the net does not hold).
bool TChessboard::TestRookNetAgainstMinor() { return false; }
// Not yet built: a white line piece's walk to a square; neutral behaviour: false (it does not get there).
bool TChessboard::CanWhiteLinePieceReachSquare(int, int, int, int) { return false; }

// The neighbouring services the move scoring of the main analysis calls.
// Not yet built: the pawn break against Black's captures; neutral behaviour: false (the break is not counted).
bool TChessboard::DoesPawnBreakSurviveBlackCaptures(int) { return false; }
// Not yet built: the quick mate after every black reply; neutral behaviour: false (no net is proved).
bool TChessboard::DoAllBlackRepliesAllowQuickMate(int, int, uint8_t) { return false; }
// Not yet built: the check that drives the black king to the edge; neutral behaviour: false (none).
bool TChessboard::DoesSafeCheckDriveKingToEdge() { return false; }
// Not yet built: the white promotion square Black cannot guard; neutral behaviour: false (none).
bool TChessboard::HasUnguardableWhitePromotionSquare() { return false; }
// Not yet built: the pawn-list verdicts after a move; neutral behaviour: false (the pawns are not held), true
// after a king capture (the king's capture keeps them).
bool TChessboard::JudgePawnListAfterMove(const TSquareSet&, TSquareSet&) { return false; }
bool TChessboard::IsPawnListHeldAfterKingCapture(const TSquareSet&, TSquareSet&) { return true; }
// Not yet built: the rook's hold on the black pawn pair; neutral behaviour: false (not held).
bool TChessboard::IsRookPawnPairHeld() { return false; }
// Not yet built: White's reach of a box of squares; neutral behaviour: false (not reached).
bool TChessboard::CanWhiteReachSquareInBox(int, int, int, int) { return false; }
