// Not yet built: position identity, register access, node primitives and mate in one by figure moves; neutral
// behaviour: squares never identify a position (the register is neither read nor written), no repetition, DLFU
// list refused, quick tests answer "nothing to report", mate in one asks the plain test.
#include "registers/chessboard_register.h"
#include "search/search_data.h"

uint8_t TChessboard::CastlingRightsByHistory(uint8_t) const { return 0; }
bool TChessboard::IsEnPassantCaptureAvailable() const { return false; }
bool TChessboard::IsDeterminedBySquares() const { return false; }
const TChessboard* TChessboard::FindRepeatedAncestor(uint16_t) const { return nullptr; }
bool TChessboard::IsPositionRepetition() const { return false; }
uint16_t TChessboard::GetTempoRepetitionPlies(uint16_t) const { return 0; }

uint8_t TChessboard::LookupInTempRegister(uint16_t, uint16_t) { return REGISTER_UNKNOWN; }
bool TChessboard::MayStoreInTempRegister() const { return false; }
void TChessboard::StoreInTempRegister(uint16_t, bool) {}
void TChessboard::StoreDoubtfulNoMateInTempRegister(uint16_t) {}

uint8_t TChessboard::AddDLFUSquare(uint8_t) { return NO_SQUARE; }
void TChessboard::RemoveDLFUSquareAt(uint8_t, uint8_t*) {}
bool TChessboard::MatchesStoredPositionOrAncestor() const { return false; }
bool TChessboard::DidCaptureLeaveBlackOfficersImmobile() { return false; }
bool TChessboard::HasMobileBlackOfficer() { return true; }
uint8_t TChessboard::CountBlackOfficersOutsideDLFUList() { return 0; }
bool TChessboard::HasWhiteMateInOneForwarder() { return HasWhiteMateInOne(); }
bool TChessboard::HasWhiteMateInOneByFigureMoves() { return HasWhiteMateInOne(); }
