// Not yet built: node primitives and mate in one by figure moves; neutral
// behaviour: DLFU
// list refused, quick tests answer "nothing to report", mate in one asks the plain test.
#include "registers/chessboard_register.h"
#include "search/search_data.h"

uint8_t TChessboard::AddDLFUSquare(uint8_t) { return NO_SQUARE; }
void TChessboard::RemoveDLFUSquareAt(uint8_t, uint8_t*) {}
bool TChessboard::MatchesStoredPositionOrAncestor() const { return false; }
bool TChessboard::DidCaptureLeaveBlackOfficersImmobile() { return false; }
bool TChessboard::HasMobileBlackOfficer() { return true; }
uint8_t TChessboard::CountBlackOfficersOutsideDLFUList() { return 0; }
bool TChessboard::HasWhiteMateInOneForwarder() { return HasWhiteMateInOne(); }
bool TChessboard::HasWhiteMateInOneByFigureMoves() { return HasWhiteMateInOne(); }
