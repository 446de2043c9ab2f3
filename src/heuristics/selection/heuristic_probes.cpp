// Heuristic probes: before the selection commits to a special heuristic it
// puts the candidate word on the position and runs a short mate search. A
// word under which that search still finds a mate cuts too much to be
// trusted. The problem runs in safe mode for the probe only, so that nothing
// the short search proves under the word stays behind as a result of the
// problem. The probes run inside the selection, before any thread of the pass
// searches the problem, so writing the problem's safe-mode byte races with
// no reader.

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "heuristics/selection/probe_memo.h"
#include "problems/problem.h"

namespace {

constexpr uint8_t BASE_PROBE_DEPTH = 4;
constexpr uint8_t STRICT_EDGE_PROBE_DEPTH = 6;
constexpr uint8_t MAX_LISTED = 8;

// The problem in safe mode for the lifetime of the guard.
class TSafeModeScope {
 public:
  explicit TSafeModeScope(TChessboard& position) : m_pProblem(position.m_pProblem) {
    if (!m_pProblem) return;
    m_nSaved = m_pProblem->m_bSafeMode;
    m_pProblem->m_bSafeMode = 1;
  }
  ~TSafeModeScope() {
    if (m_pProblem) m_pProblem->m_bSafeMode = m_nSaved;
  }
  TSafeModeScope(const TSafeModeScope&) = delete;
  TSafeModeScope& operator=(const TSafeModeScope&) = delete;

 private:
  TProblem* m_pProblem;
  uint8_t m_nSaved = 0;
};

// The strictness of SH_KEEPKINGONTHEEDGE.
struct TKeepKingStrictness {
  bool bStrict = false;
  bool bAllowExceptions = false;
};

// The strictness bytes of SH_KEEPKINGONTHEEDGE for the lifetime of the guard.
class TKeepKingStrictnessScope {
 public:
  TKeepKingStrictnessScope(TSearchData& data, TKeepKingStrictness strictness)
      : m_Data(data), m_bStrict(data.m_bKeepKingStrict), m_bAllowExceptions(data.m_bKeepKingAllowExceptions) {
    m_Data.m_bKeepKingStrict = strictness.bStrict;
    m_Data.m_bKeepKingAllowExceptions = strictness.bAllowExceptions;
  }
  ~TKeepKingStrictnessScope() {
    m_Data.m_bKeepKingStrict = m_bStrict;
    m_Data.m_bKeepKingAllowExceptions = m_bAllowExceptions;
  }
  TKeepKingStrictnessScope(const TKeepKingStrictnessScope&) = delete;
  TKeepKingStrictnessScope& operator=(const TKeepKingStrictnessScope&) = delete;

 private:
  TSearchData& m_Data;
  const uint8_t m_bStrict;
  const uint8_t m_bAllowExceptions;
};

// The blocked-figure lists of the position and its search data, put back
// when the guard ends.
class TDLFUListScope {
 public:
  explicit TDLFUListScope(TChessboard& position) : m_Position(position), m_Data(*position.m_pSearchData) {
    std::copy_n(position.m_aDLFUSquares, MAX_LISTED, m_aPosition);
    std::copy_n(m_Data.m_aDLFUSquares, MAX_LISTED, m_aSquares);
    std::copy_n(m_Data.m_aDLFUOriginSquares, MAX_LISTED, m_aOrigins);
    m_nCount = m_Data.m_nDLFUSquares;
    m_nSetAside = m_Data.m_nDLFUSetAsideHeavyFigures;
    m_nHeurParams = position.m_HeurParams;
  }
  ~TDLFUListScope() {
    std::copy_n(m_aPosition, MAX_LISTED, m_Position.m_aDLFUSquares);
    std::copy_n(m_aSquares, MAX_LISTED, m_Data.m_aDLFUSquares);
    std::copy_n(m_aOrigins, MAX_LISTED, m_Data.m_aDLFUOriginSquares);
    m_Data.m_nDLFUSquares = m_nCount;
    m_Data.m_nDLFUSetAsideHeavyFigures = m_nSetAside;
    m_Position.m_HeurParams = m_nHeurParams;
  }
  TDLFUListScope(const TDLFUListScope&) = delete;
  TDLFUListScope& operator=(const TDLFUListScope&) = delete;

 private:
  TChessboard& m_Position;
  TSearchData& m_Data;
  uint8_t m_aPosition[MAX_LISTED];
  TSquare m_aSquares[MAX_LISTED];
  TSquare m_aOrigins[MAX_LISTED];
  uint8_t m_nCount;
  uint8_t m_nSetAside;
  uint32_t m_nHeurParams;
};

// The probe depth and the deeper depth that confirms a probe without mate.
struct TProbeDepths {
  uint8_t nDepth;
  uint8_t nCap;
};

bool HasHeavyFigures(const TChessboard& position, uint8_t colour) {
  return CountHeavyFigures(position.m_aFigureCounts, colour) != 0;
}

// Few men and two pawns about to promote: the race decides, quickly.
bool IsPawnRace(const TChessboard& position) {
  constexpr int MAX_RACE_MEN = 7;
  if (CountMen(position) > MAX_RACE_MEN) return false;
  int promoting = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = position.m_Board[square];
    promoting += (code == WHITE_PAWN && RankOf(square) >= 6) || (code == BLACK_PAWN && RankOf(square) <= 1);
  }
  return promoting >= 2;
}

// A black pawn on the second rank can step onto an empty first-rank square
// that White does not cover once the pawn has gone.
bool HasBlackPawnPromotingFreely(TChessboard& position) {
  for (int file = 0; file < 8; ++file) {
    const TSquare pawn = TSquare(MakeSquare(file, 1));
    if (position.m_Board[pawn] != BLACK_PAWN || position.m_Board[MakeSquare(file, 0)] != EMPTY) continue;
    TLiftedFigure lifted(position, pawn);
    if (!position.IsSquareAttackedByWhiteByRays(file, 0)) return true;
  }
  return false;
}

bool CanBlackHeavyFigureMove(TChessboard& position) {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = position.m_Board[square];
    if ((code == BLACK_QUEEN || code == BLACK_ROOK) && position.CanBlackFigureMove(FileOf(square), RankOf(square)))
      return true;
  }
  return false;
}

// The deeper depth: the long probes of thin material, where a short search
// says little.
uint8_t ChooseProbeCap(TChessboard& position) {
  constexpr uint16_t MIN_PLIES_FOR_CAP = 29;
  constexpr uint8_t DEEP_CAP = 10;
  if (position.m_nMoves < MIN_PLIES_FOR_CAP) return BASE_PROBE_DEPTH;
  const uint8_t* counts = position.m_aFigureCounts;
  const bool bBlackHeavy = HasHeavyFigures(position, BLACK);
  if (CountFiguresBesidesKing(counts, WHITE) <= 2 && !bBlackHeavy) return DEEP_CAP;
  if ((position.m_SpecialHeuristics & SH_DONTLETPROMOTEDQUEENMOVE) && !HasHeavyFigures(position, WHITE))
    return !CanBlackHeavyFigureMove(position) && HasBlackPawnPromotingFreely(position) ? DEEP_CAP : BASE_PROBE_DEPTH;
  return BASE_PROBE_DEPTH;
}

uint8_t ChooseProbeDepth(TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  const uint16_t plies = position.m_nMoves;
  const uint8_t* counts = position.m_aFigureCounts;
  const int whiteOfficers = CountWhiteOfficers(position), blackOfficers = CountBlackOfficers(position);
  const bool bWhiteQueen = counts[FC_WHITE_QUEENS] != 0, bBlackQueen = counts[FC_BLACK_QUEENS] != 0;
  const bool bFlight = position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank);
  if (plies >= 25 && !bWhiteQueen && !bBlackQueen && std::popcount(position.m_SpecialHeuristics) > 1 && bFlight)
    return 10;
  if (plies >= 25 && whiteOfficers <= 1 && blackOfficers == 0) return 8;
  if (plies >= 23 && !bWhiteQueen && (blackOfficers == 0 || !position.HasBlackOfficerMoveAvoidingMateInOne()))
    return 6;
  // A strict edge against a black queen with the black king free to move
  // and the kings apart needs the longer look.
  if (plies >= 19 && (position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict &&
      !data.m_bKeepKingAllowExceptions && bFlight && whiteOfficers <= 2 && bBlackQueen && KingDistance(position) > 2)
    return 6;
  return BASE_PROBE_DEPTH;
}

TProbeDepths ChooseProbeDepths(TChessboard& position) {
  if (IsPawnRace(position)) return {uint8_t(position.m_nMoves < 25 ? 4 : 6), BASE_PROBE_DEPTH};
  const int whiteOfficers = CountWhiteOfficers(position);
  if (position.m_nMoves >= 25 && whiteOfficers <= 2 &&
      position.CountBlackOfficersAvoidingMateInOne() <= (HasHeavyFigures(position, WHITE) ? 0 : 1))
    return {10, BASE_PROBE_DEPTH};
  const uint8_t cap = ChooseProbeCap(position);
  return {ChooseProbeDepth(position), cap};
}

// Takes entry index out of the blocked-figure lists; an emptied list ends the heuristic.
void RemoveListedFigure(TChessboard& position, uint8_t index) {
  TSearchData& data = *position.m_pSearchData;
  position.RemoveDLFUSquareAt(index);
  const uint8_t freed = data.m_nDLFUSquares;
  position.m_aDLFUSquares[freed] = data.m_aDLFUSquares[freed] = data.m_aDLFUOriginSquares[freed] = NO_SQUARE;
  if (freed == 0) position.m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  position.m_HeurParams = position.ComputeHeurParams();
}

uint8_t CountOtherListedHeavyFigures(const TChessboard& position, uint8_t index) {
  const TSearchData& data = *position.m_pSearchData;
  uint8_t count = 0;
  for (uint8_t i = 0; i < data.m_nDLFUSquares; ++i) {
    const TSquare square = data.m_aDLFUSquares[i];
    count += i != index && square < 64 &&
             (position.m_Board[square] == BLACK_ROOK || position.m_Board[square] == BLACK_QUEEN);
  }
  return count;
}

// The probe under the word with the list narrowed to entry index.
bool ProbeListedFigure(TChessboard& position, TSpecialHeuristics word, uint8_t index, THeuristicProbeMemo* pMemo) {
  TSearchData& data = *position.m_pSearchData;
  if (data.m_nDLFUSquares == 1) return position.ProbeHeuristicWord(word, pMemo, 0);
  TDLFUListScope lists(position);
  data.m_nDLFUSetAsideHeavyFigures += CountOtherListedHeavyFigures(position, index);
  position.KeepOnlyDLFUSquare(data.m_aDLFUSquares[index]);
  position.m_HeurParams = position.ComputeHeurParams();
  return position.ProbeHeuristicWord(word, pMemo, 0);
}

// A listed rook on the one extra square while every black officer is listed
// under a strict edge: when the black king's flights are just the free inner
// squares beside it, the rook adds nothing to the bind.
bool IsListedRookRedundant(TChessboard& position, TSquare square) {
  const TSearchData& data = *position.m_pSearchData;
  if (data.m_setDLFUExtraSquares.m_nCount != 1 || data.m_setDLFUExtraSquares.m_aSquares[0] != square) return false;
  if (position.m_Board[square] != BLACK_ROOK) return false;
  const int listed = data.m_nDLFUSquares;
  if (listed <= 1 || listed != CountBlackOfficers(position)) return false;
  if (!(position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !data.m_bKeepKingStrict) return false;
  // Both counts with the king lifted, so that lines through its square count.
  const TSquare king = TSquare(position.m_BlackKing.Square());
  TLiftedFigure lifted(position, king);
  const uint8_t flights = position.CountBlackKingFlightSquares();
  int freeInner = 0;
  for (const auto& step : g_abKingSteps) {
    const int file = FileOf(king) + step[0], rank = RankOf(king) + step[1];
    if (file < 1 || file > 6 || rank < 1 || rank > 6) continue;
    freeInner += !IsBlack(position.m_Board[MakeSquare(file, rank)]) && !position.IsSquareAttackedByWhite(file, rank);
  }
  return flights == freeInner;
}

// Black officers with a move after which White has no mate in one, counted
// up to the limit.
uint8_t CountOfficersAvoidingMateInOne(TChessboard& position, uint8_t limit) {
  uint8_t count = 0;
  for (int square = 0; square < 64 && count < limit; ++square) {
    const TFigureCode code = position.m_Board[square];
    if (IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN && position.CanBlackFigureAvoidMateInOne(square))
      ++count;
  }
  return count;
}

}  // namespace

bool TChessboard::ProbeHeuristicsByShortSearch(THeuristicProbeMemo* pMemo, uint8_t depth) {
  TSearchData& data = *m_pSearchData;
  data.m_bDeepProbeConfirmed = 0;
  const TProbeDepths depths = depth ? TProbeDepths{depth, BASE_PROBE_DEPTH} : ChooseProbeDepths(*this);

  TProbeMemoEntry* pEntry = nullptr;
  if (pMemo) {
    pEntry = &pMemo->m_Entries[{uint32_t(m_SpecialHeuristics), m_HeurParams}];
    if (pEntry->m_nDepth >= depths.nDepth) {
      if (pEntry->m_bBlackEscapes) return false;
      if (pEntry->m_nDepth >= depths.nCap) return true;
    }
  }
  // The fixed-depth step answers 0 while it cannot exclude White's mate
  // (also when it does not search: a mate in one, inside a deepening probe);
  // any other answer shows Black escaping under the word (or a stop), and
  // the word fails.
  const bool bBlackEscapes = FindQuickMateByDeepening(2, depths.nDepth, true) != STEP_MATE_NOT_EXCLUDED;
  data.m_nLastProbeDepth = depths.nDepth;
  if (pEntry && depths.nDepth > pEntry->m_nDepth) *pEntry = {depths.nDepth, uint8_t(bBlackEscapes)};
  if (bBlackEscapes) return false;
  if (depths.nCap <= depths.nDepth) return true;
  const bool bDeeperClean = ProbeHeuristicsByShortSearch(pMemo, depths.nCap);
  if (bDeeperClean) data.m_bDeepProbeConfirmed = 1;
  return bDeeperClean;
}

bool TChessboard::ProbeHeuristicWord(TSpecialHeuristics word, THeuristicProbeMemo* pMemo, uint8_t depth) {
  // The key white figure goes with the edge rule, except at the root of a
  // sweeping rook, where the rook must be free to sweep.
  const bool bRoot = m_nMoves == m_nRootMoves;
  if ((word & SH_KEEPKINGONTHEEDGE) && (m_SpecialHeuristics & SH_KEYWHITEFIGURE) &&
      !(bRoot && IsWhiteRookFirstRankPattern()))
    word |= SH_KEYWHITEFIGURE;
  const uint8_t passMode = m_OneColorPlayMode;
  m_OneColorPlayMode = 0;
  THeuristicsScope scope(*this, word);
  TSafeModeScope safe(*this);
  const bool bClean = ProbeHeuristicsByShortSearch(pMemo, depth);
  m_OneColorPlayMode = passMode;
  return bClean;
}

bool TChessboard::ProbeKeepKingOnEdge(bool bStrict, bool bAllowExceptions, bool bPromotedQueenRule,
                                      THeuristicProbeMemo* pMemo) {
  TKeepKingStrictnessScope strictness(*m_pSearchData, {.bStrict = bStrict, .bAllowExceptions = bAllowExceptions});
  const uint32_t savedParams = m_HeurParams;
  m_HeurParams = ComputeHeurParams();
  TSafeModeScope safe(*this);
  const TSpecialHeuristics word = SH_KEEPKINGONTHEEDGE | (bPromotedQueenRule ? SH_DONTLETPROMOTEDQUEENMOVE : 0);
  const bool bClean = ProbeHeuristicWord(word, pMemo, 0);
  m_HeurParams = savedParams;
  return bClean;
}

bool TChessboard::ProbeStrictKeepKingOnEdge(THeuristicProbeMemo* pMemo) {
  TKeepKingStrictnessScope strictness(*m_pSearchData, {.bStrict = true, .bAllowExceptions = true});
  THeuristicsScope scope(*this, SH_KEEPKINGONTHEEDGE);
  TSafeModeScope safe(*this);
  return ProbeHeuristicsByShortSearch(pMemo, STRICT_EDGE_PROBE_DEPTH);
}

bool TChessboard::ProbeKeepKingOnEdgeCached(bool bStrict, bool bAllowExceptions, uint8_t& answer,
                                            THeuristicProbeMemo* pMemo, bool bPromotedQueenRule) {
  if (answer == PROBE_NOT_ASKED) answer = ProbeKeepKingOnEdge(bStrict, bAllowExceptions, bPromotedQueenRule, pMemo);
  return answer != 0;
}

bool TChessboard::ProbeExtEdgeCached(uint8_t& answer, THeuristicProbeMemo* pMemo) {
  if (answer == PROBE_NOT_ASKED) answer = ProbeHeuristicWord(SH_KEEPKINGWITHINEXTEDGE, pMemo, 0);
  return answer != 0;
}

TProbeFallback TChessboard::ProbeWordWithFallback(TSpecialHeuristics a, TSpecialHeuristics b,
                                                  THeuristicProbeMemo* pMemo) {
  if (ProbeHeuristicWord(a | b, pMemo, 0)) return PROBE_COMBINED_HOLDS;
  if (b == 0) return PROBE_COMBINED_FAILS;
  return ProbeHeuristicWord(b, pMemo, m_pSearchData->m_nLastProbeDepth) ? PROBE_COMBINED_FAILS
                                                                          : PROBE_SECOND_FAILS_TOO;
}

uint8_t TChessboard::ProbeAndPruneDLFUFigures(uint8_t index, THeuristicProbeMemo* pMemo) {
  TSearchData& data = *m_pSearchData;
  // Far ahead in material against thin white forces, Black is held by the
  // edge as much as by its blocked figures: the two are probed together.
  const bool bWithEdge = CountMaterialPoints(m_aFigureCounts, BLACK) > 2 * CountMaterialPoints(m_aFigureCounts, WHITE) &&
                         (m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict &&
                         CountWhiteOfficers(*this) <= 2 && !HasHeavyFigures(*this, WHITE);
  const TSpecialHeuristics word = SH_DONTLETFIGUREUNBLOCK | (bWithEdge ? SH_KEEPKINGONTHEEDGE : 0);
  const bool bAll = index == PROBE_ALL_ENTRIES;
  uint8_t removed = 0;
  for (uint8_t d = bAll ? 0 : index; d < data.m_nDLFUSquares;) {
    const bool bFails = !ProbeListedFigure(*this, word, d, pMemo) || IsListedRookRedundant(*this, data.m_aDLFUSquares[d]);
    if (!bFails) {
      if (!bAll) break;
      ++d;
      continue;
    }
    RemoveListedFigure(*this, d);
    ++removed;
    // The entry that moved up into d is examined next.
    if (!bAll) break;
  }
  return removed;
}

uint8_t TChessboard::CountBlackOfficersAvoidingMateInOne() {
  constexpr uint8_t MAX_COUNT = 127;
  return CountOfficersAvoidingMateInOne(*this, MAX_COUNT);
}

bool TChessboard::HasBlackOfficerMoveAvoidingMateInOne() { return CountOfficersAvoidingMateInOne(*this, 1) != 0; }
