// Stand-ins for the parts of the node analysis and its neighbouring services
// not built yet. Each gives the neutral answer its callers expect, as its
// comment says.

#include "board/chessboard.h"
#include "board/search_data.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/estimate_pass.h"
#include "search/analysis/main_analysis.h"
#include "search/analysis/node_analysis.h"

// Not yet built: node analysis's mate after Black's reply to White's officer capture; neutral behaviour: false (no mate known).
bool TChessboard::HasMateAfterWhiteCaptureReply() { return false; }
// Not yet built: the black pawn lists of node analysis; neutral behaviour: both sets left empty.
void TChessboard::ClassifyBlackPawns(TSquareSet&, TSquareSet&, uint8_t*) {}
void TChessboard::ListBlackPawnsCapturableByWhite(TSquareSet&, TSquareSet&, uint8_t*) {}
// Not yet built: the lead white pawn of node analysis; neutral behaviour: no pawn found.
TSquare TChessboard::FindLeastBlockedMostAdvancedWhitePawn() { return NO_SQUARE; }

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
// Not yet built: the edge escape test after every black move; neutral behaviour: true (covered).
bool TChessboard::IsBlackKingEdgeEscapeCovered() { return true; }
// Not yet built: White's hold of a promotion square; neutral behaviour: false.
bool TChessboard::IsPromotionSquareHeld(int) { return false; }
// Not yet built: two squares aligned with the black king; neutral behaviour: false.
bool TChessboard::IsSquarePairAlignedWithBlackKing(int, int) const { return false; }
// Not yet built: the white pawn break; neutral behaviour: false (none).
bool TChessboard::FindWhitePawnBreak() { return false; }
// Not yet built: a black figure's reach of its king's zone; neutral behaviour: false.
bool TChessboard::CanBlackFigureReachKingZone(int, int) const { return false; }
// Not yet built: the listed blocked figures against the key-square list; neutral behaviour: false.
bool TChessboard::IsUnguardedListedBlockedFigureNear(int) { return false; }
bool TChessboard::IsBlockedFigureRootInKeyList(int) const { return false; }
// Not yet built: the promoted black figure trace; neutral behaviour: false (not promoted).
bool TChessboard::IsPromotedBlackFigure(int) const { return false; }
// Not yet built: the held white pawn below a square; neutral behaviour: false.
bool TChessboard::IsWhitePawnBelowHeld(int, int) const { return false; }
// Not yet built: the rook's target next to the black king; neutral behaviour: false.
bool TChessboard::FindRookTargetNearBlackKing(int) { return false; }
// Not yet built: the rook's line status; neutral behaviour: 0 (no open line).
uint8_t TChessboard::GetRookLineStatus(int, int) { return 0; }
// Not yet built: the black pawn lever at the white king; neutral behaviour: false.
bool TChessboard::HasBlackPawnLeverNearWhiteKing() { return false; }
// Not yet built: the bishop's blocked approach to the black king; neutral behaviour: true (blocked).
bool TChessboard::IsLineToBlackKingBlockedForBishop(int, int) const { return true; }
// Not yet built: the edge opposition pattern; neutral behaviour: false.
bool TChessboard::IsEdgeOppositionPattern(int, bool) { return false; }
// Not yet built: a black pawn next to the king of that routine's kind; neutral behaviour: false.
bool TChessboard::HasSpecialBlackPawnNextToKing() { return false; }
// Not yet built: the king-and-pawns test of a won pawn ending; neutral behaviour: false (not known won).
bool TChessboard::IsPawnEndingWonForWhite() { return false; }
// Not yet built: the lone officer's hold of the black pawns; neutral behaviour: false (not held).
bool TChessboard::CanSingleOfficerHoldBlackPawns(const TSquareSet&, int) { return false; }
// Not yet built: the white king's route avoiding squares; neutral behaviour: no route.
bool TChessboard::FindWhiteKingRouteAvoiding(int, int, TSquareList64&, const TSquareList64*) { return false; }
// Not yet built: the scoring rules of the main analysis; neutral behaviour: 0 for every move, so the list keeps its
// order.
int8_t TChessboard::ScoreMoveOfMainAnalysis(TNodeAnalysis&, TMainAnalysis&, TMainAnalysisMove&) { return 0; }

// Not yet built: winning a black officer with a threat; neutral behaviour: false (no such capture).
bool TChessboard::CanWhiteWinBlackOfficerWithThreat() { return false; }
// Not yet built: the blockable black figures; neutral behaviour: none, so dynamic blocking never starts.
uint8_t TChessboard::FindBlockableBlackFigureSquares(TSquare*, uint8_t) { return 0; }
// Not yet built: the white officers closed in by pawns; neutral behaviour: none listed.
uint8_t TChessboard::ListWhiteOfficersClosedByPawns(TSquare*) { return 0; }
// Not yet built: the white king's routes with a figure lifted or moved; neutral behaviour: no route.
bool TChessboard::CanWhiteKingRouteWithFigureLifted(int) { return false; }

// The neighbouring services the board tests of the node analysis call.
// Not yet built: the white king's step releasing a black pawn; neutral behaviour: false (no pawn is let go).
bool TChessboard::WouldWhiteKingStepReleaseBlackPawn(int) { return false; }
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

// The pawn, king-route and queen-manoeuvre terms of the node analysis.
// Not yet built: the black pawn run test; neutral behaviour: the pawn is stopped.
uint8_t TChessboard::TestBlackPawnRun(int, int, uint8_t*) { return PAWN_RUN_STOPPED; }
// Not yet built: the small pawn terms; neutral behaviour: no such pawn or move, no officer reaches the path.
bool TChessboard::HasSafeBlackPawnMove() { return false; }
bool ArePawnSquaresInContact(int, int) { return false; }
bool TChessboard::CanWhiteOfficerReachBlackPawnPath(int) { return false; }
bool TChessboard::HasUnstoppableWhitePawnOnSeventh() { return false; }
uint8_t TChessboard::FindNearestUnprotectedBlackPawn(TSquareList64&, uint8_t*) { return NO_PAWN_KEY; }
int8_t TChessboard::FindFarthestUnprotectedWhitePawn(TSquareList64&) { return -1; }
// Not yet built: the black king's distance to its pawns; neutral behaviour: not measurable.
uint8_t TChessboard::AreBlackPawnsFarFromBlackKing(const TSquareSet&) { return PAWNS_UNMEASURED; }
uint8_t TChessboard::AreBlackPawnsFarFromBlackKingWithRoute(const TSquareSet&, TSquare*) { return PAWNS_UNMEASURED; }
bool TChessboard::CanWhiteKingObstructBlackKingRoute(const TSquareSet&, const TSquare*) { return false; }
// Not yet built: the promotion terms; neutral behaviour: no pawn promotes, none is escorted, no figure came from a pawn.
bool TChessboard::CanSomeWhitePawnPromoteInTime(TChessboard&) { return false; }
bool TChessboard::HasFreeWhitePawnOnSeventh() { return false; }
bool TChessboard::CanWhiteKingEscortPawnToPromotion() { return false; }
bool TChessboard::IsFigureFromRecentBlackPawnMove(int) { return false; }
// Not yet built: the free black pawn moves beside the king; neutral behaviour: none.
bool TChessboard::HasBlackPawnBesideKingFreeMove() { return false; }
bool TChessboard::HasUnpunishedBlackPawnMove(int) { return false; }
// Not yet built: the white king's route search; neutral behaviour: no route, no opening move.
bool TChessboard::FindWhiteKingRoute(int, int, TSquare*, const TSquareList64*) { return false; }
bool TChessboard::FindWhiteFigureMoveOpeningKingPath(int, TMove&) { return false; }
// Not yet built: the king-zone counts; neutral behaviour: no controlled square, nothing beside the black king.
bool TChessboard::HasWhiteControlledSquareInArea(int, int, int) { return false; }
uint8_t TChessboard::CountBlackOfficersBesideBlackKing() const { return 0; }
bool TChessboard::HasBlackFigureBesideBlackKing() const { return false; }
// Not yet built: the lift-a-figure probes; neutral behaviour: no block, no promotion, the bishop never arrives.
bool TChessboard::DoesFigureBlockWhiteKingPath(int) { return false; }
bool TChessboard::HasWhitePawnPromotingWithFigureLifted(int) { return false; }
uint8_t TChessboard::GetBishopDistanceToBlackKingZoneWithFigureLifted(int, int) { return 255; }
uint8_t TChessboard::GetBishopDistanceToBlackKingZone(int) { return 255; }
// Not yet built: the queen manoeuvre search; neutral behaviour: no success, the node vector left empty.
bool TChessboard::SearchQueenManoeuvre(int, std::vector<TMoveLineNode>&, const TFigureCode*, bool) { return false; }
bool TChessboard::SearchQueenManoeuvreAllReplies(int, std::vector<TMoveLineNode>&, const TFigureCode*, bool) {
  return false;
}

// The conversion search of the material-gain searches.
// Not yet built: keeping a decisive material lead; neutral behaviour: 0 (no move converts).
uint8_t TChessboard::CanWhiteConvertMaterialLead(uint16_t, TMove*, int16_t) { return 0; }

// The king-zone, line and square terms.
// Not yet built: White's attacks around the black king; neutral behaviour: 0 (none counted).
uint8_t TChessboard::CountUnpinnedWhiteAttacksAroundBlackKing() { return 0; }
uint8_t TChessboard::CountWhiteAttacksAroundBlackKing() { return 0; }
// Not yet built: the weakly guarded squares of a ray; neutral behaviour: 0 (none).
uint8_t TChessboard::CountWeaklyGuardedSquaresOnRay(int, int, int, int) const { return 0; }
// Not yet built: a square's distance along the black king's edge; neutral behaviour: 255 (the king at no edge).
uint8_t TChessboard::IsSquareTwoAlongEdgeFromBlackKing(int) const { return 255; }
uint8_t TChessboard::IsSquareThreeAlongEdgeFromBlackKing(int) const { return 255; }
// Not yet built: White's attack on a file stretch with a figure lifted; neutral behaviour: false (not attacked).
bool TChessboard::IsFileStretchAttackedByWhiteWithFigureLifted(int, int, int, int) { return false; }
// Not yet built: the zone test with a figure lifted; neutral behaviour: false (no controlled square).
bool TChessboard::HasWhiteControlledSquareInAreaWithFigureLifted(int, int, int, int) { return false; }
// Not yet built: the black queen's free neighbour; neutral behaviour: true (the queen can move).
bool TChessboard::HasBlackQueenFreeNeighbour(int, int) const { return true; }
// Not yet built: a bishop's step into the inner board; neutral behaviour: false (no such step).
bool TChessboard::CanBishopStepIntoInnerBoard(int) const { return false; }
// Not yet built: a white line piece reaching an officer beside the black king; neutral behaviour: false.
bool TChessboard::CanWhiteLinePieceHitOfficerBesideBlackKing(int) const { return false; }
// Not yet built: the rook lines through a square; neutral behaviour: 0 (neither line examined).
uint8_t TChessboard::RateRookLinesThroughSquare(int, int) { return 0; }

// The check tests and short checking searches.
// Not yet built: a white figure's checking move; neutral behaviour: false (no check).
bool TChessboard::CanWhiteFigureMoveGiveCheck(int) { return false; }
// Not yet built: an unanswerable check of the attacker list; neutral behaviour: false (none).
bool TChessboard::HasUnanswerableCheckInList() { return false; }
// Not yet built: White's checking win after a black move; neutral behaviour: false (no win).
bool TChessboard::HasCheckingWinAfterBlackMove(const TMove&) { return false; }
// Not yet built: the checking search; neutral behaviour: false (nothing forced).
bool TChessboard::CanWhiteForceByChecks(int) { return false; }
// Not yet built: a safe white checking capture; neutral behaviour: false (none).
bool TChessboard::HasSafeWhiteCheckingCapture(int) { return false; }
bool TChessboard::DoesCheckingCaptureHoldSquare(int, const TMove&) { return false; }
// Not yet built: a white figure's safe move after a black move; neutral behaviour: false (none).
bool TChessboard::HasWhiteFigureSafeMoveAfterBlackMove(int, const TMove&) { return false; }
// Not yet built: the checks Black cannot meet by capture; neutral behaviour: none listed.
uint8_t TChessboard::ListWhiteChecksNotMetByCapture(TMove*) { return 0; }

// The tests over every black reply.
// Not yet built: every reply met by a win or a promotion; neutral behaviour: false (not every reply is met).
bool TChessboard::AreBlackRepliesMetByWinOrPromotion() { return false; }
// Not yet built: White's cut-off moves; neutral behaviour: none listed.
uint8_t TChessboard::ListWhiteCutOffMoves(int, TMove*) { return 0; }
// Not yet built: White's promotion after a black capture; neutral behaviour: false (no promotion).
bool TChessboard::DoesWhitePromoteAfterBlackTakesOn(int) { return false; }
// Not yet built: the decisive check; neutral behaviour: false (not decisive).
bool TChessboard::IsCheckOnBlackKingDecisive() { return false; }
// Not yet built: the unstoppable passed white pawn; neutral behaviour: false (it can be stopped).
bool TChessboard::IsPassedWhitePawnUnstoppable(int, int) { return false; }
