#include "search/search_data.h"

// Not yet built: the promotion-race and king-chase tests; neutral behaviour: no candidate, nothing proved.
uint8_t TChessboard::ListWhitePawnQueenPromotions(TMove*, int) { return 0; }
bool TChessboard::DoesWhiteMoveForceMateWithin13Plies(const TMove&) { return false; }
uint8_t TChessboard::GetOppositionSquareBetweenKings() const { return 0; }
uint8_t TChessboard::CountLinesOfListedSquares() { return 0; }
uint8_t TChessboard::CountLinesOfListedSquaresAfterMove(const TMove&) { return 0; }
bool TChessboard::CanWhiteKingTakeOppositionWithMate() { return false; }
// Not yet built: mobility counts of the pattern tests; neutral behaviour: two mobile figures, no mobile pawn.
uint8_t TChessboard::CountMobileBlackFigures(bool) { return 2; }
uint8_t TChessboard::FindMobileBlackPawnOnLowerRanks() { return NO_SQUARE; }
// Not yet built: threat and capture candidates; neutral behaviour: none.
uint8_t TChessboard::ListWhiteThreatMoves(bool, TMove*) { return 0; }
uint8_t TChessboard::AddSafeWhiteCapturesOfSquare(int, uint8_t count, TMove*) { return count; }
// Not yet built: the shut-in tests of white officers; neutral behaviour: never shut in.
bool TChessboard::TestLinesAroundSquare(int) { return false; }
bool TChessboard::IsSquareSealedByPawnWalls(int) { return false; }
bool TChessboard::AreRaysFromSquareClosedByPawns(int) { return false; }
bool TChessboard::AreKnightSquaresClosedByPawns(int) { return false; }
// Not yet built: the tests of the queen-pin pattern; neutral behaviour: no safe capture, no pawn break, no record.
bool TChessboard::CanWhiteCaptureOnSquareSafely(int, int) { return false; }
bool TChessboard::CanBlackPawnCaptureNearKingSafely() { return false; }
bool TChessboard::CanBlackPawnFreeBlockedDLFUFigure() { return false; }
void TChessboard::ComputeQueenPinRecord(int) {
  TQueenRookPattern& record = m_pSearchData->m_QueenRookPattern;
  record.m_aQueenSquares[0] = record.m_aQueenSquares[3] = NO_SQUARE;
}
