#pragma once

// The verdicts the black move maker reaches on the position a black move
// left, for callers that judge such a position themselves; defined in
// black_move.cpp.

class TChessboard;

// The material refusal rule, whatever the position's flags say about a
// change of material: true when White, with neither queen nor rook and at
// most two bishops and knights, can no longer mate. False leaves it open
// (White may mate soon, or the rule cannot tell); the position may then
// carry the material cut-off mark.
bool WhiteCannotMateByMaterial(TChessboard& position);
