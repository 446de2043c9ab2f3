#pragma once
// The template of the forced-mate candidate lists and their early-exit
// twins, one body: a fixed sequence of stages, each appending the moves it
// accepts that are not yet listed. In the early-exit form the early stages
// end the test as soon as one yields a move, and the passes that can stop at
// their first move do so; the later stages run as in the builder, so the
// count is 0 exactly when the builder's list is empty. Instantiated from the
// table of search/instances/ffm_candidate_cells.h.

#include "board/chessboard.h"
#include "board/record/search_data.h"

namespace ffm_lists_detail {

// The threat a pawn advance of the list type must keep up.
constexpr TThreatTest PawnAdvanceThreat(int type) {
  switch (type) {
    case 3: return TThreatTest::MateInOne;
    case 4: return TThreatTest::MateOrMatingCheck;
    case 5: return TThreatTest::MateAfterBlackPass;
    case 6: return TThreatTest::MateWithinFivePlies;
    case 7: return TThreatTest::MateWithShortcutBelow5Plies;
    case 8: return TThreatTest::MateWithShortcutBelow7Plies;
    default: return TThreatTest::MateWithinNinePlies;
  }
}

// The forcing passes need two plies after White's move for their threat
// tests; below that the lists skip them rather than trust every caller.
constexpr uint16_t FORCING_PASS_MIN_PLIES = 3;

}  // namespace ffm_lists_detail

// The forcing-move pass of a list of type 3 to 9 (V: the heuristics form).
template <int Type, int V, int bFirstOnly>
uint8_t TChessboard::AppendForcingMovesOfType(uint8_t count, TMove* pMoves) {
  using T = TThreatTest;
  if constexpr (Type == 3) {
    if constexpr (V == VERIFY_HEURISTICS_YES && !bFirstOnly) return AppendForcingWhiteMoves(count, pMoves);
    else return AppendWhiteForcingMoves<V, 0, T::MateInOne, T::MateAfterBlackPass, bFirstOnly>(count, pMoves);
  } else if constexpr (Type == 4) {
    return AppendWhiteForcingMoves<V, 2, T::MateOrMatingCheck, T::MateWithinFivePlies, bFirstOnly>(count, pMoves);
  } else if constexpr (Type == 5) {
    if (IsNearRootOfLongSearch())
      return AppendWhiteForcingMoves<V, 1, T::MateWithinFivePlies, T::MateWithShortcutBelow7Plies, bFirstOnly>(count,
                                                                                                               pMoves);
    return AppendWhiteForcingMoves<V, 1, T::MateAfterBlackPass, T::MateWithShortcutBelow5Plies, bFirstOnly>(count,
                                                                                                             pMoves);
  } else if constexpr (Type == 6) {
    return AppendWhiteForcingMoves<V, 1, T::MateWithinFivePlies, T::MateWithShortcutBelow7Plies, bFirstOnly>(count,
                                                                                                             pMoves);
  } else if constexpr (Type == 7) {
    return AppendWhiteForcingMoves<V, 1, T::MateWithShortcutBelow5Plies, T::MateWithShortcutBelow7Plies, bFirstOnly>(
        count, pMoves);
  } else if constexpr (Type == 8) {
    return AppendWhiteForcingMoves<V, 1, T::MateWithShortcutBelow7Plies, T::MateWithShortcutBelow7Plies, bFirstOnly>(
        count, pMoves);
  } else {
    static_assert(Type == 9);
    return AppendWhiteForcingMoves<V, 1, T::MateWithinNinePlies, T::MateWithShortcutBelow7Plies, bFirstOnly>(count,
                                                                                                             pMoves);
  }
}

template <int Type, int VerifyHeuristics, int Ply, int bFirstOnly>
uint8_t TChessboard::CollectForcedMateCandidates(TMove* pMoves, bool bRepetitionAfterCaptures, const TMove* pGiven) {
  using namespace ffm_lists_detail;
  using T = TThreatTest;
  uint8_t count = 0;
  // An early stage: takes its count; in the early-exit form a yield ends the test.
  auto ends = [&](uint8_t after) {
    count = after;
    return bFirstOnly && count != 0;
  };
  const bool bInCheck = m_WhiteKingChecker != CHECKER_NONE;
  const bool bForcingPasses = m_nMoves >= FORCING_PASS_MIN_PLIES;
  const bool bTwoQueens = m_aFigureCounts[FC_WHITE_QUEENS] >= 2;

  if constexpr (Type <= 2) {
    if (ends(AppendLegalWhiteChecks(pMoves))) return count;
  }
  if constexpr (Type == 0) {
    if (bTwoQueens) count = AppendCapturesOfBlackQueenOrChecker<bFirstOnly>(count, pMoves);
    return AppendSortIndicationMove(count, pMoves);
  } else {
    if (HasFewBlackKingFlights() && ends(AppendWhitePawnMovesFromSixthRank(count, pMoves, CANDIDATE_LIST_SIZE)))
      return count;
    if (bInCheck && ends(AppendChecksAndPromotionThreats(count, pMoves))) return count;
    if constexpr (Type <= 2) {
      if (ends(AppendMovesThreateningMate<TThreatMover::SafeCaptures, bFirstOnly>(count, pMoves))) return count;
      if constexpr (Type == 2) {
        if (ends(AppendMovesThreateningMate<TThreatMover::PawnPushes, bFirstOnly>(count, pMoves))) return count;
      }
      if (ends(AppendMovesThreateningMate<TThreatMover::SafeBishopMoves, bFirstOnly>(count, pMoves))) return count;
      // Out of check White looks for a forcing answer, in its full form even
      // in the early-exit test.
      if (bForcingPasses && bInCheck && MayAnswerCheckByForcingMove() &&
          ends(AppendWhiteForcingMoves<0, 0, T::MateInOne, T::MateAfterBlackPass, 0>(count, pMoves)))
        return count;
      if (bForcingPasses && bRepetitionAfterCaptures)
        count = AppendWhiteForcingMoves<VerifyHeuristics, 1, T::MateWithinFivePlies, T::MateWithShortcutBelow7Plies,
                                        bFirstOnly>(count, pMoves);
    } else {
      if (bForcingPasses && ends(AppendForcingMovesOfType<Type, VerifyHeuristics, bFirstOnly>(count, pMoves)))
        return count;
      if (ends(AppendDiscoveredChecks(count, pMoves))) return count;
      if (ends(AppendCapturesOfLoneBlackQueen(count, pMoves))) return count;
      if (WasBlackQueenJustTaken() && ends(AppendPawnAdvancesWithLastingThreat<PawnAdvanceThreat(Type)>(count, pMoves)))
        return count;
      if constexpr (Ply != FFM_PLY_DEEPER) {
        if (ends(AppendMovesToSquaresHitByTwoBlackLinePieces(count, pMoves, CANDIDATE_LIST_SIZE))) return count;
      }
    }
    if constexpr (Ply == FFM_PLY_PASS_ROOT) {
      count = AppendWhiteMovesPassingTestAfterMove(count, pMoves);
      count = AppendRootMoveThreateningMate(count, pMoves, *pGiven);
    }
    if (bTwoQueens) count = AppendCapturesOfBlackQueenOrChecker<bFirstOnly>(count, pMoves);
    if constexpr (Type >= 5) {
      if (m_pSearchData->m_bFFMAddNeighbourCaptures) count = AppendCapturesOfUndefendedBlackFiguresNearKing(count, pMoves);
    }
    if (HasWhitePromotionMaterial()) count = AppendSafeWhitePromotions(count, pMoves);
    return AppendSortIndicationMove(count, pMoves);
  }
}

template <int Type, int VerifyHeuristics, int Ply>
uint8_t TChessboard::BuildForcedMateCandidates(TMove* pMoves, bool bRepetitionAfterCaptures) {
  return CollectForcedMateCandidates<Type, VerifyHeuristics, Ply, 0>(pMoves, bRepetitionAfterCaptures);
}

template <int Type, int VerifyHeuristics, int Ply>
uint8_t TChessboard::FindFirstForcedMateCandidate(TMove* pMoves, bool bRepetitionAfterCaptures) {
  return CollectForcedMateCandidates<Type, VerifyHeuristics, Ply, 1>(pMoves, bRepetitionAfterCaptures);
}

template <int Level, int VerifyHeuristics>
uint8_t TChessboard::GenerateRootForcedMateCandidates(TMove* pMoves, const TMove& given, bool bRepetitionAfterCaptures) {
  static_assert(Level >= 1 && Level <= 9, "level 0 roots list by BuildRootCandidates");
  return CollectForcedMateCandidates<Level, VerifyHeuristics, FFM_PLY_PASS_ROOT, 0>(pMoves, bRepetitionAfterCaptures,
                                                                                   &given);
}
