/*
 * Decides whether White, to move, mates by its second move at the latest. The register may answer
 * first; otherwise white moves are tried until one leaves Black no reply that avoids mate in one,
 * and the verdict is stored.
 */
#include <cassert>

#include "registers/temporary_register.h"
#include "search/search_data.h"
#include "search/side_move_lists.h"

bool TChessboard::MayReadTempRegisterInShallowTest() const {
  // With 11 root plies and 2 left, only a probe with extra moves reads; with 9 root plies nothing
  // does.
  const TSearchData& data = *m_pSearchData;
  return m_nRootMoves > 9 && (m_nMoves >= 3 || (data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves > 0));
}

bool TChessboard::HasMateWithinThreePlies() {
  // The search below always looks three plies deep, so a record is read and
  // written for 3 plies, whatever the plies left.
  if (MayReadTempRegisterInShallowTest()) {
    const uint8_t known = LookupInTempRegister(3, 3);
    if (known == REGISTER_MATE) return true;
    if (known == REGISTER_NO_MATE) return false;
  }
  const bool bMate = SearchMateWithinThreePlies();
  StoreInTempRegister(3, bMate);
  return bMate;
}

bool TChessboard::SearchMateWithinThreePlies() {
  assert(m_nMoves >= 2);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && child.IsEveryReplyMatedInOne()) return true;
  }
  return false;
}

bool TChessboard::IsEveryReplyMatedInOne() {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  bool bReplied = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    // A reply with another code, such as MM_DEFENDS, refutes the white move without a mate test.
    if (made != MM_MADE || !child.HasWhiteMateInOne()) return false;
    bReplied = true;
  }
  // Without a legal reply, check means mate and no check means stalemate, which does not count.
  return bReplied || m_BlackKingChecker != CHECKER_NONE;
}
