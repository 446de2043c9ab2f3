// The pattern win searches: White wins by force within a few moves when a
// white move leaves a position a pattern test already knows as won, and the
// plain mate in two whose outcome the temporary register keeps.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"
#include "problems/problem.h"

namespace {

// ScoreAndSortBlackReplies: a reply holds, the white move fails.
constexpr uint8_t REPLY_HOLDS = 255;

// Any state but running, meant for every thread or this one, ends the search.
bool IsHaltedForThread(const TChessboard& position) {
  const TSolvingState state = position.m_pProblem->GetSolvingState();
  return state.m_nState != SOLVING_RUN &&
         (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == position.m_pSearchData->m_shWorkerId);
}

}  // namespace

template <TChessboard::TReplyForm Form>
bool TChessboard::CanWhiteForceWinByPatternsAs(uint16_t levels) {
  if (m_pSearchData->m_sqPatternKeySquare < 0 || (m_pProblem && IsHaltedForThread(*this))) return false;
  // The search stays inside the ply stack below the position.
  levels = std::min<uint16_t>(levels, uint16_t((m_nMoves + 1) / 2));
  if (levels == 0) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  uint8_t count = GenerateWhiteMoveList(*this, moves);
  if (levels > 3) count = ScoreAndSortWhiteMovesByRookCapture(moves, count);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove played = moves[i];
    if (child.MakeWhiteMove(played) != MM_MADE) continue;
    if (child.DoesWhiteMoveLeaveBlackHelpless() || child.IsKeySquareMoveDecisive()) return true;
    if (levels < 2) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    uint8_t replyCount = GenerateBlackReplyList(child, replies);
    if (levels > 2) {
      replyCount = Form == TReplyForm::QueenSearch ? child.ScoreAndSortBlackReplies(replyCount, replies)
                                                   : child.ScoreAndSortBlackReplies2(replyCount, replies);
      if (replyCount == REPLY_HOLDS) continue;
    }
    if (replyCount == 0) {
      if (child.m_BlackKingChecker != CHECKER_NONE) return true;  // mate; stalemate wins nothing
      continue;
    }
    bool bRefuted = true, bReplied = false;
    for (uint8_t j = 0; j < replyCount && bRefuted; ++j) {
      TChessboard& grandchild = child.CopyToNextPly();
      const uint8_t made = grandchild.MakeBlackMove(replies[j], false);
      if (made == MM_NOTMADE) continue;
      bReplied = true;
      const bool bStrong = levels <= 2 && (Form == TReplyForm::QueenSearch ? grandchild.IsStrongBlackReply()
                                                                            : grandchild.IsStrongBlackReply2());
      bRefuted = made == MM_MADE && !bStrong &&
                 grandchild.CanWhiteForceWinByPatternsAs<Form>(uint16_t(levels - 1));
    }
    if (bRefuted && (bReplied || child.m_BlackKingChecker != CHECKER_NONE)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteForceWinByPatterns(uint16_t levels) {
  return CanWhiteForceWinByPatternsAs<TReplyForm::QueenSearch>(levels);
}
bool TChessboard::CanWhiteForceWinByPatterns2(uint16_t levels) {
  return CanWhiteForceWinByPatternsAs<TReplyForm::PatternWin>(levels);
}

bool TChessboard::HasWhiteMateInTwoStored() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = m_nMoves >= 3 ? GenerateWhiteMoveList(*this, moves) : 0;
  TMove mating{};
  bool bFound = false;
  for (uint8_t i = 0; i < count && !bFound; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove played = moves[i];
    if (child.MakeWhiteMove(played) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const uint8_t replyCount = GenerateBlackReplyList(child, replies);
    bool bRefuted = true, bReplied = false;
    for (uint8_t j = 0; j < replyCount && bRefuted; ++j) {
      TChessboard& grandchild = child.CopyToNextPly();
      const uint8_t made = grandchild.MakeBlackMove(replies[j], false);
      if (made == MM_NOTMADE) continue;
      bReplied = true;
      bRefuted = made == MM_MADE && grandchild.HasWhiteMateInOne();
    }
    // Mate, or every legal reply mated; stalemate is no mate.
    bFound = bRefuted && (bReplied || child.m_BlackKingChecker != CHECKER_NONE);
    if (bFound) mating = moves[i];
  }
  if (m_pProblem) StoreInTempRegister(3, bFound);
  if (bFound) m_pSearchData->m_KeyMove = mating;
  return bFound;
}
