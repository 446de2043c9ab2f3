// Stand-ins for the parts of the special heuristics not built yet: the
// relaxation, the analyses behind the selection, the moves of the zugzwang
// map and the single-queen mate steps. Each keeps the neutral behaviour the
// rest of the program relies on.

#include "board/chessboard.h"
#include "board/types.h"

// Not yet built: the relaxation of the special heuristics; neutral behaviour: relaxed at once to none, so the next pass is exact.
int8_t TChessboard::TryRelaxSpecialHeuristics() {
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  return NOTHING_TO_RELAX;
}
// Not yet built: the relaxation of the special heuristics on a private context; neutral behaviour: relaxed at once to
// none, so the dry run counts no step.
int8_t TChessboard::TryRelaxSpecialHeuristics(TRelaxationContext&) {
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  return NOTHING_TO_RELAX;
}
// Not yet built: the automatic selection of the special heuristics; neutral behaviour: no heuristic selected (word and
// parameters 0, root flag word 0), so every pass searches exactly.
uint16_t TChessboard::SelectSpecialHeuristics(uint8_t, const TQuietMoveMap&) {
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  return 0;
}
// Not yet built: the single-queen mate steps; neutral behaviour: nothing proved.
bool TChessboard::SettleBySingleQueenMateSteps(TMoveList*) { return false; }
// Not yet built: the replies of the zugzwang move map; neutral behaviour: none.
bool TChessboard::IsZugzwangMapReply() const { return false; }

// Not yet built: the moves toward stored positions; neutral behaviour: none.
uint8_t TChessboard::CollectMovesTowardStoredPositions(TMove*) { return 0; }
// Not yet built: the preferred zugzwang-triangle moves; neutral behaviour: the order kept.
void TChessboard::MoveZugzwangTriangleMovesToFront(uint8_t, TMove*) {}

// Not yet built: the fixed-depth steps of the single-queen mate; neutral behaviour: nothing proved (RESULT_NO_MATE).
int8_t TChessboard::RunSingleQueenMateStep(uint8_t) { return RESULT_NO_MATE; }

// Not yet built: the sea-snake analysis's test of the black king between two white pawns; neutral behaviour: false (the king's moves are examined).
bool TChessboard::IsBlackKingBetweenTwoAdvancedWhitePawns() const { return false; }

// Not yet built: the special heuristics' test of one listed blocked square; neutral behaviour: true (the square
// holds, so the safe-mode decision keeps the heuristics as they are).
bool TChessboard::CheckDontLetFigureUnblockSquare(uint8_t, const THeuristicAnalysisMap*) { return true; }
