// Stand-ins for the parts of the node analysis and its neighbouring services
// not built yet. Each gives the neutral answer its callers expect, as its
// comment says.

#include "board/chessboard.h"
#include "board/search_data.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/estimate_pass.h"
#include "search/analysis/node_analysis.h"

// Not yet built: node analysis's mate after Black's reply to White's officer capture; neutral behaviour: false (no mate known).
bool TChessboard::HasMateAfterWhiteCaptureReply() { return false; }

// Not yet built: the estimate pass of node analysis; neutral behaviour: every legal move estimated 0 (plus the sort
// bias, as every estimate carries it) in list order, illegal moves dropped.
std::optional<uint8_t> TChessboard::RunCandidateEstimatePass(TNodeAnalysis& analysis) {
  TEstimatePass pass;
  for (uint8_t i = 0; i < analysis.m_nCount; ++i) {
    TMove& move = analysis.m_pMoves[i];
    const bool bLegal = CopyToNextPly().MakeWhiteMove(move) != MM_NOTMADE;
    move.m_Priority = bLegal ? FinalEstimateByte(0, analysis.m_nSortBias, false, 0) : ESTIMATE_DROPPED;
    pass.m_nDropped += !bLegal;
  }
  return OrderEstimatedMoves(analysis, pass);
}
// Not yet built: the re-estimate of a tied leader by the sub-search of its call site 1; neutral behaviour: 0 for
// every move, so the tie stays in its order.
uint8_t TChessboard::ReestimateCandidateMove(const TMove&, const TEstimatePass&) { return 0; }
// Not yet built: the node values of the main analysis; neutral behaviour: none computed.
void TChessboard::ComputeMainAnalysisNodeValues(TNodeAnalysis&) {}
// Not yet built: the main analysis's score of a move; neutral behaviour: 0 for every move, so the list keeps its order.
int8_t TChessboard::ScoreMoveOfMainAnalysis(TNodeAnalysis&, uint8_t, TChessboard&) { return 0; }

// Not yet built: winning a black officer with a threat; neutral behaviour: false (no such capture).
bool TChessboard::CanWhiteWinBlackOfficerWithThreat() { return false; }
// Not yet built: the blockable black figures; neutral behaviour: none, so dynamic blocking never starts.
uint8_t TChessboard::FindBlockableBlackFigureSquares(TSquare*, uint8_t) { return 0; }
// Not yet built: the white officers closed in by pawns; neutral behaviour: none listed.
uint8_t TChessboard::ListWhiteOfficersClosedByPawns(TSquare*) { return 0; }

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
