// How the special-heuristics selection holds the black king: on the edge
// (SH_KEEPKINGONTHEEDGE, strict or almost strict), surrounded where it stands
// (SH_ASSERTBLACKKINGSURROUNDED), and whether White must keep its figures
// (SH_DONTLOSEANYFIGURES). Many rules trade the edge rule for the surrounded
// king; the edge-open flag says whether that trade is still allowed, and
// short probes confirm a strict edge before it is kept.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "heuristics/selection/selection_terms.h"
#include "problems/problem.h"

namespace {

// The second-chance strict probes of rules 2 and 5 and the key-figure step of the loop are skipped
// below this depth; ProbeStrictEdge has no such floor of its own.
constexpr uint16_t CONFINEMENT_PROBE_PLIES = 9;


// The edge rule gives way to the surrounded king.
void Surround(TChessboard& position) {
  // SH_KEEPKINGWITHINEXTEDGE, the strictness field and t.K stay as they were, so a caller that
  // wants the extended edge gone too must clear that bit itself.
  WordOf(position) = (WordOf(position) & ~SH_KEEPKINGONTHEEDGE) | SH_ASSERTBLACKKINGSURROUNDED;
}

// The counterpart of Surround, which also closes t.K. Once closed, t.K is not reopened before the
// next selection, so the later rules stop trading this edge away. Calling it twice is harmless.
void FixTheEdge(TChessboard& position, TSelectionTerms& t) {
  WordOf(position) = (WordOf(position) | SH_KEEPKINGONTHEEDGE) & ~SH_ASSERTBLACKKINGSURROUNDED;
  position.m_pSearchData->m_bKeepKingStrict = 1;
  t.K = false;
}

// The strict edge probe for the current exception setting, asked once.
bool ProbeStrictEdge(TChessboard& position, TSelectionTerms& t) {
  // The two settings have a slot each in aEdgeProbe, because an answer found without exceptions
  // says nothing about the probe that allows them. Whoever changes the word in a way that matters
  // to the probe must reset the slot.
  const uint8_t exceptions = position.m_pSearchData->m_bKeepKingAllowExceptions ? 1 : 0;
  return position.ProbeKeepKingOnEdgeCached(/*bStrict=*/true, exceptions, t.aEdgeProbe[exceptions], &t.memo,
                                            /*bPromotedQueenRule=*/false);
}

// Black figures within two files and ranks of the king, the king lifted.
uint8_t CountBoxFigures(TChessboard& position) {
  TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
  // The byte becomes 0 exactly when the called count gives -1, so the callers' comparison with 0
  // depends on both the lifted king and the added one.
  return uint8_t(position.CountBlackFiguresInBlackKingBox() + 1);
}

uint8_t CountNeighbourFigures(const TChessboard& position) {
  return uint8_t(CountSquares(g_abbKingAttacks[position.m_BlackKing.Square()] & position.FiguresOf(BLACK)));
}

void SetSafeMode(TChessboard& position) {
  if (position.m_pProblem) position.m_pProblem->m_bSafeMode = 1;
}

// A white pawn two below the king on its file that Black cannot take, with
// a neighbour beside it Black cannot take either.
bool IsKingOverWhitePawnPair(TChessboard& position) {
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  // With the king on e6 (file 4, rank 5) the pawns sought are e4 and then d4 or f4. Such a pair
  // attacks d5, e5 and f5, the three squares below the king. A king on the a- or h-file is fine,
  // since IsOnBoard rejects the missing neighbour before the board is read.
  if (rank < 4) return false;
  auto heldPawn = [&](int f, int r) {
    uint8_t attacker = 0;
    return IsOnBoard(f, r) && position.m_Board[MakeSquare(f, r)] == WHITE_PAWN &&
           !position.FindBlackAttackerOfSquare<King, SkipPinned>(f, r, attacker);
  };
  return heldPawn(file, rank - 2) && (heldPawn(file - 1, rank - 2) || heldPawn(file + 1, rank - 2));
}

// Rule 2: the king off the edge with hardly a flight.
void ApplyFlightPoorKingRule(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  // Here t.S still means that the material selection ran; ApplyPromotionRaceRule gives it another
  // meaning later, so this rule has to come first.
  if (t.E == 0 || (t.S && t.bQ != 0)) return;
  // Two flights are tolerated when at most three squares two steps from the king are free; three
  // or more flights end the rule.
  if (t.F >= 2 && !(t.F == 2 && position.CountFreeSquaresTwoFromBlackKing() <= 3)) return;
  TSquareSet guard{};
  position.FindCapturableSoleGuardOfBlackKingZone(guard);
  if (guard.m_nCount) return;
  if (position.m_nMoves >= CONFINEMENT_PROBE_PLIES && !position.HasBlackOfficerSafeMove() &&
      position.ProbeStrictKeepKingOnEdge(&t.memo)) {
    // The king may start off the edge, hence strict with exceptions. The surrounded bit is removed
    // for two flights but left for none or one, so both bits can be set after this return.
    WordOf(position) |= SH_KEEPKINGONTHEEDGE;
    data.m_bKeepKingStrict = 1, data.m_bKeepKingAllowExceptions = 1;
    t.K = false;
    if (t.F != 0) data.m_bEdgeKingHasFlights = 1;
    if (t.F >= 2) WordOf(position) &= ~SH_ASSERTBLACKKINGSURROUNDED;
    return;
  }
  // One or two flights were good enough for the probe above, but the counting below is meant for a
  // king with none.
  if (t.F != 0) return;
  const int king = position.m_BlackKing.Square();
  const int A = position.CountBlackFiguresAroundBlackKing();
  const int V = position.CountWhiteAttackedNeighbourSquares(FileOf(king), RankOf(king));
  const int s = position.IsBlackKingWedged();
  // Many own men around the king together with few attacked neighbours rule the net out: A = 3, V
  // = 5, s = 0 gives 3 > 2 and 5 < 7, so the rule stops.
  if (A > s + 2 && V + s < 7) return;
  const TSquareSet guards = position.CollectWhiteGuardsOfBlackKingZone();
  TSquareSet heavy{}, reaching{};
  position.FilterSquaresOfRooksAndQueens(heavy, guards);
  // With fewer than two rooks and queens among the guards n stays 0, which also switches off the
  // guard-count form of the net below.
  int n = 0;
  if (heavy.m_nCount >= 2) {
    position.FilterSquaresReachingBlackKingZone(reaching, heavy);
    n = reaching.m_nCount;
  }
  if (s + t.wN < 2) return;
  if (t.O + 2 * s <= 3 && t.wR + t.wQ == 0 && !position.HasWhiteSafeCheckOrSafeSelectedMove()) return;
  // Without the material selection the counts are trusted as they are; with it a strict probe has
  // to agree. The lambda stands last in both conditions so that the search is paid for when all
  // cheaper tests have passed.
  auto confirmed = [&] {
    return !t.S || position.ProbeKeepKingOnEdge(/*bStrict=*/true, /*bAllowExceptions=*/false,
                                                /*bPromotedQueenRule=*/false, &t.memo);
  };
  // Any one of three signs makes a net: a wedged king, a sum such as V = 7 and A = 4 reaching 11,
  // or five guards including two heavy ones that reach the zone and four line pieces.
  const bool net = s != 0 || V + A >= 11 ||
                   (guards.m_nCount >= 5 && n >= 2 && position.CollectWhiteLinePiecesGuardingBlackKingZone().m_nCount >= 4);
  if (net && confirmed()) FixTheEdge(position, t);
  if (guards.m_nCount >= 2 && IsKingOverWhitePawnPair(position) && !position.CanBlackCaptureListedFigure(guards) &&
      confirmed())
    FixTheEdge(position, t);
}

// Rule 3: few flights.
void ApplyPoorFlightsRule(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  if (HasHeuristic(position, SH_KEEPKINGONTHEEDGE) || t.F > 1) return;
  // The raw queen count is used, so a trapped queen counts here, and no probe is asked.
  if (t.wQ >= 2) {
    FixTheEdge(position, t);
  } else if (AreAllBlackOfficersBlocked(position, t) && t.M >= 2 && !HasZugzwangMoves(position)) {
    // The edge bit and strictness are in place while the probe runs. A failed probe takes the bit
    // back but leaves m_bKeepKingStrict at 1, and t.K stays open.
    WordOf(position) |= SH_KEEPKINGONTHEEDGE;
    data.m_bKeepKingStrict = 1;
    const uint8_t exceptions = data.m_bKeepKingAllowExceptions ? 1 : 0;
    if (position.ProbeKeepKingOnEdgeCached(/*bStrict=*/true, exceptions, t.aEdgeProbe[exceptions], &t.memo,
                                           /*bPromotedQueenRule=*/false)) {
      t.K = false;
      WordOf(position) &= ~SH_ASSERTBLACKKINGSURROUNDED;
    } else {
      WordOf(position) &= ~SH_KEEPKINGONTHEEDGE;
    }
  }
  // This test is independent of the branch above and can still fix the edge after its probe has
  // failed.
  if (t.F == 0 && t.Mb >= t.Mw && position.SumValueOfListedFiguresNextToSquare(position.m_BlackKing.Square()) >= 5 &&
      int8_t(position.CountSafelyFreeBlackFiguresUpToThree()) <= 2)
    FixTheEdge(position, t);
}

// Rule 4: Black's material outweighs White's.
void ApplyBlackMaterialRule(TChessboard& position, TSelectionTerms& t) {
  if (HasHeuristic(position, SH_KEEPKINGONTHEEDGE) || t.F != 0) return;
  // Integer division sets the bound: Mw = 21 gives 63 / 2 = 31, so Black needs at least 32. The
  // next test asks for more than double the material but replaces the mate threat by a check to
  // White or a safe black move.
  if (t.Mw > 20 && 3 * t.Mw / 2 < t.Mb && position.HasWhiteQuietMateThreat()) FixTheEdge(position, t);
  if (!HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && 2 * t.Mw < t.Mb &&
      (position.m_WhiteKingChecker != CHECKER_NONE || position.HasBlackFigureSafeMove(TChessboard::ALL_FIGURES)))
    FixTheEdge(position, t);
}

// Rule 5: the king walled in by its own blocked figures.
void ApplyWalledKingRule(TChessboard& position, TSelectionTerms& t, bool walled) {
  TSearchData& data = *position.m_pSearchData;
  if (!((t.E == 0 || walled) &&
        (t.Qc + t.wR < 3 || !position.IsWhiteHeavyFigureNearBlackKing() || position.HasBlackPawnShelterNearKing())))
    return;
  // The bit goes in before strictness is settled, so the probes below run with it set. Unlike
  // FixTheEdge this rule leaves t.K alone, and the loop may still trade the edge for the
  // surrounded king.
  WordOf(position) |= SH_KEEPKINGONTHEEDGE;
  // An officer en prise may soon be gone, so it raises both counts required for the almost strict
  // edge from 2 to 3.
  const int e = 2 + (position.IsBlackOfficerEnPrise(false) ? 1 : 0);
  if (!t.bCorner && !t.P && t.Hc == 0 && position.CountUnlistedBlackOfficers() >= e &&
      int8_t(position.CountFreeBlackFigures()) >= e && !HasZugzwangMoves(position)) {
    data.m_bKeepKingStrict = 0;
  } else {
    data.m_bKeepKingStrict = 1;
    // Strictness is tried in falling order: strict with the current exception setting, then strict
    // with exceptions allowed if the position is deep enough and no officer has a safe move, and
    // finally almost strict.
    if (!ProbeStrictEdge(position, t)) {
      if (position.m_nMoves >= CONFINEMENT_PROBE_PLIES && !position.HasBlackOfficerSafeMove() &&
          position.ProbeStrictKeepKingOnEdge(&t.memo))
        data.m_bKeepKingAllowExceptions = 1;
      else
        data.m_bKeepKingStrict = 0;
    }
  }
  // An almost strict edge is of use to a king already standing there. For a walled king off the
  // edge the bit is withdrawn, and the return leaves a surrounded bit from earlier rules
  // untouched.
  if (t.E != 0 && data.m_bKeepKingStrict == 0) {
    WordOf(position) &= ~SH_KEEPKINGONTHEEDGE;
    return;
  }
  WordOf(position) &= ~(SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  // Strictness 0 can reach this point just for a king on the edge. With at most one flight it is
  // raised again without a probe, even if the probes above said no.
  if (data.m_bKeepKingStrict == 0 && position.m_nMoves >= CONFINEMENT_PROBE_PLIES &&
      CountFlightsWithKingLifted(position) <= 1 && !position.HasBlackOfficerSafeMove())
    data.m_bKeepKingStrict = 1, data.m_bKeepKingAllowExceptions = 1;
}

// Rule 6.1: the king off the edge without a white pawn promoting in time.
void ApplyOpenKingRule(TChessboard& position, TSelectionTerms& t, int m) {
  if (t.E == 0 || position.FindWhitePawnPromotingInTime(nullptr)) return;
  const int minors = t.wB + t.wN;
  // An edge that FixTheEdge has closed is not replaced; without an edge bit there is nothing to
  // protect and t.K does not matter.
  const bool mayReplace = !HasHeuristic(position, SH_KEEPKINGONTHEEDGE) || t.K;
  if ((t.Qc + t.wR == 0 && minors <= 3) || (t.Qc == 0 && t.wR <= m + 1 && minors <= 2)) {
    // The letters are entry points into the tests below, and a later letter skips more of them: up
    // to D all apply, E skips the figure-keeping rule, F also skips the flight limit, and G leaves
    // just the promotion rule. Two rooks get here when m is 1 and enter at E.
    enum { A, C, D, E, F, G } step = A;
    if (t.Hc >= 2) step = E;
    if (step == A && t.bQ + t.bR < 2) {
      // One officer enters at D. Otherwise a king without flights needs fewer nearby pawns the
      // more officers there are: 3 for two officers, 2 for three, 1 for four.
      if (t.Oc == 1) step = D;
      else if (t.F == 0 && position.CountWhitePawnsNearBlackKing() >= 3 - std::max(t.Oc - 2, 0)) step = F;
    }
    if (step == A && t.Oc >= 3 && t.D <= 3 && position.CountWhitePawnsInWideZoneOfBlackKing() >= 4 &&
        position.HasProtectedWhitePawnNextToBlackKing())
      step = E;
    if (step <= D && !t.R) WordOf(position) |= SH_DONTLOSEANYFIGURES;
    if (step <= E && t.F > 2) step = G;
    if (step <= F && mayReplace) Surround(position);
    if (t.bP) WordOf(position) |= SH_DONTLETPROMOTEDQUEENMOVE;
    return;
  }
  const int blackOfficers = t.bB + t.bQ + t.bN + t.bR;
  // Here the material is too large for the first block, so figures may be lost and just the edge
  // is traded. With m = 0, one rook and four black officers, four minor figures still pass, as 4
  // <= 0 + 4 - 1 + 1.
  if (mayReplace && t.F <= 2 &&
      ((t.Qc + t.wR == 0 && minors <= 4) ||
       (t.Qc == 0 && t.wR <= m + 1 && (minors <= 3 || minors <= m + blackOfficers - t.wR + 1))))
    Surround(position);
}

// Rule 6.3: a lone heavy figure racing a seventh-rank pawn.
void ApplyPromotionRaceRule(TChessboard& position, TSelectionTerms& t) {
  // From here on t.S tells whether the promotion race holds, no longer whether the material
  // selection ran. Clearing it first keeps a result of the first iteration out of the second.
  t.S = false;
  if (t.D >= 4 || t.O != 1 || t.wQ + t.wR != 1 || !(position.FiguresWithBits(WHITE, PAWN) & RankSquares(6))) return;
  if (t.wP >= 3 || t.Mw >= t.Mb) return;
  // The race overrules the earlier choices about king and queen, but later steps of the same
  // iteration may set the surrounded bit again.
  WordOf(position) &= ~(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK |
                      SH_DONTLETBLACKQUEENCHECKTWICE | SH_ASSERTBLACKKINGSURROUNDED);
  WordOf(position) |= SH_DONTLOSEANYFIGURES;
  position.m_pSearchData->m_nDontLoseFiguresScope = 2;
  t.S = true;
  SetSafeMode(position);
}

// Rule 6.4: whether the edge may still give way to the surrounded king.
void DecideEdgeOpenFlag(TChessboard& position, TSelectionTerms& t, bool walled) {
  // This guard makes the flag one-way: the assignment of true further down merely confirms a flag
  // that is already open.
  if (!t.K) return;
  if ((t.F == 0 && position.m_BlackKing.m_Rank == 0 && position.CountBlackPawnsNearBlackKing() >= 3) || walled ||
      t.Nk < 7) {
    t.K = false;
    return;
  }
  // Equality of the two queen counts also holds when Black has no queen at all.
  if (t.Mb >= 2 * t.Mw && t.wR + t.wQ != 0 && t.bQ == position.CountBlockedListedBlackQueens()) {
    t.K = false;
  } else if (t.bCorner && t.O >= 4 && position.IsWhiteHeavyFigureAtBlackKing() &&
             position.CountWhiteFiguresNearBlackKing() < 2) {
    t.K = false;
  } else if (position.CountFlightsAfterWinningCapture() != 0) {
    if (t.Mw >= t.Mb) {
      t.K = true;
    } else {
      // White is behind in material here. The flag closes if all three are scarce: for example one
      // rook and no unstoppable pawn (1 < 2), fewer than four officers, and fewer than three
      // figures controlling the king's zone.
      const int q = position.IsWhitePawnPromotionUnstoppable() ? 1 : 0;
      t.K = !(q + t.wR + t.wQ + t.wB < 2 && t.O < 4 && position.CollectWhiteFiguresControllingBlackKingZone() < 3);
    }
  } else {
    t.K = false;
  }
}

// A white queen stands within two king steps of the black king, or a walk
// from it toward the king meets no figure before a square next to the king.
bool IsQueenNearBlackKing(const TChessboard& position, int queen) {
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(queen, king) <= 2) return true;
  const int df = FileOf(king) - FileOf(queen), dr = RankOf(king) - RankOf(queen);
  auto walks = [&](int fileStep, int rankStep) {
    int file = FileOf(queen) + fileStep, rank = RankOf(queen) + rankStep;
    for (; IsOnBoard(file, rank); file += fileStep, rank += rankStep) {
      const int square = MakeSquare(file, rank);
      // Nearness is tested before occupancy, so a figure standing next to the king does not stop
      // the walk from succeeding.
      if (SquareDistance(square, king) <= 1) return true;
      if (position.m_Board[square] != EMPTY) return false;
    }
    return false;
  };
  // The distance test above has removed every case in which both steps would be 0, so the walk
  // cannot stand still. With the king on e8, a queen on d2 succeeds through d7 if d3 to d6 are
  // empty.
  if (std::abs(df) <= 1 && walks(0, Sign(dr))) return true;
  if (std::abs(dr) <= 1 && walks(Sign(df), 0)) return true;
  // The diagonal need not be exact: from a2 toward e8 the differences are 4 and 6, and the walk
  // b3, c4, d5, e6 reaches f7 beside the king.
  return std::abs(std::abs(df) - std::abs(dr)) < 3 && df && dr && walks(Sign(df), Sign(dr));
}

bool IsAnyWhiteQueenNearBlackKing(const TChessboard& position) {
  if (position.m_bFigureListsValid) return position.m_WhiteQueen != NO_SQUARE && IsQueenNearBlackKing(position, position.m_WhiteQueen);
  for (TBitboard queens = position.FiguresWithBits(WHITE, QUEEN); queens;)
    if (IsQueenNearBlackKing(position, PopLowestSquare(queens))) return true;
  return false;
}

// Two open inner squares beside the king, free of Black and of White's attacks.
uint8_t CountOpenInnerNeighbours(const TChessboard& position) {
  uint8_t open = 0;
  for (TBitboard around = g_abbKingAttacks[position.m_BlackKing.Square()]; around;) {
    const int square = PopLowestSquare(around);
    // For a king on the edge at most three neighbours are inner squares, and in the corner just
    // one, so the caller's demand for two cannot be met there.
    if (IsEdgeSquare(square) || position.m_Board[square] != EMPTY) continue;
    open += !position.IsSquareAttackedByWhite(FileOf(square), RankOf(square));
  }
  return open;
}

// Keep changes nothing, Surround trades both edge rules for the surrounded king, and Loosen
// retains the edge rule but makes it almost strict.
enum class TQueenVerdict { Keep, Surround, Loosen };

// The first matching test decides, so their order is part of the rule. The caller has already made
// sure that the king is on the edge and t.K is open.
TQueenVerdict JudgeEdgeKingQueenTests(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  const int blackHeavy = t.bQ + t.bR - data.m_nBlockedBlackQueens - data.m_nBlockedBlackRooks;
  // With fewer than three usable officers just a pair of heavy figures goes on to the later tests.
  if (t.Oc < 3 && t.Hc != 2) return TQueenVerdict::Keep;
  if (t.Oc < 3 && blackHeavy >= 2 && position.CountBlackFiguresWithSafeMove() < 2) return TQueenVerdict::Keep;
  if (t.Oc >= 3 && t.Hc == 0 && position.CountFreeSquaresTwoFromBlackKingKingLifted() != 0) return TQueenVerdict::Keep;
  if (CountBoxFigures(position) == 0 && position.CountWhiteNonPawnFiguresControllingBlackKingZone<King>() >= 3)
    return TQueenVerdict::Keep;
  const int ring = position.CountFreeSquaresTwoFromBlackKing();
  if (t.wR >= 2 && t.wR == t.Oc && t.Mw < t.Mb) return TQueenVerdict::Loosen;
  if (t.wQ >= 2 || (t.wQ == 1 && IsAnyWhiteQueenNearBlackKing(position))) return TQueenVerdict::Surround;
  // Two or more queens have returned by now, so the lowest square is that of the sole queen.
  const TBitboard queens = position.FiguresWithBits(WHITE, QUEEN);
  if (position.CanWhiteFigureGuardBlackKingZoneInOneMove(queens ? LowestSquare(queens) : NO_SQUARE))
    return TQueenVerdict::Surround;
  if (position.CollectWhiteFiguresControllingBlackKingZone() < 2 && CountFlightsWithKingLifted(position) >= 3 &&
      CountOpenInnerNeighbours(position) >= 2 && CountNeighbourFigures(position) >= 2)
    return TQueenVerdict::Surround;
  if ((ring >= 4 && !HasHeuristic(position, SH_FINDFORCEDMATE)) || position.CountBlackPawnsNearBlackKing() >= 4)
    return TQueenVerdict::Loosen;
  if (t.D >= 5) {
    TSquareSet white{}, black{};
    position.AddWhiteNonPawnFiguresControllingBlackKingZone(white);
    position.CollectWhiteOfficersPassingMoveTest(white);
    if (white.m_nCount >= 3 && position.CollectBlackNonPawnFiguresControllingBlackKingZone(black) == 0)
      return TQueenVerdict::Loosen;
  }
  return TQueenVerdict::Surround;
}

// Rule 6.5 and 6.6: Black's figures move freely.
void ApplyMobileBlackFiguresRule(TChessboard& position, TSelectionTerms& t) {
  if (t.Mw > t.Mb + 1 || t.F >= 5 || t.M < 2 || position.CountBlackRooksAttackingWhiteKingZone() >= 2) return;
  if (t.E != 0) {
    if (HasHeuristic(position, SH_SINGLEQUEENMATE) || (HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && !t.K)) return;
    // One officer with at most three pawns is too little to enclose a king that has three flights.
    if (t.O < 2 && t.O + t.wP <= 4 && CountFlightsWithKingLifted(position) >= 3) return;
    Surround(position);
    return;
  }
  if (!t.K || t.F >= 4 || position.IsBlackKingWalledIn()) return;
  switch (JudgeEdgeKingQueenTests(position, t)) {
    case TQueenVerdict::Keep: break;
    case TQueenVerdict::Loosen: position.m_pSearchData->m_bKeepKingStrict = 0; break;
    case TQueenVerdict::Surround:
      WordOf(position) = (WordOf(position) & ~(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) | SH_ASSERTBLACKKINGSURROUNDED;
      break;
  }
}

// Rule 6.7: true when the loop runs again.
bool EndIteration(TChessboard& position, TSelectionTerms& t, int iteration) {
  TSearchData& data = *position.m_pSearchData;
  if (!HasHeuristic(position, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE) && t.F < 2)
    WordOf(position) |= SH_ASSERTBLACKKINGSURROUNDED;
  if (position.m_nMoves < CONFINEMENT_PROBE_PLIES) return false;
  // The key figure is chosen after the edge decision, so a strict edge has to be confirmed again
  // together with it.
  if (t.Nb >= 3 || t.F != 0) position.TrySelectKeyWhiteFigure();
  if (!HasHeuristic(position, SH_KEEPKINGONTHEEDGE) || !HasHeuristic(position, SH_KEYWHITEFIGURE) || data.m_bKeepKingStrict != 1)
    return false;
  // The answer stored without exceptions predates the key figure; forgetting it makes the next
  // line ask afresh for that setting.
  t.aEdgeProbe[0] = PROBE_NOT_ASKED;
  if (ProbeStrictEdge(position, t)) return false;
  data.m_bKeepKingStrict = 0;
  if (t.E == 0) return false;
  // Off the edge a failed confirmation drops the rule, and one more iteration lets the open-king
  // rules act without it. On the edge the rule stays, almost strict, and the loop ends.
  WordOf(position) &= ~SH_KEEPKINGONTHEEDGE;
  return iteration == 1;
}

void RunConfinementLoop(TChessboard& position, TSelectionTerms& t, bool walled) {
  for (int iteration = 1; iteration <= 2; ++iteration) {
    const int m = position.IsBlackKingFortified() ? 1 : 0;
    ApplyOpenKingRule(position, t, m);
    // An untrapped queen and a knight are worth 12, so 3 * 12 / 2 = 18 and Black needs at least
    // 19.
    if (t.E != 0 && t.D >= 5 && t.Oc == 2 && t.wP == 0 && !t.R && t.wN == 1 && t.wQ == 1 &&
        CountNeighbourFigures(position) < 2 && m == 0 && 3 * t.Mw / 2 < t.Mb)
      WordOf(position) |= SH_DONTLOSEANYFIGURES;
    ApplyPromotionRaceRule(position, t);
    DecideEdgeOpenFlag(position, t, walled);
    ApplyMobileBlackFiguresRule(position, t);
    if (!EndIteration(position, t, iteration)) return;
  }
}

// Rules 7 to 10.
void ApplyClosingEdgeRules(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  if (HasHeuristic(position, SH_KEYWHITEFIGURE) && HasHeuristic(position, SH_ASSERTBLACKKINGSURROUNDED)) {
    const TSquare key = data.m_sqKeyWhiteFigure;
    const int king = position.m_BlackKing.Square();
    const bool edgeLine = (FileOf(key) == FileOf(king) && IsEdgeLine(FileOf(king))) ||
                          (RankOf(key) == RankOf(king) && IsEdgeLine(RankOf(king)));
    // The range check precedes the board access because the key may be no square. A key rook on h1
    // with the king on h5 shares an edge line, so the edge rule fits better than surrounding.
    if (key < 64 && position.m_Board[key] == WHITE_ROOK && edgeLine)
      WordOf(position) = (WordOf(position) & ~SH_ASSERTBLACKKINGSURROUNDED) | SH_KEEPKINGONTHEEDGE;
  }
  if (HasHeuristic(position, SH_ASSERTBLACKKINGSURROUNDED) && !position.IsQueenKnightAgainstLooseBlackKing())
    WordOf(position) &= ~SH_DONTRECEDEBLACKKING;
  if (t.E == 0 && HasHeuristic(position, SH_KEEPKINGONTHEEDGE) && !t.bCorner) {
    // Without heavy figures the key figure is not counted as an officer: five minor figures give 5
    // - 1 = 4 and go on, four give 3 and leave the edge as it is.
    const int k = HasHeuristic(position, SH_KEYWHITEFIGURE) && t.wR + t.wQ == 0 ? 1 : 0;
    if (!(t.Oc - k < 4 || t.F >= 3 || !t.K || position.IsLoneMobileBlackHeavyFigure())) {
      const uint8_t control = position.CountWhiteNonPawnFiguresControllingBlackKingZone<King>();
      const bool keep = t.bQ + t.bR <= 0 && control < 3 && t.Mw <= 3 * t.Mb &&
                        (!position.HasWhiteQuickMateInTwo() || t.wR + t.wQ <= 1);
      if (!keep) {
        // With no black figure in the box and three controlling officers the edge is loosened
        // instead of traded.
        if (CountBoxFigures(position) != 0 || control < 3)
          Surround(position);
        else
          data.m_bKeepKingStrict = 0;
      }
    }
  }
  if (t.F == 0 && t.Hc < 3 && !HasHeuristic(position, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE))
    WordOf(position) |= SH_ASSERTBLACKKINGSURROUNDED;
}

}  // namespace

// The fields from Measure and the flags t.S and t.R must be set before the call. Rules 2 to 5 may
// close t.K, the loop reads it and may close it further, and the closing rules work on the settled
// word, so the order cannot be changed freely.
void ApplyConfinementRules(TChessboard& position, TSelectionTerms& t) {
  t.K = true;
  ApplyFlightPoorKingRule(position, t);
  ApplyPoorFlightsRule(position, t);
  ApplyBlackMaterialRule(position, t);
  const bool walled = position.IsBlackKingWalledByBlockedFigures();
  ApplyWalledKingRule(position, t, walled);
  RunConfinementLoop(position, t, walled);
  ApplyClosingEdgeRules(position, t);
}
