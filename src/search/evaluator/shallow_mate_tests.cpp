// The shallow mate tests that the pattern evaluator's rules ask on the
// position after a black reply: can White still force a short mate? They go
// through the register protocol of the short searches, so that the same
// question asked in another branch or by another thread costs one lookup.

#include "board/record/search_data.h"

namespace {

bool IsSingleReplyWorthFollowing(const TChessboard& position, const TMove& reply);

bool IsCorner(int square) { return square == 0 || square == 7 || square == 56 || square == 63; }

}  // namespace

// The mate in two by a check that leaves a single reply.

bool TChessboard::HasMateInTwoBySingleReplyCheck() {
  const uint8_t known = ProbeShortSearchRegister(3);
  if (known != REGISTER_UNKNOWN) return known == REGISTER_MATE;
  if (m_nMoves < 3) return m_nMoves >= 1 && HasWhiteMateInOne();
  const uint32_t refusals = m_pSearchData->m_nHeuristicRefusals;
  TMove checks[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(checks[i]) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const uint8_t legal = child.FilterLegalBlackMoves(replies, GenerateBlackReplyList(child, replies));
    // Checkmate at once; the register keeps the longer question open.
    if (legal == 0) return true;
    if (legal > 1) continue;
    TMove& reply = replies[0];
    if (!IsSingleReplyWorthFollowing(child, reply)) continue;
    TChessboard& answer = CopyToChildSlot(child);
    const uint8_t made = answer.MakeBlackMove(reply, true);
    if (made == MM_DEFENDS) continue;
    const bool bMate = made == MM_MADE ? answer.HasWhiteMateInOne() : child.m_BlackKingChecker != CHECKER_NONE;
    if (!bMate) continue;
    StoreShortSearchResult(3, true, refusals);
    return true;
  }
  return false;
}

namespace {

// Black to move after a check: the single legal reply is one the
// single-reply tests follow (neither a capture nor a king step off the corners).
bool IsSingleReplyWorthFollowing(const TChessboard& position, const TMove& reply) {
  // A capture or a king step into the open is too rich a choice for a test
  // that looks at one reply.
  if (reply.m_From == reply.m_To) return true;
  if (position.m_Board[reply.m_To] != EMPTY) return false;
  return reply.m_From != position.m_BlackKing.Square() || IsCorner(reply.m_To);
}

}  // namespace

// The shallow mates that know the blocked figure. Black's escapes come in
// two kinds: a hard one (a capture, or the examined listed figure broken
// free) refutes the white move; a quiet one that leaves the figure contained
// only weakens it, so White's move mates "but for quiet escapes".

uint8_t TChessboard::HasMateWithinThreePliesForBlockedFigure() {
  return SearchMateForBlockedFigure<TBlockedFigureProbe::ThreePlies>();
}

uint8_t TChessboard::HasMateInTwoBySingleReplyCheckForBlockedFigure() {
  return SearchMateForBlockedFigure<TBlockedFigureProbe::SingleReplyCheck>();
}

uint8_t TChessboard::HasMateWithinFivePliesForBlockedFigure() {
  return SearchMateForBlockedFigure<TBlockedFigureProbe::FivePlies>();
}

template <TChessboard::TBlockedFigureProbe P>
uint8_t TChessboard::SearchMateForBlockedFigure() {
  constexpr bool bChecksOnly = P == TBlockedFigureProbe::SingleReplyCheck;
  // A known mate answers; a known no-mate does not, as quiet escapes may
  // still make it a mate but for them.
  if (ProbeShortSearchRegister(P == TBlockedFigureProbe::FivePlies ? 5 : 3) == REGISTER_MATE) return BLOCKED_MATE;
  if (m_nMoves < 3) return m_nMoves >= 1 && HasWhiteMateInOne() ? BLOCKED_MATE : BLOCKED_NO_MATE;
  const uint32_t refusals = m_pSearchData->m_nHeuristicRefusals;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = bChecksOnly ? GenerateWhiteCheckingMoves(moves) : GenerateWhiteMoveList(*this, moves);
  bool bQuietOnly = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    uint8_t replyCount = GenerateBlackReplyList(child, replies);
    if constexpr (bChecksOnly) {
      replyCount = child.FilterLegalBlackMoves(replies, replyCount);
      if (replyCount > 1 || (replyCount == 1 && !IsSingleReplyWorthFollowing(child, replies[0]))) continue;
    }
    const uint8_t verdict = child.JudgeRepliesForBlockedFigure<P == TBlockedFigureProbe::FivePlies>(replies, replyCount);
    if (verdict == BLOCKED_MATE) return BLOCKED_MATE;
    bQuietOnly |= verdict == BLOCKED_MATE_BUT_QUIET;
  }
  if (bQuietOnly) return BLOCKED_MATE_BUT_QUIET;
  if constexpr (!bChecksOnly) StoreShortSearchResult(3, false, refusals);
  return BLOCKED_NO_MATE;
}

template <bool bSecondMove>
uint8_t TChessboard::JudgeRepliesForBlockedFigure(TMove* replies, uint8_t count) {
  bool bPlayed = false, bQuietEscape = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(*this);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return BLOCKED_NO_MATE;
    bPlayed = true;
    if (reply.HasWhiteMateInOne()) continue;
    if constexpr (bSecondMove) {
      if (reply.m_nMoves >= 2 && reply.HasForcingSecondMoveMate<TFivePlyForm{}>()) continue;
    }
    const TMove& move = replies[i];
    const bool bCapture = move.m_From != move.m_To && m_Board[move.m_To] != EMPTY;
    if (bCapture || reply.HasBlockedFigureBrokenFree(m_pSearchData->m_nDLFUExaminedIndex)) return BLOCKED_NO_MATE;
    bQuietEscape = true;
  }
  if (bQuietEscape) return BLOCKED_MATE_BUT_QUIET;
  // No reply at all and no check: stalemate, no mate.
  return bPlayed || m_BlackKingChecker != CHECKER_NONE ? BLOCKED_MATE : BLOCKED_NO_MATE;
}

bool TChessboard::HasBlockedFigureBrokenFree(uint8_t index) {
  const TSquare present = m_aDLFUSquares[index];
  if (present & 0x80) return CanStrongerDLFUFigureGetFree(index);
  const TSquare listed = m_pSearchData->m_aDLFUSquares[index];
  if (SquareDistance(present, listed) <= 1) {
    // Still at home: free only when it took something, or when White's king,
    // in check, lets a neighbour out.
    const bool bCaptured = m_pParent && !m_LastMove.IsPass() && m_pParent->m_Board[m_LastMove.m_To] != EMPTY;
    if (!bCaptured && !(m_WhiteKingChecker != CHECKER_NONE && CanNoWeakerDLFUFigureGetFree(index))) return false;
  }
  return !CanWhiteCaptureOnSquareSafely(FileOf(present), RankOf(present)) || CanNoWeakerDLFUFigureGetFree(index);
}
