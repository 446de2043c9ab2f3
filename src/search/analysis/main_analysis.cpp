// The main analysis of the node analysis: its node values, computed once,
// and the loop that scores White's moves one by one over them.

#include "search/analysis/main_analysis.h"

#include "search/analysis/node_analysis.h"

void TChessboard::ComputeMainAnalysisNodeValues(TNodeAnalysis& analysis, TMainAnalysis& values) {
  ComputePawnNodeValues(analysis, values);
  ComputeKnightCaptureValues(values);
}
