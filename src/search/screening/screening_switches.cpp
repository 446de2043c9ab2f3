// The screening's reports of Black's refuting defences, and the quick mate
// searches that verify a pass under special heuristics after the cut: a kept
// reply White mates quickly, or cannot, settles the white move there and then
// instead of by the full search.

#include "search/screening/screening_switches.h"

#include <cassert>
#include <mutex>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"

namespace screening {
namespace {

constexpr uint16_t QUICK_MATE_MIN_ROOT_PLIES = 12;
constexpr uint16_t QUICK_MATE_MIN_PLIES = 10;
constexpr uint16_t NEAR_HORIZON_MIN_PLIES = 12;
constexpr int NEAR_HORIZON_FAR_FROM_ROOT = 10;
constexpr uint16_t DEEPENING_MIN_PLIES = 14;
constexpr int SHARP_LINE_ROOT_DISTANCE = 9;
constexpr int SHARP_LINE_MINOR_FIGURES = 7;
constexpr uint16_t DEEPENING_LIMIT = 6;
constexpr uint16_t DEEPENING_LIMIT_FAR = 8;
constexpr int DEEPENING_FAR_PLIES = 21;
constexpr int KING_ESCAPE_STEPS = 2;
constexpr int BLACK_PAWN_THREAT_MAX_RANK = 2;  // the 3rd rank
constexpr TSpecialHeuristics NO_DEEPENING_HEURISTICS =
    SH_SWEEPINGWHITEROOK | SH_ONECOLORPLAYPOSSIBLE | SH_ZUGZWANGTRIANGLES | SH_USEBLOCKBLACKPAWNSLEVEL | SH_SEASNAKE;

// The reports are for Black's real defences: the exact pass, or no special
// heuristic in force that could have pruned White's mates.
bool IsReportedNode(const TChessboard& node) { return node.m_nPass == EXACT_PASS || node.m_SpecialHeuristics == 0; }

// A redirect of this search to an earlier line stands above the position
// where the quick mate search started: the found result belongs to a line the
// search leaves.
bool IsRedirectedAbove(const TChessboard& node, const TSearchData& data) {
  TProblem* problem = node.m_pProblem;
  if (!problem || problem->GetSolvingState().m_nState != SOLVING_REDIRECT) return false;
  bool bRedirected = false;
  {
    std::lock_guard lock(problem->m_spinSolvingState);
    const TSolvingState state = problem->GetSolvingState();
    bRedirected = state.m_nState == SOLVING_REDIRECT &&
                  (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == data.m_shWorkerId);
  }
  return bRedirected && data.m_pQuickDeepeningStart && data.m_pQuickDeepeningStart->m_nMoves < problem->m_shRedirectMoves;
}

// Few white figures against a black king the heuristics hold: then any
// capture but a pawn's counts as sharp, and a pawn's when the capturing
// king keeps room beside it.
bool IsSurroundedKingEnding(const TChessboard& node) {
  const uint8_t* counts = node.m_aFigureCounts;
  return CountHeavyFigures(counts, WHITE) == 0 && CountMinorFigures(counts, WHITE) <= 2 &&
         (node.m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED);
}

// The move that led to the position took a figure worth counting: a bishop
// or more, or in the surrounded-king ending any figure but a pawn, or a pawn
// the capturing king stands over with room to move.
bool WasSharpCapture(TChessboard& position, bool bSurroundedKingEnding) {
  const TChessboard* before = position.m_pParent;
  const TMove& move = position.m_LastMove;
  if (!before || move.IsPass() || before->m_Board[move.m_To] == EMPTY) return false;
  const uint8_t kind = KindOf(before->m_Board[move.m_To]);
  if (!bSurroundedKingEnding) return kind >= BISHOP;
  if (kind != PAWN) return true;
  // The side that captured has its king within two files of the pawn's
  // square, on its rank or up to two ranks nearer its own first rank.
  const bool bBlackTook = (position.m_nMoves & 1) != 0;  // White to move after it
  const TKingSquare& king = bBlackTook ? position.m_BlackKing : position.m_WhiteKing;
  const int pawnRank = RankOf(move.m_To), towardHome = bBlackTook ? king.m_Rank - pawnRank : pawnRank - king.m_Rank;
  if (LineDistance(king.m_File, FileOf(move.m_To)) > 2 || towardHome < 0 || towardHome > 2) return false;
  return bBlackTook ? position.HasBlackKingFlightSquareFrom(king.m_File, king.m_Rank) : position.HasWhiteKingFlightSquare();
}

// Black's last move brought a pawn to its 2nd or 3rd rank, where it still
// stands and threatens to run through, seen from the node or else from the
// position before White's answer.
bool DidLastMoveMakePawnThreat(TChessboard& node, TChessboard& afterBlack) {
  const TMove& move = afterBlack.m_LastMove;
  if (move.IsPass() || RankOf(move.m_To) > BLACK_PAWN_THREAT_MAX_RANK) return false;
  if (afterBlack.m_Board[move.m_To] != BLACK_PAWN || node.m_Board[move.m_To] != BLACK_PAWN) return false;
  const int file = FileOf(move.m_To), rank = RankOf(move.m_To);
  return node.EvaluateBlackPawnThreat(file, rank) != 0 || afterBlack.EvaluateBlackPawnThreat(file, rank) != 0;
}

// The line is hot when the play just before the node was sharp (a capture,
// a promotion, a capture answered by check, a pawn run begun): every kept
// reply is then worth a deepening, not only the sharp ones.
bool IsLineHot(TChessboard& node) {
  const uint8_t* counts = node.m_aFigureCounts;
  if (node.m_nRootMoves - node.m_nMoves < SHARP_LINE_ROOT_DISTANCE && CountHeavyFigures(counts, WHITE) == 0) {
    const int blackHeavy = CountHeavyFigures(counts, BLACK);
    const int minors = CountMinorFigures(counts, WHITE) + CountMinorFigures(counts, BLACK);
    if (blackHeavy == 0 || (blackHeavy == 1 && minors < SHARP_LINE_MINOR_FIGURES)) return true;
  }
  // Black's last move is the move of the node's parent, Black's move before
  // it that of the parent's grandparent.
  TChessboard* afterBlack = node.m_pParent;
  if (!afterBlack) return false;
  const bool bSurrounded = IsSurroundedKingEnding(node);
  if (WasSharpCapture(*afterBlack, bSurrounded) || afterBlack->m_LastMove.PromotedKind() != 0) return true;
  TChessboard* afterWhite = afterBlack->m_pParent;
  TChessboard* afterEarlierBlack = afterWhite ? afterWhite->m_pParent : nullptr;
  if (afterEarlierBlack && afterWhite->m_BlackKingChecker != CHECKER_NONE &&
      WasSharpCapture(*afterEarlierBlack, bSurrounded))
    return true;
  return afterEarlierBlack && DidLastMoveMakePawnThreat(node, *afterBlack);
}

// A reply worth a deepening on a quiet line: it takes an officer, promotes,
// lands on a listed blocked square, makes a pawn threat, or (with the king
// held) walks the king toward open squares.
bool IsSharpReply(TChessboard& node, TChessboard& child, const TMove& reply) {
  const TFigureCode taken = node.m_Board[reply.m_To];
  if ((reply.m_From != reply.m_To && KindOf(taken) >= BISHOP) || reply.PromotedKind() != 0) return true;
  if (child.IsLastMoveTargetInDLFUList()) return true;
  const TFigureCode mover = node.m_Board[reply.m_From];
  if (mover == BLACK_PAWN && child.EvaluateBlackPawnThreat(FileOf(reply.m_To), RankOf(reply.m_To)) != 0) return true;
  return mover == BLACK_KING && (node.m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED) &&
         TChessboard::CanBlackKingReachOpenSquareInSteps(child, KING_ESCAPE_STEPS, FileOf(reply.m_To), RankOf(reply.m_To));
}

// The reply played on the child slot; null when the move maker refuses it.
TChessboard* PlayKeptReply(TChessboard& node, const TMove& entry) {
  TChessboard& child = node.CopyToNextPly();
  TMove reply = entry;
  return child.MakeBlackMove(reply, false) == MM_MADE ? &child : nullptr;
}

bool IsNearHorizonGatePassed(const TChessboard& node) {
  if (node.m_nMoves < NEAR_HORIZON_MIN_PLIES) return false;
  return node.m_nRootMoves - node.m_nMoves < NEAR_HORIZON_FAR_FROM_ROOT || node.HadRecentDecisiveEvent();
}

bool IsFirstSeriesDue(const TChessboard& node, const TSearchData& data) {
  const bool bPassMarked = node.m_OneColorPlayMode == 1 || node.m_OneColorPlayMode == 2;
  return node.m_nRootMoves >= QUICK_MATE_MIN_ROOT_PLIES && node.m_nMoves >= QUICK_MATE_MIN_PLIES &&
         data.m_nQuickDeepeningNesting == 0 && data.m_nProbeNesting == 0 &&
         !((node.m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && bPassMarked);
}

bool IsSecondSeriesDue(const TChessboard& node, const TSearchData& data) {
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  if (node.m_nMoves < DEEPENING_MIN_PLIES || data.m_nNodeAnalysisNesting != 0 || (word & NO_DEEPENING_HEURISTICS))
    return false;
  return !(word & SH_FINDFORCEDMATE) || data.m_bFFMPreliminary || data.m_chVerifyHeuristics > VERIFY_HEURISTICS_NO ||
         data.m_bFFMCycleTwice;
}

// A nonzero result of a quick mate search on the child: logged first; then
// a depth bound hands the node's depth mark to the next ply, unless the
// first series finds the search redirected above where it started, which
// ends the screening with the repetition code (true).
enum class TRedirectTest { ASKED, NOT_ASKED };
bool NoteQuickMateResult(TScreeningState& state, TChessboard& child, const TMove& reply, uint8_t result,
                         const TQuickMateOptions& options, TRedirectTest redirect) {
  if (options.bLogMoves) child.LogSearchMove(reply, true);
  if (result != QUICK_MATE_DEPTH_BOUND) return false;
  if (redirect == TRedirectTest::ASKED && IsRedirectedAbove(state.node, state.data)) return true;
  CopyDepthMarkToNextPly(state.data, state.node.m_nMoves);
  return false;
}

}  // namespace

void ReportDefence(const TChessboard& node, const TMove& reply) {
  TProblem* problem = node.m_pProblem;
  if (!problem || !IsReportedNode(node)) return;
  // The reported moves have one writer, the analysis thread: no lock.
  assert(problem->IsOnDefenceAnalysisThread());
  problem->SetBlackMoveFlag(reply, false);
  if (!problem->m_pfnReportDefence) return;
  char text[MOVE_TEXT_SIZE];
  const bool bCapture = reply.m_From != reply.m_To && node.m_Board[reply.m_To] != EMPTY;
  Move2String(reply, text, node.m_Board[reply.m_From], bCapture);
  problem->m_pfnReportDefence(*problem, reply, std::string(text));
}

void ReportRegisterDefence(const TChessboard& node, const TMove& reply) {
  TProblem* problem = node.m_pProblem;
  if (!problem) return;
  assert(problem->IsOnDefenceAnalysisThread());
  problem->AddReportedMoveAtFront(reply);
}

int TryQuickMatesOnKeptReplies(TScreeningState& state, TMove* pMoves, int kept, const TQuickMateOptions& options) {
  TChessboard& node = state.node;
  TSearchData& data = state.data;
  if (kept < 1 || node.m_nPass >= EXACT_PASS || node.m_SpecialHeuristics == 0) return kept;
  if (state.values.bHorizonWithin14 && !IsNearHorizonGatePassed(node)) return kept;
  if (!IsFirstSeriesDue(node, data)) return kept;

  data.m_nQuickMateDepth = 0;
  for (int index = 1; index < kept; ++index) {
    TChessboard* child = PlayKeptReply(node, pMoves[index]);
    const uint8_t result = child ? child->TryQuickMateBeforeScreening() : 0;
    if (result == 0) continue;
    if (NoteQuickMateResult(state, *child, pMoves[index], result, options, TRedirectTest::ASKED))
      return RESULT_REPETITION;
    if (!options.bCollectRefutations) return -int(result);
  }

  if (!IsSecondSeriesDue(node, data)) return kept;
  const uint16_t limit =
      node.m_nMoves < DEEPENING_FAR_PLIES || (node.m_SpecialHeuristics & SH_FINDFORCEDMATE) ? DEEPENING_LIMIT : DEEPENING_LIMIT_FAR;
  const uint16_t start = uint16_t(data.m_nQuickMateDepth + 2);
  if (start > limit) return kept;
  const bool bHot = IsLineHot(node);
  // When the first series already went to limit - 2 the first reply is left out.
  for (int index = start == limit ? 1 : 0; index < kept; ++index) {
    TChessboard* child = PlayKeptReply(node, pMoves[index]);
    if (!child || (!bHot && !IsSharpReply(node, *child, pMoves[index])) || IsGlobalRegisterOfPositionLoaded(*child))
      continue;
    const uint8_t result = child->FindQuickMateByDeepening(start, limit, true);
    if (result == 0) continue;
    NoteQuickMateResult(state, *child, pMoves[index], result, options, TRedirectTest::NOT_ASKED);
    if (!options.bCollectRefutations) return -int(result);
  }
  return kept;
}

}  // namespace screening
