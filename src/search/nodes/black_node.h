#pragma once
// The black-to-move node of the mate search (kind 0): every legal reply of
// Black must be met by a forced mate within the plies left. Each reply is
// played into the ply slot m_nMoves and answered, cheapest first, by the
// temporary register, a quicker-mate probe and finally the white node.
//
// Included only by the instance files in search/instances/.

#include <algorithm>
#include <optional>

#include "board/material.h"
#include "board/search_data.h"
#include "problems/problem.h"
#include "registers/global_register.h"
#include "search/nodes/edge_retry.h"
#include "search/nodes/node_control.h"

namespace black_node {

// Above 4 plies every batch is all replies, screened; at 4 plies too when
// special heuristics are on or the black king has at most this many flights.
constexpr uint8_t LAZY_FLIGHT_SQUARES = 4;
constexpr uint32_t PAUSE_SLEEP_MS = 100;

// The black king's flight squares counted with the king lifted, so that
// squares behind it on a checking line count as attacked.
inline uint8_t CountFlightsWithKingLifted(TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  position.SetSquare(king, EMPTY);
  const uint8_t flights = position.CountBlackKingFlightSquares();
  position.SetSquare(king, BLACK_KING);
  return flights;
}

// White covers the square with the black king lifted off its own.
inline bool IsCoveredWithBlackKingLifted(TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  position.SetSquare(king, EMPTY);
  const bool covered = position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
  position.SetSquare(king, BLACK_KING);
  return covered;
}

}  // namespace black_node

template <int bLogMoves>
class TBlackNodeSearch {
 public:
  explicit TBlackNodeSearch(TChessboard& node)
      : m_Node(node), m_Data(*node.m_pSearchData), m_Problem(*node.m_pProblem), m_nMoves(node.m_nMoves) {}

  int8_t Run() {
    if (!WaitWhileSuspendedByScheduler(m_Node)) return RESULT_NO_MATE;
    m_Data.m_ashPlyValue[m_nMoves] = 0;
    if (m_nMoves == 0) return m_Node.m_BlackKingChecker != CHECKER_NONE && !m_Node.HasBlackAnswerToCheck();
    if (CanBlackTakeLoneWhiteFigure()) return RESULT_NO_MATE;
    m_bScreened = ShouldScreen();
    do {
      if (auto result = GenerateBatch()) return *result;
      if (auto result = SearchBatch()) return *result;
      if (auto result = CheckStateAfterBatch()) return *result;
    } while (m_bMoreBatches);
    return m_bLegalReply || m_Node.m_BlackKingChecker != CHECKER_NONE;
  }

 private:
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

  bool ShouldScreen() {
    if (m_nMoves > 4) return true;
    return m_nMoves == 4 && (m_Node.m_SpecialHeuristics != 0 ||
                             black_node::CountFlightsWithKingLifted(m_Node) < black_node::LAZY_FLIGHT_SQUARES);
  }

  // Fills the reply list with the next batch; a value when the node ends.
  std::optional<int8_t> GenerateBatch() {
    m_nCount = 0;
    m_bMoreBatches = false;
    const bool bInCheck = m_Node.m_BlackKingChecker != CHECKER_NONE;
    if (bInCheck) {
      m_nCount = m_Node.GenerateBlackCheckEvasions(m_aReplies);
    } else if (m_bScreened) {
      for (int square = 0; square < 64; ++square)
        m_nCount += m_Node.GenerateBlackFigureMoves(square, m_aReplies + m_nCount);
    } else {
      GenerateNextFigureReplies();
    }
    if (m_bScreened) {
      uint8_t dropped = 0;
      const int kept = m_Node.ScreenDefences<bLogMoves, 1, 0>(m_nCount, m_aReplies, &dropped);
      m_bLegalReply = dropped != 0;
      if (kept < 0) return ScreeningFailed(kept);
      m_nCount = uint8_t(kept);
    }
    if (m_Node.m_OneColorPlayMode != 0 && !bInCheck) {
      const TSquare king = TSquare(m_Node.m_BlackKing.Square());
      m_aReplies[m_nCount++] = TMove{king, king, 0, 0};
    }
    Publish();
    if (m_bScreened) NoteQueenPinningRook();
    return std::nullopt;
  }

  // One black figure's moves, the next in square order that has any.
  void GenerateNextFigureReplies() {
    for (; m_nResume < 64; ++m_nResume) {
      if (!IsBlack(m_Node.m_Board[m_nResume])) continue;
      m_nCount = m_Node.GenerateBlackFigureMoves(m_nResume, m_aReplies);
      if (m_nCount) {
        ++m_nResume;
        m_bMoreBatches = true;
        return;
      }
    }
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
    if (IsRepetitionCode(code)) return CarryRepetitionCode(int8_t(code), RESULT_DOUBTFUL);
    if constexpr (bLogMoves) m_Node.LogSearchResult(code == RESULT_DOUBTFUL ? RESULT_DOUBTFUL : RESULT_NO_MATE);
    return code == SCREENING_NO_MATE ? RESULT_NO_MATE : RESULT_DOUBTFUL;
  }

  // A repetition code from below goes up while this node lies below its ply
  // bound; otherwise it ends here with ending.
  int8_t CarryRepetitionCode(int8_t code, int8_t ending) {
    const int16_t bound = m_Data.m_ashPlyValue[m_nMoves - 1];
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

  // A reply given up for a redirect is looked after even when it was the last.
  std::optional<int8_t> SearchBatch() {
    m_nIndex = 0;
    while (m_nIndex < m_nCount || m_bAbandoned) {
      if (auto result = ObeySolvingState()) return *result;
      if (m_nIndex >= m_nCount) break;
      if (auto result = SearchReply(m_aReplies[m_nIndex])) return *result;
      ++m_nIndex;
    }
    m_bAbandoned = false;
    return std::nullopt;
  }

  // Stop, pause and redirect before a reply. Below the redirect's target the
  // node gives up without a verdict; at or above it the replies are
  // reordered and the one abandoned below is searched again.
  std::optional<int8_t> ObeySolvingState() {
    const TNodeControl control = PollSolvingState(m_Node, black_node::PAUSE_SLEEP_MS);
    if (control == TNodeControl::Stop) return RESULT_NO_MATE;
    if (control == TNodeControl::Search) return std::nullopt;
    if (m_nMoves < m_Problem.m_shRedirectMoves) return RESULT_NO_VERDICT;
    const uint8_t operation = m_Problem.m_nRedirectParam;
    if (m_nIndex > 0 && (operation != 0 || m_bAbandoned)) {
      if (operation != 0) {
        ApplyRedirectListOperation(m_aReplies, m_nCount, m_nIndex - 1, operation);
        Publish();
      }
      --m_nIndex;
    }
    m_bAbandoned = false;
    if (!RestoreStateAfterRedirect(m_Node)) return RESULT_NO_MATE;
    return std::nullopt;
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

  // Plays the reply and answers it; a value when the node ends.
  std::optional<int8_t> SearchReply(TMove& reply) {
    TChessboard& child = m_Node.CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(reply, m_bScreened);
    if (made == MM_NOTMADE) return std::nullopt;
    m_bLegalReply = true;
    m_Data.m_aCurMoveIndex[m_nMoves] = m_nIndex;
    m_Data.m_aCurMoveIndex2[m_nMoves] = m_nIndex;
    if constexpr (bLogMoves) child.LogSearchMove(reply, made != MM_DEFENDS);
    if (made == MM_DEFENDS) return RESULT_NO_MATE;
    KeepZugzwangTrianglePattern(child);
    if (m_Node.m_nPass == 1) child.TryBishopPassReduction();
    if (m_nMoves >= 3) {
      const std::optional<int8_t> known = AskRegister(child);
      if (known == RESULT_MATE) return std::nullopt;
      if (known) return *known;
    }
    m_Data.m_bPromotedFigureCaptured = 0;
    if (m_nMoves >= 3 && IsMatedByProbe(child)) return AfterMatedReply(reply);
    const int8_t answer = AnswerReply(child);
    if (IsMate(answer)) return AfterMatedReply(reply);
    if constexpr (bLogMoves) child.LogSearchResult(answer);
    if (answer == RESULT_NO_MATE || answer == RESULT_DOUBTFUL) return answer;
    if (answer == RESULT_NO_VERDICT) return AbandonForRedirect(answer);
    return CarryRepetitionCode(answer, m_Node.m_nPass == 1 ? RESULT_DOUBTFUL : RESULT_NO_MATE);
  }

  // A white answer given up for a redirect whose target is this node: the
  // reply stays undecided and is searched again once the redirect is done.
  std::optional<int8_t> AbandonForRedirect(int8_t answer) {
    const TSolvingState state = m_Problem.GetSolvingState();
    const bool bForThisNode = state.m_nState == SOLVING_REDIRECT &&
                              (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == m_Data.m_shWorkerId) &&
                              m_nMoves >= m_Problem.m_shRedirectMoves;
    if (!bForThisNode) return answer;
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
    if (m_Node.m_nRootMoves <= 9 || (child.m_nMoves <= 2 && !bProbeWithExtraMoves)) return std::nullopt;
    const uint8_t known = child.LookupInTempRegister(child.m_nMoves, child.m_nMoves);
    if (known == REGISTER_DOUBTFUL_NO_MATE) {
      if (child.m_nPass >= 2 || m_Node.m_nPass >= 2) return std::nullopt;
      return Refuted(child, RESULT_DOUBTFUL);
    }
    if (known == REGISTER_NO_MATE) return Refuted(child, RESULT_NO_MATE);
    if (known != REGISTER_MATE) return std::nullopt;
    if (m_Problem.m_bLookForBestDefences && !m_Data.m_nProbeNesting &&
        !m_Problem.AddRecordedNodeCountForPosition(child.m_nMoves, child, child.m_SpecialHeuristics,
                                                   child.m_HeurParams))
      return std::nullopt;
    if constexpr (bLogMoves) child.LogSearchText("Mate found (pos.in temp.reg.)");
    return RESULT_MATE;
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
    const bool bMated = m_Node.m_nPass < 2 ? child.LookForQuickerMate() : ProbeByDepthTable(child);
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

  // The final pass probes only as deep as the king's situation suggests.
  bool ProbeByDepthTable(TChessboard& child) {
    const int depth = QuickerMateDepth(child);
    if (depth == -1) return child.LookForQuickerMate();
    // Depths 1-2 ask for a mate in one, 3-4 probe up to 3 plies, ... 17-18 up to 17.
    using TProbe = bool (TChessboard::*)();
    static constexpr TProbe PROBES[] = {&TChessboard::HasWhiteMateInOneForwarder,
                                        &TChessboard::FindMateByIterativeDeepeningUpTo3Plies,
                                        &TChessboard::FindMateByIterativeDeepeningUpTo5Plies,
                                        &TChessboard::FindMateByIterativeDeepeningUpTo7Plies,
                                        &TChessboard::FindMateByIterativeDeepeningUpTo9Plies,
                                        &TChessboard::FindMateByIterativeDeepeningUpTo11Plies,
                                        &TChessboard::FindMateByIterativeDeepeningUpTo13Plies,
                                        &TChessboard::FindMateByIterativeDeepeningUpTo15Plies,
                                        &TChessboard::FindMateByIterativeDeepeningUpTo17Plies};
    if (depth < 1 || depth > 18) return false;
    return (child.*PROBES[(depth - 1) / 2])();
  }

  int QuickerMateDepth(TChessboard& child) const {
    const int problemDepth = m_Problem.m_shLookForQuickerMateDepth;
    if (problemDepth == -1 || problemDepth > 3) return problemDepth;
    const int plies = child.m_nMoves;
    if (plies < 4) return 0;
    if (plies >= 14 && plies <= 18) return problemDepth;
    const int king = child.m_BlackKing.Square();
    const int flights = black_node::CountFlightsWithKingLifted(child);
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
    if (!bDLFUFirst) return child.FindMate<0, bLogMoves, 1>(true);
    const TSpecialHeuristics word = child.m_SpecialHeuristics;
    const uint32_t params = child.m_HeurParams;
    child.m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    child.m_HeurParams = child.ComputeHeurParams();
    int8_t answer = child.FindMate<0, bLogMoves, 1>(true);
    child.m_SpecialHeuristics = word;
    child.m_HeurParams = params;
    if (!IsMate(answer)) answer = child.FindMate<0, bLogMoves, 1>(true);
    return answer;
  }

  // After a mated promotion whose mate took the promoted figure on its
  // square, the other promotions of that pawn move lead to the same position.
  std::optional<int8_t> AfterMatedReply(const TMove& reply) {
    if (reply.PromotedKind() == 0 || !m_Data.m_bPromotedFigureCaptured) return std::nullopt;
    m_Data.m_bPromotedFigureCaptured = 0;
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
  TMove m_aReplies[MAX_SIDE_MOVES + 1];  // every reply and the pass
  uint8_t m_nCount = 0;
  uint8_t m_nIndex = 0;
  uint8_t m_nResume = 0;  // square of the next figure in lazy generation
  bool m_bScreened = false;
  bool m_bMoreBatches = false;
  bool m_bLegalReply = false;
  bool m_bAbandoned = false;  // the last reply was given up for a redirect
};

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::FindMateBlackNode() {
  static_assert(nBlackNodeKind == 0, "the black nodes of the defence analysis are built with it");
  return TBlackNodeSearch<bLogMoves>(*this).Run();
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
