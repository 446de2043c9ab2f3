// Mate searches that follow one black figure: the sea-snake candidate
// generator asks whether White can force, within a small budget of plies,
// either mate or a position in which the black officer that left its square
// during the line stands there again (the bind restored); the sea-snake
// escape test asks the same of a black checker that moved on. A pruned
// AND-OR search on the ply stack: the cheap mate tests first, then the white
// moves in a scored order against the replies the reduced screening keeps,
// with a budget that grows when White safely takes a freshly promoted figure
// (or, tracking the checker, promotes safely to a queen) and shrinks when
// Black can win the white figure that moved.

#include <algorithm>

#include "board/record/search_data.h"
#include "registers/temporary/temp_register_gate.h"

namespace {

bool IsTrackingBonusMove(TChessboard& position, TChessboard& child, const TMove& move, uint16_t depth,
                         bool bTakesPromoted);

constexpr int8_t NO_TRACKED_SQUARE = -1;
// Plies by which the budget of Black's replies grows after White takes a
// figure Black has just promoted: at the entry, and deeper down.
constexpr uint16_t ENTRY_PROMOTION_BONUS = 10;
constexpr uint16_t DEEP_PROMOTION_BONUS = 6;
// Plies the budget loses when Black can win the white figure that moved.
constexpr uint16_t LOSS_PENALTY = 4;
constexpr uint16_t MIN_REPLY_BUDGET = 3;

// Where the tracked black figure stands after the reply.
int8_t FollowTrackedFigure(int8_t tracked, const TMove& whiteMove, const TMove& reply) {
  if (tracked == NO_TRACKED_SQUARE || whiteMove.m_To == tracked) return NO_TRACKED_SQUARE;
  return reply.m_From == tracked ? int8_t(reply.m_To) : tracked;
}

bool IsMateInShallowTestRegister(const TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  const bool bDeepEnough = position.m_nMoves > 2 || (data.m_nProbeNesting != 0 && data.m_shProbeMoves != 0);
  return IsTempRegisterInUse(position.m_nRootMoves) && bDeepEnough && position.m_pParent &&
         position.IsMateInTemporaryRegister();
}

}  // namespace

template <TChessboard::TFigureTrackingForm Form>
bool TChessboard::SearchMateTrackingFigure(uint16_t budget, int8_t tracked, int8_t goal) {
  constexpr bool bEntry = Form == TFigureTrackingForm::OntoSquareEntry;
  constexpr bool bChecker = Form == TFigureTrackingForm::Checker;
  if (HasWhiteMateInOne()) return true;
  if constexpr (!bEntry) {
    if (budget == 1 || m_nMoves == 1) return false;
  }
  const bool bRegisterMate =
      bChecker ? IsTempRegisterInUse(m_nRootMoves) && IsMateInTemporaryRegister() : IsMateInShallowTestRegister(*this);
  if (bRegisterMate) return true;
  if (bEntry || budget == 7 || budget == 8) {
    if (FindMateByIterativeDeepeningUpTo7Plies()) return true;
  } else if (budget >= 9) {
    if (FindMateByIterativeDeepeningUpTo9Plies()) return true;
  } else if (budget >= 5) {
    if (FindMateByIterativeDeepeningUpTo5Plies()) return true;
  }
  const bool bPromotionCase = m_pParent && m_LastMove.PromotedKind() != 0 && budget < m_nMoves;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  uint8_t count = GenerateWhiteMoveList(*this, moves);
  if (bEntry || budget > 6) count = ScoreAndSortWhiteMoves(count, moves);
  const bool bScreen = bEntry || budget >= 5;
  for (uint8_t i = 0; i < count; ++i) {
    const TMove move = moves[i];
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bTakesPromoted =
        bPromotionCase && move.m_To == m_LastMove.m_To && !child.CanBlackTakeNewWhiteFigure(move.m_To);
    bool bBonus = bTakesPromoted;
    if constexpr (bChecker) bBonus = IsTrackingBonusMove(*this, child, move, budget, bTakesPromoted);
    const uint16_t bonus = bBonus ? (bEntry ? ENTRY_PROMOTION_BONUS : DEEP_PROMOTION_BONUS) : 0;
    const uint16_t penalty = child.CanSideToMoveWinLastMovedFigure() ? LOSS_PENALTY : 0;
    const uint16_t replyBudget = std::max<int>(budget + bonus - penalty, MIN_REPLY_BUDGET);
    TMove replies[SIDE_MOVE_LIST_SIZE];
    int replyCount = GenerateBlackReplyList(child, replies);
    uint8_t bReplied = 0;
    if (bScreen) {
      replyCount = child.ScreenDefencesReduced<0, 1>(uint8_t(replyCount), replies, &bReplied);
      if (replyCount < 0) continue;
    }
    bool bFailed = false;
    for (int r = 0; r < replyCount && !bFailed; ++r) {
      TChessboard& reply = child.CopyToNextPly();
      const uint8_t made = reply.MakeBlackMove(replies[r], false);
      if (made == MM_NOTMADE) continue;
      bReplied = 1;
      if (made != MM_MADE || (replyBudget >= 7 && reply.EvaluateMatePatterns<0>(nullptr) > 0)) {
        bFailed = true;
        continue;
      }
      const int8_t next = FollowTrackedFigure(tracked, move, replies[r]);
      if (goal != NO_TRACKED_SQUARE && next == goal) continue;
      constexpr TFigureTrackingForm Deeper = bChecker ? Form : TFigureTrackingForm::OntoSquareDeeper;
      bFailed = !reply.SearchMateTrackingFigure<Deeper>(uint16_t(replyBudget - 2), next, goal);
    }
    if (!bFailed && (bReplied || child.m_BlackKingChecker != CHECKER_NONE)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteForceMateOrFigureOntoSquare(uint16_t budget, int8_t tracked, int8_t goal) {
  return SearchMateTrackingFigure<TFigureTrackingForm::OntoSquareEntry>(budget, tracked, goal);
}

bool TChessboard::CanWhiteForceMateOrFigureOntoSquareDeeper(uint16_t budget, int8_t tracked, int8_t goal) {
  return SearchMateTrackingFigure<TFigureTrackingForm::OntoSquareDeeper>(budget, tracked, goal);
}

bool TChessboard::FindMateTrackingBlackFigure(uint16_t depth, int8_t tracked, int8_t stop) {
  return SearchMateTrackingFigure<TFigureTrackingForm::Checker>(depth, tracked, stop);
}

namespace {

// Tracking a black checker, the reply budget grows after a queen promotion
// Black cannot take (unless Black has just taken a white officer), and after
// White safely takes a figure Black has just promoted, deep enough, when
// White's previous move was a quiet queen promotion or threatened mate.
bool IsTrackingBonusMove(TChessboard& position, TChessboard& child, const TMove& move, uint16_t depth,
                         bool bTakesPromoted) {
  if (move.PromotedKind() == QUEEN && !child.CanBlackTakeNewWhiteFigure(move.m_To)) {
    const bool bBlackTookOfficer =
        position.m_pParent && KindOf(position.m_pParent->m_Board[position.m_LastMove.m_To]) >= BISHOP;
    if (!bBlackTookOfficer) return true;
  }
  if (!bTakesPromoted || depth < 7 || !position.m_pParent) return false;
  const TChessboard& afterWhite = *position.m_pParent;
  if (afterWhite.m_BlackKingChecker != CHECKER_NONE) return false;
  if (afterWhite.m_LastMove.PromotedKind() == QUEEN) return true;
  return position.DoesWhiteThreatenMateAtAncestor(child, *position.m_pParent);
}

}  // namespace

bool TChessboard::DoesWhiteThreatenMateAtAncestor(TChessboard& descendant, TChessboard& ancestor) {
  if (ancestor.m_BlackKingChecker != CHECKER_NONE) return false;
  // The line from the ancestor down is replayed afterwards: the pass below
  // overwrites the ancestor's child slot, where the line lives.
  TMove line[PLY_STACK_SIZE];
  int length = 0;
  for (const TChessboard* position = &descendant; position && position != &ancestor; position = position->m_pParent)
    line[length++] = position->m_LastMove;
  TChessboard& pass = ancestor.CopyToNextPly();
  bool bThreat = pass.MakeBlackNullMove() && (pass.HasWhiteMateInOne() || pass.HasMateWithinThreePliesCapped() ||
                                              pass.HasScreenedMateWithinFivePlies());
  TChessboard* position = &ancestor;
  while (length > 0) {
    TChessboard& next = position->CopyToNextPly();
    TMove move = line[--length];
    if (position->m_nMoves & 1)
      next.MakeWhiteMove(move);
    else
      next.MakeBlackMove(move, true);
    position = &next;
  }
  return bThreat;
}
