#pragma once
// The root search of a forced-mate pass: for the first move the thread's
// search data names (m_nCurrentRootMove), does White force mate with it
// within the forced-mate search of the pass's level? The root builds the
// level's root list, finds the move in it, obeys the solving state, plays
// the move, screens Black's replies and runs the level's forced-mate search
// below each; a proved mate is recorded in the temporary register.
//
// The level groups: level 0 pursues checks only; levels 0 to 2 retry an
// unrefuted reply at level 3 after White's captures came round in a cycle;
// levels 7 to 9 first try variant B on a root whose parent took a black
// queen. The verification mode picks the list form and the screening, the
// log switch the logging callees, the depth the forced-mate cells.
//
// Included only by the instance files in search/instances/.

#include "board/record/search_data.h"
#include "search/forced_mate/forced_mate_node.h"
#include "search/instances/ffm_root_cells.h"
#include "search/nodes/node_control.h"

namespace forced_mate_root {

// The searches below the root get no forced-mate depth limit: only the plies
// left bound them, and they may spread over a multithreading level.
constexpr uint16_t REPLY_WHITE_MOVES = 0x7ffe;
constexpr uint16_t VARIANT_B_WHITE_MOVES = 0x7fff;
constexpr int16_t CAPTURE_CYCLE_MOVE_PAIRS = 8;
constexpr uint16_t SCREENING_MIN_PLIES = 4;
// Plies between the search root and a root position whose captured queen is
// asked for its origin.
constexpr int PRE_SEARCH_ORIGIN_TEST_PLIES = 2;

// A forced-mate cell the root calls: with the register probe, without the
// cap.
template <int L, int V, int G, int D>
int8_t SearchForcedMate(TChessboard& position, uint16_t nWhiteMoves) {
  return position.FindForcedMate<TForcedMateCell{L, V, G, 1, 0, D}>(nWhiteMoves);
}

template <int FFMLevel, int VerifyHeuristics, int bLogMoves, int Depth>
class TForcedMateRoot {
  static constexpr bool bChecksOnly = FFMLevel == 0;
  static constexpr bool bRetriesAtLevelThree = FFMLevel <= 2;
  static constexpr bool bPreSearch = FFMLevel >= 7;
  // The lists and the screening know the verified form and one other.
  static constexpr int bVerified = VerifyHeuristics == VERIFY_HEURISTICS_YES;
  static constexpr int LIST_FORM = bVerified ? VERIFY_HEURISTICS_YES : VERIFY_HEURISTICS_NO;

 public:
  explicit TForcedMateRoot(TChessboard& root) : m_Root(root), m_Data(*root.m_pSearchData) {}

  bool Search() {
    // A redirect may register the root's own list at the root's ply: the
    // caller's list is back there when the root returns.
    const TRegistration callers{m_Data, m_Root.m_nMoves, m_Data.m_aMoveCount[m_Root.m_nMoves],
                                m_Data.m_apMoveList[m_Root.m_nMoves]};
    // Only level workers hand lists down, and they never run a root.
    m_Data.m_nRootListMode = 0;
    const TMove first = m_Data.m_nCurrentRootMove;
    if constexpr (bRetriesAtLevelThree)
      m_bCaptureCycle = m_Root.IsRepetitionAfterWhiteCaptures(CAPTURE_CYCLE_MOVE_PAIRS);
    if constexpr (bPreSearch) {
      if (IsPreSearchDue() && IsMate(SearchForcedMate<2, VerifyHeuristics, 0, -Depth>(m_Root, VARIANT_B_WHITE_MOVES)))
        return true;
    }
    m_nCount = BuildList(first);
    if (m_nCount == 0) {
      if constexpr (bLogMoves) {
        m_Data.m_nDoubtfulReason = int32_t(SH_FINDFORCEDMATE);
        m_Root.LogSearchResult(RESULT_DOUBTFUL);
      }
      return false;
    }
    for (m_nIndex = 0; m_nIndex < m_nCount; ++m_nIndex) {
      if (!m_aMoves[m_nIndex].IsSameMove(first)) continue;
      // A redirect above the root proves nothing here: the move stays open.
      if (ControlOwnMoveLoop(m_Root, m_aMoves, m_nCount, m_nIndex) != TOwnMoveLoopControl::Search) return false;
      switch (AnalyseMove(m_aMoves[m_nIndex])) {
        case TOutcome::Proved: return true;
        case TOutcome::Stopped: return false;
        case TOutcome::GivenUp: break;
      }
    }
    if constexpr (bLogMoves) m_Root.LogSearchResult(RESULT_DOUBTFUL);
    return false;
  }

 private:
  enum class TOutcome : uint8_t { Proved, GivenUp, Stopped };

  // A list registered for the progress display at a ply, put back (or
  // cleared) when the root is done with its own: the root's lists live no
  // longer than the root.
  struct TRegistration {
    TSearchData& m_Data;
    uint16_t m_nPly;
    uint8_t m_nCount = 0;
    TMove* m_pList = nullptr;
    ~TRegistration() {
      m_Data.m_aMoveCount[m_nPly] = m_nCount;
      m_Data.m_apMoveList[m_nPly] = m_pList;
    }
  };

  TChessboard& m_Root;
  TSearchData& m_Data;
  bool m_bCaptureCycle = false;
  TMove m_aMoves[CANDIDATE_LIST_SIZE];
  uint8_t m_nCount = 0, m_nIndex = 0;
  TMove m_aReplies[SIDE_MOVE_LIST_SIZE];

  // White's previous move took a black queen that did not come from a pawn
  // (asked only well below the search root), and the fallback is enabled.
  bool IsPreSearchDue() const {
    if (!m_Data.m_bHeuristicsFallback) return false;
    const TChessboard* parent = m_Root.m_pParent;
    if (!parent || !parent->m_pParent) return false;
    const TChessboard& grandparent = *parent->m_pParent;
    const int square = parent->m_LastMove.m_To;
    if (grandparent.m_Board[square] != BLACK_QUEEN) return false;
    return int(m_Root.m_nRootMoves) - int(m_Root.m_nMoves) <= PRE_SEARCH_ORIGIN_TEST_PLIES ||
           !grandparent.IsFigureFromBlackPawnMove(square);
  }

  uint8_t BuildList(const TMove& first) {
    if constexpr (FFMLevel == 0)
      return m_Root.BuildRootCandidates(m_aMoves, &first);
    else
      return m_Root.GenerateRootForcedMateCandidates<FFMLevel, LIST_FORM>(m_aMoves, first,
                                                                          bRetriesAtLevelThree && m_bCaptureCycle);
  }

  TOutcome AnalyseMove(TMove& move) {
    TChessboard& slot = CopyToChildSlot(m_Root);
    if (slot.MakeWhiteMove(move) != MM_MADE) return TOutcome::GivenUp;
    const bool bCheck = slot.m_BlackKingChecker != CHECKER_NONE;
    if (bChecksOnly && !bCheck) return TOutcome::GivenUp;
    if constexpr (bLogMoves) slot.LogSearchMove(move, true);
    if (slot.IsPositionRepetition()) return TOutcome::GivenUp;
    if (bCheck && !slot.HasBlackAnswerToCheck()) return RecordMate(slot);
    return AnswerReplies(slot, bCheck);
  }

  // Every reply met by a forced mate (or by the fallback probe) proves the move.
  TOutcome AnswerReplies(TChessboard& slot, bool bCheck) {
    int count = GenerateBlackReplyList(slot, m_aReplies);
    uint8_t droppedAsMated = 0;
    if (count >= 2 && m_Root.m_nMoves >= SCREENING_MIN_PLIES) {
      count = slot.ScreenDefences<bLogMoves, bVerified, 0>(uint8_t(count), m_aReplies, &droppedAsMated);
      if (count < 0) return TOutcome::GivenUp;
    }
    const uint16_t ply = slot.m_nMoves;
    const TRegistration registration{m_Data, ply};
    m_Data.m_aMoveCount[ply] = uint8_t(count);
    m_Data.m_apMoveList[ply] = m_aReplies;
    // The replies the screening dropped as mated count as played.
    uint8_t played = droppedAsMated;
    for (int i = 0; i < count; ++i) {
      TChessboard& reply = CopyToChildSlot(slot);
      const uint8_t made = reply.MakeBlackMove(m_aReplies[i], false);
      if (made == MM_NOTMADE) continue;
      ++played;
      if (made != MM_MADE) return TOutcome::GivenUp;
      m_Data.m_aCurMoveIndex[ply] = uint8_t(i);
      m_Data.m_aCurMoveIndex2[ply] = uint8_t(i);
      if constexpr (bLogMoves) reply.LogSearchMove(m_aReplies[i], true);
      if (reply.IsPositionRepetition()) return TOutcome::GivenUp;
      const int8_t result = SearchReply(reply);
      RestoreStateAfterRedirectBelow(m_Root);
      // A search that left its line for a redirect, or was stopped for this
      // thread (a stop won in its name included), proves nothing.
      if (result == RESULT_NO_VERDICT || IsStopMeantForThread(m_Root)) return TOutcome::Stopped;
      if (IsMate(result)) continue;
      if (reply.m_nMoves < 2 || !reply.IsMatedByRescueSearch<bLogMoves>(slot)) return TOutcome::GivenUp;
      if (IsStopMeantForThread(m_Root)) return TOutcome::Stopped;
    }
    // Black, not in check and without a reply that was played, is stalemated.
    if (!bCheck && played == 0) return TOutcome::GivenUp;
    return RecordMate(slot);
  }

  int8_t SearchReply(TChessboard& reply) {
    int8_t result = SearchForcedMate<FFMLevel, VerifyHeuristics, bLogMoves, Depth>(reply, REPLY_WHITE_MOVES);
    if constexpr (bRetriesAtLevelThree) {
      if (result == RESULT_NO_MATE && m_bCaptureCycle) {
        const forced_mate::TLevelRestore restore{m_Data, m_Data.m_nFFMLevel};
        m_Data.m_nFFMLevel = 3;
        reply.m_HeurParams = reply.ComputeHeurParams();
        result = SearchForcedMate<3, VerifyHeuristics, bLogMoves, Depth>(reply, REPLY_WHITE_MOVES);
      }
    }
    return result;
  }

  // The root position as a mate in its plies left (plus the extra moves a
  // probe granted), under the register's store gate. A length that does not
  // fit the register's 16 bits is not stored: cut short it would claim a
  // quicker mate than the one proved.
  TOutcome RecordMate(TChessboard& slot) {
    const int32_t extra = m_Data.m_bProbeExtraMovesUsed ? 2 * int32_t(m_Data.m_shProbeExtraMoves) : 0;
    const int32_t plies = int32_t(m_Root.m_nMoves) + extra;
    if (plies >= int32_t(m_Root.m_nMoves) && plies <= int32_t(UINT16_MAX))
      m_Root.StoreInTempRegister(uint16_t(plies), true);
    if constexpr (bLogMoves) slot.LogSearchResult(RESULT_MATE);
    return TOutcome::Proved;
  }
};

}  // namespace forced_mate_root

template <int FFMLevel, int VerifyHeuristics, int bLogMoves, int depth>
bool TChessboard::FindForcedMateRoot(uint16_t) {
  if (const TForcedMateRootObserver observer = ForcedMateRootObserver.load(std::memory_order_relaxed))
    observer(FFMLevel, VerifyHeuristics, bLogMoves, depth);
  forced_mate_root::TForcedMateRoot<FFMLevel, VerifyHeuristics, bLogMoves, depth> root(*this);
  return root.Search();
}
