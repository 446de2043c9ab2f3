#pragma once
// The forced-mate search below one white move: can White, playing only the
// candidates of the forced-mate level in force, mate against every black
// reply within the plies left? One node runs: the shallow endings, the
// temporary register, a short probe without special heuristics, the
// candidate list (built, handed down, or taken from a level's shared list),
// the fan-out to a multithreading level near the root, and the white move
// loop with the black replies searched by the same search one move shorter.
//
// Level 0 pursues only checking white moves; levels 1 to 9 pursue every
// candidate and answer a quiet move with all of Black's replies (the pass
// too, where Black may pass). Levels 0 to 2 search a failed reply again at
// level 3 after White's captures came round in a cycle; levels 7 to 9 first
// try a level-2 search after White took the black queen. The depth forms:
// 9, the probe block with the line-move probe (levels 0 to 6); 11, a plain
// probe of at most 11 plies (levels 7 to 9, and the levels 2 and 3 of their
// side search); 0x7fff, the probe of the problem's quicker-mate depth; 0 and
// 3, the pattern evaluator's bounded searches, with no probe or one short
// probe, and the queen-move depth cap; -11 and -0x7fff, the heuristics
// fallback that the roots of levels 7 to 9 run after White took the black
// queen: a level-2 node without a probe of its own whose replies go to the
// level-2 search of the depth 11 or 0x7fff (the level-3 retry alike).
//
// The VerifyHeuristics modes: NO builds and screens the tree without the
// verified heuristics and probes without special heuristics; YES builds and
// screens it with them (the screening asks the pattern evaluator about every
// reply) and probes under the node's other heuristics; PARTIALLY builds and
// screens as NO (the screening adds its two checks of the other heuristics,
// by the search data's mode) and probes as YES with the edge rule softened.
//
// The register-probe switch: a node without it (bProbeTempReg 0) does not
// look its position up in the temporary register and does not store the
// mates its probe or its own move loop proves, so a position the register
// knows is searched again; it keeps the two stores after a fan-out, under
// the same gate and marker. The solving-state checks, the redirect, the
// probes, the lists and the rescue searches are the same code for both, and
// every search the node calls (its replies, the level-3 retry, the level-2
// side search and its spawner) takes the node's own switch.
//
// The queen-move cap (bCapDepthAfterQueenMove 1): after a white queen move,
// while Black has fewer than three officers outside the square list of
// SH_DONTLETFIGUREUNBLOCK, the replies get at most four moves; the level-3
// retry gets the capped count, the level-2 side search runs uncapped.
//
// The logging rows (bLogMoves 1) search exactly as their silent twins and
// write the thread's search log besides: a line for every white move followed
// and every black reply made, "mate" after a move proved mating, the shallow
// ending's verdict, and "doubtful" on a node whose moves all failed. A node
// that the register, a probe, the level-2 side search or a fan-out decides
// writes nothing; an empty list built at the node names the forced-mate
// heuristic as the doubtful reason. They call the logging screening, rescue
// search, spawner and recursion; the level-2 side search stays silent.
//
// Included only by the instance files in search/instances/.

#include <algorithm>
#include <optional>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "registers/temporary/temp_register_gate.h"
#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/probe_choice.h"
#include "search/forced_mate/probe_heuristics.h"
#include "search/instances/ffm_cells.h"
#include "search/nodes/node_control.h"
#include "search/threads/level_spawner.h"
#include "search/threads/level_split.h"
#include "search/threads/worker_ids.h"

namespace forced_mate {

// A whole number of white moves from 0x4000 up sets no forced-mate depth.
constexpr uint16_t UNBOUNDED_WHITE_MOVES = 0x4000;
constexpr uint16_t ANALYSIS_MIN_PLIES = 13;
constexpr uint16_t MATCH_MIN_PLIES = 13;
constexpr uint16_t LINE_PROBE_ABOVE_PLIES = 15;
// Puts the thread's forced-mate level back on every way out of a fallback.
struct TLevelRestore {
  TSearchData& m_Data;
  uint8_t m_nLevel;
  ~TLevelRestore() { m_Data.m_nFFMLevel = m_nLevel; }
};

template <TForcedMateCell Cell>
class TForcedMateNode {
  static constexpr int FFMLevel = Cell.m_nLevel;
  static constexpr int VerifyHeuristics = Cell.m_nVerify;
  static constexpr int bLogMoves = Cell.m_bLog;
  static constexpr int bProbeTempReg = Cell.m_bProbe;
  static constexpr int bCapDepthAfterQueenMove = Cell.m_bCap;
  static constexpr int Depth = Cell.m_nDepth;
  static constexpr TForcedMateCell REPLY = ReplyCellOf(Cell);
  static constexpr TForcedMateCell RETRY = LevelThreeRetryCellOf(Cell);
  static constexpr TForcedMateCell SIDE = SideSearchCellOf(Cell);
  static constexpr bool bChecksOnly = FFMLevel == 0;
  static constexpr bool bHasLevelThreeFallback = FFMLevel <= 2;
  static constexpr bool bHasLevelTwoSideSearch = FFMLevel >= 7;
  // The heuristics fallback probes nothing at its own node and hands its
  // replies to the searches of the depth it names.
  static constexpr bool bFallback = IsFallbackForcedMateDepth(Depth);
  // The candidate builders and the screening: PARTIALLY takes the forms of NO.
  static constexpr int BuilderForm = VerifyHeuristics == VERIFY_HEURISTICS_YES ? VERIFY_HEURISTICS_YES
                                                                                : VERIFY_HEURISTICS_NO;
  static constexpr int bVerifiedScreening = BuilderForm == VERIFY_HEURISTICS_YES;

 public:
  TForcedMateNode(TChessboard& node, uint16_t nWhiteMoves)
      : m_Node(node),
        m_Data(*node.m_pSearchData),
        m_nWhiteMoves(nWhiteMoves),
        m_nPlies(node.m_nMoves),
        m_nDepth(uint16_t(2 * nWhiteMoves - 1)),
        m_nSearched(std::min(m_nPlies, m_nDepth)) {}

  int8_t Search() {
    // The hand-over of a list belongs to the first entry below its caller only.
    m_nListMode = m_Data.m_nRootListMode;
    m_Data.m_nRootListMode = 0;
    if (m_nWhiteMoves == 0) return RESULT_NO_MATE;
    if (m_nPlies <= 3 || m_nDepth <= 3) return ShallowEnding();
    // Without the probe the node neither reads the register nor stores its
    // own mates in it: only a fan-out's verdict goes there.
    if constexpr (bProbeTempReg) {
      if (IsTempRegisterInUse(m_Node.m_nRootMoves)) {
        const int8_t known = m_Node.ReadForcedMateVerdictInTempRegister(m_nSearched);
        if (known != RESULT_NO_VERDICT) return known;
      }
    }
    FindMatches();
    if constexpr (Depth == FFM_DEPTH_BY_POSITION) m_Node.ReportCurrentLineOfForcedMate();
    if (const uint16_t probed = ProbeQuickly()) {
      if constexpr (bProbeTempReg) StoreForcedMateVerdict(m_Node, RESULT_MATE, std::min(m_nPlies, probed), true);
      return RESULT_MATE;
    }
    if constexpr (bHasLevelTwoSideSearch) {
      // The side search stores its own results.
      if (const int8_t side = SearchLevelTwoAfterQueenCapture(); side != RESULT_NO_MATE) return side;
    }
    TakeList();
    if (const auto level = FanOut()) return *level;
    m_Data.m_aMoveCount[m_nPlies] = m_nCount;
    m_Data.m_apMoveList[m_nPlies] = m_aMoves;
    return WalkWhiteMoves();
  }

 private:
  TChessboard& m_Node;
  TSearchData& m_Data;
  const uint16_t m_nWhiteMoves, m_nPlies, m_nDepth, m_nSearched;
  uint8_t m_nListMode = 0;
  bool m_bNodeMatch = false, m_bGrandparentMatch = false, m_bRepetitionAfterCaptures = false;
  TMove m_aMoves[CANDIDATE_LIST_SIZE];
  uint8_t m_nCount = 0, m_nIndex = 0;
  std::optional<TSharedListWalk> m_SharedWalk;  // set while the node plays a level's shared list

  bool IsSharedList() const { return m_nListMode >= 3; }

  // Too shallow for a search: a mate in one, or within three plies on a copy
  // that stands in for the node with three plies left.
  int8_t ShallowEnding() {
    const bool bMate = m_Node.HasWhiteMateInOne() || (m_nSearched == 3 && m_Node.HasMateWithinThreePliesCapped());
    if constexpr (bLogMoves) {
      // Short of the horizon a failed test says only that the depth ran out.
      m_Node.LogSearchResult(bMate ? RESULT_MATE : m_nDepth < m_nPlies ? RESULT_DEPTH_END : RESULT_NO_MATE);
    }
    return bMate;
  }

  // White is back at the stored position (or two plies above it) with a
  // black pawn won: the lists and the probe reach further there.
  void FindMatches() {
    if (m_nPlies < MATCH_MIN_PLIES) return;
    m_bNodeMatch = m_Node.MatchesStoredPositionOrAncestor();
    const TChessboard* grandparent = m_Node.m_pParent ? m_Node.m_pParent->m_pParent : nullptr;
    m_bGrandparentMatch = !m_bNodeMatch && m_Node.m_nRootMoves - m_nPlies >= 6 && grandparent &&
                          grandparent->MatchesStoredPositionOrAncestor();
  }

  // The short probe under the mode's probe heuristics; the plies of the mate
  // it proves, 0 when it proves none. Word, parameters and the strict edge
  // flag are put back.
  uint16_t ProbeQuickly() {
    if constexpr (Depth == FFM_DEPTH_EVALUATOR_NO_PROBE || bFallback) {
      return 0;
    } else if constexpr (Depth == FFM_DEPTH_EVALUATOR_SHORT_PROBE) {
      uint16_t probePlies = 0;
      return m_Node.ProbeMateWithoutHeuristicsWithin(m_nDepth, probePlies) ? probePlies : 0;
    } else {
      const TProbeHeuristicsScope<VerifyHeuristics> probeHeuristics(m_Node);
      const TForcedMateProbe probe = ChooseProbe();
      if (RunProbe(probe.m_nBound)) return probe.m_nPlies;
      if constexpr (Depth == FFM_DEPTH_BY_POSITION) {
        if (m_nDepth > LINE_PROBE_ABOVE_PLIES && probe.m_nBound == 9 && m_nPlies > LINE_PROBE_ABOVE_PLIES &&
            m_Node.TryWhiteLineMovesBesideBlackKing())
          return 11;
      }
      return 0;
    }
  }

  bool RunProbe(uint16_t bound) {
    if (bound == FORCED_MATE_PROBE_ALL_PLIES) return m_Node.FindMateByIterativeDeepeningUpToPliesLeft();
    return m_Node.FindMateByIterativeDeepeningWithin(bound);
  }

  TForcedMateProbe ChooseProbe() const {
    // The quicker-mate depth is read at every node: a change takes effect from the next one.
    const int16_t asked = Depth == FFM_DEPTH_QUICKER_MATE ? m_Node.m_pProblem->m_shLookForQuickerMateDepth : int16_t(-1);
    if (const auto probe = ChooseForcedMateProbe(Depth, m_nDepth, m_nPlies, m_Node.m_nRootMoves, asked)) return *probe;
    // The depth-9 form weighs the position.
    const uint16_t plies = ChooseProbePliesByPosition(m_Node, m_bNodeMatch || m_bGrandparentMatch);
    return {plies, plies};
  }

  // White's last move took a black queen that no black pawn's promotion
  // produced on the way (whatever the queen's origin when the capture was a
  // root move), and the heuristics fallback is on: the level-2 search of the
  // node's form, run with the thread's level unchanged, may settle the node.
  // It is the uncapped search: the cap belongs to the caller's own replies.
  int8_t SearchLevelTwoAfterQueenCapture() {
    const TChessboard* parent = m_Node.m_pParent;
    if (!parent || !parent->m_pParent) return RESULT_NO_MATE;
    const TChessboard& beforeCapture = *parent->m_pParent;
    const int captured = parent->m_LastMove.m_To;
    if (beforeCapture.m_Board[captured] != BLACK_QUEEN) return RESULT_NO_MATE;
    if (m_Node.m_nRootMoves - m_nPlies >= 3 && beforeCapture.IsFigureFromBlackPawnMove(captured))
      return RESULT_NO_MATE;
    if (!m_Data.m_bHeuristicsFallback) return RESULT_NO_MATE;
    const int8_t result = m_Node.FindForcedMate<SIDE>(m_nWhiteMoves);
    return IsMate(result) ? RESULT_MATE : result;
  }

  // The list: the shared list of a level, a preset list, or the level's own
  // candidates (reaching further near the stored position); node analysis
  // when many plies remain. A level's shared list was scored and cut by the
  // spawning node already and is taken as it stands: its indexes are handed
  // out over the spawner's order, so a worker that scored its copy again
  // could search some moves twice and others (those a second cut drops)
  // never.
  void TakeList() {
    if constexpr (bHasLevelThreeFallback) m_bRepetitionAfterCaptures = m_Node.IsRepetitionAfterWhiteCaptures(8);
    // The probes since the entry ran searches on the thread's data; the
    // hand-over read at the entry is the node's, and none is left for the
    // searches of its moves.
    if (m_nListMode != 0) m_Data.m_nRootListMode = 0;
    if (IsSharedList()) {
      TSharedMoveList& shared = SharedMoveListOf(m_Data);
      m_nCount = shared.m_nCount;
      std::copy(shared.m_aMoves, shared.m_aMoves + m_nCount, m_aMoves);
      m_nIndex = m_SharedWalk.emplace(shared).First();
      return;
    }
    if (m_nListMode != 0) {
      m_nCount = std::min<uint8_t>(m_Data.m_nRootCandidates, CANDIDATE_LIST_SIZE);
      std::copy(m_Data.m_pRootCandidates, m_Data.m_pRootCandidates + m_nCount, m_aMoves);
    } else {
      m_nCount = BuildCandidates();
      if constexpr (bLogMoves) {
        if (m_nCount == 0) m_Data.m_nDoubtfulReason = int32_t(SH_FINDFORCEDMATE);
      }
    }
    constexpr bool bScores = Depth != FFM_DEPTH_EVALUATOR_NO_PROBE;
    if (bScores && m_nSearched >= ANALYSIS_MIN_PLIES) {
      uint8_t leadCount = 0;
      bool bAppliedDLFU = false;
      m_nCount = m_Node.ScoreAndFilterAttackerMoves(m_nCount, m_aMoves, leadCount, true, bAppliedDLFU);
    }
  }

  uint8_t BuildCandidates() {
    constexpr int ownType = FFMLevel;
    if (m_bNodeMatch)
      return m_Node.BuildForcedMateCandidatesOfType<BuilderForm>(ownType + 2, m_aMoves, m_bRepetitionAfterCaptures);
    if (m_bGrandparentMatch)
      return m_Node.BuildForcedMateCandidatesOfType<BuilderForm>(ownType + 1, m_aMoves, m_bRepetitionAfterCaptures);
    // Level 0's builder has one form for every mode.
    constexpr int ownForm = FFMLevel == 0 ? VERIFY_HEURISTICS_NO : BuilderForm;
    return m_Node.BuildForcedMateCandidates<ownType, ownForm, FFM_PLY_DEEPER>(m_aMoves, m_bRepetitionAfterCaptures);
  }

  bool MayFanOut() const {
    const TProblem& problem = *m_Node.m_pProblem;
    if (m_nWhiteMoves < UNBOUNDED_WHITE_MOVES) return false;
    if (!IsDeepEnoughToSplit(m_nPlies, (m_Node.m_wFlags & F_DEEP_POSITION) != 0, LevelSplitMinPlies())) return false;
    const int whiteMovesPlayed = (int(m_Node.m_nRootMoves) - int(m_nPlies)) / 2;
    const int lastLevel = problem.m_bAuxMateSearch ? problem.m_nMultithreadingLevels : problem.m_nMultithreadingLevels - 1;
    if (whiteMovesPlayed > lastLevel) return false;
    if (m_Data.m_nProbeNesting != 0 || m_Data.m_nQuickDeepeningNesting != 0) return false;
    if (m_nPlies == m_Node.m_nRootMoves || m_nListMode != 0 || m_nCount < 2) return false;
    if (m_Data.m_shQueenPinTestDepth != -1 || (m_Node.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES)) return false;
    // A list longer than the shared list is searched here: the spawner would refuse it anyway.
    if (m_nCount > TSharedMoveList::CAPACITY) return false;
    return m_Data.m_nScreenNesting == 0 && m_Data.m_nNodeAnalysisNesting == 0;
  }

  // The node's list spread over a multithreading level; the node's answer,
  // or nothing when the level could not be set up and the node walks the
  // list itself.
  std::optional<int8_t> FanOut() {
    if (!MayFanOut()) return std::nullopt;
    int8_t level;
    {
      TThreadCountPause waiting(g_nMainThreadsRunning);
      level = m_Node.RunFindMateMultithreadingLevelFFM<Cell>(m_nCount, m_aMoves, int16_t(m_nWhiteMoves));
    }
    if (level == LEVEL_NOT_SET_UP) return std::nullopt;
    if (IsStopMeantForThread(m_Node)) return IsMate(level) ? RESULT_MATE : RESULT_NO_MATE;
    // Both kinds of node store a fan-out's verdict.
    if (IsMate(level)) {
      StoreForcedMateVerdict(m_Node, level, m_nPlies, false);
      return RESULT_MATE;
    }
    // A level that gave up for a redirect claims nothing.
    if (level == RESULT_NO_VERDICT) return RESULT_NO_VERDICT;
    // Only the heuristics' own sub-register takes this verdict: the pass
    // marker's key is safe only there.
    m_Node.StoreDoubtfulNoMateInTempRegister(m_nPlies);
    return RESULT_NO_MATE;
  }

  TOwnMoveLoopControl ControlLoopHead() {
    return m_SharedWalk ? ControlOwnMoveLoop(m_Node, *m_SharedWalk, m_nIndex)
                        : ControlOwnMoveLoop(m_Node, m_aMoves, m_nCount, m_nIndex);
  }

  // A worker whose shared list is used up looks at the solving state once
  // more after its last move: a redirect may bring that move back.
  bool MayBringBackSharedMove() const { return m_SharedWalk && m_SharedWalk->LastSearched(); }

  int8_t WalkWhiteMoves() {
    while (m_nIndex < m_nCount || MayBringBackSharedMove()) {
      const TOwnMoveLoopControl control = ControlLoopHead();
      if (m_nIndex >= m_nCount) break;
      switch (control) {
        case TOwnMoveLoopControl::Search: break;
        // A redirect proves nothing: the caller leaves the move undecided.
        case TOwnMoveLoopControl::RedirectBelow: return RESULT_NO_VERDICT;
        case TOwnMoveLoopControl::Stop: return RESULT_NO_MATE;
      }
      bool bBeyondBound = false;
      TChessboard& child = CopyToChildSlot(m_Node);
      const int8_t verdict = TryWhiteMove(child, m_aMoves[m_nIndex], bBeyondBound);
      if (verdict != RESULT_NO_MATE) {
        if (verdict == RESULT_MATE) {
          // A rescue proves a mate within the plies left, not within the moves asked.
          if constexpr (bProbeTempReg)
            StoreForcedMateVerdict(m_Node, verdict, bBeyondBound ? m_nPlies : m_nSearched, true);
          if constexpr (bLogMoves) child.LogSearchResult(RESULT_MATE);
        }
        return verdict;
      }
      m_nIndex = m_SharedWalk ? m_SharedWalk->Next(m_nIndex) : uint8_t(m_nIndex + 1);
    }
    // No list, a shared list used up by other workers, or every move failed.
    if constexpr (bLogMoves) m_Node.LogSearchResult(RESULT_DOUBTFUL);
    return RESULT_NO_MATE;
  }

  // The white move forces mate against every reply: RESULT_MATE; it fails:
  // RESULT_NO_MATE; a redirect below left it undecided: RESULT_NO_VERDICT.
  // bBeyondBound: a rescue search proved a reply's mate.
  int8_t TryWhiteMove(TChessboard& child, TMove& move, bool& bBeyondBound) {
    if (child.MakeWhiteMove(move) != MM_MADE) return RESULT_NO_MATE;
    const bool bCheck = child.m_BlackKingChecker != CHECKER_NONE;
    if (bChecksOnly && !bCheck) return RESULT_NO_MATE;
    m_Data.m_aCurMoveIndex[m_nPlies] = m_nIndex;
    m_Data.m_aCurMoveIndex2[m_nPlies] = m_nIndex;
    if constexpr (bLogMoves) child.LogSearchMove(move, true);
    if (child.FindRepeatedAncestor(m_Node.m_pProblem->SearchPlies())) return RESULT_NO_MATE;
    if (bCheck && !child.HasBlackAnswerToCheck()) return RESULT_MATE;

    TMove replies[SIDE_MOVE_LIST_SIZE];
    int count = GenerateBlackReplyList(child, replies);
    uint8_t accepted = 0;
    // The screening looks at least four plies ahead; a white move of a node
    // with four plies left (an even count a solve never gives) leaves three.
    if (count >= 2 && child.m_nMoves >= 4) {
      // Replies the verified screening dropped on the pattern verdict were
      // moves Black could play: they start the count of the stalemate test.
      count = child.ScreenDefences<bLogMoves, bVerifiedScreening, 0>(uint8_t(count), replies, &accepted);
      if (count < 0) return RESULT_NO_MATE;
    }
    m_Data.m_aMoveCount[child.m_nMoves] = uint8_t(count);
    m_Data.m_apMoveList[child.m_nMoves] = replies;
    const uint16_t replyMoves = RepliesWhiteMoves(child);
    for (int i = 0; i < count; ++i) {
      TChessboard& reply = CopyToChildSlot(child);
      const uint8_t made = reply.MakeBlackMove(replies[i], false);
      if (made == MM_NOTMADE) continue;
      ++accepted;
      if (made != MM_MADE) return RESULT_NO_MATE;
      m_Data.m_aCurMoveIndex[child.m_nMoves] = uint8_t(i);
      m_Data.m_aCurMoveIndex2[child.m_nMoves] = uint8_t(i);
      if constexpr (bLogMoves) reply.LogSearchMove(replies[i], true);
      if (reply.FindRepeatedAncestor(m_Node.m_pProblem->SearchPlies())) return RESULT_NO_MATE;
      int8_t refuted = SearchReply(reply, replyMoves);
      RestoreStateAfterRedirectBelow(m_Node);
      if (refuted == RESULT_NO_VERDICT) return RESULT_NO_VERDICT;
      if (IsMate(refuted)) continue;
      if (!reply.IsMatedByRescueSearch<bLogMoves>(child)) return RESULT_NO_MATE;
      bBeyondBound = true;
    }
    // Black, not in check and without a reply that was played, is stalemated.
    return bCheck || accepted != 0 ? RESULT_MATE : RESULT_NO_MATE;
  }

  // The moves the replies get: one fewer, cut after a queen move while Black
  // has few officers left.
  uint16_t RepliesWhiteMoves(const TChessboard& child) const {
    const uint16_t moves = uint16_t(m_nWhiteMoves - 1);
    if constexpr (bCapDepthAfterQueenMove != 0) return m_Node.CapRepliesWhiteMovesAfterQueenMove(child, moves);
    return moves;
  }

  // The reply searched one move shorter (by the fallback's searches of the
  // depth it names); below level 3, after White's captures came round in a
  // cycle, searched again at level 3.
  int8_t SearchReply(TChessboard& reply, uint16_t moves) {
    int8_t result = reply.FindForcedMate<REPLY>(moves);
    if constexpr (bHasLevelThreeFallback) {
      if (result == RESULT_NO_MATE && m_bRepetitionAfterCaptures) {
        const uint8_t savedLevel = m_Data.m_nFFMLevel;
        m_Data.m_nFFMLevel = 3;
        reply.m_HeurParams = reply.ComputeHeurParams();
        TLevelRestore restore{m_Data, savedLevel};
        result = reply.FindForcedMate<RETRY>(moves);
      }
    }
    return result;
  }
};

}  // namespace forced_mate

template <TForcedMateCell Cell>
int8_t TChessboard::FindForcedMate(uint16_t nWhiteMoves) {
  forced_mate::TForcedMateNode<Cell> node(*this, nWhiteMoves);
  return node.Search();
}

// Every cell is instantiated once, in the instance files; a recursion or
// fallback into another cell is not compiled again where it is called.
#define FFM_EXTERN_CELL(L, V, G, P, C, D) \
  extern template int8_t TChessboard::FindForcedMate<TForcedMateCell{L, V, G, P, C, D}>(uint16_t);
FFM_CELLS(FFM_EXTERN_CELL)
FFM_EVALUATOR_CELLS(FFM_EXTERN_CELL)
#undef FFM_EXTERN_CELL
