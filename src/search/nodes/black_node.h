#pragma once
// The black-to-move node of the mate search: every legal reply of Black must
// be met by a forced mate within the plies left. Each reply is played into
// the ply slot m_nMoves and answered, cheapest first, by the temporary
// register, a quicker-mate probe and finally the white node.
//
// Kind 0 serves the solving passes. Kinds 1 and 2 serve the analysis of
// Black's best defence: kind 1 at the analysed position measures what each
// reply costs White, reports the replies that refute the mate and chooses
// the best defence; kind 2 is every black node below it, answered by white
// nodes that count the positions of each proof.
//
// Included only by the instance files in search/instances/.

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "app/settings.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "problems/solving/best_defence.h"
#include "registers/global/global_register.h"
#include "registers/temporary/temp_register_gate.h"
#include "search/nodes/edge_retry.h"
#include "search/nodes/node_control.h"
#include "search/nodes/reply_order.h"
#include "search/threads/helping/helped_nodes.h"

namespace black_node {

// Without the static order below, above 4 plies every batch is all replies,
// screened; at 4 plies too when special heuristics are on or the black king
// has at most this many flights.
constexpr uint8_t LAZY_FLIGHT_SQUARES = 4;
constexpr uint32_t PAUSE_SLEEP_MS = 100;
// The exact pass of the solving kind orders Black's replies statically from
// four plies left: below, one figure's replies at a time cost less than
// ordering them all. It screens them only above six plies: nearer the
// horizon the screening costs more than its order saves.
constexpr uint16_t STATIC_ORDER_MIN_PLIES = 4;
constexpr uint16_t UNSCREENED_STATIC_ORDER_MAX_PLIES = 6;

// White covers the square with the black king lifted off its own.
inline bool IsCoveredWithBlackKingLifted(TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  position.SetSquare(king, EMPTY);
  const bool covered = position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
  position.SetSquare(king, BLACK_KING);
  return covered;
}

// The report of the kind-1 node: the effort of each mated reply, the reply
// being searched, and what ended the statistics at the analysed position.
struct TDefenceReport {
  explicit TDefenceReport(TProblem& problem) : m_Statistics{{}, &problem} {}
  TDefenceStatistics m_Statistics;
  std::optional<TDefenceTiming> m_Timing;
  bool m_bRefuted = false;
  bool m_bDoubtful = false;
  bool m_bRepetition = false;
};

// The node kinds without a report keep nothing.
struct TNoDefenceReport {
  explicit TNoDefenceReport(TProblem&) {}
};

}  // namespace black_node

// A helper's share of a helped black node (search/threads/helping/).
template <int nBlackNodeKind, int bLogMoves>
THelpFindings SearchHelpedReplies(TChessboard& copy, THelpedNode& node);

template <int nBlackNodeKind, int bLogMoves>
class TBlackNodeSearch {
  static constexpr bool bReports = nBlackNodeKind == NODE_KIND_DEFENCE_REPORT;
  // The analysis's nodes answer with the white node that counts proof sizes.
  static constexpr int nWhiteNodeKind =
      nBlackNodeKind == NODE_KIND_SOLVING ? NODE_KIND_SOLVING : NODE_KIND_DEFENCE_PROOF;
  using TReport = std::conditional_t<bReports, black_node::TDefenceReport, black_node::TNoDefenceReport>;
  // The solving nodes without the search log share their replies with helpers.
  static constexpr bool bHelped = nBlackNodeKind == NODE_KIND_SOLVING && !bLogMoves;

 public:
  explicit TBlackNodeSearch(TChessboard& node)
      : m_Node(node),
        m_Data(*node.m_pSearchData),
        m_Problem(*node.m_pProblem),
        m_nMoves(node.m_nMoves),
        m_nRootListModeAtEntry(m_Data.m_nRootListMode),
        m_Report(*node.m_pProblem) {}

  ~TBlackNodeSearch() {
    if constexpr (bHelped) {
      if (m_pHelp) WithdrawHelp(m_pHelp, m_Data, true);
    }
  }
  TBlackNodeSearch(const TBlackNodeSearch&) = delete;
  TBlackNodeSearch& operator=(const TBlackNodeSearch&) = delete;

  int8_t Run() {
    // The white nodes below keep their proof-size snapshots in the problem.
    if constexpr (bReports) {
      if (!m_Problem.m_aAnalysedAtDepth) m_Problem.m_aAnalysedAtDepth = std::make_unique<uint64_t[]>(ANALYSED_DEPTHS);
      m_Problem.m_DefenceAnalysisThread = std::this_thread::get_id();
    }
    const int8_t result = Search();
    // Only a node whose every reply was mated names a best defence.
    if constexpr (bReports) {
      if (IsMate(result)) ChooseBestDefence(m_Report.m_Statistics);
    }
    return result;
  }

  // A helper's share: the replies it takes from the node's list, searched
  // on its copy of the node.
  THelpFindings Help(THelpedNode& node) {
    m_pHelped = &node;
    m_Data.m_ashPlyValue[m_nMoves] = 0;
    m_bStaticOrder = OrdersStatically();
    m_bScreened = ShouldScreen();
    TSharedMoveList& list = node.Moves();
    m_nCount = list.m_nCount;
    std::copy(list.m_aMoves, list.m_aMoves + m_nCount, m_aReplies);
    Publish();
    m_nIndex = m_SharedWalk.emplace(list).First();
    const std::optional<int8_t> result = SearchRepliesInOrder();
    THelpFindings found;
    if (result && !m_bShareGivenUp) {
      found.m_nEndIndex = m_nIndex;
      found.m_nEnding = *result;
    }
    found.m_bLegalMove = m_bLegalReply;
    found.m_shPlyValue = m_Data.m_ashPlyValue[m_nMoves];
    return found;
  }

 private:
  int8_t Search() {
    if (!WaitWhileSuspendedByScheduler(m_Node)) return RESULT_NO_MATE;
    m_Data.m_ashPlyValue[m_nMoves] = 0;
    if (m_nMoves == 0) return m_Node.m_BlackKingChecker != CHECKER_NONE && !m_Node.HasBlackAnswerToCheck();
    if (!NamesEachRefutation() && CanBlackTakeLoneWhiteFigure()) return RESULT_NO_MATE;
    m_bStaticOrder = OrdersStatically();
    m_bScreened = ShouldScreen();
    do {
      if (auto result = GenerateBatch()) return *result;
      if (auto result = SearchBatch()) return *result;
      if (auto result = CheckStateAfterBatch()) return *result;
    } while (m_bMoreBatches);
    if constexpr (bReports) {
      if (IsAnalysisRoot()) {
        if (m_Report.m_bRefuted) return RESULT_NO_MATE;
        if (m_Report.m_bDoubtful) return RESULT_DOUBTFUL;
        if (m_Report.m_bRepetition) return RESULT_REPETITION;
      }
    }
    return m_bLegalReply || m_Node.m_BlackKingChecker != CHECKER_NONE;
  }

  bool IsAnalysisRoot() const { return m_nMoves == m_Data.m_nDefenceAnalysisPlies; }

  // At the analysed position every refutation is searched so that it can be
  // named: the shortcut for a lone white figure Black can take would only
  // say that one exists.
  bool NamesEachRefutation() const {
    if constexpr (bReports) return IsAnalysisRoot();
    return false;
  }
  // White's only figure besides the king can be taken: no mate is possible.
  bool CanBlackTakeLoneWhiteFigure() {
    using namespace black_node;
    if (CountFiguresBesidesKing(m_Node.m_aFigureCounts, WHITE) != 1) return false;
    int figure = m_Node.m_WhiteKing.Square();
    for (int square = 0; square < 64; ++square)
      if (IsWhite(m_Node.m_Board[square]) && m_Node.m_Board[square] != WHITE_KING) {
        figure = square;
        break;
      }
    const int king = m_Node.m_BlackKing.Square();
    const uint8_t checker = m_Node.m_BlackKingChecker;
    if (checker != CHECKER_NONE && checker != figure)
      return SquareDistance(figure, king) == 1 && !IsCoveredWithBlackKingLifted(m_Node, figure);
    if (SquareDistance(figure, king) < 2 && !IsCoveredWithBlackKingLifted(m_Node, figure)) return true;
    uint8_t attacker;
    if (m_Node.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(figure), RankOf(figure), attacker)) return true;
    return CanTakeDoubleSteppedPawnEnPassant(figure);
  }

  bool CanTakeDoubleSteppedPawnEnPassant(int pawn) {
    const TMove& last = m_Node.m_LastMove;
    if (m_Node.m_Board[pawn] != WHITE_PAWN || last.m_To != pawn || last.m_From + 16 != pawn) return false;
    if (m_nMoves % 2 != 0) return false;
    for (int side : {-1, 1}) {
      const int file = FileOf(pawn) + side;
      if (file < 0 || file > 7 || m_Node.m_Board[pawn + side] != BLACK_PAWN) continue;
      const TMove capture{TSquare(pawn + side), TSquare(pawn - 8), 0, 0};
      if (!m_Node.IsBlackEnPassantIllegal(capture)) return true;
    }
    return false;
  }

  // Black's checks, then its captures by value, are the likeliest
  // refutations; the analysis's kinds, which name refutations and best
  // defences, keep the screening's order, and so does the exact pass under
  // ScreenEveryExactPassNode.
  bool OrdersStatically() const {
    if constexpr (nBlackNodeKind != NODE_KIND_SOLVING) return false;
    return m_Node.m_nPass == EXACT_PASS && m_nMoves >= black_node::STATIC_ORDER_MIN_PLIES &&
           !g_bScreenEveryExactPassNode.load(std::memory_order_relaxed);
  }

  bool ShouldScreen() {
    if (m_bStaticOrder && m_nMoves <= black_node::UNSCREENED_STATIC_ORDER_MAX_PLIES) return false;
    if (m_nMoves > 4) return true;
    return m_nMoves == 4 && (m_Node.m_SpecialHeuristics != 0 ||
                             CountFlightsWithKingLifted(m_Node) < black_node::LAZY_FLIGHT_SQUARES);
  }

  // Fills the reply list with the next batch; a value when the node ends.
  std::optional<int8_t> GenerateBatch() {
    m_nCount = 0;
    m_bMoreBatches = false;
    const bool bInCheck = m_Node.m_BlackKingChecker != CHECKER_NONE;
    if (bInCheck) {
      m_nCount = m_Node.GenerateBlackCheckEvasions(m_aReplies);
    } else if (m_bScreened || m_bStaticOrder) {
      for (int square = 0; square < 64; ++square)
        m_nCount += m_Node.GenerateBlackFigureMoves(square, m_aReplies + m_nCount);
    } else if (std::exchange(m_bLastRefutationTried, true) || !TakeLastRefutationAlone()) {
      GenerateNextFigureReplies();
    }
    if (m_bScreened) {
      uint8_t dropped = 0;
      const int kept = Screen(dropped);
      m_bLegalReply = dropped != 0;
      if (kept < 0) return ScreeningFailed(kept);
      m_nCount = uint8_t(kept);
    }
    if (m_bStaticOrder) OrderStatically();
    if (m_Node.m_OneColorPlayMode != 0 && !bInCheck) {
      const TSquare king = TSquare(m_Node.m_BlackKing.Square());
      m_aReplies[m_nCount++] = TMove{king, king, 0, 0};
    }
    Publish();
    if (m_bScreened) NoteQueenPinningRook();
    return std::nullopt;
  }

  // The screening played every reply and ranked them: its pick, kept first,
  // often refutes with a far smaller proof than a check or a capture put
  // before it would need. The rest go checks first, then captures, each
  // group in the screening's order.
  void OrderStatically() {
    const int kept = m_bScreened && m_nCount > 0 ? 1 : 0;
    OrderChecksThenCaptures(m_Node, m_aReplies + kept, m_nCount - kept);
  }

  int Screen(uint8_t& dropped) {
    if constexpr (nBlackNodeKind == NODE_KIND_SOLVING)
      return m_Node.ScreenDefences<bLogMoves, 1, 0>(m_nCount, m_aReplies, &dropped);
    if constexpr (nBlackNodeKind == NODE_KIND_DEFENCE_REPORT)
      return m_Node.ScreenDefences<bLogMoves, 1, 1>(m_nCount, m_aReplies, &dropped);
    if constexpr (nBlackNodeKind == NODE_KIND_DEFENCE_PROOF)
      return m_Node.ScreenDefencesReduced<bLogMoves, 1>(m_nCount, m_aReplies, &dropped);
  }

  // The reply that refuted last at these plies left, for the solving kind
  // (the analysis's kinds keep the generators' order, which names their
  // refutations). The same defence often refutes the sibling tries, and a
  // refutation found first ends the node at once.
  const TMove* LastRefutation() const {
    if constexpr (nBlackNodeKind != NODE_KIND_SOLVING) return nullptr;
    if (!g_bLastRefutationFirst.load(std::memory_order_relaxed) || m_Node.m_OneColorPlayMode != 0) return nullptr;
    const TMove& last = m_Data.m_aLastRefutations[m_nMoves];
    return last.IsPass() ? nullptr : &last;
  }

  // The first batch of the figures one at a time: the last refutation alone,
  // where the figure on its square still makes it; that figure's batch then
  // leaves it out.
  bool TakeLastRefutationAlone() {
    const TMove* last = LastRefutation();
    if (!last || !IsBlack(m_Node.m_Board[last->m_From])) return false;
    TMove moves[MAX_FIGURE_MOVES];
    const uint8_t count = m_Node.GenerateBlackFigureMoves(last->m_From, moves);
    const int at = IndexOfSameMove(moves, count, *last);
    if (at < 0) return false;
    m_aReplies[0] = moves[at];
    m_nCount = 1;
    m_bMoreBatches = true;
    m_LeftOut = moves[at];
    return true;
  }

  void NoteRefutation(const TMove& reply) {
    if constexpr (nBlackNodeKind == NODE_KIND_SOLVING)
      m_Data.m_aLastRefutations[m_nMoves] = TMove{reply.m_From, reply.m_To, reply.PromotedKind(), 0};
  }

  // One black figure's moves, the next in square order that has any.
  void GenerateNextFigureReplies() {
    for (; m_nResume < 64; ++m_nResume) {
      if (!IsBlack(m_Node.m_Board[m_nResume])) continue;
      m_nCount = m_Node.GenerateBlackFigureMoves(m_nResume, m_aReplies);
      if (m_LeftOut && m_LeftOut->m_From == m_nResume) LeaveOutLastRefutation();
      if (m_nCount) {
        ++m_nResume;
        m_bMoreBatches = true;
        return;
      }
    }
  }

  void LeaveOutLastRefutation() {
    const TMove taken = *std::exchange(m_LeftOut, std::nullopt);
    TMove* const end = m_aReplies + m_nCount;
    m_nCount = uint8_t(std::remove_if(m_aReplies, end, [&](const TMove& move) { return move.IsSameMove(taken); }) -
                       m_aReplies);
  }

  void Publish() {
    m_Data.m_aMoveCount[m_nMoves] = m_nCount;
    m_Data.m_apMoveList[m_nMoves] = m_aReplies;
  }

  int8_t ScreeningFailed(int code) {
    const TSolvingState state = m_Problem.GetSolvingState();
    const uint16_t plies = m_Data.m_pQuickDeepeningStart ? m_Data.m_pQuickDeepeningStart->m_nMoves : m_nMoves;
    if (state.m_nState == SOLVING_REDIRECT &&
        (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == m_Data.m_shWorkerId) &&
        plies < m_Problem.m_shRedirectMoves)
      return RESULT_NO_VERDICT;
    // The screening raised this node's own depth mark, not the child's.
    if (IsRepetitionCode(code)) return CarryRepetitionCode(int8_t(code), RESULT_DOUBTFUL, m_Data.m_ashPlyValue[m_nMoves]);
    if constexpr (bLogMoves) m_Node.LogSearchResult(code == RESULT_DOUBTFUL ? RESULT_DOUBTFUL : RESULT_NO_MATE);
    return code == SCREENING_NO_MATE ? RESULT_NO_MATE : RESULT_DOUBTFUL;
  }

  // A repetition code from below goes up while this node lies below its ply
  // bound (by default the one the white node below left); otherwise it ends
  // here with ending.
  int8_t CarryRepetitionCode(int8_t code, int8_t ending) {
    return CarryRepetitionCode(code, ending, m_Data.m_ashPlyValue[m_nMoves - 1]);
  }
  int8_t CarryRepetitionCode(int8_t code, int8_t ending, int16_t bound) {
    if (m_nMoves < bound) {
      m_Data.m_ashPlyValue[m_nMoves] = bound;
      return code;
    }
    return ending;
  }

  // Directly below the root move: a queen three squares diagonally from the
  // black king pinning its rook may be the key of a pin pattern; the white
  // node reads the recorded queen square.
  void NoteQueenPinningRook() {
    using namespace black_node;
    const TChessboard& node = m_Node;
    if (m_nMoves + 1 != node.m_nRootMoves || m_Data.m_chPinningQueenSquare >= 0) return;
    if (node.m_BlackKingChecker != CHECKER_NONE || (node.m_SpecialHeuristics & SH_USEBLOCKBLACKPAWNSLEVEL)) return;
    const int king = node.m_BlackKing.Square(), queen = node.m_LastMove.m_To;
    if (KingDistance(node) != 2 || node.m_Board[queen] != WHITE_QUEEN) return;
    if (FileDistance(queen, king) != 3 || RankDistance(queen, king) != 3) return;
    if (CountWhiteOfficers(node) != 1 || node.m_aFigureCounts[FC_BLACK_ROOKS] != 1 || CountBlackOfficers(node) != 1)
      return;
    const int step = StepTowards(king, queen);
    if (node.m_Board[king + step] != BLACK_ROOK || node.m_Board[king + 2 * step] != EMPTY) return;
    uint8_t attacker;
    if (node.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(queen), RankOf(queen), attacker)) return;
    TChessboard& passed = node.PlayBlackPassOnNextPly();
    m_Data.m_ashPlyValue[passed.m_nMoves] = 0;
    if (passed.HasWhiteFigureSafeMoveEntry(queen)) m_Data.m_chPinningQueenSquare = int8_t(queen);
  }

  std::optional<int8_t> SearchBatch() {
    m_nIndex = 0;
    std::optional<int8_t> result = SearchRepliesInOrder();
    if constexpr (bHelped) {
      if (m_pHelp) result = EndHelp(result);
    }
    return result;
  }

  // A reply given up for a redirect is looked after even when it was the last.
  std::optional<int8_t> SearchRepliesInOrder() {
    while (m_nIndex < m_nCount || m_bAbandoned) {
      if (auto result = ObeySolvingState()) return *result;
      if (m_nIndex >= m_nCount) break;
      if constexpr (bHelped) {
        // A cancellation may stop the handing out at once: nothing is left.
        if (MayPublish() && (m_nIndex = PublishRemainingReplies()) >= m_nCount) break;
      }
      if (auto result = SearchReply(m_aReplies[m_nIndex])) return *result;
      m_nIndex = m_SharedWalk ? m_SharedWalk->Next(m_nIndex) : uint8_t(m_nIndex + 1);
    }
    m_bAbandoned = false;
    return std::nullopt;
  }

  // Stop, pause and redirect before a reply. Below the redirect's target the
  // node gives up without a verdict; at or above it the replies are
  // reordered and the one abandoned below is searched again. A stop or
  // redirect meant for a helper ends its share.
  std::optional<int8_t> ObeySolvingState() {
    m_nRedirectsSeen = m_Problem.RedirectsIssued();
    const TNodeControl control = PollSolvingState(m_Node, black_node::PAUSE_SLEEP_MS);
    if (m_pHelped && control != TNodeControl::Search) return GiveUpShare();
    if (control == TNodeControl::Stop) return RESULT_NO_MATE;
    if (control == TNodeControl::Search) {
      // Another thread carried out the redirect the reply was given up for.
      if (std::exchange(m_bAbandoned, false)) RetryAbandonedReply(REDIRECT_GO_ON);
      return std::nullopt;
    }
    if (m_nMoves < m_Problem.m_shRedirectMoves) return RESULT_NO_VERDICT;
    const uint8_t operation = m_Problem.m_nRedirectParam;
    if (std::exchange(m_bAbandoned, false) || operation != 0) RetryAbandonedReply(operation);
    if (!RestoreStateAfterRedirect(m_Node)) return RESULT_NO_MATE;
    return std::nullopt;
  }

  // The reply searched last comes again, moved first by the redirect's list
  // operation. A shared list hands each index to one thread: it is neither
  // reordered nor stepped back, the reply comes again after the one the
  // node holds.
  void RetryAbandonedReply(uint8_t operation) {
    if (m_SharedWalk) {
      m_nIndex = m_SharedWalk->RetryLastAfter(m_nIndex);
      return;
    }
    if (m_nIndex == 0) return;
    if (operation != 0) {
      ApplyRedirectListOperation(m_aReplies, m_nCount, m_nIndex - 1, operation);
      Publish();
    }
    --m_nIndex;
  }

  // Helping. While a pass thread waits for work, a node whose first reply,
  // the likeliest refutation, was mated hands its other replies to a helped
  // node, whose list it then takes them from as its helpers do: such a node
  // is mostly a proof, every reply of which is searched.
  bool MayPublish() {
    THelpedNodes* nodes = m_Data.m_pHelpedNodes;
    if (!nodes || m_pHelp || m_SharedWalk || m_bMoreBatches || m_Data.m_nSchedulerState != 0) return false;
    if (m_nIndex == 0 || m_nCount - m_nIndex < 2) return false;
    return IsPublishWanted(*nodes, m_nMoves, [this] { return IsHelpable(); });
  }

  bool IsHelpable() {
    if (!m_bHelpable)
      m_bHelpable = m_nCount <= TSharedMoveList::CAPACITY && MayBeHelped(GatherHelpFacts(m_Node, m_nRootListModeAtEntry));
    return *m_bHelpable;
  }

  // The index to search first.
  uint8_t PublishRemainingReplies() {
    m_pHelp = std::make_unique<THelpedNode>(m_Node, &SearchHelpedReplies<nBlackNodeKind, bLogMoves>);
    TSharedMoveList& list = m_pHelp->Moves();
    list.m_nCount = uint8_t(std::copy(m_aReplies + m_nIndex, m_aReplies + m_nCount, list.m_aMoves) - list.m_aMoves);
    std::copy(list.m_aMoves, list.m_aMoves + list.m_nCount, m_aReplies);
    m_nCount = list.m_nCount;
    Publish();
    return OpenSharing(*m_pHelp, m_Data, m_SharedWalk);
  }

  // Once its own thread has left the reply loop (a reply not mated or a stop
  // cancels the helpers): the replies a stopped helper gave back are
  // searched while the node waits, and the helpers' legal reply and
  // refutation are the node's.
  std::optional<int8_t> EndHelp(std::optional<int8_t> result) {
    const auto searchLeft = [this] {
      m_nIndex = m_SharedWalk->First();
      return SearchRepliesInOrder();
    };
    THelpFindings found;
    if (auto ended =
            EndHelpedNode(m_pHelp, m_SharedWalk, m_Node, result, searchLeft, black_node::PAUSE_SLEEP_MS, found))
      return ended;
    m_bLegalReply = m_bLegalReply || found.m_bLegalMove;
    if (found.m_nEndIndex) return found.m_nEnding;
    return std::nullopt;
  }

  // A stop, redirect or cancellation meant for the helper ends its share;
  // the reply it held goes back to the list.
  int8_t GiveUpShare() {
    if (m_nIndex < m_nCount) m_pHelped->Moves().GiveBack(m_nIndex);
    m_bShareGivenUp = true;
    return RESULT_NO_VERDICT;
  }

  std::optional<int8_t> CheckStateAfterBatch() {
    const TNodeControl control = PollSolvingState(m_Node, black_node::PAUSE_SLEEP_MS);
    if (control == TNodeControl::Stop) return RESULT_NO_MATE;
    if (control == TNodeControl::Redirect) {
      if (m_nMoves < m_Problem.m_shRedirectMoves) return RESULT_NO_VERDICT;
      if (!RestoreStateAfterRedirect(m_Node)) return RESULT_NO_MATE;
    }
    return std::nullopt;
  }

  // Plays the reply and answers it; a value when the node ends. The kind-1
  // node records the effort of a reply whose search went through (a reply
  // that ended the statistics is marked done and leaves no record); a reply
  // whose search ends the node leaves none either.
  std::optional<int8_t> SearchReply(TMove& reply) {
    if constexpr (bReports) {
      if (IsReportedRefutation(reply)) return std::nullopt;
    }
    TChessboard& child = m_Node.CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(reply, m_bScreened);
    if (made == MM_NOTMADE) return std::nullopt;
    m_bLegalReply = true;
    m_Data.m_aCurMoveIndex[m_nMoves] = m_nIndex;
    m_Data.m_aCurMoveIndex2[m_nMoves] = m_nIndex;
    if constexpr (bLogMoves) child.LogSearchMove(reply, made != MM_DEFENDS);
    if constexpr (bReports) {
      m_Report.m_Timing.emplace(reply, m_Problem, SystemClock());
      std::optional<int8_t> result = AnswerMadeReply(reply, child, made);
      if (!result) m_Report.m_Timing->Finish(m_Report.m_Statistics);
      m_Report.m_Timing.reset();
      return result;
    } else {
      const std::optional<int8_t> result = AnswerMadeReply(reply, child, made);
      if (result == RESULT_NO_MATE || result == RESULT_DOUBTFUL) NoteRefutation(reply);
      return result;
    }
  }

  std::optional<int8_t> AnswerMadeReply(TMove& reply, TChessboard& child, uint8_t made) {
    if (made == MM_DEFENDS) {
      if constexpr (bReports) {
        // White is left without mating material: a refutation, though not
        // announced before its search has confirmed it.
        ListRefutation(reply);
        if (!IsAnalysisRoot()) return RESULT_NO_MATE;
        m_Report.m_bRefuted = true;
      } else {
        return RESULT_NO_MATE;
      }
    }
    KeepZugzwangTrianglePattern(child);
    if (m_Node.m_nPass == HEURISTICS_PASS) child.TryBishopPassReduction();
    if (m_nMoves >= 3) {
      const std::optional<int8_t> known = AskRegister(child);
      if (known == RESULT_MATE) return std::nullopt;
      if (known) return *known;
    }
    m_Data.m_bPromotedFigureCaptured = 0;
    if (m_nMoves >= 3 && IsMatedByProbe(child)) {
      if constexpr (bReports) m_Report.m_Timing->MarkQuick();
      return AfterMatedReply(reply);
    }
    const int8_t answer = AnswerReply(child);
    // A helper's search that was stopped or cancelled answers nothing.
    if (m_pHelped && IsShareInterrupted(m_Data, m_Problem)) return GiveUpShare();
    if (IsMate(answer)) return AfterMatedReply(reply);
    if constexpr (bLogMoves) child.LogSearchResult(answer);
    if (answer == RESULT_NO_VERDICT) return AbandonForRedirect(answer);
    if constexpr (bReports) return ReportUnmatedReply(reply, answer);
    if (answer == RESULT_NO_MATE || answer == RESULT_DOUBTFUL) return answer;
    return CarryRepetitionCode(answer, m_Node.m_nPass == HEURISTICS_PASS ? RESULT_DOUBTFUL : RESULT_NO_MATE);
  }

  // Kind 1 at the analysed position: a refutation reported by an earlier run
  // is not searched again; a best defence chosen by an earlier run is taken
  // off the list and searched, so that a new choice can be made.
  bool IsReportedRefutation(const TMove& reply) {
    if (!IsAnalysisRoot()) return false;
    const std::vector<TMove>& reported = m_Problem.GetReportedMoves();
    const bool bListed = std::any_of(reported.begin(), reported.end(),
                                     [&](const TMove& listed) { return listed.IsSameMove(reply); });
    if (!bListed || m_Problem.RemoveFlaggedBlackMove(reply)) return false;
    m_Report.m_bRefuted = true;
    return true;
  }

  // Kind 1: the white answer found no mate after the reply. A sure answer
  // (no mate, or any answer in the final pass or without special
  // heuristics) lists and announces the reply as a refutation; the node
  // ends below the analysed position and goes on at it.
  std::optional<int8_t> ReportUnmatedReply(const TMove& reply, int8_t answer) {
    m_Report.m_Timing->MarkDone();
    m_Report.m_Statistics.m_vRecords.clear();
    const bool bSure = answer == RESULT_NO_MATE || m_Node.m_nPass == EXACT_PASS || m_Node.m_SpecialHeuristics == 0;
    if (bSure && !IsPausedOrStoppedForAll()) {
      ListRefutation(reply);
      AnnounceRefutation(reply);
    }
    if (answer == RESULT_REPETITION)
      m_Report.m_bRepetition = true;
    else if (answer != RESULT_NO_MATE)
      m_Report.m_bDoubtful = true;
    if (!IsAnalysisRoot()) return answer;
    if (answer == RESULT_NO_MATE) m_Report.m_bRefuted = true;
    AfterMatedReply(reply);  // the promotion siblings of a refuting promotion say the same
    return std::nullopt;
  }

  // A pause or stop for all threads records nothing.
  bool IsPausedOrStoppedForAll() const {
    const TSolvingState state = m_Problem.GetSolvingState();
    return state.m_nState != SOLVING_RUN && state.m_shOwner == SOLVING_OWNER_ALL;
  }

  void ListRefutation(const TMove& reply) {
    assert(m_Problem.IsOnDefenceAnalysisThread());
    m_Problem.SetBlackMoveFlag(reply, false);
    m_Report.m_Statistics.m_vRecords.clear();
    m_Report.m_Timing->MarkDone();
  }

  void AnnounceRefutation(const TMove& reply) {
    if (!m_Problem.m_pfnProgress) return;
    char text[MOVE_TEXT_SIZE];
    Move2String(reply, text, m_Node.m_Board[reply.m_From], m_Node.m_Board[reply.m_To] != EMPTY);
    m_Problem.m_pfnProgress(reply, text, m_Problem.GetId(), &m_Problem.GetDescription());
  }

  // A white answer given up for a redirect whose target is this node: the
  // reply stays undecided and is searched again once the redirect is done,
  // whether this node or another thread's carries it out. A redirect aimed
  // above the node, or a verdict withheld for another reason, goes up.
  std::optional<int8_t> AbandonForRedirect(int8_t answer) {
    const bool bGivenUp = m_Problem.RedirectsIssued() != m_nRedirectsSeen;
    if (!bGivenUp || m_nMoves < m_Problem.m_shRedirectMoves) return answer;
    m_bAbandoned = true;
    return std::nullopt;
  }

  // SH_ZUGZWANGTRIANGLES follows its pattern only while the board matches it.
  void KeepZugzwangTrianglePattern(TChessboard& child) {
    if ((child.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) && !child.MatchesQueenVersusRookPattern()) {
      child.m_SpecialHeuristics &= ~SH_ZUGZWANGTRIANGLES;
      child.m_HeurParams = child.ComputeHeurParams();
    }
  }

  // The temporary register on the position after the reply: RESULT_MATE when
  // it knows the reply mated, RESULT_NO_MATE or RESULT_DOUBTFUL when that
  // ends the node, nothing otherwise.
  std::optional<int8_t> AskRegister(TChessboard& child) {
    const bool bProbeWithExtraMoves = m_Data.m_nProbeNesting && m_Data.m_shProbeExtraMoves;
    if (!IsTempRegisterInUse(m_Node.m_nRootMoves) || (child.m_nMoves <= 2 && !bProbeWithExtraMoves))
      return std::nullopt;
    const uint8_t known = child.LookupInTempRegister(child.m_nMoves, child.m_nMoves);
    if (known == REGISTER_DOUBTFUL_NO_MATE) {
      if (child.m_nPass >= EXACT_PASS || m_Node.m_nPass >= EXACT_PASS) return std::nullopt;
      return Refuted(child, RESULT_DOUBTFUL);
    }
    if (known == REGISTER_NO_MATE) return Refuted(child, RESULT_NO_MATE);
    if (known != REGISTER_MATE) return std::nullopt;
    if (m_Problem.m_bLookForBestDefences && !IsStoredMateKept(child)) return std::nullopt;
    if constexpr (bLogMoves) child.LogSearchText("Mate found (pos.in temp.reg.)");
    return RESULT_MATE;
  }

  // While Black's defence is analysed a stored mate counts only with the
  // proof size recorded for it, so that a reply costs the same whether its
  // mate is searched or found; inside a probe nothing is counted anyway.
  bool IsStoredMateKept(TChessboard& child) {
    if constexpr (bReports) {
      if (!IsStoredMateShort(child)) {
        if (!(child.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) && child.m_OneColorPlayMode == 0 &&
            child.LookForQuickerMateInBlackNode<NODE_KIND_DEFENCE_PROOF>())
          return false;
      } else {
        m_Report.m_Timing->MarkQuick();
      }
    }
    if (m_Data.m_nProbeNesting) return true;
    if constexpr (nBlackNodeKind == NODE_KIND_SOLVING)
      return m_Problem.AddRecordedNodeCountForPosition(child.m_nMoves, child, child.m_SpecialHeuristics,
                                                       child.m_HeurParams);
    else
      return m_Problem.AddRecordedAnalysedCountForPosition(child.m_nMoves, child, child.m_SpecialHeuristics,
                                                           child.m_HeurParams);
  }

  // Kind 1: the shortest stored mate lies within the short-mate threshold.
  bool IsStoredMateShort(TChessboard& child) {
    const uint8_t known = child.LookupInTempRegister(child.m_nMoves, child.m_nMoves);
    int length = int8_t(known);
    if (known == REGISTER_MATE) {
      const int16_t shortest = child.m_nMoves > 1 ? child.FindShortestMateDepthInTempRegister(child.m_nMoves - 2) : 0;
      length = shortest > 0 ? shortest : child.m_nMoves;
    }
    const int threshold = m_Node.m_wFlags & F_DEEP_POSITION ? 13 : 11;
    return length <= threshold;
  }

  int8_t Refuted(TChessboard& child, int8_t result) {
    if constexpr (bLogMoves) {
      m_Data.m_nDoubtfulReason = result ? -1 : 0;
      child.LogSearchResult(result);
    }
    return result;
  }

  // A quicker mate found by a probe, unless the precalculated data will
  // answer for the position in the white node.
  bool IsMatedByProbe(TChessboard& child) {
    if (child.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) return false;
    if (HasPrecalculatedData(child)) return false;
    const bool bMated = m_Node.m_nPass < EXACT_PASS ? LookForQuickerMate(child) : ProbeByDepthTable(child);
    if constexpr (bLogMoves) {
      if (bMated && m_Data.m_bProbeExtraMovesUsed)
        child.LogSearchText("QuickerMate with AdditionalMoves found (with glob.reg./Nalimov lookup)");
    }
    return bMated;
  }

  static bool HasPrecalculatedData(TChessboard& child) {
    if (!(child.m_wFlags & F_GLOBAL_REGISTER_PROBE) || !child.HasNoCastlingOrEnPassantRights()) return false;
    TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
    TGlobalRegister* reg = container ? container->GetRegisterOfPositionForSearch(child) : nullptr;
    if (!reg) return false;
    TGlobalRegister::TouchLastUse(container, reg, false);
    return true;
  }

  static bool LookForQuickerMate(TChessboard& child) {
    if constexpr (nBlackNodeKind == NODE_KIND_SOLVING)
      return child.LookForQuickerMate();
    else
      return child.LookForQuickerMateInBlackNode<NODE_KIND_DEFENCE_PROOF>();
  }

  // The final pass probes only as deep as the king's situation suggests.
  bool ProbeByDepthTable(TChessboard& child) {
    const int depth = QuickerMateDepth(child);
    if (depth == -1) return LookForQuickerMate(child);
    // Depths 1-2 ask for a mate in one, 3-4 probe up to 3 plies, ... 17-18 up to 17.
    using TProbe = bool (TChessboard::*)();
    static constexpr TProbe SOLVING_PROBES[] = {&TChessboard::HasWhiteMateInOneForwarder,
                                                &TChessboard::FindMateByIterativeDeepeningUpTo3Plies,
                                                &TChessboard::FindMateByIterativeDeepeningUpTo5Plies,
                                                &TChessboard::FindMateByIterativeDeepeningUpTo7Plies,
                                                &TChessboard::FindMateByIterativeDeepeningUpTo9Plies,
                                                &TChessboard::FindMateByIterativeDeepeningUpTo11Plies,
                                                &TChessboard::FindMateByIterativeDeepeningUpTo13Plies,
                                                &TChessboard::FindMateByIterativeDeepeningUpTo15Plies,
                                                &TChessboard::FindMateByIterativeDeepeningUpTo17Plies};
    static constexpr TProbe ANALYSIS_PROBES[] = {
        &TChessboard::HasWhiteMateInOneForwarder,
        &TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 3>,
        &TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 5>,
        &TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 7>,
        &TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 9>,
        &TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 11>,
        &TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 13>,
        &TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 15>,
        &TChessboard::FindMateByIterativeDeepening<NODE_KIND_DEFENCE_PROOF, 17>};
    if (depth < 1 || depth > 18) return false;
    const TProbe* probes = nBlackNodeKind == NODE_KIND_SOLVING ? SOLVING_PROBES : ANALYSIS_PROBES;
    return (child.*probes[(depth - 1) / 2])();
  }

  int QuickerMateDepth(TChessboard& child) const {
    const int problemDepth = m_Problem.m_shLookForQuickerMateDepth;
    if (problemDepth == -1 || problemDepth > 3) return problemDepth;
    const int plies = child.m_nMoves;
    if (plies < 4) return 0;
    if (plies >= 14 && plies <= 18) return problemDepth;
    const int king = child.m_BlackKing.Square();
    const int flights = CountFlightsWithKingLifted(child);
    const int battery = child.HasWhiteSafeBatteryAgainstSquare(king) ? 1 : 0;
    const int queens = child.m_aFigureCounts[FC_WHITE_QUEENS];
    if (plies <= 13) {
      if (flights > battery + (queens ? 1 : 0)) return 0;
      return battery + queens > 1 ? 5 : 3;
    }
    if (flights > 1) return problemDepth;
    TSquareSet controlling{};
    const int control = child.CollectWhiteFiguresControllingBlackKingZone(controlling);
    if (control < flights + 5 && !(control >= flights + 3 && battery)) return problemDepth;
    if (child.HasWhiteMateInOne()) return 1;
    if (child.HasWhiteQuickMateInTwo()) return 13;
    return std::min(2 * (control - flights) - 3, 13);
  }

  // The white node's verdict on the reply; a DLFU-first try where the
  // blocked figures are about to matter.
  int8_t AnswerReply(TChessboard& child) {
    const bool bDLFUFirst = m_nMoves > 16 && m_Node.m_nRootMoves - m_nMoves < 7 && m_Data.m_bTryDLFUFirst &&
                            child.IsLastMoveBesideBoxedInListedFigure();
    if (!bDLFUFirst) return AskWhiteNode(child);
    const TSpecialHeuristics word = child.m_SpecialHeuristics;
    const uint32_t params = child.m_HeurParams;
    child.m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    child.m_HeurParams = child.ComputeHeurParams();
    int8_t answer = AskWhiteNode(child);
    child.m_SpecialHeuristics = word;
    child.m_HeurParams = params;
    if (!IsMate(answer)) answer = AskWhiteNode(child);
    return answer;
  }

  // The analysis's nodes have just asked the register about the child.
  static int8_t AskWhiteNode(TChessboard& child) {
    return child.FindMate<nWhiteNodeKind, bLogMoves, 1>(nBlackNodeKind == NODE_KIND_SOLVING);
  }

  // After a mated promotion whose mate took the promoted figure on its
  // square, the other promotions of that pawn move lead to the same position.
  // A shared list stays as it is: the siblings are searched.
  std::optional<int8_t> AfterMatedReply(const TMove& reply) {
    if (reply.PromotedKind() == 0 || !m_Data.m_bPromotedFigureCaptured) return std::nullopt;
    m_Data.m_bPromotedFigureCaptured = 0;
    if (m_SharedWalk) return std::nullopt;
    const TMove promotion = reply;
    TMove* end = std::remove_if(m_aReplies + m_nIndex + 1, m_aReplies + m_nCount, [&](const TMove& other) {
      return other.m_From == promotion.m_From && other.m_To == promotion.m_To;
    });
    m_nCount = uint8_t(end - m_aReplies);
    Publish();
    return std::nullopt;
  }

  TChessboard& m_Node;
  TSearchData& m_Data;
  TProblem& m_Problem;
  const uint16_t m_nMoves;
  const uint8_t m_nRootListModeAtEntry;
  TMove m_aReplies[MAX_SIDE_MOVES + 1];  // every reply and the pass
  uint8_t m_nCount = 0;
  uint8_t m_nIndex = 0;
  uint8_t m_nResume = 0;  // square of the next figure in lazy generation
  bool m_bLastRefutationTried = false;  // the lazy generation's first batch is behind
  std::optional<TMove> m_LeftOut;       // the last refutation, taken before its figure's batch
  bool m_bScreened = false;
  bool m_bStaticOrder = false;  // all replies at once, checks and captures first
  bool m_bMoreBatches = false;
  bool m_bLegalReply = false;
  bool m_bAbandoned = false;  // the last reply was given up for a redirect
  uint32_t m_nRedirectsSeen = 0;  // TProblem::RedirectsIssued() before the node last looked at its state
  [[no_unique_address]] TReport m_Report;
  std::optional<TSharedListWalk> m_SharedWalk;  // set while the node plays a helped node's list
  std::unique_ptr<THelpedNode> m_pHelp;         // the node as its helpers share it, while they may
  THelpedNode* m_pHelped = nullptr;             // a helper's share: the node helped
  std::optional<bool> m_bHelpable;              // the node's facts allow helpers
  bool m_bShareGivenUp = false;                 // a helper's share ended without a result
};

template <int nBlackNodeKind, int bLogMoves>
THelpFindings SearchHelpedReplies(TChessboard& copy, THelpedNode& node) {
  return TBlackNodeSearch<nBlackNodeKind, bLogMoves>(copy).Help(node);
}

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::FindMateBlackNode() {
  return TBlackNodeSearch<nBlackNodeKind, bLogMoves>(*this).Run();
}

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::FindMateBlackNodeEntry() {
  int8_t result;
  {
    TStrictEdgeScope edge(*this, 0);
    result = FindMateBlackNode<nBlackNodeKind, bLogMoves>();
  }
  if (!IsMate(result)) result = FindMateBlackNode<nBlackNodeKind, bLogMoves>();
  return result;
}
