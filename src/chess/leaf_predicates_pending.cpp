// Not yet built: flight counts, move tests, candidate appenders, king-zone predicates and pawn races of the mate
// search; neutral behaviour: nothing found (no flights beyond the limit, no capture, no threat, lists unchanged).
#include "board/chessboard.h"

// Gives these TChessboard members fixed answers that depend on neither the position nor the
// arguments: false for the yes/no tests, 0 for counts and scores, NO_SQUARE for square searches.
// No body reads or writes a board field or calls another method, so they may be called in any
// order and on any position. The two append methods hand back the count they receive, and the one
// void method reports through its reference parameters.
bool TChessboard::HasBlackKingMoreFlightSquaresThanEdgeOnce(uint8_t) { return false; }
uint8_t TChessboard::CountBlackKingFlightSquaresInclUndefendedNeighbours(uint8_t, int8_t) { return 0; }
uint8_t TChessboard::CountBlackKingFlightSquaresInclUndefendedNeighboursEdgeHalf(uint8_t, int8_t) { return 0; }
bool TChessboard::HasBlackKingInnerFlightSquare() { return false; }
bool TChessboard::CanWhiteCaptureBlackFigureBesideBlackKing() { return false; }
bool TChessboard::IsFigureFromBlackPawnMoveNotAfterQueenLoss(int) const { return false; }

bool TChessboard::CanWhiteOfficerMoveTo(int, int) const { return false; }
uint8_t TChessboard::CountBlackPawnMovesFrom(int, int) const { return 0; }
uint8_t TChessboard::CountBlackPawnMoves() { return 0; }
bool TChessboard::WasLastBlackQueenJustCaptured() const { return false; }
bool TChessboard::CanBlackCaptureLastMovedWhiteFigure() { return false; }
bool TChessboard::IsSquareHeldByWhiteWithRunningPawn(int) { return false; }

// The return value is the new list length, so a count of 5 passed in comes back as 5 and the five
// moves already listed still stand. The move pointer is not dereferenced.
uint8_t TChessboard::AppendRetreatsOfThreatenedRearLineFigure(uint8_t count, TMove*) { return count; }
uint8_t TChessboard::AppendChecksAndPromotionThreats(uint8_t count, TMove*) { return count; }

bool TChessboard::IsWhitePawnNextToBlackKing() const { return false; }
bool TChessboard::IsProtectedWhitePawnNextToBlackKing() const { return false; }
bool TChessboard::IsBlackFigureNearBlackKing(uint8_t) const { return false; }
bool TChessboard::IsWhiteKingBesideFileOnUpperRanks(int, int) const { return false; }
bool TChessboard::IsBlackKingNearOwnAdvancedPawn() const { return false; }
uint8_t TChessboard::CountBlackPawnsAheadOfSquare(int, int) const { return 0; }
bool TChessboard::IsBlackPawnAheadOnNearFiles(int, int) const { return false; }
bool TChessboard::DoesWhiteKingStepFreeBlackPawn(int) { return false; }
bool TChessboard::HasTrackedPawnFreePathToEighthRank(int) const { return false; }
bool TChessboard::IsLastMovedBlackFigurePromoted() const { return false; }
// An empty result is NO_SQUARE and not 0, because 0 is itself a board square; compare with it
// before using the result as an index.
TSquare TChessboard::FindFirstBlackFigureOnLongDiagonal(int) const { return NO_SQUARE; }

bool TChessboard::CanWhitePawnPromoteSafely() { return false; }
bool TChessboard::IsBlackPawnUnstoppable(int) const { return false; }
TSquare TChessboard::FindBlackUnstoppablePawn() const { return NO_SQUARE; }
uint8_t TChessboard::ScoreBlackPromotionThreat(int) { return 0; }
// Both outputs are overwritten on every call, so the caller need not set them first and loses
// whatever they held. A score of 0 comes paired with NO_SQUARE.
void TChessboard::GetBestBlackPromotionCandidate(int8_t& score, TSquare& square) {
  score = 0;
  square = NO_SQUARE;
}
bool TChessboard::IsWhitePawnDecisiveWithoutFigure(int) { return false; }
bool TChessboard::IsWhitePawnDecisive() { return false; }
bool TChessboard::HasDecisiveWhitePromotionOrPromotedQueen() { return false; }
bool TChessboard::HasDecisiveWhitePromotionOrNewQueen() { return false; }
bool TChessboard::CanWhiteTakeOnSquare(int) { return false; }
bool TChessboard::CanBlackTakeOnSquare(int) { return false; }
bool TChessboard::HoldsDecisivePromotionRule() { return false; }
