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

// Not yet built: the special heuristics' test of one listed blocked square; neutral behaviour: true (the square
// holds, so the safe-mode decision keeps the heuristics as they are).
bool TChessboard::CheckDontLetFigureUnblockSquare(uint8_t, const THeuristicAnalysisMap*) { return true; }

// Not yet built: the sea-snake confinement test of a black bishop; neutral behaviour: the bishop's square alone
// listed and not confined, so no bishop pendulum is found.
bool TChessboard::CollectBlackBishopPendulumSquares(int file, int rank, TSquareSet& squares, TSeaSnakeWorkLists&,
                                                    const TSeaSnakeRecord&) {
  squares.AddUnique(TSquare(file + 8 * rank));
  return false;
}
// Not yet built: the punished steps of a black rook; neutral behaviour: not punished.
bool TChessboard::AreBlackRookNeighbourStepsPunished(int, int, TSquareSet&, TSeaSnakeWorkLists&) { return false; }
// Not yet built: the black rook confined to a short line; neutral behaviour: not confined.
bool TChessboard::IsBlackRookConfinedToShortLine(int, int, TSquareSet&, const TSquareSet&) { return false; }
// Not yet built: the mating net of a mate; neutral behaviour: no figure added.
void TChessboard::AddMatingNetFigures(TSquareSet&, const TMove&) {}
// Not yet built: the white rook stopping a black pawn on its promotion square; neutral behaviour: it does not.
bool TChessboard::DoesWhiteRookStopPromotion(int, int, TSquare) { return false; }
// Not yet built: the pendulum's other square found from the key white figures; neutral behaviour: none.
TSquare TChessboard::FindPendulumOtherSquare(TSquare, const TSquareSet&, const TSquareSet&) { return NO_SQUARE; }
// Not yet built: the second and third rules for the white king's approach square; neutral behaviour: none, so
// the analysis ends without a pendulum.
TSquare TChessboard::FindSeaSnakeApproachSquareAlt() { return NO_SQUARE; }
TSquare TChessboard::FindSeaSnakeApproachSquareFromRecord(const TSeaSnakeRecord&) { return NO_SQUARE; }
