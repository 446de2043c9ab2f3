#include "board/chessboard.h"

// Not yet built: the knights' guard test; neutral behaviour: true (no bishop-placement proof, no bishop-pass reduction).
bool TChessboard::AreWhiteKnightsSoleGuardsNearBlackKing() { return true; }
// Not yet built: the zugzwang-triangle queen test; neutral behaviour: false (moves keep their order).
bool TChessboard::DoesQueenMoveKeepZugzwangTriangle(const TMove&) { return false; }
// Not yet built: the bishop-pass reduction tests; neutral behaviour: false (no reduction).
bool TChessboard::TestBlackBishopForPassReduction(int) { return false; }
bool TChessboard::TestWhiteKnightsForBishopPassReduction() { return false; }
bool TChessboard::TestPawnsForBishopPassReduction(int) { return false; }
// Not yet built: the blocked-figure neighbour test; neutral behaviour: false (answer searched once).
bool TChessboard::IsLastMoveBesideBlockedFigures() { return false; }
// Not yet built: the queen-against-rook pattern match; neutral behaviour: false.
bool TChessboard::MatchesQueenVersusRookPattern() const { return false; }
// Not yet built: the key-line pin test; neutral behaviour: none found.
bool TChessboard::FindWhiteSliderPinningOnKeyLine(uint8_t& square) {
  square = NO_SQUARE;
  return false;
}
// Not yet built: the pinned figure on a rank; neutral behaviour: none (0).
uint8_t TChessboard::FindPinnedBlackFigureOnRank(int) { return 0; }
// Not yet built: the en-prise test of the last white move; neutral behaviour: false.
bool TChessboard::IsLastMovedWhiteFigureEnPrise() { return false; }
// Not yet built: the flight-square bound of node analysis; neutral behaviour: false.
bool TChessboard::HasBlackKingMoreFlightSquaresThan(int) { return false; }
// Not yet built: Black's escapes from a short mate; neutral behaviour: 1, Black has a way out.
int TChessboard::HasBlackFigureMoveAvoidingMateInOne() { return 1; }
int TChessboard::HasBlackFigureMoveAvoidingQuickMate() { return 1; }
// Not yet built: the figures controlling the black king's zone; neutral behaviour: none.
uint8_t TChessboard::AddWhiteNonPawnFiguresControllingBlackKingZone(TSquareSet&) { return 0; }
uint8_t TChessboard::CollectWhiteFiguresControllingBlackKingZone(TSquareSet&) { return 0; }
// Not yet built: the safe battery test; neutral behaviour: false.
bool TChessboard::HasWhiteSafeBatteryAgainstSquare(int) { return false; }
// Not yet built: the quick mate in two; neutral behaviour: false.
bool TChessboard::HasWhiteQuickMateInTwo() { return false; }
// Not yet built: the safe move of a white figure; neutral behaviour: false.
bool TChessboard::HasWhiteFigureSafeMoveEntry(int) { return false; }
