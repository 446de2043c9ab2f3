#pragma once
// The white-to-move node of the mate search: does White, to move, force mate
// within the plies left? The precalculated data and the temporary register
// answer first; one ply is settled by the mate-in-one test; otherwise the
// node builds its candidate moves, plays each into the ply slot m_nMoves,
// skips repetitions and moves cut by special heuristics, and asks the black
// node whether every defence is mated. The first mating move ends the node;
// without one the node decides between a sure no-mate, a doubtful result and
// a repetition that depends on the path, and stores what the register may keep.
//
// Included only by the instance files in search/instances/.

#include <algorithm>
#include <cassert>
#include <optional>
#include <type_traits>
#include <vector>

#include "app/settings.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/temp_register_gate.h"
#include "search/current_line.h"
#include "search/nodes/node_control.h"
#include "search/root/solve_position.h"
#include "search/threads/helping/helped_nodes.h"
#include "search/threads/level_spawner.h"
#include "search/threads/scheduler/node_scheduler.h"

namespace white_node {

constexpr uint32_t PAUSE_SLEEP_MS = 100;
// The special heuristics that bring a candidate list of their own.
constexpr TSpecialHeuristics LIST_HEURISTICS =
    SH_ZUGZWANG | SH_SEASNAKE | SH_KEYWHITEFIGURE | SH_ZUGZWANGTRIANGLES | SH_ONECOLORPLAYPOSSIBLE;
// The heuristics that hold the black king: with them a scored node still
// tries the figures one at a time while White's force is small.
constexpr TSpecialHeuristics KING_HOLDING_HEURISTICS =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED;
constexpr uint16_t SCORED_ELSEWHERE_DEPTH = 9;  // below it the moves come one figure at a time
constexpr uint16_t SORTED_ONLY_DEPTH = 15;      // the final pass only sorts up to it
constexpr uint16_t RETRY_DEPTH = 17;            // the edge retry and the retreat entry from here on
constexpr int RETRY_ROOT_DISTANCE = 9;
constexpr uint16_t EXACT_REPETITION_DEPTH = 13;  // the final pass searches repetitions up to it
constexpr uint16_t SKIPPED_REPETITION_DEPTH = 16;
constexpr int RECENT_MOVES = 13;  // the precalculated data are read in a probe after an officer fell here
// The heuristics whose rules the analysis's node without registers asks of
// each white move in a pass with special heuristics.
constexpr TSpecialHeuristics MOVE_TESTED_HEURISTICS = SH_SWEEPINGWHITEROOK | SH_KEEPKINGONTHEEDGE |
                                                      SH_DONTLEAVEMAINDIAGONAL | SH_DONTLETFIGUREUNBLOCK |
                                                      SH_DONTLETPROMOTEDQUEENMOVE | SH_ASSERTBLACKKINGSURROUNDED |
                                                      SH_DONTLETPROMOTEDFIGUREMOVE;

// SH_KEEPKINGONTHEEDGE in its strict form.
inline bool IsEdgeHeldStrictly(const TChessboard& position) {
  return (position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && position.m_pSearchData->m_bKeepKingStrict;
}

}  // namespace white_node

// What the kind of the answering black node changes in the white node. Kind
// 0 serves the solving passes; kinds 1 and 2 serve the analysis of Black's
// defence, which measures what each black reply costs White.
template <int nBlackNodeKind>
struct TWhiteNodeKind {
  static constexpr bool bCountsProofs = nBlackNodeKind != NODE_KIND_SOLVING;

  // While Black's defence is analysed a register hit counts only for a
  // position whose proof size is recorded.
  static bool ConfirmRegisterHit(TChessboard& position) {
    TProblem& problem = *position.m_pProblem;
    if constexpr (bCountsProofs)
      return problem.AddRecordedAnalysedCountForPosition(position.m_nMoves, position, position.m_SpecialHeuristics,
                                                         position.m_HeurParams);
    else
      return problem.AddRecordedNodeCountForPosition(position.m_nMoves, position, position.m_SpecialHeuristics,
                                                     position.m_HeurParams);
  }
};

// The proof size of a white node of Black's-defence analysis: the
// analysed-position counter grows by the positions of the proof only, those
// searched for the mating move, not for the moves tried before it; and what
// the node's result cost is recorded with its register entry, so that a
// later register hit costs the same. The snapshots are per problem: the
// analysis runs in one thread. Inside a probe nothing is counted (the probe
// leaves the counters as other threads leave them), so nothing is dropped.
class TProofSize {
 public:
  explicit TProofSize(TChessboard& node)
      : m_Node(node),
        m_Problem(*node.m_pProblem),
        m_Counter(m_Problem.m_nAnalysedPositionsRun),
        m_nEntryMark(m_Counter.load(std::memory_order_relaxed)) {}

  // The search proper starts; nodes near the horizon count themselves.
  void StartSearch() {
    SearchStart() = m_Counter.load(std::memory_order_relaxed);
    if (m_Node.m_nMoves <= 3 && !IsInProbe()) m_Counter.fetch_add(1, std::memory_order_relaxed);
  }
  void StartMove() { MoveStart() = m_Counter.load(std::memory_order_relaxed); }
  // The current move mates: what the moves before it cost is dropped.
  void KeepOnlyMatingMove() {
    if (!IsInProbe()) m_Counter.fetch_sub(MoveStart() - SearchStart(), std::memory_order_relaxed);
  }
  // After the node stored its result: mates and no-mates under the key 0, 0,
  // doubtful results under the node's heuristics.
  void Record(TSpecialHeuristics word, uint32_t heurParams) {
    if (!m_Node.MayStoreInTempRegister()) return;
    assert(m_Problem.IsOnDefenceAnalysisThread());
    const uint64_t spent = m_Counter.load(std::memory_order_relaxed) - m_nEntryMark;
    m_Problem.RecordAnalysedCountForPosition(m_Node.m_nMoves, m_Node, word, heurParams, spent);
  }

 private:
  bool IsInProbe() const { return m_Node.m_pSearchData->m_nProbeNesting != 0; }
  uint64_t& SearchStart() { return m_Problem.m_aAnalysedAtDepth[m_Node.m_nMoves - 1]; }
  uint64_t& MoveStart() { return m_Problem.m_aAnalysedAtDepth[m_Node.m_nMoves]; }

  TChessboard& m_Node;
  TProblem& m_Problem;
  std::atomic<uint64_t>& m_Counter;
  const uint64_t m_nEntryMark;
};

struct TNoProofSize {};

// A helper's share of a helped white node (search/threads/helping/).
template <int nBlackNodeKind, int bLogMoves, int bUseGlobalRegister>
THelpFindings SearchHelpedMoves(TChessboard& copy, THelpedNode& node);

template <int nBlackNodeKind, int bLogMoves, int bUseGlobalRegister>
class TWhiteNodeSearch {
  using TKind = TWhiteNodeKind<nBlackNodeKind>;
  static constexpr bool bCountsProofs = TKind::bCountsProofs;
  // The solving nodes without the search log share their moves with helpers.
  static constexpr bool bHelped = nBlackNodeKind == NODE_KIND_SOLVING && !bLogMoves && bUseGlobalRegister;

 public:
  explicit TWhiteNodeSearch(TChessboard& node)
      : m_Node(node),
        m_Data(*node.m_pSearchData),
        m_Problem(*node.m_pProblem),
        m_nMoves(node.m_nMoves),
        m_nRootMoves(node.m_nRootMoves),
        m_nRootListModeAtEntry(m_Data.m_nRootListMode) {}

  ~TWhiteNodeSearch() {
    if constexpr (bHelped) {
      if (m_pHelp) WithdrawHelp(m_pHelp, m_Data, true);
    }
  }
  TWhiteNodeSearch(const TWhiteNodeSearch&) = delete;
  TWhiteNodeSearch& operator=(const TWhiteNodeSearch&) = delete;

  int8_t Run(bool bProbeTempReg) {
    if constexpr (bCountsProofs) m_Proof.emplace(m_Node);
    m_Data.m_ashPlyValue[m_nMoves] = 0;
    if constexpr (bUseGlobalRegister) {
      if (auto known = AskPrecalculatedData()) return *known;
      if (bProbeTempReg) {
        if (auto known = AskTempRegister()) return *known;
      }
    }
    if (m_nMoves <= 3 && m_Data.m_nProbeNesting == 0) ++m_Problem.m_nAnalysedPositions;
    if constexpr (bCountsProofs) m_Proof->StartSearch();
    if (m_nMoves == 1) {
      if constexpr (bUseGlobalRegister) return m_Node.HasWhiteMateInOne();
      return m_Node.HasWhiteMateInOneByFigureMoves();
    }
    if (auto mate = TryKingKeptOnTheEdge()) return *mate;
    ReportCurrentLine();
    if constexpr (bUseGlobalRegister) {
      if (IsMateForEveryPassingBishop()) return RESULT_MATE;
    }
    if (auto mate = BuildCandidates()) return *mate;
    for (;;) {
      if (!m_bIncremental) {
        const int8_t level = m_Node.HandOffToLevelWorkers<nBlackNodeKind, bLogMoves>(
            m_nCount, m_aMoves, !bUseGlobalRegister || bProbeTempReg, m_nRootListModeAtEntry);
        if (level != LEVEL_NOT_SET_UP) return FinishLevel(level);
      }
      if (auto result = SearchMoves()) return *result;
      if (m_bMoreFigures) {
        GenerateNextFigureMoves();
        continue;
      }
      // Phase 11: no candidate mated.
      if (auto ended = EndedBySolvingState(m_Node)) return *ended;
      if (IsExactEnding()) return Logged(FinishExactly());
      const int8_t result = Logged(FinishHeuristically());
      if (!m_bAppliedDLFU || !(m_Node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return result;
      // The node analysis switched SH_DONTLETFIGUREUNBLOCK on by itself and
      // nothing mated: the same list once more without it.
      m_bAppliedDLFU = false;
      SetWord(m_Node.m_SpecialHeuristics & ~SH_DONTLETFIGUREUNBLOCK);
      m_nCount = m_nSavedCount;
      m_nFirst = 0;
    }
  }

  // A helper's share: the moves it takes from the node's list, searched on
  // its copy of the node.
  THelpFindings Help(THelpedNode& node) {
    m_pHelped = &node;
    m_Data.m_ashPlyValue[m_nMoves] = 0;
    TSharedMoveList& list = node.Moves();
    m_nCount = list.m_nCount;
    std::copy(list.m_aMoves, list.m_aMoves + m_nCount, m_aMoves);
    m_nFirst = m_SharedWalk.emplace(list).First();
    const std::optional<int8_t> result = SearchMovesInOrder();
    THelpFindings found;
    if (result == RESULT_MATE) found.m_nEndIndex = m_nMateIndex;
    found.m_nCuts = m_nCuts;
    found.m_nRepetitions = m_nRepetitions;
    found.m_shPlyValue = m_Data.m_ashPlyValue[m_nMoves];
    return found;
  }

 private:
  // Phase 1: the precalculated data of the position's material.
  std::optional<int8_t> AskPrecalculatedData() {
    if (!(m_Node.m_wFlags & F_GLOBAL_REGISTER_PROBE) || m_Problem.m_bLookForBestDefences ||
        !m_Node.HasNoCastlingOrEnPassantRights())
      return std::nullopt;
    TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
    TGlobalRegister* reg = container ? container->GetRegisterOfPositionForSearch(m_Node) : nullptr;
    if (!reg) return std::nullopt;
    std::optional<int8_t> answer;
    if (MayReadPrecalculatedData(*reg)) answer = JudgeMateLength(reg->IsMateByIndex(m_Node));
    TGlobalRegister::TouchLastUse(container, reg, false);
    return answer;
  }

  // Inside a deep probe, data still being generated are read only for the
  // simple endings an officer's fall has just produced.
  bool MayReadPrecalculatedData(const TGlobalRegister& reg) const {
    if (m_Data.m_nProbeNesting == 0 || !reg.IsBeingGenerated() || m_nRootMoves - m_Data.m_nProbeStartPlies <= 13)
      return true;
    return m_Data.m_shProbeExtraMoves >= 5 &&
           CountWhiteOfficers(m_Node) + CountBlackOfficers(m_Node) <= 1 &&
           HasOfficerFallenOrBeenMadeRecently();
  }

  bool HasOfficerFallenOrBeenMadeRecently() const {
    const TChessboard* position = &m_Node;
    for (int i = 0; i < white_node::RECENT_MOVES && position->m_pParent; ++i, position = position->m_pParent) {
      const TMove& move = position->m_LastMove;
      if (move.PromotedKind() != 0 || KindOf(position->m_pParent->m_Board[move.m_To]) >= BISHOP) return true;
    }
    return false;
  }

  std::optional<int8_t> JudgeMateLength(int16_t plies) {
    if (plies == 0) return RESULT_NO_MATE;
    if (plies < 0) return std::nullopt;
    if (plies <= m_nMoves) return RESULT_MATE;
    const int extra = m_Data.m_nProbeNesting ? m_Data.m_shProbeExtraMoves : 0;
    if (extra && plies <= m_nMoves + 2 * extra) {
      m_Data.m_bProbeExtraMovesUsed = 1;
      return RESULT_MATE;
    }
    return RESULT_NO_MATE;
  }

  // Phase 2: the temporary register.
  std::optional<int8_t> AskTempRegister() {
    const int extra = m_Data.m_nProbeNesting ? m_Data.m_shProbeExtraMoves : 0;
    if (!IsTempRegisterInUse(m_nRootMoves) || (m_nMoves < 3 && !extra)) return std::nullopt;
    const uint8_t known = m_Node.LookupInTempRegister(m_nMoves, uint16_t(m_nMoves + 2 * extra));
    // Any other answer (the register has nothing for the position) is no
    // verdict; a doubtful no-mate does not bind the final pass.
    if (known != REGISTER_NO_MATE && known != REGISTER_MATE && known != REGISTER_QUICKER_MATE &&
        known != REGISTER_DOUBTFUL_NO_MATE)
      return std::nullopt;
    if (known == REGISTER_DOUBTFUL_NO_MATE && m_Node.m_nPass >= EXACT_PASS) return std::nullopt;
    if (m_Problem.m_bLookForBestDefences && m_Data.m_nProbeNesting == 0 && !TKind::ConfirmRegisterHit(m_Node))
      return std::nullopt;
    if (known == REGISTER_QUICKER_MATE) m_Data.m_bProbeExtraMovesUsed = 1;
    const int8_t result = known == REGISTER_NO_MATE            ? RESULT_NO_MATE
                          : known == REGISTER_DOUBTFUL_NO_MATE ? RESULT_DOUBTFUL
                                                               : RESULT_MATE;
    if constexpr (bLogMoves) {
      m_Data.m_nDoubtfulReason = result ? -1 : 0;
      m_Node.LogSearchResult(result);
    }
    return result;
  }

  // Phase 4: the black king has just been caught on the edge; a search with
  // it kept there strictly may mate at once.
  std::optional<int8_t> TryKingKeptOnTheEdge() {
    using namespace white_node;
    if (m_nMoves < RETRY_DEPTH || m_nRootMoves - m_nMoves > RETRY_ROOT_DISTANCE || m_Node.m_nPass >= EXACT_PASS)
      return {};
    if (IsEdgeHeldStrictly(m_Node) || m_Node.BlackKingEdgeDistance() != 0) return std::nullopt;
    if (!m_Node.IsBlackKingCaughtOnTheEdge()) return std::nullopt;
    const int8_t result = m_Node.RetryWithKingKeptOnTheEdge<nBlackNodeKind, bLogMoves>();
    if (IsMate(result)) return result;
    return std::nullopt;
  }

  // Phase 5: the current line for the display, and the end of a root move's
  // analysis once another thread has found it to be a key.
  void ReportCurrentLine() {
    if (m_nMoves != 9 && (m_nMoves % 16 != 9 || m_nRootMoves - m_nMoves < 9)) return;
    if (TCurrentLineHook hook = CurrentLineHook.load()) {
      hook(&m_Node, nullptr, nullptr);
      m_Data.m_nLastCurrentLineTick = GetTickCountMs();
    }
    const TFoundKeyMoves* found = m_Problem.m_pFoundKeyMoves;
    // The stop is claimed as a winner's, so that the thread gives it back
    // once its search has unwound and goes on with its next first move.
    if (found && found->m_nCount > 0 && found->Contains(m_Data.m_nAnalysedRootMove)) m_Node.TryStopProblemAsWinner();
  }

  // Phase 6: Black passes with a bishop of one colour; the mate is proved
  // for a black bishop on every square of that colour.
  bool IsMateForEveryPassingBishop() {
    const uint8_t mode = m_Node.m_OneColorPlayMode;
    if ((mode != 1 && mode != 2) || m_Node.m_aFigureCounts[FC_WHITE_KNIGHTS] == 0) return false;
    return !m_Node.AreWhiteKnightsSoleGuardsNearBlackKing() &&
           m_Node.IsMateAfterBlackBishopOnEverySquare<nBlackNodeKind, bLogMoves>();
  }

  // Phase 7: the candidate moves; a value when they already prove the mate.
  std::optional<int8_t> BuildCandidates() {
    if (m_Data.m_nRootListMode != 0) {
      TakeRootList();
      return std::nullopt;
    }
    if (m_Node.m_SpecialHeuristics & white_node::LIST_HEURISTICS) {
      bool bDone = false;
      if (auto mate = BuildHeuristicList(bDone)) return *mate;
      if (bDone) return std::nullopt;
    }
    return BuildByDepth();
  }

  void TakeRootList() {
    if (m_Data.m_nRootListMode >= 3) {
      TSharedMoveList& shared = SharedMoveListOf(m_Data);
      m_nCount = shared.m_nCount;
      std::copy(shared.m_aMoves, shared.m_aMoves + m_nCount, m_aMoves);
      m_nFirst = m_SharedWalk.emplace(shared).First();
    } else {
      m_nCount = m_Data.m_nRootCandidates;
      std::copy(m_Data.m_pRootCandidates, m_Data.m_pRootCandidates + m_nCount, m_aMoves);
    }
    m_Data.m_nRootListMode = 0;
  }

  // The list of the first special heuristic of the word that brings one;
  // bDone false lets the depth rules build the list.
  std::optional<int8_t> BuildHeuristicList(bool& bDone) {
    const TSpecialHeuristics word = m_Node.m_SpecialHeuristics;
    bDone = true;
    if (word & SH_ZUGZWANGTRIANGLES) {
      m_nCount = m_Node.GetZugzwangTriangleQueenMoves(m_aMoves);
      if (m_nCount)
        ++m_nCuts;
      else
        GenerateAllMoves();
    } else if (word & SH_SEASNAKE) {
      if (IsSeaSnakeBroken()) {
        SetWord(word & ~SH_SEASNAKE);
        bDone = false;
        return std::nullopt;
      }
      const auto [count, bMate] = m_Node.GenerateWhiteCandidateMoves(m_aMoves);
      if (bMate) return RESULT_MATE;
      m_nCount = count;
      PrependSeaSnakeMoves();
      ++m_nCuts;
    } else if (word & SH_ZUGZWANG) {
      m_nCount = m_Node.CollectMovesTowardStoredPositions(m_aMoves);
      if (m_nCount || m_nMoves > 13) {
        ++m_nCuts;
      } else {
        GenerateAllMoves();
        SetWord(word & ~SH_ZUGZWANG);
      }
    } else if (word & SH_KEYWHITEFIGURE) {
      ++m_nCuts;
      TSquareAndFlag slider;
      if (m_nMoves > 7 && m_Node.FindWhiteSliderPinningOnKeyLine(slider).m_Square != NO_SQUARE)
        m_nCount = m_Node.ListCheckingMovesForcingReturn(m_aMoves);
      else
        bDone = false;
    } else {
      if (m_Node.m_OneColorPlayMode != 0) ++m_nCuts;
      bDone = false;
    }
    return std::nullopt;
  }

  // White's previous move took a black pawn whose file is now free up to the
  // promotion square for a tracked pawn: the sea snake no longer holds.
  bool IsSeaSnakeBroken() {
    const TChessboard* parent = m_Node.m_pParent;
    if (m_nMoves == m_nRootMoves || m_Node.m_WhiteKingChecker != CHECKER_NONE || !parent || !parent->m_pParent)
      return false;
    const int square = parent->m_LastMove.m_To;
    if (parent->m_pParent->m_Board[square] != BLACK_PAWN) return false;
    for (int above = square; above < 56; above += 8)
      if (m_Node.m_Board[above] == BLACK_PAWN) return false;
    return m_Node.HasTrackedPawnFreePathToEighthRank(square);
  }

  // At White's second move the sea snake's stored moves go first.
  void PrependSeaSnakeMoves() {
    if (m_nRootMoves != m_nMoves + 2) return;
    if (m_Problem.m_setSeaSnakeMoves.empty() || m_Problem.m_setSeaSnakeSecondMoves.empty()) return;
    const std::vector<TMove> stored(m_Problem.m_setSeaSnakeSecondMoves.begin(),
                                    m_Problem.m_setSeaSnakeSecondMoves.end());
    m_nCount = m_Node.PrependPlayableStoredMoves(m_aMoves, m_nCount, stored.data(), stored.size());
  }

  // Steps 4 to 6 of phase 7: by the plies left, moves one figure at a time,
  // or all moves sorted, or all moves through the node analysis.
  std::optional<int8_t> BuildByDepth() {
    using namespace white_node;
    const TSpecialHeuristics word = m_Node.m_SpecialHeuristics;
    const bool bScored = IsScored();
    bool bSortedOnly = m_Node.m_nPass >= EXACT_PASS && m_nMoves <= SORTED_ONLY_DEPTH;
    if (bScored && (word & KING_HOLDING_HEURISTICS)) {
      const int kingsNear = KingDistance(m_Node) <= 3;
      if (m_nMoves < SCORED_ELSEWHERE_DEPTH || CountWhiteOfficers(m_Node) + kingsNear < 4) return StartIncremental();
      bSortedOnly = true;
    } else if (!bScored && m_nMoves < SCORED_ELSEWHERE_DEPTH) {
      return StartIncremental();
    }
    GenerateAllMoves();
    if (!(word & SH_USEBLOCKBLACKPAWNSLEVEL)) {
      if (bSortedOnly) {
        m_nCount = m_Node.ScoreAndSortWhiteMoves(m_nCount, m_aMoves);
      } else {
        m_nCount = m_Node.ScoreAndFilterAttackerMoves(m_nCount, m_aMoves, m_nLeadCount, bScored, m_bAppliedDLFU);
      }
    }
    m_nSavedCount = m_nCount;
    PutLastMatingMoveFirst();
    if (!bScored && m_Data.m_bQueenPinTestRunning && m_Node.MatchesQueenVersusRookPattern())
      m_Node.MoveZugzwangTriangleMovesToFront(m_nCount, m_aMoves);
    return std::nullopt;
  }

  // The move that mated last at these plies left, where the list holds it.
  const TMove* LastMatingMove() const {
    if (!g_bLastMatingMoveFirst.load(std::memory_order_relaxed)) return nullptr;
    const TMove& last = m_Data.m_aLastMatingMoves[m_nMoves];
    return last.IsPass() ? nullptr : &last;
  }

  void PutLastMatingMoveFirst() {
    const TMove* last = LastMatingMove();
    if (!last) return;
    const int at = IndexOfSameMove(m_aMoves, m_nCount, *last);
    if (at > 0) std::rotate(m_aMoves, m_aMoves + at, m_aMoves + at + 1);
  }

  // Whether the node analysis may prune the list, by the plies left.
  bool IsScored() const {
    const uint8_t* counts = m_Node.m_aFigureCounts;
    if (m_nMoves < 9) return m_nMoves == 7 && counts[FC_WHITE_QUEENS] >= 3;
    if (m_nMoves <= 10) return true;
    if (m_nMoves <= 12)
      return !(m_Node.m_wFlags & F_DEEP_POSITION) &&
             CountHeavyFigures(counts, WHITE) + counts[FC_BLACK_BISHOPS] < 4;
    if (m_nMoves == 13) return m_Node.m_wFlags & F_QUICK_SEARCH_DEEPER;
    return false;
  }

  void GenerateAllMoves() {
    if (m_Node.m_WhiteKingChecker != CHECKER_NONE) {
      m_nCount = m_Node.GenerateWhiteCheckEvasions(m_aMoves);
      return;
    }
    m_nCount = 0;
    for (int square = 0; square < 64; ++square)
      m_nCount += m_Node.GenerateWhiteFigureMoves(square, m_aMoves + m_nCount);
  }

  // One figure at a time; the move that mated last at these plies left
  // comes alone before the first figure when its figure generates it, and
  // is left out of that figure's moves.
  std::optional<int8_t> StartIncremental() {
    m_bIncremental = true;
    if (!TakeLastMatingMoveAlone()) GenerateNextFigureMoves();
    return std::nullopt;
  }

  bool TakeLastMatingMoveAlone() {
    const TMove* last = LastMatingMove();
    if (!last || m_Node.m_WhiteKingChecker != CHECKER_NONE) return false;
    TMove moves[MAX_FIGURE_MOVES];
    const uint8_t count = m_Node.GenerateWhiteFigureMoves(last->m_From, moves);
    const int at = IndexOfSameMove(moves, count, *last);
    if (at < 0) return false;
    m_aMoves[0] = moves[at];
    m_nCount = 1;
    m_bMoreFigures = true;
    m_LeftOut = moves[at];
    return true;
  }

  // The next white figure's moves (all evasions in check); whether more
  // figures follow decides whether the node comes back for them.
  void GenerateNextFigureMoves() {
    m_nCount = 0;
    m_nFirst = 0;
    m_bMoreFigures = m_Node.GenerateNextWhiteFigureMoves(m_aMoves, m_nCount, m_nResume);
    if (m_Node.m_WhiteKingChecker != CHECKER_NONE) {
      PutLastMatingMoveFirst();
    } else if (m_LeftOut && m_nCount && m_aMoves[0].m_From == m_LeftOut->m_From) {
      TMove* const end = m_aMoves + m_nCount;
      m_nCount = uint8_t(std::remove_if(m_aMoves, end, [&](const TMove& move) { return move.IsSameMove(*m_LeftOut); }) -
                         m_aMoves);
      m_LeftOut.reset();
    }
  }

  void SetWord(TSpecialHeuristics word) {
    m_Node.m_SpecialHeuristics = word;
    m_Node.m_HeurParams = m_Node.ComputeHeurParams();
  }

  void Publish() {
    m_Data.m_apMoveList[m_nMoves] = m_aMoves;
    m_Data.m_aMoveCount[m_nMoves] = m_nCount;
  }

  // Phase 9: the move loop; a value when the node ends in it. A move given
  // up for a redirect is looked after even when it was the last one. In the
  // scheduler band the black nodes run as scheduler jobs; the scheduler
  // ends with the loop.
  std::optional<int8_t> SearchMoves() {
    if constexpr (nBlackNodeKind == NODE_KIND_SOLVING) {
      if (m_Jobs.Begin(m_Node, m_nLeadCount) == TNodeScheduler::TStart::ReturnZero) return RESULT_NO_MATE;
    }
    std::optional<int8_t> result = SearchMovesInOrder();
    if constexpr (bHelped) {
      if (m_pHelp) result = EndHelp(result);
    }
    if (!result) result = TakeJobSteps(m_Jobs.Drain());
    m_Jobs.End();
    return result;
  }

  std::optional<int8_t> SearchMovesInOrder() {
    Publish();
    uint8_t index = m_nFirst;
    while (index < m_nCount || m_bAbandoned) {
      if constexpr (bCountsProofs) m_Proof->StartMove();
      m_nRedirectsSeen = m_Problem.RedirectsIssued();
      const TNodeControl control = PollSolvingState(m_Node, white_node::PAUSE_SLEEP_MS);
      if (m_pHelped && control != TNodeControl::Search) return GiveUpShare(index);
      if (control == TNodeControl::Stop) return RESULT_NO_MATE;
      if (control == TNodeControl::Redirect) {
        if (auto result = CarryOutRedirect(index)) return *result;
        continue;
      }
      if (m_bAbandoned) {
        if (auto result = TakeUpMoveOfRedirectServedElsewhere(index)) return *result;
        continue;
      }
      if (index >= m_nCount) break;
      if constexpr (bHelped) {
        // A cancellation may stop the handing out at once: nothing is left.
        if (MayPublish(index) && (index = PublishRemainingMoves(index)) >= m_nCount) break;
      }
      if (auto result = SearchMove(index)) return *result;
      if (std::exchange(m_bRetryMove, false)) continue;
      m_bMoveFailed = true;
      index = m_SharedWalk ? m_SharedWalk->Next(index) : uint8_t(index + 1);
    }
    m_bAbandoned = false;
    return std::nullopt;
  }

  // Helping. While a pass thread waits for work, the node hands the moves
  // it has not played yet (the figures not generated yet among them) to a
  // helped node, whose list it then takes them from as its helpers do. Only
  // once a move searched here failed: a node of a proof mostly mates with
  // its first move, and helpers started on its other moves would only be
  // cancelled; a refutation, every move of which fails, is shared from its
  // second move on.
  bool MayPublish(uint8_t index) {
    THelpedNodes* nodes = m_Data.m_pHelpedNodes;
    if (!nodes || m_pHelp || m_SharedWalk || m_Jobs.IsActive() || m_bAppliedDLFU || m_Data.m_nSchedulerState != 0)
      return false;
    if (!m_bMoveFailed || (m_nCount - index < 2 && !m_bMoreFigures)) return false;
    return IsPublishWanted(*nodes, m_nMoves, [this] { return IsHelpable(); });
  }

  bool IsHelpable() {
    if (!m_bHelpable) m_bHelpable = MayBeHelped(GatherHelpFacts(m_Node, m_nRootListModeAtEntry));
    return *m_bHelpable;
  }

  // The index to search first.
  uint8_t PublishRemainingMoves(uint8_t index) {
    TMove moves[SIDE_MOVE_LIST_SIZE];
    uint8_t count = uint8_t(std::copy(m_aMoves + index, m_aMoves + m_nCount, moves) - moves);
    for (uint8_t written = 0; m_bMoreFigures; written = 0) {
      m_bMoreFigures = m_Node.GenerateNextWhiteFigureMoves(moves + count, written, m_nResume);
      count = uint8_t(count + written);
    }
    auto node = std::make_unique<THelpedNode>(m_Node, &SearchHelpedMoves<nBlackNodeKind, bLogMoves, bUseGlobalRegister>);
    TSharedMoveList& list = node->Moves();
    if (count > TSharedMoveList::CAPACITY) {
      std::copy(moves, moves + count, m_aMoves);  // too many to share: the node searches them alone
      m_nCount = count;
      Publish();
      m_bHelpable = false;
      return 0;
    }
    std::copy(moves, moves + count, list.m_aMoves);
    list.m_nCount = count;
    std::copy(moves, moves + count, m_aMoves);
    m_nCount = count;
    m_pHelp = std::move(node);
    Publish();
    return OpenSharing(*m_pHelp, m_Data, m_SharedWalk);
  }

  // Once its own thread has left the move loop (a mate or a stop cancels the
  // helpers): the moves a stopped helper gave back are searched while the
  // node waits, and the helpers' cuts, repetitions and mate are the node's.
  std::optional<int8_t> EndHelp(std::optional<int8_t> result) {
    const auto searchLeft = [this] {
      m_nFirst = m_SharedWalk->First();
      return SearchMovesInOrder();
    };
    THelpFindings found;
    if (auto ended =
            EndHelpedNode(m_pHelp, m_SharedWalk, m_Node, result, searchLeft, white_node::PAUSE_SLEEP_MS, found))
      return ended;
    m_nCuts += found.m_nCuts;
    m_nRepetitions += found.m_nRepetitions;
    if (found.m_nEndIndex) return FoundMate(m_aMoves[*found.m_nEndIndex]);
    return std::nullopt;
  }

  // A stop, redirect or cancellation meant for the helper ends its share;
  // the move it held goes back to the list.
  int8_t GiveUpShare(uint8_t index) {
    if (index < m_nCount) m_pHelped->Moves().GiveBack(index);
    return RESULT_NO_VERDICT;
  }

  // The manual engine control moves the search: every node below the target
  // gives up without a verdict (nothing is claimed or stored for the
  // abandoned line); the target reorders its list so that the abandoned move
  // is searched again, then takes the redirect's step. A level's shared list
  // is the spawning node's and hands each index to one worker: it is neither
  // reordered nor stepped through, the abandoned move comes again after the
  // move the node holds.
  std::optional<int8_t> CarryOutRedirect(uint8_t& index) {
    if (m_nMoves < m_Problem.m_shRedirectMoves) return RESULT_NO_VERDICT;
    const uint8_t operation = m_Problem.m_nRedirectParam;
    if (std::exchange(m_bAbandoned, false) || operation != 0) RetryAbandonedMove(index, operation);
    if (!RestoreStateAfterRedirect(m_Node)) return RESULT_NO_MATE;
    if (!m_SharedWalk) TakeRedirectStep(index);
    return std::nullopt;
  }

  // The move was given up for a redirect that another thread carried out
  // before this node looked (every thread that a redirect for all reaches
  // gives up, the first node at its depth puts the state back). Below the
  // redirect's depth the node gives up in turn, so that the mark travels up
  // to the node that must search the move again; at that depth or above it
  // the node searches the move again itself, in its place in the list.
  std::optional<int8_t> TakeUpMoveOfRedirectServedElsewhere(uint8_t& index) {
    if (m_nMoves < m_Problem.m_shRedirectMoves) return RESULT_NO_VERDICT;
    m_bAbandoned = false;
    RetryAbandonedMove(index, REDIRECT_GO_ON);
    return std::nullopt;
  }

  void RetryAbandonedMove(uint8_t& index, uint8_t operation) {
    if (m_SharedWalk) {
      if (const auto last = m_SharedWalk->LastSearched()) m_Jobs.RetireMove(*last);
      index = m_SharedWalk->RetryLastAfter(index);
      return;
    }
    if (index == 0) return;
    m_Jobs.RetireMove(uint8_t(index - 1));
    if (operation != 0) {
      ApplyRedirectListOperation(m_aMoves, m_nCount, index - 1, operation);
      Publish();
    }
    --index;
  }

  // Action 0 goes on at the entered move when it follows, 1 stays, n >= 2
  // advances n - 1 moves.
  void TakeRedirectStep(uint8_t& index) {
    const int8_t action = m_Problem.m_nRedirectAction;
    if (action == 0) {
      const TMove target = m_Problem.m_RedirectMove.load();
      for (uint8_t i = index; i < m_nCount; ++i)
        if (m_aMoves[i].IsSameMove(target)) {
          index = i;
          break;
        }
    } else if (action >= 2) {
      index = uint8_t(std::min<int>(index + action - 1, m_nCount - 1));
    }
  }

  std::optional<int8_t> SearchMove(uint8_t index) {
    TMove& move = m_aMoves[index];
    if (IsRecedingKingStep(move)) {
      ++m_nCuts;
      return std::nullopt;
    }
    TChessboard& child = m_Node.CopyToNextPly();
    if (child.MakeWhiteMove(move) != MM_MADE) return std::nullopt;
    if constexpr (bLogMoves) child.LogSearchMove(move, true);
    if (IsSkippedRepetition(child)) return std::nullopt;
    if (IsCutBySpecialHeuristics(child)) {
      ++m_nCuts;
      return std::nullopt;
    }
    if (m_Jobs.IsActive()) return TakeJobSteps(m_Jobs.Submit(child, index, m_nCount, JobSearch(child)), &child);
    m_Data.m_aCurMoveIndex[m_nMoves] = index;
    m_Data.m_aCurMoveIndex2[m_nMoves] = index;
    return AnswerDirectly(index, child);
  }

  std::optional<int8_t> AnswerDirectly(uint8_t index, TChessboard& child) {
    const int8_t reply = AskBlackNode(child);
    // A helper's search that was stopped or cancelled answers nothing.
    if (m_pHelped && IsShareInterrupted(m_Data, m_Problem)) return GiveUpShare(index);
    // A verdict withheld for another reason (a probe, a scheduler slice) is
    // not searched again.
    m_bAbandoned = reply == RESULT_NO_VERDICT && m_Problem.RedirectsIssued() != m_nRedirectsSeen;
    if constexpr (bLogMoves) {
      if (IsMate(reply)) child.LogSearchResult(RESULT_MATE);
    }
    return TakeReply(index, reply);
  }

  // The steps of the scheduler up to the next move; child is the position
  // of the move just submitted (null while draining).
  std::optional<int8_t> TakeJobSteps(TJobStep step, TChessboard* child = nullptr) {
    for (;; step = m_Jobs.Next()) {
      switch (step.m_Kind) {
        case TJobStep::TKind::Reply:
          if (auto result = TakeReply(step.m_nMoveIndex, step.m_nResult)) return result;
          break;
        case TJobStep::TKind::SearchDirectly:
          return AnswerDirectly(step.m_nMoveIndex, *child);
        case TJobStep::TKind::SearchAgain:
          if (auto result = SearchAbandonedMoveAgain(step.m_nMoveIndex)) return result;
          break;
        case TJobStep::TKind::RetryMove:
          m_bRetryMove = true;
          return std::nullopt;
        case TJobStep::TKind::NextMove:
          return std::nullopt;
        case TJobStep::TKind::ReturnZero:
          return RESULT_NO_MATE;
      }
    }
  }

  // A job gave its move up for a redirect: the move is still undecided. The
  // node searches it itself once the redirect is done, or gives up without
  // a verdict while the redirect aims above it.
  std::optional<int8_t> SearchAbandonedMoveAgain(uint8_t index) {
    for (;;) {
      const TNodeControl control = PollSolvingState(m_Node, white_node::PAUSE_SLEEP_MS);
      if (control == TNodeControl::Stop || m_Data.m_nSchedulerState > 1) return RESULT_NO_MATE;
      if (control == TNodeControl::Redirect) {
        if (m_nMoves < m_Problem.m_shRedirectMoves) return RESULT_NO_VERDICT;
        if (!RestoreStateAfterRedirect(m_Node)) return RESULT_NO_MATE;
      }
      TChessboard& child = m_Node.CopyToNextPly();
      if (child.MakeWhiteMove(m_aMoves[index]) != MM_MADE) return std::nullopt;
      const int8_t reply = AskBlackNode(child);
      if (reply != RESULT_NO_VERDICT) return TakeReply(index, reply);
    }
  }

  // A black node's answer to the move at index, from this thread or a job.
  std::optional<int8_t> TakeReply(uint8_t index, int8_t reply) {
    if (IsMate(reply)) {
      // A helper's mate is the node's, which its own thread stores.
      if (m_pHelped) {
        m_nMateIndex = index;
        return RESULT_MATE;
      }
      m_Jobs.End();  // no job may read the ancestors while the mate is stored
      if constexpr (bCountsProofs) m_Proof->KeepOnlyMatingMove();
      return FoundMate(m_aMoves[index]);
    }
    if (reply == RESULT_DOUBTFUL) ++m_nCuts;
    if (!IsRepetitionCode(reply)) return std::nullopt;
    if (reply == RESULT_REPETITION && IsStopMeantForThread(m_Node)) {
      m_Data.m_ashPlyValue[m_nMoves] = m_nRootMoves;
      return reply;
    }
    RaisePlyValueToChild();
    ++m_nRepetitions;
    return std::nullopt;
  }

  // SH_DONTRECEDEBLACKKING: the white king may not step away from the black
  // king without taking something.
  bool IsRecedingKingStep(const TMove& move) const {
    if (m_Node.m_nPass != HEURISTICS_PASS || !(m_Node.m_SpecialHeuristics & SH_DONTRECEDEBLACKKING)) return false;
    if (m_Node.m_Board[move.m_From] != WHITE_KING || IsBlack(m_Node.m_Board[move.m_To])) return false;
    const int blackKing = m_Node.m_BlackKing.Square();
    return SquareDistance(move.m_To, blackKing) > SquareDistance(move.m_From, blackKing);
  }

  // The solving nodes cut White's moves by their own rules; the node of
  // Black's-defence analysis without registers asks the deepening steps'
  // test, which has no key square here.
  bool IsCutBySpecialHeuristics(TChessboard& child) const {
    if constexpr (nBlackNodeKind == NODE_KIND_DEFENCE_PROOF && !bUseGlobalRegister) {
      if (m_Node.m_nPass != HEURISTICS_PASS || !(child.m_SpecialHeuristics & white_node::MOVE_TESTED_HEURISTICS))
        return false;
      return child.TestWhiteMoveAgainstSpecialHeuristics(NO_SQUARE) == WHITE_MOVE_REFUSED;
    }
    return child.IsWhiteMoveCut();
  }

  // A white move back into a position of the line is not searched where the
  // shortest mate cannot need it; the node's ply value then remembers how
  // far up the repeated position lies.
  bool IsSkippedRepetition(TChessboard& child) {
    using namespace white_node;
    const TChessboard* repeated = child.FindRepeatedAncestor(m_nRootMoves);
    if (!repeated) return false;
    if (!m_Node.IsInQuickMode()) {
      if (m_nMoves <= EXACT_REPETITION_DEPTH) return false;
      if (m_nMoves < SKIPPED_REPETITION_DEPTH && !IsRepetitionSkippedNearHorizon(child, *repeated)) return false;
    }
    int16_t& plyValue = m_Data.m_ashPlyValue[m_nMoves];
    plyValue = std::max<int16_t>(plyValue, int16_t(repeated->m_nMoves));
    ++m_nRepetitions;
    if constexpr (bLogMoves) child.LogSearchResult(RESULT_REPETITION);
    return true;
  }

  // At 14 and 15 plies a repetition close above is skipped outside probes,
  // any other only when the position stands there for the third time.
  bool IsRepetitionSkippedNearHorizon(const TChessboard& child, const TChessboard& repeated) const {
    if (m_Data.m_nProbeNesting == 0 && repeated.m_nMoves - child.m_nMoves <= 4) return true;
    const TChessboard* earlier = repeated.FindRepeatedAncestor(m_nRootMoves);
    return earlier && earlier->m_nMoves == repeated.m_nMoves + 4;
  }

  // Below the retreat entry's depth the black king on the edge is first
  // held there strictly.
  bool IsRetreatEntry(TChessboard& child) const {
    using namespace white_node;
    return m_nMoves >= RETRY_DEPTH && m_nRootMoves - m_nMoves <= RETRY_ROOT_DISTANCE && m_Node.m_nPass < EXACT_PASS &&
           !IsEdgeHeldStrictly(m_Node) && IsEdgeSquare(m_Node.m_BlackKing.Square()) &&
           child.TestBlackKingRetreatPattern();
  }

  int8_t AskBlackNode(TChessboard& child) {
    if (IsRetreatEntry(child)) return child.FindMateBlackNodeEntry<nBlackNodeKind, bLogMoves>();
    return child.FindMateBlackNode<nBlackNodeKind, bLogMoves>();
  }

  // The same black node, run by a scheduler job.
  TJobSearch JobSearch(TChessboard& child) const {
    if (IsRetreatEntry(child)) return [](TChessboard& p) { return p.FindMateBlackNodeEntry<nBlackNodeKind, bLogMoves>(); };
    return [](TChessboard& p) { return p.FindMateBlackNode<nBlackNodeKind, bLogMoves>(); };
  }

  void RaisePlyValueToChild() {
    int16_t& plyValue = m_Data.m_ashPlyValue[m_nMoves];
    plyValue = std::max(plyValue, m_Data.m_ashPlyValue[m_nMoves - 1]);
  }

  // Phase 10: the move mates. A mate that took the figure Black has just
  // promoted proves the same for every other promotion of that pawn move.
  int8_t FoundMate(const TMove& move) {
    if (m_Node.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) m_Data.m_ZugzwangTriangleMove = move;
    const int extra = m_Data.m_bProbeExtraMovesUsed ? m_Data.m_shProbeExtraMoves : 0;
    const uint16_t plies = uint16_t(m_nMoves + 2 * extra);
    const TMove& last = m_Node.m_LastMove;
    if (m_Node.m_pParent && last.PromotedKind() != 0 && move.m_To == last.m_To) {
      m_Data.m_bPromotedFigureCaptured = 1;
      const TFigureCode promoted = m_Node.m_Board[last.m_To];
      for (const uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) {
        if (kind == last.PromotedKind()) continue;
        m_Node.SetSquare(last.m_To, BLACK | kind);
        m_Node.StoreInTempRegister(plies, true);
      }
      m_Node.SetSquare(last.m_To, promoted);
    }
    StoreResult(plies, true);
    if constexpr (!bUseGlobalRegister) m_Data.m_LastMatingMove = move;
    m_Data.m_aLastMatingMoves[m_nMoves] = TMove{move.m_From, move.m_To, move.PromotedKind(), 0};
    return RESULT_MATE;
  }

  bool IsExactEnding() const {
    return !m_Node.IsInQuickMode();
  }

  bool MayStoreEnding() const { return m_nRootListModeAtEntry < 2; }

  // A repetition of a position above this node makes the result depend on
  // the path: nothing is stored. One at or below it does not.
  int8_t FinishExactly() {
    const int16_t plyValue = m_Data.m_ashPlyValue[m_nMoves];
    if (plyValue > m_nMoves) {
      RaisePlyValueToChild();
      return RESULT_REPETITION;
    }
    if (plyValue == 0 && m_nCuts == 0) {
      if (MayStoreEnding()) StoreResult(m_nMoves, false);
      return RESULT_NO_MATE;
    }
    const bool bDoubtful = m_Node.m_SpecialHeuristics != 0 || m_nCuts != 0;
    if (MayStoreEnding()) {
      if (m_Node.m_SpecialHeuristics != 0)
        StoreDoubtful();
      else if (m_nCuts == 0)
        // A repetition deeper down that stays below this node: the no-mate
        // holds, but what it cost depends on the path, so it is not recorded.
        m_Node.StoreInTempRegister(m_nMoves, false);
    }
    return bDoubtful ? RESULT_DOUBTFUL : RESULT_NO_MATE;
  }

  int8_t FinishHeuristically() {
    int8_t result = m_nCuts ? RESULT_DOUBTFUL : RESULT_NO_MATE;
    if (m_nRepetitions) {
      ++m_nCuts;
      RaisePlyValueToChild();
      result = RESULT_REPETITION;
    }
    if (MayStoreEnding()) {
      if (m_nCuts)
        StoreDoubtful();
      else
        StoreResult(m_nMoves, false);
    }
    return result;
  }

  int8_t Logged(int8_t result) {
    if constexpr (bLogMoves) m_Node.LogSearchResult(result);
    return result;
  }

  // Phase 12: a plain level searched the list.
  int8_t FinishLevel(int8_t result) {
    if (result == RESULT_REPETITION) m_Data.m_ashPlyValue[m_nMoves] = m_Data.m_ashPlyValue[m_nMoves - 1];
    if (IsStopMeantForThread(m_Node)) return result;
    if (!MayStoreEnding() && !IsMate(result)) return result;
    if (IsMate(result)) {
      StoreResult(m_nMoves, true);
    } else if (result == RESULT_NO_MATE) {
      StoreResult(m_nMoves, false);
    } else {
      if (result != RESULT_DOUBTFUL && (m_Node.m_SpecialHeuristics == 0 || IsExactEnding())) return result;
      StoreDoubtful();
    }
    return result;
  }

  // The node's own result into the register; in the analysis of Black's
  // defence followed by what the result cost.
  void StoreResult(uint16_t plies, bool bMate) {
    m_Node.StoreInTempRegister(plies, bMate);
    if constexpr (bCountsProofs) m_Proof->Record(0, 0);
  }

  void StoreDoubtful() {
    m_Node.StoreDoubtfulNoMateInTempRegister(m_nMoves);
    if constexpr (bCountsProofs) m_Proof->Record(m_Node.m_SpecialHeuristics, m_Node.m_HeurParams);
  }

  TChessboard& m_Node;
  TSearchData& m_Data;
  TProblem& m_Problem;
  const uint16_t m_nMoves;
  const uint16_t m_nRootMoves;
  const uint8_t m_nRootListModeAtEntry;
  TMove m_aMoves[256];  // a byte count never exceeds it
  uint8_t m_nCount = 0;
  uint8_t m_nFirst = 0;
  uint8_t m_nSavedCount = 0;  // the node analysis's count, for the search without SH_DONTLETFIGUREUNBLOCK
  uint8_t m_nLeadCount = 0;
  uint8_t m_nResume = 0;  // square of the next figure of the incremental generator
  int m_nCuts = 0;
  int m_nRepetitions = 0;
  std::optional<TSharedListWalk> m_SharedWalk;  // set while the node plays a level's shared list
  std::optional<TMove> m_LeftOut;  // searched first, left out of its figure's moves
  bool m_bIncremental = false;
  bool m_bMoreFigures = false;
  bool m_bAppliedDLFU = false;
  bool m_bAbandoned = false;  // the last move was given up for a redirect
  uint32_t m_nRedirectsSeen = 0;  // TProblem::RedirectsIssued() before the node last looked at its state
  bool m_bRetryMove = false;  // the scheduler asks for the same move again
  bool m_bMoveFailed = false;  // a move searched here did not mate
  TNodeScheduler m_Jobs;
  std::unique_ptr<THelpedNode> m_pHelp;  // the node as its helpers share it, while they may
  THelpedNode* m_pHelped = nullptr;      // a helper's share: the node helped
  std::optional<bool> m_bHelpable;       // the node's facts allow helpers
  uint8_t m_nMateIndex = 0;              // a helper's mating move
  // Kinds 1 and 2 only: the solving node's frame stays as it was.
  [[no_unique_address]] std::conditional_t<bCountsProofs, std::optional<TProofSize>, TNoProofSize> m_Proof;
};

template <int nBlackNodeKind, int bLogMoves, int bUseGlobalRegister>
int8_t TChessboard::FindMate(bool bProbeTempReg) {
  return TWhiteNodeSearch<nBlackNodeKind, bLogMoves, bUseGlobalRegister>(*this).Run(bProbeTempReg);
}

template <int nBlackNodeKind, int bLogMoves, int bUseGlobalRegister>
THelpFindings SearchHelpedMoves(TChessboard& copy, THelpedNode& node) {
  return TWhiteNodeSearch<nBlackNodeKind, bLogMoves, bUseGlobalRegister>(copy).Help(node);
}
