// The shallow mate tests that the pattern evaluator's rules ask on the
// position after a black reply: can White still force a short mate? They go
// through the register protocol of the short searches, so that the same
// question asked in another branch or by another thread costs one lookup.

#include "board/search_data.h"

namespace {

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
    // A capture or a king step into the open is too rich a choice for a
    // test that looks at one reply.
    const bool bKingStep = reply.m_From == child.m_BlackKing.Square() && reply.m_From != reply.m_To;
    if (child.m_Board[reply.m_To] != EMPTY && reply.m_From != reply.m_To) continue;
    if (bKingStep && !IsCorner(reply.m_To)) continue;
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
