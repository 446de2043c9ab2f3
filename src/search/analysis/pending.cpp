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

// The neighbouring services of the estimate rules.
// Not yet built: the edge escape test after every black move; neutral behaviour: true (covered).
bool TChessboard::IsBlackKingEdgeEscapeCovered() { return true; }
// Not yet built: two squares aligned with the black king; neutral behaviour: false.
bool TChessboard::IsSquarePairAlignedWithBlackKing(int, int) const { return false; }
// Not yet built: a black figure's reach of its king's zone; neutral behaviour: false.
bool TChessboard::CanBlackFigureReachKingZone(int, int) const { return false; }
// Not yet built: the held white pawn below a square; neutral behaviour: false.
bool TChessboard::IsWhitePawnBelowHeld(int, int) const { return false; }
// Not yet built: the bishop's blocked approach to the black king; neutral behaviour: true (blocked).
bool TChessboard::IsLineToBlackKingBlockedForBishop(int, int) const { return true; }
// Not yet built: the edge opposition pattern; neutral behaviour: false.
bool TChessboard::IsEdgeOppositionPattern(int, bool) { return false; }
// Not yet built: the single guard of a white promotion square; neutral behaviour: 255 (none).
TSquare TChessboard::FindSinglePromotionSquareGuard() { return NO_SQUARE; }
// Not yet built: the squeeze squares; neutral behaviour: none collected.
void TChessboard::CollectSqueezeSquares(TSquareSet&) {}
// Not yet built: what Black wins back on the moved figure's square; neutral behaviour: 0 (nothing).
uint8_t TChessboard::GetRecaptureValueOfLastMove(int) { return 0; }
// Not yet built: a safe promotion after every black reply; neutral behaviour: false (none).
bool TChessboard::HasSafePromotionAfterEveryReply() { return false; }
// Not yet built: a figure's attack with a square emptied; neutral behaviour: false (no attack).
bool TChessboard::IsAttackedByFigureWithSquareEmptied(int, int, int) { return false; }

// Not yet built: the white officers closed in by pawns; neutral behaviour: none listed.
uint8_t TChessboard::ListWhiteOfficersClosedByPawns(TSquare*) { return 0; }

// The neighbouring services the board tests of the node analysis call.
// Not yet built: the white king's step releasing a black pawn; neutral behaviour: false (no pawn is let go).
bool TChessboard::WouldWhiteKingStepReleaseBlackPawn(int) { return false; }
// Not yet built: the rook net against a lone black minor; neutral behaviour: false (the net does not hold).
bool TChessboard::TestRookNetAgainstMinor() { return false; }

// The neighbouring services the move scoring of the main analysis calls.
// Not yet built: Black saving an attacked figure; neutral behaviour: true (the figure is not won).
bool TChessboard::CanBlackSaveFigure(int, int) { return true; }
