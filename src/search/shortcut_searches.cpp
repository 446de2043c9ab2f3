/*
 * Looks for a forced mate by trying White's moves and asking that every reply kept by the
 * screening is mated one level lower: K = 7 leads to K = 5, and that to the three-ply test. K
 * bounds the depth however many plies remain. Answers are shared through the temporary register,
 * and false means only that no mate was found.
 */
#include "registers/temporary_register.h"
#include "search/search_data.h"
#include "search/side_move_lists.h"

bool TChessboard::HasMateWithinThreePliesCapped() {
  if (m_nMoves == 0) return false;
  if (m_nMoves == 1) return HasWhiteMateInOne();
  if (m_nMoves <= 3) return HasMateWithinThreePlies();
  // The cut to three plies is made on a copy, so this position keeps its own count. The copy is
  // the same position and not a child, hence it takes over the real parent.
  TChessboard& copy = CopyToChildSlot(*this);
  copy.m_pParent = m_pParent;
  copy.m_nMoves = 3;
  return copy.HasMateWithinThreePlies();
}

template <int K>
bool TChessboard::AreKeptRepliesMated(uint8_t count, TMove* replies) {
  bool bReplied = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    // Any outcome other than made or refused counts as an escape for Black.
    if (made != MM_MADE) return false;
    bReplied = true;
    const bool bMated =
        K == 5 ? child.HasMateWithinThreePliesCapped() : child.FindMateWithShortcutBelow5Plies();
    if (!bMated) return false;
  }
  // If no reply could be made, only a check makes it mate; stalemate returns false.
  return bReplied || m_BlackKingChecker != CHECKER_NONE;
}

template <int K>
bool TChessboard::FindMateWithShortcutBelow() {
  if constexpr (K == 7) {
    if (m_nMoves < 7) return FindMateWithShortcutBelow<5>();
  } else {
    if (m_nMoves < 5) return HasMateWithinThreePliesCapped();
  }
  if (m_nRootMoves > 9) {
    // Any answer but these two falls through to the full search.
    const uint8_t known = LookupInTempRegister(K, K);
    if (known == REGISTER_MATE) return true;
    if (known == REGISTER_NO_MATE) return false;
  }
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  bool bInconclusive = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    uint8_t flag = 0;
    // The replies are screened in place: the first kept entries of the same array are those still
    // to be refuted.
    const int kept = child.ScreenDefencesReduced<0, 0>(GenerateBlackReplyList(child, replies), replies, &flag);
    if (kept < 0) {
      bInconclusive = true;
      continue;
    }
    if (child.AreKeptRepliesMated<K>(uint8_t(kept), replies)) {
      StoreInTempRegister(K, true);
      return true;
    }
  }
  // A screening that could not judge some move leaves the no-mate unproved.
  if (!bInconclusive) StoreInTempRegister(K, false);
  return false;
}

bool TChessboard::FindMateWithShortcutBelow5Plies() { return FindMateWithShortcutBelow<5>(); }
bool TChessboard::FindMateWithShortcutBelow7Plies() { return FindMateWithShortcutBelow<7>(); }
