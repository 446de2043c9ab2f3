// The pattern win searches: White wins by force within a few moves when a
// white move leaves a position a pattern test already knows as won, and the
// plain mate in two whose outcome the temporary register keeps.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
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

template <TChessboard::TReplyForm Form, TChessboard::TPatternLevel Level>
bool TChessboard::CanWhiteForceWinByPatternsAs(uint16_t levels) {
  if (m_pSearchData->m_sqPatternKeySquare < 0 || (m_pProblem && IsHaltedForThread(*this))) return false;
  // The search stays inside the ply stack below the position.
  levels = std::min<uint16_t>(levels, uint16_t((m_nMoves + 1) / 2));
  if (levels == 0) return false;
  // Every legal black reply is refuted by the inner search over the levels
  // given; a mate counts, a stalemate wins nothing.
  const auto repliesLose = [&](TChessboard& child, uint16_t innerLevels) {
    TMove replies[SIDE_MOVE_LIST_SIZE];
    uint8_t replyCount = GenerateBlackReplyList(child, replies);
    if (levels > 2) {
      replyCount = Form == TReplyForm::QueenSearch ? child.ScoreAndSortBlackReplies(replyCount, replies)
                                                   : child.ScoreAndSortBlackReplies2(replyCount, replies);
      if (replyCount == REPLY_HOLDS) return false;
    }
    if (replyCount == 0) return child.m_BlackKingChecker != CHECKER_NONE;
    bool bRefuted = true, bReplied = false;
    for (uint8_t j = 0; j < replyCount && bRefuted; ++j) {
      TChessboard& grandchild = child.CopyToNextPly();
      const uint8_t made = grandchild.MakeBlackMove(replies[j], false);
      if (made == MM_NOTMADE) continue;
      bReplied = true;
      const bool bStrong = levels <= 2 && (Form == TReplyForm::QueenSearch ? grandchild.IsStrongBlackReply()
                                                                            : grandchild.IsStrongBlackReply2());
      bRefuted = made == MM_MADE && !bStrong && grandchild.CanWhiteForceWinByPatternsAs<Form>(innerLevels);
    }
    return bRefuted && (bReplied || child.m_BlackKingChecker != CHECKER_NONE);
  };
  TMove moves[SIDE_MOVE_LIST_SIZE];
  uint8_t count = GenerateWhiteMoveList(*this, moves);
  if (levels > 3) count = ScoreAndSortWhiteMovesByRookCapture(moves, count);
  bool bFound = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove played = moves[i];
    if (child.MakeWhiteMove(played) != MM_MADE) continue;
    bool bTempo = false;
    if (!child.DoesWhiteMoveLeaveBlackHelpless() && !child.IsKeySquareMoveDecisive()) {
      if (levels < 2) continue;
      bTempo = Level == TPatternLevel::TempoTop && child.CanBlackPawnStillGuardKeySquare();
      if (!repliesLose(child, uint16_t(bTempo ? levels + 2 : levels - 1))) continue;
    }
    if constexpr (Level != TPatternLevel::Inner) m_pSearchData->m_mvPatternWin = moves[i];
    // A line through the tempo move stands only while no plain one is found.
    if (!bTempo) return true;
    bFound = true;
  }
  return bFound;
}

bool TChessboard::CanWhiteForceWinByPatterns(uint16_t levels) {
  return CanWhiteForceWinByPatternsAs<TReplyForm::QueenSearch>(levels);
}
bool TChessboard::CanWhiteForceWinByPatterns2(uint16_t levels) {
  return CanWhiteForceWinByPatternsAs<TReplyForm::PatternWin>(levels);
}

// The pattern-win depth searches.

bool TChessboard::CanWhiteForcePatternWin(int n) {
  return CanWhiteForceWinByPatternsAs<TReplyForm::QueenSearch, TPatternLevel::Top>(uint16_t(n));
}
bool TChessboard::CanWhiteForcePatternWinGuardPawnRule(int n) {
  return CanWhiteForceWinByPatternsAs<TReplyForm::PatternWin, TPatternLevel::Top>(uint16_t(n));
}
bool TChessboard::CanWhiteForcePatternWinExtended(int n) {
  return CanWhiteForceWinByPatternsAs<TReplyForm::QueenSearch, TPatternLevel::TempoTop>(uint16_t(n));
}

namespace {

// The first depth of 1 to limit at which the search succeeds, its first move
// written out; 0 and the move untouched when none does or there is no pattern.
template <typename Search>
uint16_t DeepenPatternWin(TChessboard& position, uint16_t limit, TMove& move, Search search) {
  if (position.m_pSearchData->m_sqPatternKeySquare < 0) return 0;
  for (uint16_t n = 1; n <= limit; ++n) {
    if (!search(n)) continue;
    move = position.m_pSearchData->m_mvPatternWin;
    return n;
  }
  return 0;
}

constexpr uint16_t PATTERN_WIN_DEPTH_LIMIT = 7;
constexpr uint16_t SHORT_PATTERN_WIN_DEPTH_LIMIT = 4;

}  // namespace

uint16_t TChessboard::FindPatternWinDepth(TMove& move) {
  return DeepenPatternWin(*this, PATTERN_WIN_DEPTH_LIMIT, move, [&](int n) { return CanWhiteForcePatternWin(n); });
}
uint16_t TChessboard::FindPatternWinDepthGuardPawnRule(TMove& move) {
  return DeepenPatternWin(*this, PATTERN_WIN_DEPTH_LIMIT, move,
                          [&](int n) { return CanWhiteForcePatternWinGuardPawnRule(n); });
}
uint16_t TChessboard::FindPatternWinDepthShort(TMove& move) {
  // Only the last depth looks for a line through the tempo move.
  return DeepenPatternWin(*this, SHORT_PATTERN_WIN_DEPTH_LIMIT, move, [&](int n) {
    return n < SHORT_PATTERN_WIN_DEPTH_LIMIT ? CanWhiteForcePatternWin(n) : CanWhiteForcePatternWinExtended(n);
  });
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
