// The special heuristics of a problem: the snapshot of the settings chosen
// for its start position, the special heuristics that the problem file names
// applied to a position, and those the engine would choose for the problem.

#include "problems/solving/heuristics_snapshot.h"

#include <algorithm>
#include <mutex>
#include <strings.h>

#include "board/record/search_data.h"
#include "board/text/position_text.h"
#include "platform/sync.h"
#include "problems/problem.h"

// The snapshot, stored and restored.
namespace {

// Stores of all problems are serialised: a run's pass threads may store at once.
TCriticalSection g_csHeuristicsSnapshot{2000};

// The parameters a snapshot keeps, copied between the search data and the
// snapshot in either direction; both name them alike.
template <class TFrom, class TTo>
void CopyHeuristicParameters(const TFrom& from, TTo& to) {
  to.m_bKeepKingStrict = from.m_bKeepKingStrict;
  to.m_bKeepKingAllowExceptions = from.m_bKeepKingAllowExceptions;
  to.m_bAssertBKSStrict = from.m_bAssertBKSStrict;
  to.m_chKingNearCorner = from.m_chKingNearCorner;
  to.m_nDLFUSquares = from.m_nDLFUSquares;
  std::copy(std::begin(from.m_aDLFUSquares), std::end(from.m_aDLFUSquares), to.m_aDLFUSquares);
  std::copy(std::begin(from.m_aDLFUOriginSquares), std::end(from.m_aDLFUOriginSquares), to.m_aDLFUOriginSquares);
  to.m_bDLFUEff = from.m_bDLFUEff;
  to.m_nDLFUSquaresSaved = from.m_nDLFUSquaresSaved;
  to.m_sqKeyWhiteFigure = from.m_sqKeyWhiteFigure;
  to.m_nDeferCheckMoves = from.m_nDeferCheckMoves;
  to.m_nDeferCheckUntil = from.m_nDeferCheckUntil;
  to.m_nRelaxOnCaptures = from.m_nRelaxOnCaptures;
  to.m_bRelaxOnCapturesInclPawns = from.m_bRelaxOnCapturesInclPawns;
  to.m_bRelaxOnAdvancedPawn = from.m_bRelaxOnAdvancedPawn;
  to.m_bRelaxExtEdgeOnly = from.m_bRelaxExtEdgeOnly;
  to.m_bSkipDeferIfNoBalanceChange = from.m_bSkipDeferIfNoBalanceChange;
  to.m_bAutoDynamicRelax = from.m_bAutoDynamicRelax;
  to.m_bExtEdgeStrict = from.m_bExtEdgeStrict;
  to.m_bEdgeInclCorner = from.m_bEdgeInclCorner;
  to.m_nDontLoseFiguresScope = from.m_nDontLoseFiguresScope;
  to.m_bDLFUDynamic = from.m_bDLFUDynamic;
  to.m_bPromotedMoveStrict = from.m_bPromotedMoveStrict;
  to.m_nFFMLevel = from.m_nFFMLevel;
  to.m_nFFMStartLevel = from.m_nFFMStartLevel;
  to.m_nFFMRelaxCount = from.m_nFFMRelaxCount;
  to.m_bFFMAddNeighbourCaptures = from.m_bFFMAddNeighbourCaptures;
  to.m_chVerifyHeuristics = from.m_chVerifyHeuristics;
  to.m_bFFMCycleTwice = from.m_bFFMCycleTwice;
  to.m_bFFMPreliminary = from.m_bFFMPreliminary;
  to.m_nHeuristicsAfterPreliminary = from.m_nHeuristicsAfterPreliminary;
  to.m_nFFMCustomRelaxCount = from.m_nFFMCustomRelaxCount;
  to.m_sqMainDiagonalFigure = from.m_sqMainDiagonalFigure;
  to.m_sqKeyPinnedFigure = from.m_sqKeyPinnedFigure;
  to.m_sqKeySquare = from.m_sqKeySquare;
  to.m_bSaveQueenRookDefer = from.m_bSaveQueenRookDefer;
  to.m_nSaveQueenRookDeferUntil = from.m_nSaveQueenRookDeferUntil;
}

}  // namespace

void TProblemHeuristicsSnapshot::Store(const TChessboard& position, const TProblem& problem, int8_t strength) {
  std::copy(std::begin(position.m_Board), std::end(position.m_Board), m_Squares);
  m_nStrength = strength;
  m_SpecialHeuristics = position.m_SpecialHeuristics;
  m_HeurParams = position.m_HeurParams;
  CopyHeuristicParameters(*position.m_pSearchData, *this);
  for (int i = std::min<int>(m_nDLFUSquares, 8); i < 8; ++i) m_aDLFUSquares[i] = m_aDLFUOriginSquares[i] = NO_SQUARE;
  m_nKeyLineFile = problem.m_nKeyLineFile;
  m_shKeyDiagonal = problem.m_shKeyDiagonal;
  m_bSafeMode = problem.m_bSafeMode;
  m_shLookForQuickerMateDepth = problem.m_shLookForQuickerMateDepth;
}

bool TProblemHeuristicsSnapshot::Restore(TChessboard& position, TProblem& problem) const {
  problem.m_bSafeMode = m_bSafeMode;
  problem.m_shLookForQuickerMateDepth = m_shLookForQuickerMateDepth;
  const TFigureCode* start = problem.GetStartChessboard()->m_Board;
  if (!std::equal(std::begin(m_Squares), std::end(m_Squares), start)) return false;

  position.m_SpecialHeuristics = m_SpecialHeuristics;
  position.m_HeurParams = position.ComputeHeurParams();
  // The kept value wins: it was computed with the parameters restored below.
  position.m_HeurParams = m_HeurParams;
  CopyHeuristicParameters(*this, *position.m_pSearchData);
  for (int i = 0; i < 8; ++i)
    position.m_aDLFUSquares[i] =
        m_aDLFUSquares[i] == NO_SQUARE ? NO_SQUARE : position.TraceFigureFromRoot(m_aDLFUSquares[i]);
  problem.m_nKeyLineFile = m_nKeyLineFile;
  problem.m_shKeyDiagonal = m_shKeyDiagonal;
  return true;
}

void TProblem::UpdateHeuristicsSnapshot(const TChessboard& position) {
  std::lock_guard guard(g_csHeuristicsSnapshot);
  const int8_t strength = m_bAuxMateSearch ? SNAPSHOT_OF_AUX_MATE_SEARCH : SNAPSHOT_OF_RUN;
  const int8_t kept = m_heuristicsSnapshot.m_nStrength;
  if (kept != SNAPSHOT_NONE) {
    if (kept > strength) return;
    const bool bSamePosition =
        std::equal(std::begin(position.m_Board), std::end(position.m_Board), m_heuristicsSnapshot.m_Squares);
    if (kept == strength && bSamePosition) return;
  }
  m_heuristicsSnapshot.Store(position, *this, strength);
}

bool TProblem::RestoreHeuristicsSnapshot(TChessboard& position) {
  if (m_heuristicsSnapshot.m_nStrength == SNAPSHOT_NONE) return false;
  return m_heuristicsSnapshot.Restore(position, *this);
}

// The special heuristics that a problem file names, applied to a position.
namespace {

// The special heuristics that exclude one another: setting one clears the
// other two.
TSpecialHeuristics ExcludedBy(TSpecialHeuristics bit) {
  switch (bit) {
    case SH_KEEPKINGONTHEEDGE:
      return SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE;
    case SH_KEEPKINGWITHINEXTEDGE:
      return SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE;
    case SH_ASSERTBLACKKINGSURROUNDED:
      return SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE;
    default:
      return 0;
  }
}

void SetHeuristics(TChessboard& position, TSpecialHeuristics word) {
  position.m_SpecialHeuristics = word;
  position.m_HeurParams = position.ComputeHeurParams();
}

}  // namespace

void TProblem::ApplyProblemSpecialHeuristics(TChessboard& position) const {
  if (m_mapProblemSpecialHeuristics.empty()) return;
  for (const auto& [bitValue, parameters] : m_mapProblemSpecialHeuristics) {
    const auto bit = static_cast<TSpecialHeuristics>(bitValue);
    if (strcasecmp(parameters.c_str(), "OFF") == 0) {
      SetHeuristics(position, position.m_SpecialHeuristics & ~bit);
      continue;
    }
    SetHeuristics(position, position.m_SpecialHeuristics | bit);
    if (const TSpecialHeuristics excluded = ExcludedBy(bit))
      SetHeuristics(position, position.m_SpecialHeuristics & ~excluded);
    if (bit == SH_DONTLETFIGUREUNBLOCK) ApplyDontLetFigureUnblockSquares(position, parameters);
  }
  position.m_HeurParams = position.ComputeHeurParams();
}

void TProblem::ApplyDontLetFigureUnblockSquares(TChessboard& position, const std::string& squareList) const {
  TSquareSet squares = ParseSetOfSquares(squareList);
  if (m_bMirroredRun || m_bMirrorTestRun)
    for (int i = 0; i < squares.m_nCount; ++i) {
      const TSquare square = squares.m_aSquares[i];
      squares.m_aSquares[i] = static_cast<TSquare>(MakeSquare(7 - FileOf(square), RankOf(square)));
    }
  // The list holds at most eight figures; further squares are dropped.
  position.SetDLFUList(squares.m_nCount, squares.m_aSquares);
}

// The special heuristics the engine would choose for a problem, found by
// preparing a working copy of it for a run without searching.
TSpecialHeuristics TProblem::ComputeAutomaticSpecialHeuristics(TSearchState* keyFigureTarget) const {
  try {
    TProblem copy(*this);
    TChessboard& start = *copy.GetStartChessboard();
    start.InitSearchAtStartPosition(start.m_nRootMoves, true, nullptr);
    start.SolveProblemPosition<0>(start.m_nRootMoves, nullptr, {.bPrepareOnly = true, .bReportEnd = true});
    const TSpecialHeuristics word = start.m_SpecialHeuristics;
    if (keyFigureTarget && (word & SH_KEYWHITEFIGURE) && keyFigureTarget->m_sqKeyWhiteFigure == NO_SQUARE) {
      keyFigureTarget->m_sqKeyWhiteFigure = start.m_pSearchData->m_sqKeyWhiteFigure;
      keyFigureTarget->m_sqKeyPinnedFigure = start.m_pSearchData->m_sqKeyPinnedFigure;
    }
    return word;
  } catch (...) {
    // The window asks for a suggestion; an impossible position has none.
    return 0;
  }
}
