#include "board/chessboard.h"
#include "board/search_data.h"
#include "chess/candidate_analysis.h"

// Not yet built: White's candidate moves under the special heuristics; neutral behaviour: every move (the check evasions in check), no mate.
std::pair<uint8_t, bool> TChessboard::GenerateWhiteCandidateMoves(TMove* moves) {
  if (m_WhiteKingChecker != CHECKER_NONE) return {GenerateWhiteCheckEvasions(moves), false};
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += GenerateWhiteFigureMoves(square, moves + count);
  return {count, false};
}

// Not yet built: the fixed-depth white-to-move search; neutral behaviour: no escape shown (0), the reply is searched.
uint8_t TChessboard::FindMateAtDepthWhiteToMove(uint16_t) { return 0; }

// Not yet built: the sub-search of one candidate move; neutral behaviour: the
// candidate is played (SUBSEARCH_ILLEGAL when it cannot be) and every legal
// black reply counts as escaping.
template <int bSweepingWhiteRook, int nCallSite>
int16_t TChessboard::SubSearchCandidateMove(TCandidateMoveAnalysis& rec, bool, bool, bool) {
  TChessboard& child = CopyToChildSlot(*this);
  rec.m_pChild = &child;
  const bool bPass = rec.m_move.IsPass();
  if (bPass ? !child.MakeWhiteNullMove() : child.MakeWhiteMove(rec.m_move) != MM_MADE) return SUBSEARCH_ILLEGAL;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(child, replies);
  int16_t escapes = 0;
  for (uint8_t i = 0; i < count; ++i)
    if (CopyToChildSlot(child).MakeBlackMove(replies[i], false) != MM_NOTMADE) ++escapes;
  rec.m_nLegalReplies = uint8_t(escapes);
  rec.m_bCheck = child.m_BlackKingChecker != CHECKER_NONE;
  rec.m_bMate = escapes == 0 && rec.m_bCheck;
  return escapes;
}

template int16_t TChessboard::SubSearchCandidateMove<0, 0>(TCandidateMoveAnalysis&, bool, bool, bool);
template int16_t TChessboard::SubSearchCandidateMove<1, 0>(TCandidateMoveAnalysis&, bool, bool, bool);
template int16_t TChessboard::SubSearchCandidateMove<0, 1>(TCandidateMoveAnalysis&, bool, bool, bool);
template int16_t TChessboard::SubSearchCandidateMove<1, 1>(TCandidateMoveAnalysis&, bool, bool, bool);
template int16_t TChessboard::SubSearchCandidateMove<0, 2>(TCandidateMoveAnalysis&, bool, bool, bool);
