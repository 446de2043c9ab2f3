#include "board/chessboard.h"
#include "board/search_data.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/tablebase_groups.h"

// Not yet built: the hanging-figure term of node analysis; neutral behaviour: no white figure hangs.
int TChessboard::FindHangingWhiteFigure() const { return -1; }

// Not yet built: node analysis's mate after Black's reply to White's officer capture; neutral behaviour: false (no mate known).
bool TChessboard::HasMateAfterWhiteCaptureReply() { return false; }
// Not yet built: the attacked black officers of node analysis; neutral behaviour: none listed.
uint8_t TChessboard::ListAttackedBlackOfficers(TSquare*, uint8_t*) { return 0; }
// Not yet built: the black pawn lists of node analysis; neutral behaviour: both sets left empty.
void TChessboard::ClassifyBlackPawns(TSquareSet&, TSquareSet&, uint8_t*) {}
void TChessboard::ListBlackPawnsCapturableByWhite(TSquareSet&, TSquareSet&, uint8_t*) {}
// Not yet built: the lead white pawn of node analysis; neutral behaviour: no pawn found.
TSquare TChessboard::FindLeastBlockedMostAdvancedWhitePawn() { return NO_SQUARE; }

// Not yet built: the estimate pass of node analysis; neutral behaviour: every legal move estimated 0 in list order,
// illegal moves dropped.
std::optional<uint8_t> TChessboard::RunCandidateEstimatePass(TNodeAnalysis& analysis) {
  int dropped = 0;
  for (uint8_t i = 0; i < analysis.m_nCount; ++i) {
    TMove& move = analysis.m_pMoves[i];
    const bool bLegal = CopyToNextPly().MakeWhiteMove(move) != MM_NOTMADE;
    move.m_Priority = bLegal ? 0 : int8_t(-1);
    dropped += !bLegal;
  }
  return OrderEstimatedMoves(analysis, dropped);
}
// Not yet built: the node values of the main analysis; neutral behaviour: none computed.
void TChessboard::ComputeMainAnalysisNodeValues(TNodeAnalysis&) {}
// Not yet built: the main analysis's score of a move; neutral behaviour: 0 for every move, so the list keeps its order.
int8_t TChessboard::ScoreMoveOfMainAnalysis(TNodeAnalysis&, uint8_t, TChessboard&) { return 0; }

// Not yet built: the tablebase answer groups; neutral behaviour: nothing grouped (the answer is not used).
bool GroupLichessMovesByDistance(const TLichessAnswer*, TTablebaseGroups&, const TChessboard&) { return false; }
bool HasTablebaseGroupWithMateDistance(const TTablebaseGroups&) { return false; }
uint8_t TChessboard::FilterMovesByTablebaseGroups(TMove*, uint8_t count, const TTablebaseGroups&) const { return count; }
std::pair<uint8_t, uint8_t> TChessboard::FilterAndSortMovesByTablebaseGroups(TMove*, uint8_t count,
                                                                             const TTablebaseGroups&) const {
  return {count, 0};
}

// Not yet built: the line search of the forced black king move; neutral behaviour: no mate found.
bool TChessboard::FindMateWithLineTree(uint16_t, std::vector<TMoveLineNode>&) { return false; }
// Not yet built: winning a black officer with a threat; neutral behaviour: false (no such capture).
bool TChessboard::CanWhiteWinBlackOfficerWithThreat() { return false; }
// Not yet built: the blockable black figures; neutral behaviour: none, so dynamic blocking never starts.
uint8_t TChessboard::FindBlockableBlackFigureSquares(TSquare*, uint8_t) { return 0; }
// Not yet built: the white officers closed in by pawns; neutral behaviour: none listed.
uint8_t TChessboard::ListWhiteOfficersClosedByPawns(TSquare*) { return 0; }
// Not yet built: the white king's routes with a figure lifted or moved; neutral behaviour: no route.
bool TChessboard::CanWhiteKingRouteWithFigureLifted(int) { return false; }
bool TChessboard::FindRouteOpeningMoveOfFigure(int, TMove&) { return false; }
// Not yet built: the white bishop's reach of the black king; neutral behaviour: no reach, no approach.
bool TChessboard::CanWhiteBishopReachBlackKingZone(int, int) const { return false; }
bool TChessboard::HasWhiteBishopApproachToBlackKing(int) { return false; }
