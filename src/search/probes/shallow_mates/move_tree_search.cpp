// The short mate search with a move tree: the node analysis deepens it over
// 1, 3, 5 ... plies on the position it analyses and, when it mates, logs the
// tree of the lines that worked. It answers from the precalculated data and
// the temporary register where they know the position, settles the last ply
// by the mate-in-one test, and treats the capture of a black knight that
// cannot be taken back as nearly decisive. Its results go to the temporary
// register: mates to the register's own table, failures only to the
// sub-register of the heuristics in force, which never binds the final pass
// (a failure at a shallow depth says nothing of the plies left).

#include <algorithm>
#include <memory>
#include <optional>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "search/analysis/move_lists/move_tree_log.h"
#include "search/current_line.h"
#include "search/nodes/node_control.h"

namespace {

int8_t AnswerMoveTreeReplies(TChessboard& position, uint16_t depth, bool bScreened, TMoveTreeNode* tree);

constexpr uint32_t PAUSE_SLEEP_MS = 100;
// Below these plies (of the search and of the position) the moves keep
// their generation order; the root is always scored.
constexpr uint16_t SCORED_DEPTH = 11;
// The black node tries short mates up to this depth before the full one.
constexpr uint16_t SHORT_TRY_DEPTH = 7;

// Stop, pause and redirect before a move of a list: false when the search
// gives up (a stop, or a redirect aimed above the node).
bool ObeySolvingState(TChessboard& node, TMove* moves, uint8_t count, uint8_t& index) {
  const TNodeControl control = PollSolvingState(node, PAUSE_SLEEP_MS);
  if (control == TNodeControl::Stop) return false;
  if (control == TNodeControl::Search) return true;
  const TProblem& problem = *node.m_pProblem;
  if (node.m_nMoves < problem.m_shRedirectMoves) return false;
  const uint8_t operation = problem.m_nRedirectParam;
  if (operation != 0 && index > 0) {
    ApplyRedirectListOperation(moves, count, uint8_t(index - 1), operation);
    node.m_pSearchData->m_apMoveList[node.m_nMoves] = moves;
    node.m_pSearchData->m_aMoveCount[node.m_nMoves] = count;
    --index;
  }
  return RestoreStateAfterRedirect(node);
}

// A black pawn one rank above the square can take back on it.
bool CanBlackPawnRecapture(const TChessboard& position, int square) {
  if (RankOf(square) >= 6 || position.m_aFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (const int side : {-1, 1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7) continue;
    const int pawn = square + 8 + side;
    if (position.m_Board[pawn] == BLACK_PAWN && !position.IsFigurePinnedForMove<BLACK>(pawn, square)) return true;
  }
  return false;
}

// The kings two squares apart on one rank or file with the black king on
// the edge: the mate-in-one test is worth asking before any move.
bool IsKingOppositionOnTheEdge(const TChessboard& position) {
  const int white = position.m_WhiteKing.Square(), black = position.m_BlackKing.Square();
  return IsEdgeSquare(black) && SquareDistance(white, black) == 2 &&
         FileDistance(white, black) + RankDistance(white, black) == 2;
}

// Steps of the short mate search with move tree.
// Steps 1 and 2: the precalculated data, then the temporary register; a
// result when they know the position.
std::optional<int8_t> AskRegistersInMoveTreeSearch(TChessboard& position, TMoveTreeNode* tree) {
  if (position.m_nMoves == position.m_nRootMoves) return std::nullopt;
  if ((position.m_wFlags & F_GLOBAL_REGISTER_PROBE) && g_pGlobalRegisterContainer &&
      position.HasNoCastlingOrEnPassantRights()) {
    if (TGlobalRegister* reg = g_pGlobalRegisterContainer->GetRegisterOfPositionForSearch(position)) {
      const int16_t mate = reg->IsMateByIndex(position);
      TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
      if (mate >= 0) {
        const bool bMate = mate != 0 && mate <= position.m_nMoves;
        if (bMate && tree) tree->AddTempRegisterMarkerChild();
        return bMate ? RESULT_MATE : RESULT_NO_MATE;
      }
    }
  }
  if (!position.MayReadTempRegisterInShallowTest()) return std::nullopt;
  switch (position.LookupInTempRegister(position.m_nMoves, position.m_nMoves)) {
    case REGISTER_MATE:
      if (tree) tree->AddTempRegisterMarkerChild();
      return RESULT_MATE;
    case REGISTER_NO_MATE: return RESULT_NO_MATE;
    // A failure under the special heuristics binds only while they are in force.
    case REGISTER_DOUBTFUL_NO_MATE:
      if (position.m_nPass >= EXACT_PASS) return std::nullopt;
      return RESULT_DOUBTFUL;
    default: return std::nullopt;
  }
}

// Step 5: the order of White's moves; the node analysis scores them at the
// root with SH_CAPTUREKNIGHT held back, so that its own knight rule decides.
uint8_t OrderMoveTreeMoves(TChessboard& position, uint16_t depth, uint8_t count, TMove* moves) {
  if (position.m_nMoves == position.m_nRootMoves) {
    const TSpecialHeuristics word = position.m_SpecialHeuristics;
    position.m_SpecialHeuristics &= ~SH_CAPTUREKNIGHT;
    count = position.ScoreAndFilterAttackerMoves(count, moves);
    position.m_SpecialHeuristics = word;
    position.m_pSearchData->m_bCaptureKnightFlag = 0;
    return count;
  }
  if (depth >= SCORED_DEPTH && position.m_nMoves >= SCORED_DEPTH)
    return position.ScoreAndFilterAttackerMoves(count, moves);
  return count;
}

// Step 8.4: the move took a black knight that no pawn takes back and that
// stands safe or defended. With the screening the mate is proved by the
// black node; without it the black king's want of flights is taken on trust.
std::optional<int8_t> TryKnightCapture(TChessboard& position, TChessboard& child, const TMove& move, bool bScreened) {
  const int square = move.m_To;
  if (position.m_Board[square] != BLACK_KNIGHT || CanBlackPawnRecapture(child, square)) return std::nullopt;
  if (child.IsSquareAttackedByBlack(FileOf(square), RankOf(square)) &&
      !child.IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
    return std::nullopt;
  if (bScreened) {
    if (child.FindMateBlackNode<NODE_KIND_SOLVING, 0>() != RESULT_MATE) return std::nullopt;
    return RESULT_MATE;
  }
  if (child.HasBlackKingFlightSquareFrom(child.m_BlackKing.m_File, child.m_BlackKing.m_Rank)) return std::nullopt;
  return RESULT_UNPROVED_MATE;
}

}  // namespace

int8_t TChessboard::FindMateWithMoveTree(uint16_t depth, TMove& out, bool bScreened, TMoveTreeNode* tree) {
  if (auto known = AskRegistersInMoveTreeSearch(*this, tree)) return *known;
  // The mate in one names its move too: the pre-search of the node analysis
  // prefers it.
  if ((depth == 1 || IsKingOppositionOnTheEdge(*this)) && HasWhiteMateInOneByFigureMoves()) {
    out = m_pSearchData->m_LastMatingMove;
    return RESULT_MATE;
  }
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = OrderMoveTreeMoves(*this, depth, GenerateWhiteMoveList(*this, moves), moves);
  if ((m_nMoves - 5) % 6 == 0 && depth > 5) {
    if (TCurrentLineHook hook = CurrentLineHook.load()) {
      hook(this, nullptr, nullptr);
      m_pSearchData->m_nLastCurrentLineTick = GetTickCountMs();
    }
  }
  for (uint8_t index = 0; index < count; ++index) {
    if (!ObeySolvingState(*this, moves, count, index)) return RESULT_NO_MATE;
    const TMove move = moves[index];
    std::unique_ptr<TMoveTreeNode> branch;
    if (tree) {
      branch = std::make_unique<TMoveTreeNode>();
      branch->m_Move = move;
    }
    TChessboard& child = CopyToNextPly();
    TMove played = move;
    if (child.MakeWhiteMove(played) != MM_MADE) continue;
    std::optional<int8_t> result = TryKnightCapture(*this, child, move, bScreened);
    if (!result && depth >= 2) {
      const int8_t replies = AnswerMoveTreeReplies(child, uint16_t(depth - 1), bScreened, branch.get());
      if (replies != RESULT_NO_MATE) result = replies;
    }
    if (!result) continue;
    out = move;
    // A success taken on trust is never stored: it proves nothing.
    if (*result == RESULT_MATE && bScreened) StoreMoveTreeSearchResult(RESULT_MATE);
    if (branch) tree->m_Children.push_back(std::move(branch));
    return *result;
  }
  StoreMoveTreeSearchResult(RESULT_NO_MATE);
  return RESULT_NO_MATE;
}

bool TChessboard::FindMateWithMoveTreeBlackNode(uint16_t depth, bool bScreened, TMoveTreeNode* tree) {
  return AnswerMoveTreeReplies(*this, depth, bScreened, tree) != RESULT_NO_MATE;
}

namespace {

// The black node: RESULT_MATE when every reply is mated, RESULT_UNPROVED_MATE
// when some reply was answered on trust only, RESULT_NO_MATE otherwise.
int8_t AnswerMoveTreeReplies(TChessboard& position, uint16_t depth, bool bScreened, TMoveTreeNode* tree) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  uint8_t count = GenerateBlackReplyList(position, replies);
  uint8_t dropped = 0;
  // The screening judges replies only with four plies or more left; what it
  // kept is known legal.
  const bool bRepliesScreened = bScreened && position.m_nMoves >= 4;
  if (bRepliesScreened) {
    const int kept = position.ScreenDefences<0, 1, 0>(count, replies, &dropped);
    if (kept < 0) return RESULT_NO_MATE;
    count = uint8_t(kept);
  }
  auto refuted = [&] {
    if (tree) tree->ClearChildren();
    return RESULT_NO_MATE;
  };
  auto isMated = [](int8_t answer) { return answer == RESULT_MATE || answer == RESULT_UNPROVED_MATE; };
  bool bLegal = false, bUnproved = false;
  for (uint8_t index = 0; index < count; ++index) {
    if (!ObeySolvingState(position, replies, count, index)) return refuted();
    TChessboard& child = position.CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(replies[index], bRepliesScreened);
    if (made == MM_DEFENDS) return refuted();
    if (made != MM_MADE) continue;
    bLegal = true;
    TMoveTreeNode* branch = tree ? &tree->AddChild(replies[index]) : nullptr;
    int8_t answer = RESULT_NO_MATE;
    TMove first;
    // Short mates first: most replies fall to them.
    for (int shorter = 1; depth > 3 && shorter <= std::min<int>(depth - 3, SHORT_TRY_DEPTH) && !isMated(answer);
         shorter += 2) {
      const TChessboardRestorer slot(&child);
      answer = child.FindMateWithMoveTree(uint16_t(shorter), first, bScreened, branch);
    }
    if (!isMated(answer)) answer = child.FindMateWithMoveTree(uint16_t(depth - 1), first, bScreened, branch);
    if (!isMated(answer)) return refuted();
    bUnproved |= answer == RESULT_UNPROVED_MATE;
  }
  if (!bLegal && !dropped && position.m_BlackKingChecker == CHECKER_NONE) return refuted();  // stalemate
  return bUnproved ? RESULT_UNPROVED_MATE : RESULT_MATE;
}

}  // namespace

void TChessboard::StoreMoveTreeSearchResult(int8_t result) {
  if (result != RESULT_MATE) {
    StoreDoubtfulNoMateInTempRegister(m_nMoves);
    return;
  }
  const TSearchData& data = *m_pSearchData;
  const int extra = data.m_bProbeExtraMovesUsed ? data.m_shProbeExtraMoves : 0;
  StoreInTempRegister(uint16_t(m_nMoves + 2 * extra), true);
}
