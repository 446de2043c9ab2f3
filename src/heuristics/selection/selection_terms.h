#pragma once
// The terms the rules of the automatic special-heuristics selection share:
// the material and king measurements taken once at the start, the flags the
// rules pass on to later rules, the root flag word being built, and the
// probe memo of the whole selection. They live for one selection.

#include <cstdint>

#include "board/chessboard.h"
#include "board/results.h"
#include "heuristics/selection/probe_memo.h"
#include "problems/problem.h"

struct TSelectionTerms {
  int wQ = 0, wR = 0, wB = 0, wN = 0, wP = 0, bQ = 0, bR = 0, bB = 0, bN = 0, bP = 0;
  int O = 0;        // white officers
  int Qc = 0;       // white queens that count: a trapped queen does not
  int Hc = 0;       // white heavy figures that count
  int Oc = 0;       // white officers that count
  int Mw = 0, Mb = 0;  // material values
  uint8_t Nk = 0, Np = 0, Nwk = 0, Nwp = 0;  // non-pawn men (kings too) and pawns, both colours and White's
  int Nbk = 0, Nb = 0;                       // Black's non-pawn men (king too), all Black's men
  uint8_t F = 0;     // black king's flights with the king lifted
  uint8_t E = 0;     // black king's distance to the edge
  bool bCorner = false;
  int D = 0;         // king distance of the two kings
  bool P = false;    // a white pawn promotes unstoppably
  uint8_t M = 0;     // mobile black figures after a white pass
  bool S = false;    // the material selection ran (later: the promotion race)
  bool R = false;    // white pawn ending
  bool L = false;    // lone black pawns against the queen or a pawn
  bool K = true;     // the edge rule may still give way to the surrounded-king rule
  uint8_t X = 0;     // sea snake found after White's first moves
  bool bOneFreeFigure = false;  // exactly one free black figure, on u1Square
  TSquare u1Square = NO_SQUARE;
  bool bGlobalRegisterHit = false;
  uint16_t G = 0;    // the root flag word
  uint8_t aEdgeProbe[2] = {PROBE_NOT_ASKED, PROBE_NOT_ASKED};  // the edge probes, by m_bKeepKingAllowExceptions
  THeuristicProbeMemo memo;
};

// The rules of the many-men path after the material rules: the black king's
// confinement (selection_confinement.cpp), then the late rules and the
// closing steps, which return the root flag word (selection_late_rules.cpp).
void ApplyConfinementRules(TChessboard& position, TSelectionTerms& t);
uint16_t ApplyLateRules(TChessboard& position, TSelectionTerms& t, const TQuietMoveMap& moveMap);
// The problem's own settings, the predefined settings and the solving
// driver's run record, each overriding what came before; m_HeurParams last.
void CloseSelection(TChessboard& position);

// Small questions several rules ask.
inline TSpecialHeuristics& WordOf(TChessboard& position) { return position.m_SpecialHeuristics; }
inline bool HasHeuristic(const TChessboard& position, TSpecialHeuristics bits) { return position.m_SpecialHeuristics & bits; }
inline bool AreAllBlackOfficersBlocked(TChessboard& position, const TSelectionTerms& t) {
  return t.bQ + t.bR + t.bB + t.bN == position.CountBlockedListedBlackQueens() + position.CountBlockedListedBlackRooks() +
                                           position.CountBlockedListedBlackBishops() +
                                           position.CountBlockedListedBlackKnights();
}
inline bool HasZugzwangMoves(const TChessboard& position) {
  return position.m_pProblem && position.m_pProblem->m_pZugzwangMap && !position.m_pProblem->m_pZugzwangMap->empty();
}
