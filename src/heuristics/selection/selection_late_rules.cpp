// The late rules of the special-heuristics selection and its closing steps:
// the key white figure's blocked list, the class of the quiet first moves,
// the extended edge, the edge and promotion probes, the sea snake after
// White's first moves, the corner rule, the safe mode, and last the
// problem's own settings, the predefined settings and the run record, which
// override every automatic rule in that order.

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "heuristics/selection/selection_terms.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"

namespace {

// Turns the rule word built so far into the one the search will use, by adding rules, probing them
// and withdrawing those that fail. ApplyLateRules calls the steps in a fixed order. They share
// m_SpecialHeuristics, the flags in m_pSearchData and the terms t, so moving a step changes what
// later ones see. Probe answers are passed on through t.memo and the probe bytes. m_HeurParams is
// recomputed whenever a run of word changes is complete, and CloseSelection comes last because it
// may replace the whole word.
constexpr uint16_t SEA_SNAKE_ONE_MOVE_PLIES = 17;
constexpr uint16_t SEA_SNAKE_TWO_MOVES_PLIES = 16;
// HasHeuristic is true as soon as one bit of a mask is set, so a test on these groups asks for any
// of their rules, while clearing the mask withdraws them together.
constexpr TSpecialHeuristics EDGE_RULES = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE;
constexpr TSpecialHeuristics CONFINEMENT = EDGE_RULES | SH_ASSERTBLACKKINGSURROUNDED;
constexpr TSpecialHeuristics PROMOTION_RULES = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;


void InstallKeyFigureBlockedList(TChessboard& position, const TSelectionTerms& t) {
  if (!HasHeuristic(position, SH_KEYWHITEFIGURE)) return;
  TSquare squares[8];
  const uint8_t count = position.FindBlockedBlackFigures(squares);
  // The division truncates: with Mw = 20 the bound is 40 / 3 = 13, so Mb = 14 is enough even when
  // White has more than two counted heavy figures.
  if (count != 0 && (t.wR + t.Qc <= 2 || t.Mb > (2 * t.Mw) / 3)) position.SetDLFUList(count, squares);
}

// Quiet first moves leave few defences, or Black's material weighs.
bool IsQuietMoveMapClass(const TQuietMoveMap& moveMap, const TSelectionTerms& t) {
  // The map must not be empty here, since rbegin is dereferenced; ApplyLateRules returns earlier
  // in that case. With a largest key of 23 the limit is 4, and moves under keys 0 to 4 count. If
  // all keys are negative, the loop finds nothing and the material test decides.
  const int32_t limit = moveMap.rbegin()->first / 5;
  size_t moves = 0;
  for (auto it = moveMap.lower_bound(0); it != moveMap.end() && it->first <= limit; ++it) moves += it->second.size();
  return moves > 0 || (t.Mb >= 15 && 3 * t.Mw / 2 <= t.Mb);
}

// Works one step off the edge in two cases: no confinement rule is set yet, or the surrounded-king
// rule stands alone and may give way to the extended edge. The last test is separate and trades a
// loose edge rule for the extended edge. A change is made only after its probe holds.
void ApplyExtendedEdgeRules(TChessboard& position, TSelectionTerms& t, uint8_t& extEdgeProbe) {
  TSearchData& data = *position.m_pSearchData;
  if (t.E == 1 && !t.S) {
    if (!HasHeuristic(position, CONFINEMENT)) {
      if (t.wR + t.wQ != 0 && position.ProbeExtEdgeCached(extEdgeProbe, &t.memo)) WordOf(position) |= SH_KEEPKINGWITHINEXTEDGE;
    } else if (!HasHeuristic(position, EDGE_RULES)) {
      const uint8_t wall = position.IsQueenAgainstPawnWallPattern();
      // A wall pattern is enough for a try. Without one, four things must all be true: two among
      // rooks, queens and a king distance of two, at least one minor piece, no mobile black
      // officer, and two king squares on white rook lines.
      const bool tried = wall != 0 || !(t.wR + t.wQ + (t.D == 2 ? 1 : 0) < 2 || t.wB + t.wN == 0 ||
                                        data.m_nMobileBlackOfficers != 0 ||
                                        position.CountBlackKingSquaresOnWhiteRookLines() < 2);
      if (tried) {
        // This probe gets its own answer byte because m_bEdgeInclCorner may be changed for it, so
        // its answer must not be mixed with the one kept in extEdgeProbe.
        uint8_t probe = PROBE_NOT_ASKED;
        const uint8_t saved = data.m_bEdgeInclCorner;
        if (wall == 0) data.m_bEdgeInclCorner = 1;
        if (position.ProbeExtEdgeCached(probe, &t.memo)) {
          WordOf(position) |= SH_KEEPKINGWITHINEXTEDGE;
          // The extended edge normally replaces the surrounded-king rule; a wall value of 255
          // keeps both.
          if (wall != 255) WordOf(position) &= ~SH_ASSERTBLACKKINGSURROUNDED;
        } else {
          // A failed probe must leave the corner flag as it was, since later edge probes run with
          // the same search data.
          data.m_bEdgeInclCorner = saved;
        }
      }
    }
  }
  if (t.F < 2 && HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict == 0 && t.Oc >= 2 && t.D < 4 &&
      position.CountWhitePawnsInWideZoneOfBlackKing() >= 3 && position.CountBlackPawnsBesideBlackKing() >= 2 &&
      position.ProbeExtEdgeCached(extEdgeProbe, &t.memo))
    WordOf(position) = (WordOf(position) | SH_KEEPKINGWITHINEXTEDGE) & ~SH_KEEPKINGONTHEEDGE;
}

// Applies when every black officer but one queen is blocked, White has no rook or queen and no
// unstoppable pawn. Requiring one queen more than the blocked ones also ensures that the queen
// bitboard is not empty when its lowest square is taken.
void ApplyLoneFreeBlackQueenRule(TChessboard& position, const TSelectionTerms& t) {
  if (!HasHeuristic(position, EDGE_RULES) || t.bQ != position.CountBlockedListedBlackQueens() + 1 || t.wR + t.wQ != 0 || t.P) return;
  if (position.CountBlockedListedBlackRooks() != t.bR || position.CountBlockedListedBlackBishops() != t.bB ||
      position.CountBlockedListedBlackKnights() != t.bN)
    return;
  const TBitboard queens = position.FiguresWithBits(BLACK, QUEEN);
  const int queen = LowestSquare(queens);
  if (position.IsSquareAttackedByWhite(FileOf(queen), RankOf(queen))) return;
  TSearchData& data = *position.m_pSearchData;
  // Clearing m_nDeferCheckMoves also matters to ApplyEdgeProbes, which runs next: a nonzero value
  // there would keep the edge rule after its loose probes failed.
  data.m_nRelaxOnCaptures = 1, data.m_nDeferCheckMoves = 0, data.m_bRelaxExtEdgeOnly = 0;
}

// Tests the edge rule from its strictest form downwards: strict, then loose with exceptions, then
// loose without them. The first form that holds is kept. If none does, the rule is exchanged for
// another confinement rule, unless check moves are deferred.
void ApplyEdgeProbes(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  if (!HasHeuristic(position, SH_KEEPKINGONTHEEDGE)) return;
  const uint8_t strictExceptions = data.m_bKeepKingAllowExceptions ? 1 : 0;
  if (data.m_bKeepKingStrict == 1 &&
      !position.ProbeKeepKingOnEdgeCached(/*bStrict=*/true, strictExceptions, t.aEdgeProbe[strictExceptions], &t.memo,
                                          /*bPromotedQueenRule=*/false)) {
    data.m_bKeepKingStrict = 0;
    // With the king off the edge, a failed strict probe ends the edge rule altogether. On the edge
    // the rule survives in its loose form and goes on to the loop below.
    if (t.E != 0) WordOf(position) &= ~SH_KEEPKINGONTHEEDGE;
  }
  if (!HasHeuristic(position, SH_KEEPKINGONTHEEDGE) || data.m_bKeepKingStrict != 0) return;
  // The loose edge probes, by m_bKeepKingAllowExceptions.
  uint8_t looseProbe[2] = {PROBE_NOT_ASKED, PROBE_NOT_ASKED};
  // Runs at most twice, because a failure with exceptions clears them and a failure without them
  // leaves the loop. With the king off the edge and exceptions allowed, the first pass asks no
  // probe and falls straight through to the second.
  for (;;) {
    const uint8_t exceptions = data.m_bKeepKingAllowExceptions ? 1 : 0;
    bool holds = false;
    if (exceptions == 0 && position.IsCornerEscapeSquareFree()) {
      // The corner flag changes the question, so this probe goes past the cached answers in
      // looseProbe.
      data.m_bEdgeInclCorner = 1;
      holds = position.ProbeKeepKingOnEdge(/*bStrict=*/false, /*bAllowExceptions=*/false, /*bPromotedQueenRule=*/false,
                                           &t.memo);
    } else if (t.E == 0) {
      const bool pawnMove = position.HasBlackSecondRankPawnWithLegalMove();
      holds =
          position.ProbeKeepKingOnEdgeCached(/*bStrict=*/false, exceptions, looseProbe[exceptions], &t.memo, pawnMove);
    }
    if (holds) return;
    if (exceptions == 0) break;
    data.m_bKeepKingAllowExceptions = 0;
  }
  if (data.m_nDeferCheckMoves != 0) return;
  WordOf(position) &= ~SH_KEEPKINGONTHEEDGE;
  WordOf(position) |= position.IsBlackKingHeldOnEdge() ? SH_ASSERTBLACKKINGSURROUNDED : SH_KEEPKINGWITHINEXTEDGE;
}

// Looks for the snake after one white move first and after two only if that found nothing. t.X is
// reset at the start, so an early return cannot leave an older result for the later rules, which
// treat a nonzero t.X much like SH_SEASNAKE.
void FindSeaSnakeAfterFirstMoves(TChessboard& position, TSelectionTerms& t) {
  t.X = 0;
  const TProblem* pProblem = position.m_pProblem;
  if (!pProblem || pProblem->m_bBruteForceRun || HasHeuristic(position, SH_SEASNAKE) ||
      !position.m_pSearchData->m_bSeaSnakeRequested || position.m_nMoves < SEA_SNAKE_ONE_MOVE_PLIES)
    return;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  t.X = position.FindSeaSnakeAfterRootMove(moves, count);
  if (t.X == 0 && position.m_nMoves >= SEA_SNAKE_TWO_MOVES_PLIES) t.X = position.FindSeaSnakeAfterTwoMoves();
}

// With a sea snake the forced-mate candidates would miss the tempo walk,
// and the king is held strictly on the edge where it has no flight.
void ApplySeaSnakeConsequences(TChessboard& position, const TSelectionTerms& t) {
  if (!HasHeuristic(position, SH_SEASNAKE) && t.X == 0) return;
  WordOf(position) &= ~SH_FINDFORCEDMATE;
  TSearchData& data = *position.m_pSearchData;
  // Only a strict edge with exceptions needs work here; without exceptions it already has the form
  // set at the end of this function.
  const bool strictEdge = HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict && data.m_bKeepKingAllowExceptions;
  if (!(HasHeuristic(position, SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED) || strictEdge)) return;
  if (position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank)) return;
  WordOf(position) = (WordOf(position) & ~(SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED)) | SH_KEEPKINGONTHEEDGE;
  data.m_bKeepKingStrict = 1, data.m_bKeepKingAllowExceptions = 0;
}

// Probes one promotion rule, the figure rule if both are set, together with the edge rule when
// Black has officers. A combined failure withdraws both promotion rules.
void ProbePromotionRules(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  while (HasHeuristic(position, PROMOTION_RULES)) {
    const TSpecialHeuristics bit = HasHeuristic(position, SH_DONTLETPROMOTEDFIGUREMOVE) ? SH_DONTLETPROMOTEDFIGUREMOVE : SH_DONTLETPROMOTEDQUEENMOVE;
    const bool blackOfficers = CountBlackOfficers(position) > 0;
    const TSpecialHeuristics mode = blackOfficers ? (position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) : 0;
    const TProbeFallback r = position.ProbeWordWithFallback(bit, mode, nullptr);
    if ((r & 0xFF) == PROBE_COMBINED_FAILS) {
      WordOf(position) &= ~PROMOTION_RULES;
      return;
    }
    // Bit 0x80 of the answer allows a second try with a loose edge, provided the edge is strict
    // and the king stands on it. Since the strict flag is cleared before the retry, the loop
    // cannot go on loosening.
    if (!(r & 0x80) || data.m_bKeepKingStrict == 0 || position.BlackKingEdgeDistance() != 0) return;
    data.m_bKeepKingStrict = 0, data.m_bKeepKingAllowExceptions = 0;
  }
}

// The order carries meaning here: the edge rules are settled before the surrounded-king fallback,
// the sea snake is sought before its consequences, and the promotion rules are probed against the
// edge rule that is left.
void ApplyMiddleRules(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  if (t.L) WordOf(position) &= ~SH_AREKINGSNEAR;
  if (!HasHeuristic(position, CONFINEMENT) && position.HasWhiteDoubleCheckNet()) WordOf(position) |= SH_ASSERTBLACKKINGSURROUNDED;
  uint8_t extEdgeProbe = PROBE_NOT_ASKED;
  ApplyExtendedEdgeRules(position, t, extEdgeProbe);
  ApplyLoneFreeBlackQueenRule(position, t);
  ApplyEdgeProbes(position, t);
  // Fallback for a king that no edge rule holds after the probes, with fewer than three flights
  // and at least three white officers.
  if (!HasHeuristic(position, EDGE_RULES) && t.F < 3 && !t.S && t.O >= 3) WordOf(position) |= SH_ASSERTBLACKKINGSURROUNDED;
  FindSeaSnakeAfterFirstMoves(position, t);
  if (HasHeuristic(position, SH_DONTLETFIGUREUNBLOCK)) position.ProbeAndPruneDLFUFigures(PROBE_ALL_ENTRIES, &t.memo);
  ApplySeaSnakeConsequences(position, t);
  if (HasHeuristic(position, SH_DONTLOSEANYFIGURES)) WordOf(position) &= ~SH_SAVEQUEENROOK;
  // The figure rule takes precedence, so the two promotion rules do not stay set together.
  if ((WordOf(position) & PROMOTION_RULES) == PROMOTION_RULES) WordOf(position) &= ~SH_DONTLETPROMOTEDQUEENMOVE;
  ProbePromotionRules(position);
  if (HasZugzwangMoves(position)) WordOf(position) |= SH_ZUGZWANG;
  if (HasHeuristic(position, SH_DONTLETFIGUREUNBLOCK) && position.IsQueenAgainstPawnWallPattern() == 0) {
    const bool edgeStrict = HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict && data.m_bEdgeKingHasFlights;
    if ((t.Oc >= 2 && (HasHeuristic(position, SH_ASSERTBLACKKINGSURROUNDED) || edgeStrict)) || t.Mb < t.Mw)
      data.m_bDLFURemovalEnabled = 1;
  }
  if (HasHeuristic(position, SH_DONTLETPROMOTEDQUEENMOVE) &&
      (position.IsWhiteMobilityDominant() || position.DoesWhiteMateWithoutAdvancedBlackPawn()))
    data.m_bRelaxPromotedQueenFirst = 1;
  // With a knight as the single counted officer and no white pawns, the figure rule is narrowed to
  // the queen rule. This has to come before the next test, which may in turn exchange the queen
  // rule when five black pawns are near promotion.
  if (HasHeuristic(position, SH_DONTLETPROMOTEDFIGUREMOVE) && t.Oc == 1 && t.wN == 1 && t.wP == 0)
    WordOf(position) = (WordOf(position) & ~SH_DONTLETPROMOTEDFIGUREMOVE) | SH_DONTLETPROMOTEDQUEENMOVE;
  if (HasHeuristic(position, SH_DONTLETPROMOTEDQUEENMOVE) && position.CountBlackPawnsNearPromotion(false) >= 5 &&
      (t.wQ != 0 || position.IsWhitePawnPromotionUnstoppable()))
    WordOf(position) = (WordOf(position) & ~SH_DONTLETPROMOTEDQUEENMOVE) | SH_DONTLETBLACKQUEENCHECKTWICE;
  const TSquare diagonal = data.m_sqMainDiagonalFigure, key = data.m_sqKeyWhiteFigure;
  // The bound on key keeps a value that is no board square out of ShareDiagonal.
  if (HasHeuristic(position, SH_DONTLEAVEMAINDIAGONAL) && HasHeuristic(position, SH_KEYWHITEFIGURE) && diagonal != NO_SQUARE &&
      key < 64 && ShareDiagonal(key, diagonal))
    WordOf(position) &= ~SH_KEYWHITEFIGURE;
  if (HasHeuristic(position, SH_SINGLEQUEENMATE)) WordOf(position) &= ~(SH_FINDFORCEDMATE | SH_REDUCTIONTOGLOBREGPOS | SH_KEEPKINGONTHEEDGE);
}

void ApplyPatternRules(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  if (t.M == 0 && t.O >= 2 && t.wR + t.wQ >= 1) t.G |= F_KING_WALK_CLASS;
  // A free rook as Black's one free figure, with no black man beside the king and no white bishop
  // or queen on its diagonals, turns the strict edge into the surrounded-king rule. The bound on
  // u1Square protects the board lookup.
  if (t.bOneFreeFigure && t.u1Square < 64 && position.m_Board[t.u1Square] == BLACK_ROOK && HasHeuristic(position, SH_KEEPKINGONTHEEDGE) &&
      data.m_bKeepKingStrict && !position.IsWhiteBishopOrQueenOnBlackKingDiagonal() &&
      CountSquares(g_abbKingAttacks[position.m_BlackKing.Square()] & position.FiguresOf(BLACK)) == 0)
    WordOf(position) = (WordOf(position) & ~SH_KEEPKINGONTHEEDGE) | SH_ASSERTBLACKKINGSURROUNDED;
  if (position.IsWhiteKingWalkPattern(1) || position.FindWhiteKingWalkPatternInPlies(1)) position.m_wFlags2 |= F2_KEY_SQUARE_TEST;
  if (position.IsWhiteRookFirstRankPattern()) {
    WordOf(position) |= SH_SWEEPINGWHITEROOK;
    const TSquare key = data.m_sqKeyWhiteFigure;
    // When the key figure is the only white rook or stands on the first rank, the key rule and the
    // sweeping rule would speak of the same rook, so one of them is dropped.
    if (HasHeuristic(position, SH_KEYWHITEFIGURE) && key < 64 && position.m_Board[key] == WHITE_ROOK && (t.wR == 1 || RankOf(key) == 0))
      WordOf(position) &= position.IsFirstRankRookPatternAbsent() ? ~SH_KEYWHITEFIGURE : ~SH_SWEEPINGWHITEROOK;
  }
  if (HasHeuristic(position, SH_FINDFORCEDMATE) && data.m_chVerifyHeuristics != VERIFY_HEURISTICS_YES &&
      data.m_bFFMPreliminary == 0)
    position.ChooseCustomForcedMateRelaxation();
}

void ApplySafeModeAndCornerRules(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  TProblem* pProblem = position.m_pProblem;
  if (pProblem && !pProblem->m_bSafeMode) {
    // DecideSafeMode may add the edge rule. The promotion rules were probed before that, so the
    // new combination needs its own probe, and both promotion rules go if it fails.
    const bool edgeBefore = HasHeuristic(position, SH_KEEPKINGONTHEEDGE);
    position.DecideSafeMode(t.X, nullptr);
    if (!edgeBefore && HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && HasHeuristic(position, PROMOTION_RULES)) {
      const TSpecialHeuristics bit = HasHeuristic(position, SH_DONTLETPROMOTEDFIGUREMOVE) ? SH_DONTLETPROMOTEDFIGUREMOVE : SH_DONTLETPROMOTEDQUEENMOVE;
      if (!position.ProbeHeuristicWord(bit | SH_KEEPKINGONTHEEDGE, &t.memo, 0)) WordOf(position) &= ~PROMOTION_RULES;
    }
  }
  if (HasHeuristic(position, SH_KEEPKINGWITHINEXTEDGE) && position.IsExtendedEdgeStrict()) data.m_bExtEdgeStrict = 1;
  // Level zero means the pattern is absent. Otherwise the corner rule takes over from both edge
  // rules, and the surrounded-king rule stays beside it only with four or more white bishops.
  if (const uint8_t corner = position.GetBishopsVersusRookFilePawnsLevel()) {
    WordOf(position) |= SH_KEEPKINGNEARCORNER | SH_DONTLETPROMOTEDQUEENMOVE;
    data.m_chKingNearCorner = corner;
    WordOf(position) &= ~(SH_DONTLETPROMOTEDFIGUREMOVE | EDGE_RULES);
    if (t.wB >= 4)
      WordOf(position) |= SH_ASSERTBLACKKINGSURROUNDED;
    else
      WordOf(position) &= ~SH_ASSERTBLACKKINGSURROUNDED;
  }
  position.m_HeurParams = position.ComputeHeurParams();
}

void ApplyRegisterAndListRules(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  TProblem* pProblem = position.m_pProblem;
  if (pProblem) {
    const bool strictEdge = HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict && data.m_bKeepKingAllowExceptions;
    // The doubtful entries are removed before the kept positions are inserted, so this removal
    // does not touch the new ones.
    if (position.m_nPass >= EXACT_PASS || pProblem->m_bSafeMode || (strictEdge && t.O <= 1))
      pProblem->m_tempRegister.RemoveDoubtful(0, 0);
    pProblem->InsertKeptPositionsIntoTempRegister(position);
  }
  data.m_bRootPositionFlag = position.AreBlackPawnsFrozenUnderWhiteBishop();
  if (data.m_bRootPositionFlag && !HasHeuristic(position, SH_SAVEQUEENROOK)) {
    WordOf(position) |= SH_SAVEQUEENROOK;
    data.m_bSaveQueenRookDefer = 0;
    position.AddBlackOfficersToDLFUList();
    position.AddBlackPawnsToDLFUList();
  }
  if (HasHeuristic(position, SH_DONTLETFIGUREUNBLOCK)) {
    // Counted after the additions above, so pawns listed for the frozen-pawn case are included.
    if (position.CountBlackPawnsInDLFUList() != 0) data.m_bDLFUAdmitsPawnFigures = 1;
    data.m_bDLFUOpenedAtRoot = 1;
    data.m_nDLFUOpenedAtMoves = position.m_nMoves;
  }
}

// After White wins a confined black heavy figure the follow-up position
// lends this one its key white figure and its blocked figures.
void ApplyFollowUpPositionRules(TChessboard& position) {
  TChessboard* pFollowUp = position.PlayWinningCaptureOfConfinedFigure();
  if (!pFollowUp) return;
  TChessboard& c = *pFollowUp;
  TSearchData& data = *position.m_pSearchData;
  const TSquare capture = c.m_pParent ? c.m_pParent->m_LastMove.m_To : NO_SQUARE;
  if (!HasHeuristic(position, SH_KEYWHITEFIGURE)) {
    c.TrySelectKeyWhiteFigure();
    // A key figure on the capture square is not taken over, because in this position the captured
    // black figure still stands there.
    if (HasHeuristic(c, SH_KEYWHITEFIGURE) && data.m_sqKeyWhiteFigure != capture) WordOf(position) |= SH_KEYWHITEFIGURE;
  }
  TSquare squares[8];
  uint8_t count = 0;
  const uint8_t found = c.FindBlockedBlackFigures(squares);
  // A blocked figure on the target of the follow-up's last move has only just arrived there, so
  // its square means nothing in this position. Filtering in place works because count never passes
  // i.
  for (int i = 0; i < found; ++i)
    if (squares[i] != c.m_LastMove.m_To) squares[count++] = squares[i];
  if (!HasHeuristic(position, SH_DONTLETFIGUREUNBLOCK)) {
    position.SetDLFUList(count, squares);
  } else {
    // Squares are added one by one here so that the existing list is kept.
    for (int i = 0; i < count; ++i) position.AddDLFUSquare(squares[i]);
  }
  if (HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict &&
      c.CountWhiteOfficersWithDecisiveMove(2) == 1 && int8_t(c.CountFreeBlackFiguresUpToTwo()) < 2 && position.m_pProblem)
    position.m_pProblem->m_bSafeMode = 1;
}

void ApplyClosingRules(TChessboard& position, TSelectionTerms& t) {
  ApplyFollowUpPositionRules(position);
  TSearchData& data = *position.m_pSearchData;
  if (HasHeuristic(position, SH_DONTLETFIGUREUNBLOCK) && HasHeuristic(position, SH_KEYWHITEFIGURE) && !HasHeuristic(position, SH_SEASNAKE) && t.X == 0 &&
      t.O >= 2 && position.CountWhiteOfficersWithDecisiveMove(2) == 0 && int8_t(position.CountFreeBlackFiguresUpToTwo()) >= 2) {
    // All black officers are listed first and the probe then prunes the list, so the order of
    // these two calls matters.
    position.AddBlackOfficersToDLFUList();
    position.ProbeAndPruneDLFUFigures(PROBE_ALL_ENTRIES, &t.memo);
    if (position.m_pProblem) position.m_pProblem->m_bSafeMode = 1;
  }
  // A pendulum whose removal lets White mate at once is no blocked figure to
  // keep; with the black king between two advanced white pawns the edge
  // rules would only hold back the pawns' mate.
  const TSeaSnakeRecord& snake = data.m_SeaSnakeRecord;
  if (HasHeuristic(position, SH_DONTLETFIGUREUNBLOCK) && (HasHeuristic(position, SH_SEASNAKE) || t.X != 0) &&
      snake.m_bMateWithoutPendulum)
    position.RemoveSquaresFromBlockedFiguresList(std::pair{snake.m_nPendulumSquare, snake.m_nPendulumOtherSquare});
  if (HasHeuristic(position, SH_SEASNAKE) && snake.m_bKingBetweenPawns)
    WordOf(position) &= ~(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
  if (HasHeuristic(position, SH_ASSERTBLACKKINGSURROUNDED) && t.Mw < t.Mb) position.DecideAssertBlackKingSurroundedStrict();
}

}  // namespace

// The problem's own settings, then the predefined ones, then the solving
// driver's run record: each overrides what came before.
void CloseSelection(TChessboard& position) {
  if (position.m_pProblem) position.m_pProblem->ApplyProblemSpecialHeuristics(position);
  if (g_nUsePredefinedIndications.load() || (position.m_pProblem && position.m_pProblem->UsesPredefinedSettings()))
    position.ApplyPredefinedAdditionalHeuristics();
  const TRunOverrides* pRun = position.m_pProblem ? position.m_pProblem->m_pRunOverrides : nullptr;
  if (pRun && pRun->m_nDriverByte > 0) {
    // A positive driver byte discards every rule chosen so far, including the problem's own and
    // the predefined ones. The parameters are computed after this, so they match the emptied word.
    position.m_SpecialHeuristics = 0;
    position.m_HeurParams = 0;
    position.m_nPass = EXACT_PASS;
  }
  position.m_HeurParams = position.ComputeHeurParams();
}

uint16_t ApplyLateRules(TChessboard& position, TSelectionTerms& t, const TQuietMoveMap& moveMap) {
  InstallKeyFigureBlockedList(position, t);
  // Without quiet first moves the remaining rules are skipped, among them the class test that
  // needs a nonempty map; just the problem's own settings and the parameters follow.
  if (moveMap.empty()) {
    if (position.m_pProblem) position.m_pProblem->ApplyProblemSpecialHeuristics(position);
    position.m_HeurParams = position.ComputeHeurParams();
    return t.G;
  }
  if (IsQuietMoveMapClass(moveMap, t)) t.G |= F_QUIET_MOVE_MAP_CLASS;
  ApplyMiddleRules(position, t);
  ApplyPatternRules(position, t);
  ApplySafeModeAndCornerRules(position, t);
  ApplyRegisterAndListRules(position, t);
  ApplyClosingRules(position, t);
  if (position.m_pProblem && !position.m_pProblem->m_bSafeMode) position.SetSafeModeForSingleWhiteFigure();
  CloseSelection(position);
  if (t.bGlobalRegisterHit) t.G |= F_GLOBAL_REGISTER_PROBE;
  return t.G;
}
